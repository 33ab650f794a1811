#include "panels/opposed_roll.h"

#include <cmath>
#include <string_view>

#include "panels/input_errors.h"
#include "rules/percentile_rules.h"

namespace velmorade::panels {

namespace {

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

// The two values as an entry states them, as typed, appended to its facts.
void AppendValues(std::string& facts, const OpposedRollControls& c, std::string_view activeText,
                  std::string_view passiveText) {
    facts += c.activeWord;
    facts += ' ';
    AppendTypedForJournal(facts, activeText);
    facts += ", ";
    facts += c.passiveWord;
    facts += ' ';
    AppendTypedForJournal(facts, passiveText);
}

// What an opposed entry's line takes beyond its heading, reserved at once:
// enough for the words, two values, a threshold, a die and the verdict as
// they are mostly written (a longer line costs one reallocation).
constexpr std::size_t kEntryRoom = 96;

// The automatic verdict's words, "Echec auto." or, for a success, the
// success word with "auto."; empty for an open threshold.
std::string AutomaticOutcome(rules::Verdict verdict, std::string_view successWord) {
    switch (verdict) {
    case Verdict::AutoFailure:
        return "Echec auto.";
    case Verdict::AutoSuccess:
        return std::string(successWord) + " auto.";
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
    // An open threshold is shown as its number; an automatic one by its
    // verdict, which an announce gives as the screen does: nothing is
    // decided before the roll.
    const Verdict verdict = rules::ThresholdVerdict(inputs->threshold);
    const bool open = verdict == Verdict::Open;
    const std::string threshold = rules::FormatNumber(inputs->threshold, context.format);
    app::JournalEntryWriter entry(context.clock.now(), c.journalAnnounceHeading, kEntryRoom);
    std::string& facts = entry.facts();
    AppendValues(facts, c, w.text(c.active), w.text(c.passive));
    if (!open) {
        facts += ", seuil ";
        facts += threshold;
    }
    std::string& outcome = entry.outcome();
    if (open) {
        outcome += "seuil ";
        outcome += threshold;
    } else {
        outcome += AutomaticOutcome(verdict, "Réussite");
    }
    context.journal.record(std::move(entry).entry());
}

void RollOrReset(Window& w, const OpposedRollControls& c, const app::PanelContext& context) {
    if (Filled(w, c)) {
        const auto inputs = ReadInputs(w, c, context);
        if (!inputs) return;
        const float roll = rules::RollD100(context.draws);
        const bool success = rules::RollSucceeds(inputs->threshold, roll);
        const std::string& activeText = w.text(c.active);
        const std::string_view word = success ? std::string_view(c.successWord) : "Echec";
        w.setCaption(c.result, std::string(word));
        // On a knock-out a third of the damage, rounded down; otherwise the
        // damage as typed, cut as a message quotes it: a caption holds what
        // a person can read, and nothing reads it back.
        std::string dealt;
        if (c.damage) {
            dealt = success ? rules::FormatNumber(std::floor(inputs->active / 3), context.format)
                            : CutTyped(activeText);
            w.setCaption(*c.damage, dealt);
        }
        ShowThreshold(w, c, inputs->threshold, context.format, ShowFor::Roll);
        w.announce(SpokenResults(w, c) + ", jet " + rules::FormatNumber(roll, context.format));

        // The die behind what it decided: the verdict of an open threshold
        // and, on the knock-out panel, the damage dealt in every case.
        const std::string die = rules::FormatNumber(roll, context.format);
        const Verdict verdict = rules::ThresholdVerdict(inputs->threshold);
        if (verdict == Verdict::Open) w.setDetail(c.result, "Jet : " + die);
        if (c.damage) w.setDetail(*c.damage, "Jet : " + die);

        // The entry names the die even under an automatic verdict: it was
        // drawn, and on the knock-out panel the damage dealt follows it. A
        // knock-out's automatic success is said as what it means, "Assomé".
        app::JournalEntryWriter entry(context.clock.now(), c.journalHeading, kEntryRoom);
        std::string& facts = entry.facts();
        AppendValues(facts, c, activeText, w.text(c.passive));
        facts += ", seuil ";
        facts += rules::FormatNumber(inputs->threshold, context.format);
        facts += ", jet ";
        facts += die;
        std::string& outcome = entry.outcome();
        if (verdict == Verdict::Open)
            outcome += word;
        else
            outcome += AutomaticOutcome(verdict, c.successWord);
        if (c.damage) {
            outcome += ", dommages infligés ";
            if (success)
                outcome += dealt;
            else
                AppendTypedForJournal(outcome, activeText);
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
