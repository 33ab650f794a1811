#include "panels/burst_fire_panel.h"

#include <array>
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

// How an entry of the journal names each mode, in the order of BurstMode.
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
    std::string journalHeading;  // the frame's caption, "Tir en Rafales"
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
    c.journalHeading = w.caption(w.id(kBurstFireFrame));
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

// The entry of a resolved burst: the skill, the bullets of every target aimed
// at, the total and the bonus; then each such target's hits and the
// instruction line. Targets left at 0 in the multi-target modes are drawn
// like the others, and their dice are in the entry's dice, but no line names
// them: their labels stay hidden. The hits are taken as their labels show
// them, so ResolveBurst writes the labels and the instruction line first.
// Written straight into the entry's line, reserved once: a press with eight
// targets makes its entry with one allocation.
app::JournalEntry BurstEntry(const Window& w, const BurstControls& c, BurstMode mode, double skill,
                             double total, const std::string& bonus,
                             const std::array<std::int16_t, kTargets>& counts,
                             const std::array<float, kTargets>& hits, std::size_t drawn,
                             const rules::NumberFormat& format) {
    const bool single = mode == BurstMode::SingleTarget;
    const auto aimedAt = [&](std::size_t k) { return single || counts[k] != 0; };
    std::size_t aimed = 0;
    for (std::size_t k = 0; k < drawn; ++k)
        if (aimedAt(k)) ++aimed;

    const std::string& heading = JournalHeading(c, mode);
    const std::string& instruction = w.caption(c.instruction);
    // The words and the numbers as they are mostly written, and the two
    // texts the entry repeats; a longer line costs one reallocation.
    app::JournalEntryWriter entry(
        heading, heading.size() + 96 + 40 * aimed + bonus.size() + instruction.size());

    std::string& facts = entry.facts();
    facts += "compétence ";
    facts += rules::FormatNumber(skill, format);
    facts += ", balles ";
    std::size_t named = 0;
    for (std::size_t k = 0; k < drawn; ++k) {
        if (!aimedAt(k)) continue;
        // "a", "a et b", "a, b et c".
        if (named > 0) facts += named + 1 == aimed ? " et " : ", ";
        ++named;
        app::AppendWholeForJournal(facts, counts[k]);
    }
    if (named == 0) facts += '0';
    if (!single) {
        facts += ", total ";
        facts += rules::FormatNumber(total, format);
    }
    facts += ", bonus ";
    app::AppendCutForJournal(facts, bonus);

    std::string& outcome = entry.outcome();
    app::JournalDice dice;
    named = 0;
    for (std::size_t k = 0; k < drawn; ++k) {
        dice.push(static_cast<int>(hits[k]));
        if (!aimedAt(k)) continue;
        if (named++ > 0) outcome += ", ";
        outcome += "cible ";
        outcome += static_cast<char>('1' + k);
        outcome += " touchée ";
        outcome += w.caption(c.columns[k].hits);
        outcome += " fois";
    }
    if (named == 0) outcome += "aucune cible visée";
    outcome += " ; ";
    app::AppendCutForJournal(outcome, instruction, app::kJournalLineChars);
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
        context.journal.record(
            {JournalHeading(c, SelectedMode(w, c)), "compétence 0", kGuardMessage, {}});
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
    const std::size_t drawn = single ? 1 : kTargets;
    std::array<std::int16_t, kTargets> counts{};
    for (std::size_t k = 0; k < drawn; ++k) {
        const auto bullets = ReadBullets(w, c, k, format);
        if (!bullets) {
            RefusePress(w, c, {bullets.failure, bullets.field});
            return;
        }
        counts[k] = *bullets.value;
    }

    // A skill equal to five times the total is shown as typed.
    const bool capped = *skill.value > fiveTimesTotal;
    std::string bonus;
    if (*mode == BurstMode::SeparatedTargets)
        bonus = "0";
    else
        bonus = capped ? rules::FormatNumber(fiveTimesTotal, format) : skillText;
    w.setCaption(c.bonus, bonus);

    std::array<float, kTargets> drawnHits{};
    for (std::size_t k = 0; k < drawn; ++k) {
        const TargetColumn& column = c.columns[k];
        if (single) w.show(column.hits);
        const float hits = rules::RollUpTo(context.draws, counts[k]);
        drawnHits[k] = hits;
        w.setCaption(column.hits, rules::FormatNumber(hits, format));
        // A label once shown stays shown, even for a target back at 0.
        if (!single && counts[k] != 0) w.show(column.hits);
    }

    // The instruction line, made in one text.
    std::string line;
    switch (*mode) {
    case BurstMode::SingleTarget: {
        const std::string_view middle = capped ? kSingleMiddleWithCap : kSingleMiddleWithSkill;
        const std::string& hits = w.caption(c.columns[0].hits);
        line.reserve(kSingleHead.size() + hits.size() + middle.size() + bonus.size() +
                     kTail.size());
        line += kSingleHead;
        line += hits;
        line += middle;
        line += bonus;
        line += kTail;
        break;
    }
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
    context.journal.record(BurstEntry(w, c, *mode, *skill.value, *total.value, bonus, counts,
                                      drawnHits, drawn, format));
}

}  // namespace

PanelRows BurstFirePanelRows() {
    constexpr const char* f = kBurstFireFrame;
    // A result label's last field is what a screen reader says before its
    // value: the heading beside it on screen, with a colon where the heading
    // has none; the instruction line has no heading on screen. Tab positions
    // of labels and frames are kept unique but never take the focus.
    PanelRows rows{{
        // name, kind, container, left, top, width, height, text, visible, tab
        {f, K::Frame, "", 0, 1560, 6972, 2052, "Tir en Rafales", true, 24},
        {"Option1", K::OptionButton, f, 120, 240, 252, 192, "", true, 25, {}, "Une cible"},
        {"Label15", K::Label, f, 360, 240, 732, 252, "Une cible", true, 28},
        {"Option2", K::OptionButton, f, 2400, 240, 252, 192, "", true, 26, {},
         "Plus. cibles séparées"},
        {"Label16", K::Label, f, 2640, 240, 1572, 252, "Plus. cibles séparées", true, 29},
        {"Option3", K::OptionButton, f, 4800, 240, 252, 192, "", true, 27, {},
         "Plus. cibles groupées"},
        {"Label17", K::Label, f, 5040, 240, 1572, 252, "Plus. cibles groupées", true, 30},
        {"Label27", K::Label, f, 120, 480, 972, 252, "Nbr. Balles", false, 31},
        {"Label41", K::Label, f, 1200, 480, 252, 252, "0", false, 65, {}, "", "Nbr. Balles :"},
        {"Label33", K::Label, f, 2160, 600, 612, 252, "Cibles :", false, 33},
        {"Label19", K::Label, f, 120, 840, 1092, 252, "Compétence ?", false, 34},
        {"Text5", K::TextBox, f, 1320, 840, 372, 288, "", false, 61, {}, "Compétence ?"},
        {"Label18", K::Label, f, 1800, 840, 972, 252, "Nbr. Balles ?", false, 35},
        {"Label20", K::Label, f, 120, 1200, 852, 492, "Bonus Tir par Balle :", false, 36},
        {"Label40", K::Label, f, 960, 1320, 732, 252, "0", false, 62, {}, "",
         "Bonus Tir par Balle :"},
        {"Label21", K::Label, f, 1800, 1200, 972, 372, "Balles au but si Jet réussit", false, 38},
        {"Label42", K::Label, f, 3120, 1560, 3612, 372, "", true, 66, {}, "", "Consigne :"},
        {"Command7", K::PushButton, f, 120, 1680, 852, 252, "Calculer", false, 63},
        {"Command8", K::PushButton, f, 1080, 1680, 1212, 252, "Réinitialisation", false, 64},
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
