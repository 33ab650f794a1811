#include "panels/opposed_roll.h"

#include <cmath>
#include <string_view>

#include "panels/input_errors.h"
#include "rules/percentile_rules.h"

namespace velmorade::panels {

namespace {

using app::AppendCutForJournal;
using app::Window;
using rules::Verdict;

struct Inputs {
    double active;
    double passive;
    double threshold;
};

bool Filled(const Window& w, const OpposedRollControls& c) {
    return !rules::TextEquals(w.text(c.active), "") && !rules::TextEquals(w.text(c.passive), "");
}

// Shows the warning, then hands the focus to the field it names, so that
// what the person types next corrects it.
void Warn(Window& w, const app::PanelContext& context, const std::string& message,
          app::ControlId field) {
    context.dialogs.warning(kBadInputTitle, message);
    w.focus(field);
}

// Converts both filled inputs and works out the threshold. On a failure it
// shows the warning box, moves the focus to the field it names and gives
// nothing; no other control has been touched.
std::optional<Inputs> ReadInputs(Window& w, const OpposedRollControls& c,
                                 const app::PanelContext& context) {
    const std::string& activeText = w.text(c.active);
    const std::string& passiveText = w.text(c.passive);
    const auto active = rules::ParseNumber(activeText, context.format);
    if (!active) {
        Warn(w, context, ParseFailureMessage(c.activePrompt, activeText, active.error), c.active);
        return std::nullopt;
    }
    const auto passive = rules::ParseNumber(passiveText, context.format);
    if (!passive) {
        Warn(w, context, ParseFailureMessage(c.passivePrompt, passiveText, passive.error),
             c.passive);
        return std::nullopt;
    }
    const double threshold = rules::OpposedThreshold(*active.value, *passive.value);
    if (!std::isfinite(threshold)) {
        // Name the value whose weight overflows, or both when only their
        // difference does.
        const std::string outOfBounds = " est hors des limites du calcul du seuil.";
        std::string message;
        app::ControlId field = c.active;
        if (!std::isfinite(*active.value * 5)) {
            message = FieldIntro(c.activePrompt) + QuoteTyped(activeText) + outOfBounds;
        } else if (!std::isfinite(*passive.value * 5)) {
            message = FieldIntro(c.passivePrompt) + QuoteTyped(passiveText) + outOfBounds;
            field = c.passive;
        } else {
            // Both are named; the first is the one to correct first.
            message = FieldName(c.activePrompt) + " et " + FieldIntro(c.passivePrompt) +
                      "l'écart entre " + QuoteTyped(activeText) + " et " +
                      QuoteTyped(passiveText) + outOfBounds;
        }
        Warn(w, context, message, field);
        return std::nullopt;
    }
    return Inputs{*active.value, *passive.value, threshold};
}

void ClearPanel(Window& w, const OpposedRollControls& c) {
    w.setCaption(c.threshold, "");
    w.setCaption(c.result, "");
    if (c.damage) w.setCaption(*c.damage, "");
    w.setText(c.active, "");
    w.setText(c.passive, "");
    w.hide(c.announce);
    w.hide(c.roll);
}

enum class ShowFor { Announce, Roll };

void ShowThreshold(Window& w, const OpposedRollControls& c, double threshold,
                   const rules::NumberFormat& format, ShowFor purpose) {
    switch (rules::ThresholdVerdict(threshold)) {
    case Verdict::AutoFailure:
        w.setCaption(c.threshold, "Echec");
        w.setCaption(c.result, "auto.");
        break;
    case Verdict::AutoSuccess:
        w.setCaption(c.threshold, "Réussite");
        w.setCaption(c.result, "auto.");
        break;
    case Verdict::Open:
        w.setCaption(c.threshold, rules::FormatNumber(threshold, format));
        if (purpose == ShowFor::Announce) w.setCaption(c.result, "");
        break;
    }
}

// The two values as an entry states them, appended to its facts.
void AppendValues(std::string& facts, const OpposedRollControls& c, const Inputs& inputs,
                  const rules::NumberFormat& format) {
    facts += c.activeWord;
    facts += ' ';
    facts += rules::FormatNumber(inputs.active, format);
    facts += ", ";
    facts += c.passiveWord;
    facts += ' ';
    facts += rules::FormatNumber(inputs.passive, format);
}

// What an opposed entry's line takes beyond its heading, reserved at once:
// enough for the words, two values, a threshold, a die and the verdict as
// they are mostly written (a longer line costs one reallocation).
constexpr std::size_t kEntryRoom = 80;

// The threshold as an entry states it, appended: as its caption shows it
// when it is open (ShowThreshold wrote it), formatted anew when the caption
// shows an automatic verdict instead.
void AppendThreshold(std::string& to, const Window& w, const OpposedRollControls& c,
                     double threshold, const rules::NumberFormat& format) {
    if (rules::ThresholdVerdict(threshold) == Verdict::Open)
        to += w.caption(c.threshold);
    else
        to += rules::FormatNumber(threshold, format);
}

// The automatic verdict's words, "Réussite auto." or "Echec auto."; empty
// for an open threshold.
std::string_view AutomaticOutcome(rules::Verdict verdict) {
    switch (verdict) {
    case Verdict::AutoFailure:
        return "Echec auto.";
    case Verdict::AutoSuccess:
        return "Réussite auto.";
    case Verdict::Open:
        break;
    }
    return {};
}

// What a screen reader hears of a press's outcome: the results the panel
// shows, heading and value ("Seuil : 60, Résultat : Echec"); a roll adds
// its die after them.
std::string SpokenResults(const Window& w, const OpposedRollControls& c) {
    return w.spokenResults(w.control(c.result).container);
}

void InputChanged(Window& w, const OpposedRollControls& c) {
    w.show(c.announce);
    w.show(c.roll);
    w.setCaption(c.roll, "Calculer");
}

void Announce(Window& w, const OpposedRollControls& c, const app::PanelContext& context) {
    if (!Filled(w, c)) {
        if (c.damage) w.setCaption(*c.damage, "");
        ClearPanel(w, c);
        return;
    }
    const auto inputs = ReadInputs(w, c, context);
    if (!inputs) return;
    if (c.damage) w.setCaption(*c.damage, "");
    ShowThreshold(w, c, inputs->threshold, context.format, ShowFor::Announce);
    w.announce(SpokenResults(w, c));
    // An open threshold is shown as its number; an automatic one by its verdict.
    const Verdict verdict = rules::ThresholdVerdict(inputs->threshold);
    const bool open = verdict == Verdict::Open;
    app::JournalEntryWriter entry(c.journalAnnounceHeading,
                                 c.journalAnnounceHeading.size() + kEntryRoom);
    std::string& facts = entry.facts();
    AppendValues(facts, c, *inputs, context.format);
    if (!open) {
        facts += ", seuil ";
        AppendThreshold(facts, w, c, inputs->threshold, context.format);
    }
    std::string& outcome = entry.outcome();
    if (open) {
        outcome += "seuil ";
        AppendThreshold(outcome, w, c, inputs->threshold, context.format);
    } else {
        outcome += AutomaticOutcome(verdict);
    }
    context.journal.record(std::move(entry).entry());
}

void RollOrReset(Window& w, const OpposedRollControls& c, const app::PanelContext& context) {
    if (Filled(w, c)) {
        const auto inputs = ReadInputs(w, c, context);
        if (!inputs) return;
        const float roll = rules::RollD100(context.draws);
        const bool success = rules::RollSucceeds(inputs->threshold, roll);
        w.setCaption(c.result, success ? c.successWord : "Echec");
        if (c.damage) {
            // On a knock-out a third of the damage, rounded down; otherwise
            // the damage as typed, cut as a message quotes it: a caption
            // holds what a person can read, and nothing reads it back.
            w.setCaption(*c.damage, success ? rules::FormatNumber(std::floor(inputs->active / 3),
                                                                  context.format)
                                            : CutTyped(w.text(c.active)));
        }
        ShowThreshold(w, c, inputs->threshold, context.format, ShowFor::Roll);
        w.announce(SpokenResults(w, c) + ", jet " + rules::FormatNumber(roll, context.format));

        // The die behind what it decided: the verdict of an open threshold
        // and, on the knock-out panel, the damage dealt in every case.
        const std::string die = rules::FormatNumber(roll, context.format);
        const Verdict verdict = rules::ThresholdVerdict(inputs->threshold);
        if (verdict == Verdict::Open) w.setDetail(c.result, "Jet : " + die);
        if (c.damage) w.setDetail(*c.damage, "Jet : " + die);
        // An automatic verdict owes nothing to the die, so the resistance
        // entry leaves it out; the knock-out damage still follows it.
        const bool dieCounts = verdict == Verdict::Open || c.damage;
        app::JournalEntryWriter entry(c.journalHeading, c.journalHeading.size() + kEntryRoom);
        std::string& facts = entry.facts();
        AppendValues(facts, c, *inputs, context.format);
        facts += ", seuil ";
        AppendThreshold(facts, w, c, inputs->threshold, context.format);
        if (dieCounts) {
            facts += ", jet ";
            facts += die;
        }
        std::string& outcome = entry.outcome();
        if (verdict == Verdict::Open)
            outcome += w.caption(c.result);
        else
            outcome += AutomaticOutcome(verdict);
        if (c.damage) {
            outcome += ", dommages ";
            AppendCutForJournal(outcome, w.caption(*c.damage));
        }
        context.journal.record(std::move(entry).entry({static_cast<int>(roll)}));
    } else {
        ClearPanel(w, c);
    }
    w.setText(c.active, "");
    w.setText(c.passive, "");
    w.hide(c.announce);
    w.setCaption(c.roll, "Réinitialise");
}

}  // namespace

void AttachOpposedRoll(app::Window& window, const app::PanelContext& context,
                       OpposedRollControls controls) {
    controls.journalAnnounceHeading = controls.journalHeading + ", annonce";
    Window& w = window;
    const app::PanelContext ctx = context;
    auto changed = [&w, controls] { InputChanged(w, controls); };
    w.on(controls.active, app::Event::Change, changed);
    w.on(controls.passive, app::Event::Change, changed);
    w.on(controls.announce, app::Event::Click, [&w, controls, ctx] { Announce(w, controls, ctx); });
    w.on(controls.roll, app::Event::Click, [&w, controls, ctx] { RollOrReset(w, controls, ctx); });
}

}  // namespace velmorade::panels
