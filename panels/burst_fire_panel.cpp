#include "panels/burst_fire_panel.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "panels/input_errors.h"
#include "rules/percentile_rules.h"

namespace velmorade::panels {

namespace {

using app::ControlId;
using app::Window;

using K = app::ControlKind;

constexpr std::size_t kTargets = kTargetColumns.size();

// The option button of each mode, in the order of BurstMode.
constexpr std::array<const char*, 3> kModeOptions = {"Option1", "Option2", "Option3"};
constexpr std::array<BurstMode, 3> kModes = {BurstMode::SingleTarget, BurstMode::SeparatedTargets,
                                             BurstMode::GroupedTargets};

constexpr const char* kGuardMessage = "Veuillez entrer un pourcentage de compétence de tir";
constexpr std::string_view kSingleHead = "Faire ";
constexpr std::string_view kSingleMiddleWithSkill = " Test(s) pour toucher à +";
constexpr std::string_view kSingleMiddleWithCap = " Test(s) pour toucher à + ";
constexpr std::string_view kTail = "% en tir";
constexpr std::string_view kSeparatedLine = "Faire les tests ci-dessus à +0% en tir";
constexpr std::string_view kGroupedHead = "Faire les tests ci-dessus à +";

// How an entry of the journal names the panel, and each mode, in the order of BurstMode.
constexpr const char* kJournalHeading = "Tir en Rafales";
constexpr std::array<const char*, 3> kModeWords = {"une cible", "plusieurs cibles séparées",
                                                   "plusieurs cibles groupées"};

// The total shown while a list cannot be counted.
constexpr const char* kNoTotal = "?";

// Every control the panel reads or writes, resolved once.
struct BurstControls {
    std::array<ControlId, 3> options;  // by BurstMode
    ControlId totalTitle, total;       // Label27, Label41
    ControlId targetsTitle;            // Label33
    ControlId skillPrompt, skill;      // Label19, Text5
    ControlId listsPrompt;             // Label18
    ControlId bonusTitle, bonus;       // Label20, Label40
    ControlId hitsTitle;               // Label21
    ControlId instruction;             // Label42
    ControlId resolve, reset;          // Command7 "Calculer", Command8 "Réinitialisation"
    std::array<TargetColumn, kTargets> columns;
    std::array<std::string, kTargets> targetFields;  // "Cible 1" .. "Cible 8"
    std::string skillField;  // the skill's prompt, "Compétence ?"
    std::string totalField;  // the total's title, "Nbr. Balles"
    std::string journalHeading;  // the panel's name, "Tir en Rafales"
    std::array<std::string, 3> modeHeadings;  // "Tir en Rafales, une cible" .., by BurstMode
};

BurstControls Resolve(const Window& w) {
    BurstControls c{};
    for (std::size_t m = 0; m < kModeOptions.size(); ++m) c.options[m] = w.id(kModeOptions[m]);
    c.totalTitle = w.id("Label27");
    c.total = w.id("Label41");
    c.targetsTitle = w.id("Label33");
    c.skillPrompt = w.id("Label19");
    c.skill = w.id("Text5");
    c.listsPrompt = w.id("Label18");
    c.bonusTitle = w.id("Label20");
    c.bonus = w.id("Label40");
    c.hitsTitle = w.id("Label21");
    c.instruction = w.id("Label42");
    c.resolve = w.id("Command7");
    c.reset = w.id("Command8");
    for (std::size_t k = 0; k < kTargets; ++k) {
        const TargetColumnDesign& names = kTargetColumns[k];
        c.columns[k] = {w.id(names.heading), w.id(names.list), w.id(names.hits)};
        c.targetFields[k] = "Cible " + w.caption(c.columns[k].heading);
    }
    c.skillField = w.caption(c.skillPrompt);
    c.totalField = w.caption(c.totalTitle);
    c.journalHeading = kJournalHeading;
    for (std::size_t m = 0; m < kModes.size(); ++m)
        c.modeHeadings[m] = c.journalHeading + ", " + kModeWords[m];
    return c;
}

// A value read from the controls, or the French message that says what is
// wrong with it and where, with the field that message names.
template <typename T>
struct Checked {
    std::optional<T> value;
    std::string failure;
    std::optional<ControlId> field = std::nullopt;

    explicit operator bool() const { return value.has_value(); }
};

template <typename T>
Checked<T> Failure(std::string message, std::optional<ControlId> field) {
    return {std::nullopt, std::move(message), field};
}

// Why a press cannot resolve: the message, and the field it names.
struct Refusal {
    std::string message;
    std::optional<ControlId> field;
};

std::optional<BurstMode> SelectedMode(const Window& w, const BurstControls& c) {
    for (std::size_t m = 0; m < kModes.size(); ++m)
        if (w.isSelected(c.options[m])) return kModes[m];
    return std::nullopt;
}

// The bullets of target k (0 for target 1), as ParseWholeNumber reads them.
Checked<std::int16_t> ReadBullets(const Window& w, const BurstControls& c, std::size_t k,
                                  const rules::NumberFormat& format) {
    const std::string& text = w.text(c.columns[k].list);
    const auto parsed = rules::ParseWholeNumber(text, format);
    if (parsed) return {parsed.value, {}};
    const std::string& field = c.targetFields[k];
    const ControlId list = c.columns[k].list;
    if (parsed.error == rules::ParseError::OutOfRange)
        return Failure<std::int16_t>(
            FieldIntro(field) + QuoteTyped(text) + " est hors des limites (-32768 à 32767).", list);
    return Failure<std::int16_t>(
        ParseFailureMessage(field, text, parsed.error, "un nombre de balles"), list);
}

// All eight lists, hidden ones included, converted first and then added from
// target 1 to target 8, every partial sum kept within the 16-bit range.
Checked<std::int16_t> CountBullets(const Window& w, const BurstControls& c,
                                   const rules::NumberFormat& format) {
    std::array<std::int16_t, kTargets> counts{};
    for (std::size_t k = 0; k < kTargets; ++k) {
        auto bullets = ReadBullets(w, c, k, format);
        if (!bullets) return bullets;
        counts[k] = *bullets.value;
    }
    int sum = 0;
    for (std::size_t k = 0; k < kTargets; ++k) {
        sum += counts[k];
        if (sum > std::numeric_limits<std::int16_t>::max())
            return Failure<std::int16_t>("Le total des balles dépasse 32767 en ajoutant la cible " +
                                             std::to_string(k + 1) + ".",
                                         c.columns[k].list);
        if (sum < std::numeric_limits<std::int16_t>::min())
            return Failure<std::int16_t>(
                "Le total des balles passe sous -32768 en ajoutant la cible " +
                    std::to_string(k + 1) + ".",
                c.columns[k].list);
    }
    return {static_cast<std::int16_t>(sum), {}};
}

// Why the total in Label41 cannot be read: it is "?" because a list cannot
// be counted, so the lists say which one; failing that, the caption itself.
Refusal TotalFailure(const Window& w, const BurstControls& c, const rules::NumberFormat& format,
                     rules::ParseError error) {
    const auto counted = CountBullets(w, c, format);
    if (!counted) return {counted.failure, counted.field};
    return {ParseFailureMessage(c.totalField, w.caption(c.total), error), std::nullopt};
}

Refusal SkillFailure(const BurstControls& c, const std::string& text, rules::ParseError error) {
    return {ParseFailureMessage(c.skillField, text, error), c.skill};
}

void SelectBurstMode(Window& w, const BurstControls& c, BurstMode mode) {
    const bool single = mode == BurstMode::SingleTarget;
    w.show(c.reset);
    w.setCaption(c.instruction, "");
    w.show(c.skillPrompt);
    w.show(c.skill);
    w.setText(c.skill, "0");
    w.show(c.bonusTitle);
    w.show(c.bonus);
    w.setCaption(c.bonus, "0");
    w.show(c.totalTitle);
    w.show(c.total);
    w.setCaption(c.total, "0");
    w.show(c.targetsTitle);
    w.show(c.listsPrompt);
    w.show(c.hitsTitle);
    if (single) w.hide(c.resolve);  // the multi-target modes leave "Calculer" as it was

    const TargetColumn& first = c.columns[0];
    w.show(first.heading);
    w.show(first.list);
    w.setText(first.list, "0");
    w.setCaption(first.hits, "0");
    w.setVisible(first.hits, single);

    for (std::size_t k = 1; k < kTargets; ++k) {
        const TargetColumn& column = c.columns[k];
        w.setVisible(column.heading, !single);
        w.setVisible(column.list, !single);
        w.setText(column.list, "0");
        // A single target hides the other hits labels and leaves their captions.
        if (!single) w.setCaption(column.hits, "0");
        w.hide(column.hits);
    }
}

// A failure voids the results shown beside it: the bonus goes back to "0"
// and every hits label to a hidden "0", but for target 1's in SingleTarget,
// which its mode shows with "0". Then the instruction line says what failed.
void ShowBurstFailure(Window& w, const BurstControls& c, const std::string& failure) {
    const bool single = SelectedMode(w, c) == BurstMode::SingleTarget;
    w.setCaption(c.bonus, "0");
    for (std::size_t k = 0; k < kTargets; ++k) {
        const TargetColumn& column = c.columns[k];
        w.setCaption(column.hits, "0");
        w.setVisible(column.hits, single && k == 0);
    }
    w.setCaption(c.instruction, failure);
}

// A press that cannot resolve: the failure shown as above, said, and the
// focus handed to the field it names, so that what the person types next
// corrects it.
void RefusePress(Window& w, const BurstControls& c, const Refusal& refusal) {
    ShowBurstFailure(w, c, refusal.message);
    if (refusal.field) w.focus(*refusal.field);
    w.announce(refusal.message);
}

void RefreshBulletTotal(Window& w, const BurstControls& c, const rules::NumberFormat& format) {
    w.show(c.resolve);
    const auto counted = CountBullets(w, c, format);
    if (!counted) {
        // No stale total is left for "Calculer" to use.
        w.setCaption(c.total, kNoTotal);
        ShowBurstFailure(w, c, counted.failure);
        return;
    }
    // A total that could not be counted left its reason on the instruction
    // line; once the lists count again that reason is stale.
    const bool hadNoTotal = rules::TextEquals(w.caption(c.total), kNoTotal);
    w.setCaption(c.total, rules::FormatNumber(*counted.value, format));
    if (hadNoTotal) w.setCaption(c.instruction, "");
}

void ResetBurstPanel(Window& w, const BurstControls& c) {
    const auto mode = SelectedMode(w, c);
    if (!mode) return;
    // The current mode's button is already selected, so this runs no Click.
    for (std::size_t m = 0; m < kModes.size(); ++m) {
        if (kModes[m] == *mode)
            w.select(c.options[m]);
        else
            w.deselect(c.options[m]);
    }
    w.setText(c.skill, "0");
    w.setCaption(c.bonus, "0");
    w.setCaption(c.total, "0");
    for (const TargetColumn& column : c.columns) {
        w.setCaption(column.hits, "0");
        w.hide(column.hits);
    }
    w.setCaption(c.instruction, "");
    for (const TargetColumn& column : c.columns) w.setText(column.list, "0");
}

const std::string& JournalHeading(const BurstControls& c, std::optional<BurstMode> mode) {
    if (!mode) return c.journalHeading;
    return c.modeHeadings[static_cast<std::size_t>(*mode)];
}

// What one press of "Calculer" resolved, as the handler computed it: the
// texts as typed (the skill, the lists) and as written (the bonus, the
// hits), and which hits labels the press leaves shown.
struct BurstResult {
    BurstMode mode;
    std::string_view skillText;
    double total;
    std::string_view bonus;
    bool capped;  // the bonus is five times the total, below the skill
    std::size_t drawn;
    std::array<std::int16_t, kTargets> counts;
    std::array<std::string_view, kTargets> lists;
    std::array<float, kTargets> hits;
    std::array<std::string, kTargets> hitsTexts;
    std::array<bool, kTargets> shown;
};

// The single target's instruction line, appended: "Faire 7 Test(s) pour
// toucher à +40% en tir", the blank after the plus sign when the bonus is
// capped.
void AppendSingleLine(std::string& to, std::string_view hits, bool capped,
                      std::string_view bonus) {
    to += kSingleHead;
    to += hits;
    to += capped ? kSingleMiddleWithCap : kSingleMiddleWithSkill;
    to += bonus;
    to += kTail;
}

// " balle" or " balles" after a count: the singular below two.
std::string_view BulletNoun(double count) { return std::fabs(count) < 2 ? " balle" : " balles"; }

// Joins the parts of a list as French writes it: "a", "a et b", "a, b et c".
void AppendJoin(std::string& to, std::size_t index, std::size_t count) {
    if (index == 0) return;
    to += index + 1 == count ? " et " : ", ";
}

// A target's bullets as the rules counted them, appended, with the noun when
// `noun`, and the list's text as typed after them when it reads otherwise
// ("2 balles (saisi 2,5)").
void AppendCount(std::string& to, std::int16_t count, std::string_view typed, bool noun) {
    const std::size_t at = to.size();
    app::AppendWholeForJournal(to, count);
    const bool asTyped = std::string_view(to).substr(at) == typed;
    if (noun) to += BulletNoun(count);
    if (asTyped) return;
    to += " (saisi ";
    AppendTypedForJournal(to, typed);
    to += ')';
}

// The entry of a resolved burst, in words that need no screen beside them:
// the skill as typed, the bullets fired at each target whose hits label the
// press leaves shown (a target typed back to 0 after a press keeps its label
// and so its place), the total and the bonus; then, for the same targets,
// the bullets that hit if the shooting roll succeeds, and the tests to make.
// The line a multi-target mode shows, "Faire les tests ci-dessus ...", points
// at the screen; the entry says what it means instead. Every target drawn
// has its die in the entry's dice.
app::JournalEntry BurstEntry(const BurstControls& c, const BurstResult& r,
                             const app::PanelContext& context) {
    const bool single = r.mode == BurstMode::SingleTarget;
    std::size_t named = 0;
    for (std::size_t k = 0; k < r.drawn; ++k)
        if (r.shown[k]) ++named;
    std::string bonus;
    AppendTypedForJournal(bonus, r.bonus);

    // The words and the numbers as they are mostly written; a longer line
    // costs one reallocation.
    app::JournalEntryWriter entry(context.clock.now(), JournalHeading(c, r.mode),
                                  160 + 56 * named + 2 * bonus.size() + r.skillText.size());
    std::string& facts = entry.facts();
    facts += "compétence ";
    AppendTypedForJournal(facts, r.skillText);
    facts += ", ";
    if (single) {
        AppendCount(facts, r.counts[0], r.lists[0], true);
    } else if (named == 0) {
        facts += "aucune cible visée";
    } else {
        std::size_t i = 0;
        for (std::size_t k = 0; k < r.drawn; ++k) {
            if (!r.shown[k]) continue;
            AppendJoin(facts, i, named);
            AppendCount(facts, r.counts[k], r.lists[k], i++ == 0);
            facts += " sur la cible ";
            facts += static_cast<char>('1' + k);
        }
    }
    if (!single) {
        facts += ", total ";
        facts += rules::FormatNumber(r.total, context.format);
    }
    facts += ", bonus ";
    facts += bonus;

    std::string& outcome = entry.outcome();
    if (single) {
        outcome += "si le jet réussit, ";
        outcome += r.hitsTexts[0];
        outcome += BulletNoun(r.hits[0]);
        outcome += " au but ; ";
        AppendSingleLine(outcome, r.hitsTexts[0], r.capped, bonus);
    } else if (named == 0) {
        outcome += "aucune balle au but ; aucun test pour toucher à faire";
    } else {
        outcome += "si le jet réussit, ";
        std::size_t i = 0;
        for (std::size_t k = 0; k < r.drawn; ++k) {
            if (!r.shown[k]) continue;
            AppendJoin(outcome, i, named);
            outcome += r.hitsTexts[k];
            if (i++ == 0) {
                outcome += BulletNoun(r.hits[k]);
                outcome += " au but";
            }
            outcome += " sur la cible ";
            outcome += static_cast<char>('1' + k);
        }
        outcome += " ; Faire autant de Test(s) pour toucher à +";
        outcome += bonus;
        outcome += kTail;
    }
    app::JournalDice dice;
    for (std::size_t k = 0; k < r.drawn; ++k) dice.push(static_cast<int>(r.hits[k]));
    return std::move(entry).entry(dice);
}

void ResolveBurst(Window& w, const BurstControls& c, const app::PanelContext& context) {
    const rules::NumberFormat& format = context.format;
    const std::string& skillText = w.text(c.skill);
    if (rules::TextEquals(skillText, "0")) {
        // Refused: the guard's line is said, and the focus goes to the skill
        // to be typed.
        w.focus(c.skill);
        w.announce(kGuardMessage);
        w.setCaption(c.instruction, kGuardMessage);
        app::JournalEntryWriter entry(context.clock.now(), JournalHeading(c, SelectedMode(w, c)),
                                      96);
        entry.facts() += "compétence 0";
        std::string& outcome = entry.outcome();
        outcome += "aucun tir ; ";
        outcome += kGuardMessage;
        context.journal.record(std::move(entry).entry());
        return;
    }

    // Everything read below is checked before anything is drawn; on a
    // failure the instruction line says what is wrong and the results of
    // an earlier press are cleared, since they no longer follow from what
    // is typed.
    const auto total = rules::ParseNumber(w.caption(c.total), format);
    if (!total) {
        RefusePress(w, c, TotalFailure(w, c, format, total.error));
        return;
    }
    const double fiveTimesTotal = 5 * *total.value;
    const auto skill = rules::ParseNumber(skillText, format);
    if (!skill) {
        RefusePress(w, c, SkillFailure(c, skillText, skill.error));
        return;
    }
    const auto mode = SelectedMode(w, c);
    if (!mode) return;

    const bool single = *mode == BurstMode::SingleTarget;
    BurstResult r{};
    r.mode = *mode;
    r.skillText = skillText;
    r.total = *total.value;
    r.drawn = single ? 1 : kTargets;
    for (std::size_t k = 0; k < r.drawn; ++k) {
        r.lists[k] = w.text(c.columns[k].list);
        const auto bullets = ReadBullets(w, c, k, format);
        if (!bullets) {
            RefusePress(w, c, {bullets.failure, bullets.field});
            return;
        }
        r.counts[k] = *bullets.value;
    }

    // A skill equal to five times the total is shown as typed.
    r.capped = *skill.value > fiveTimesTotal;
    std::string bonus;
    if (*mode == BurstMode::SeparatedTargets)
        bonus = "0";
    else
        bonus = r.capped ? rules::FormatNumber(fiveTimesTotal, format) : skillText;
    w.setCaption(c.bonus, bonus);
    r.bonus = bonus;

    for (std::size_t k = 0; k < r.drawn; ++k) {
        const TargetColumn& column = c.columns[k];
        // A label once shown stays shown, even for a target back at 0.
        r.shown[k] = single || r.counts[k] != 0 || w.isVisible(column.hits);
        if (single) w.show(column.hits);
        r.hits[k] = rules::RollUpTo(context.draws, r.counts[k]);
        r.hitsTexts[k] = rules::FormatNumber(r.hits[k], format);
        w.setCaption(column.hits, r.hitsTexts[k]);
        if (!single && r.counts[k] != 0) w.show(column.hits);
    }

    // The instruction line, made in one text.
    std::string line;
    switch (*mode) {
    case BurstMode::SingleTarget:
        line.reserve(kSingleHead.size() + r.hitsTexts[0].size() + kSingleMiddleWithCap.size() +
                     bonus.size() + kTail.size());
        AppendSingleLine(line, r.hitsTexts[0], r.capped, bonus);
        break;
    case BurstMode::SeparatedTargets:
        line = kSeparatedLine;
        break;
    case BurstMode::GroupedTargets:
        line.reserve(kGroupedHead.size() + bonus.size() + kTail.size());
        line += kGroupedHead;
        line += bonus;
        line += kTail;
        break;
    }
    w.setCaption(c.instruction, std::move(line));
    // What a screen reader hears: every result the panel shows.
    w.announce(w.spokenResults(w.control(c.instruction).container));
    context.journal.record(BurstEntry(c, r, context));
}

}  // namespace

PanelRows BurstFirePanelRows() {
    constexpr const char* f = kBurstFireFrame;
    // A result label's heading is what a screen reader says before its
    // value: the heading beside it on screen, with a colon where the heading
    // has none; the instruction line has no heading on screen. Tab positions
    // of labels and frames are kept unique but never take the focus.
    PanelRows rows{{
        {.name = f, .kind = K::Frame, .left = 0, .top = 1560, .width = 6972, .height = 2052,
         .text = "Tir en Rafales", .tabPosition = 24},
        {.name = "Option1", .kind = K::OptionButton, .container = f, .left = 120, .top = 240,
         .width = 252, .height = 192, .tabPosition = 25, .accessibleName = "Une cible"},
        {.name = "Label15", .kind = K::Label, .container = f, .left = 360, .top = 240, .width = 732,
         .height = 252, .text = "Une cible", .tabPosition = 28},
        {.name = "Option2", .kind = K::OptionButton, .container = f, .left = 2400, .top = 240,
         .width = 252, .height = 192, .tabPosition = 26, .accessibleName = "Plus. cibles séparées"},
        {.name = "Label16", .kind = K::Label, .container = f, .left = 2640, .top = 240,
         .width = 1572, .height = 252, .text = "Plus. cibles séparées", .tabPosition = 29},
        {.name = "Option3", .kind = K::OptionButton, .container = f, .left = 4800, .top = 240,
         .width = 252, .height = 192, .tabPosition = 27, .accessibleName = "Plus. cibles groupées"},
        {.name = "Label17", .kind = K::Label, .container = f, .left = 5040, .top = 240,
         .width = 1572, .height = 252, .text = "Plus. cibles groupées", .tabPosition = 30},
        {.name = "Label27", .kind = K::Label, .container = f, .left = 120, .top = 480, .width = 972,
         .height = 252, .text = "Nbr. Balles", .visible = false, .tabPosition = 31},
        {.name = "Label41", .kind = K::Label, .container = f, .left = 1200, .top = 480,
         .width = 252, .height = 252, .text = "0", .visible = false, .tabPosition = 65,
         .heading = "Nbr. Balles :"},
        {.name = "Label33", .kind = K::Label, .container = f, .left = 2160, .top = 600,
         .width = 612, .height = 252, .text = "Cibles :", .visible = false, .tabPosition = 33},
        {.name = "Label19", .kind = K::Label, .container = f, .left = 120, .top = 840,
         .width = 1092, .height = 252, .text = "Compétence ?", .visible = false, .tabPosition = 34},
        {.name = "Text5", .kind = K::TextBox, .container = f, .left = 1320, .top = 840,
         .width = 372, .height = 288, .visible = false, .tabPosition = 61,
         .accessibleName = "Compétence ?"},
        {.name = "Label18", .kind = K::Label, .container = f, .left = 1800, .top = 840,
         .width = 972, .height = 252, .text = "Nbr. Balles ?", .visible = false, .tabPosition = 35},
        {.name = "Label20", .kind = K::Label, .container = f, .left = 120, .top = 1200,
         .width = 852, .height = 492, .text = "Bonus Tir par Balle :", .visible = false,
         .tabPosition = 36},
        {.name = "Label40", .kind = K::Label, .container = f, .left = 960, .top = 1320,
         .width = 732, .height = 252, .text = "0", .visible = false, .tabPosition = 62,
         .heading = "Bonus Tir par Balle :"},
        {.name = "Label21", .kind = K::Label, .container = f, .left = 1800, .top = 1200,
         .width = 972, .height = 372, .text = "Balles au but si Jet réussit", .visible = false,
         .tabPosition = 38},
        {.name = "Label42", .kind = K::Label, .container = f, .left = 3120, .top = 1560,
         .width = 3612, .height = 372, .tabPosition = 66, .heading = "Consigne :"},
        {.name = "Command7", .kind = K::PushButton, .container = f, .left = 120, .top = 1680,
         .width = 852, .height = 252, .text = "Calculer", .visible = false, .tabPosition = 63},
        {.name = "Command8", .kind = K::PushButton, .container = f, .left = 1080, .top = 1680,
         .width = 1212, .height = 252, .text = "Réinitialisation", .visible = false,
         .tabPosition = 64},
    }, {}};

    const std::vector<std::string> bulletItems = {"1", "2", "3", "4", "5",
                                                  "6", "7", "8", "9", "10"};
    rows.front.reserve(3 * kTargets);
    for (std::size_t k = 0; k < kTargets; ++k) {
        const TargetColumnDesign& c = kTargetColumns[k];
        const int left = 3120 + 480 * static_cast<int>(k);
        const std::string number = std::to_string(k + 1);
        rows.front.push_back(
            {c.heading, K::Label, f, left, 600, 132, 252, number, false, c.headingTab});
        rows.front.push_back({c.list, K::DropDownList, f, left - 120, 840, 492, 288, "0", false,
                              c.listTab, bulletItems, "Nbr. Balles ? cible " + number});
        rows.front.push_back({c.hits, K::Label, f, left, 1320, 252, 252, "0", false, c.hitsTab,
                              {}, "", "Balles au but cible " + number + " :"});
    }
    return rows;
}

void AttachBurstFirePanel(app::Window& window, const app::PanelContext& context) {
    Window& w = window;
    const app::PanelContext ctx = context;
    const auto c = std::make_shared<const BurstControls>(Resolve(w));

    for (std::size_t m = 0; m < kModes.size(); ++m) {
        const BurstMode mode = kModes[m];
        w.on(c->options[m], app::Event::Click, [&w, c, mode] { SelectBurstMode(w, *c, mode); });
    }
    const auto refresh = [&w, c, ctx] { RefreshBulletTotal(w, *c, ctx.format); };
    for (const TargetColumn& column : c->columns) {
        w.on(column.list, app::Event::Click, refresh);
        w.on(column.list, app::Event::LostFocus, refresh);
    }
    w.on(c->reset, app::Event::Click, [&w, c] { ResetBurstPanel(w, *c); });
    w.on(c->resolve, app::Event::Click, [&w, c, ctx] { ResolveBurst(w, *c, ctx); });
}

}  // namespace velmorade::panels
