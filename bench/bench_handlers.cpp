// Every handler of the program, run through the control model as a person's
// actions run it (type, press, pick, choose, focus), without a toolkit: the
// model, the panels and the rules alone.
//
// An iteration times one action, which runs one handler. Where the handler
// cannot run again from the state it leaves (a roll empties its inputs, an
// announce with empty inputs hides its button), the iteration first brings
// the state back, untimed, and times the action alone with the steady clock
// (UseManualTime); those figures include the two clock readings, some 20 to
// 40 ns.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>

#include "app/shell/program.h"
#include "app/shell/session_journal.h"
#include "panels/burst_fire_panel.h"
#include "rules/percentile_rules.h"

namespace {

using velmorade::app::ControlId;
using velmorade::app::Dialogs;
using velmorade::app::Program;
using velmorade::app::Window;
using velmorade::rules::DrawSource;
using velmorade::rules::NumberFormat;

// A cheap, fixed sequence of draws in [0, 1), 24 bits each.
class CycleDraws : public DrawSource {
public:
    float DrawUniform() override {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) * 0x1p-24f;
    }

private:
    std::uint32_t state_ = 12345;
};

// Message boxes that return at once, as if closed immediately.
class SilentDialogs : public Dialogs {
public:
    void information(const std::string&, const std::string&) override {}
    void warning(const std::string&, const std::string&) override {}
};

// The program without a toolkit: its main window, and the hit-location
// window once opened.
struct Fixture {
    CycleDraws draws;
    SilentDialogs dialogs;
    Program program{draws, NumberFormat{","}, dialogs};
    Window& main = *program.mainWindow();

    ControlId id(const char* name) const { return main.id(name); }
    Window& location() {
        if (!program.locationWindow()) main.press(id("Command9"));
        return *program.locationWindow();
    }
};

// Each iteration runs `restore` untimed, then times `action`.
template <typename Restore, typename Action>
void TimeAfter(benchmark::State& state, Restore restore, Action action) {
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        restore();
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(action());
        const Clock::time_point stop = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    }
}

// --- The resistance and knock-out panels -----------------------------------

struct OpposedNames {
    const char *active, *passive, *announce, *roll;
};
constexpr OpposedNames kResistance{"Text1", "Text2", "Command1", "Command2"};
constexpr OpposedNames kKnockOut{"Text3", "Text4", "Command4", "Command5"};

// Change of an input: both buttons shown, the roll button's caption. Two
// texts in turn, so that every typing changes the text.
void InputChange(benchmark::State& state, OpposedNames names, bool passive) {
    Fixture f;
    const ControlId input = f.id(passive ? names.passive : names.active);
    std::int64_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(f.main.type(input, i++ % 2 ? "11" : "10"));
}

// Announce with both inputs filled: read, threshold, captions.
void AnnounceFilled(benchmark::State& state, OpposedNames names) {
    Fixture f;
    f.main.type(f.id(names.active), "12,5");
    f.main.type(f.id(names.passive), "10");
    const ControlId announce = f.id(names.announce);
    for (auto _ : state) benchmark::DoNotOptimize(f.main.press(announce));
}

// Announce with an input that holds no number: the warning, nothing else.
void AnnounceBadInput(benchmark::State& state, OpposedNames names) {
    Fixture f;
    f.main.type(f.id(names.active), "douze");
    f.main.type(f.id(names.passive), "10");
    const ControlId announce = f.id(names.announce);
    for (auto _ : state) benchmark::DoNotOptimize(f.main.press(announce));
}

// A press with empty inputs (announce, or "Réinitialise" on the roll
// button) clears the panel and hides both buttons; typing into the active
// input and emptying it shows them again.
void PressEmpty(benchmark::State& state, OpposedNames names, bool onRoll) {
    Fixture f;
    const ControlId active = f.id(names.active);
    const ControlId button = f.id(onRoll ? names.roll : names.announce);
    TimeAfter(
        state,
        [&] {
            f.main.type(active, "1");
            f.main.type(active, "");
        },
        [&] { return f.main.press(button); });
}

// The roll, which empties both inputs: they are typed again first.
void Roll(benchmark::State& state, OpposedNames names) {
    Fixture f;
    const ControlId active = f.id(names.active);
    const ControlId passive = f.id(names.passive);
    const ControlId roll = f.id(names.roll);
    TimeAfter(
        state,
        [&] {
            f.main.type(active, "12");
            f.main.type(passive, "10");
        },
        [&] { return f.main.press(roll); });
}

// --- The shell's buttons ---------------------------------------------------

void AboutBox(benchmark::State& state) {
    Fixture f;
    const ControlId about = f.id("Command3");
    for (auto _ : state) benchmark::DoNotOptimize(f.main.press(about));
}

// "Loc." while the hit-location window is open: asks for it to be raised.
void LocationRaise(benchmark::State& state) {
    Fixture f;
    f.location();
    const ControlId loc = f.id("Command9");
    for (auto _ : state) benchmark::DoNotOptimize(f.main.press(loc));
}

// "Loc." while it is closed: builds the window's model from its table and
// binds its handlers. The window is closed again first.
void LocationOpen(benchmark::State& state) {
    Fixture f;
    const ControlId loc = f.id("Command9");
    TimeAfter(
        state,
        [&] {
            if (Window* w = f.program.locationWindow()) f.program.close(*w);
        },
        [&] { return f.main.press(loc); });
}

// --- The burst-fire panel --------------------------------------------------

// The bullets list of target k + 1.
const char* ListOf(int k) {
    return velmorade::panels::kTargetColumns[static_cast<std::size_t>(k)].list;
}

// Click of an option button; the iteration switches between two modes, so
// that every choice selects a button that was not selected.
void SelectMode(benchmark::State& state, const char* first, const char* second) {
    Fixture f;
    const ControlId a = f.id(first);
    const ControlId b = f.id(second);
    std::int64_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(f.main.choose(i++ % 2 == 0 ? a : b));
}

// A list's Click (an item picked from its popup): the bullet total.
void ListPick(benchmark::State& state, int list) {
    Fixture f;
    f.main.choose(f.id("Option2"));
    const ControlId id = f.id(ListOf(list));
    std::size_t item = 0;
    for (auto _ : state) benchmark::DoNotOptimize(f.main.pick(id, item++ % 10));
}

// A list's LostFocus: the focus goes to the list (untimed), then, timed, to
// the skill input.
void ListLostFocus(benchmark::State& state, int list) {
    Fixture f;
    f.main.choose(f.id("Option2"));
    const ControlId id = f.id(ListOf(list));
    const ControlId skill = f.id("Text5");
    f.main.type(id, "3");
    TimeAfter(
        state, [&] { f.main.focus(id); }, [&] { return f.main.focus(skill); });
}

// The panel after a mode is chosen, a skill typed and every shown list
// given bullets.
void ArmBurst(Fixture& f, const char* option, const char* skill) {
    f.main.choose(f.id(option));
    f.main.type(f.id("Text5"), skill);
    const int lists = std::string(option) == "Option1" ? 1 : 8;
    for (int k = 0; k < lists; ++k) f.main.pick(f.id(ListOf(k)), static_cast<std::size_t>(k + 1));
}

// "Calculer": the bonus, the hits of each target, the instruction.
void Resolve(benchmark::State& state, const char* option) {
    Fixture f;
    ArmBurst(f, option, "60");
    const ControlId resolve = f.id("Command7");
    for (auto _ : state) benchmark::DoNotOptimize(f.main.press(resolve));
}

// "Calculer" with the skill at "0": the guard message only.
void ResolveWithoutSkill(benchmark::State& state) {
    Fixture f;
    ArmBurst(f, "Option2", "0");
    const ControlId resolve = f.id("Command7");
    for (auto _ : state) benchmark::DoNotOptimize(f.main.press(resolve));
}

// "Réinitialisation" after a "Calculer" that showed hits for the eight
// targets: the panel is armed and resolved again first.
void ResetBurst(benchmark::State& state) {
    Fixture f;
    const ControlId resolve = f.id("Command7");
    const ControlId reset = f.id("Command8");
    TimeAfter(
        state,
        [&] {
            ArmBurst(f, "Option2", "60");
            f.main.press(resolve);
        },
        [&] { return f.main.press(reset); });
}

// --- The hit-location window -----------------------------------------------

// "Calcule" with a typed roll; the input goes back to "0", so the next roll
// is typed first (typing into it runs no handler).
void LocateTyped(benchmark::State& state) {
    Fixture f;
    Window& w = f.location();
    const ControlId input = w.id("Text2");
    const ControlId calcule = w.id("Command2");
    int roll = 0;
    TimeAfter(
        state, [&] { w.type(input, std::to_string(roll++ % 100 + 1)); },
        [&] { return w.press(calcule); });
}

// "Calcule" with "0": a drawn roll.
void LocateDrawn(benchmark::State& state) {
    Fixture f;
    Window& w = f.location();
    const ControlId calcule = w.id("Command2");
    for (auto _ : state) benchmark::DoNotOptimize(w.press(calcule));
}

// "Annonce" after a "Calcule" that showed a location picture.
void BaseChart(benchmark::State& state) {
    Fixture f;
    Window& w = f.location();
    const ControlId input = w.id("Text2");
    const ControlId calcule = w.id("Command2");
    const ControlId annonce = w.id("Command1");
    int roll = 0;
    TimeAfter(
        state,
        [&] {
            w.type(input, std::to_string(roll++ % 100 + 1));
            w.press(calcule);
        },
        [&] { return w.press(annonce); });
}

// --- The journal --------------------------------------------------------

// One entry into a journal at its bound, the steady state of a long session:
// the oldest goes, the entry goes in, and the journal tells its observers (a
// window's list model when one is open; none here). The entry is the one a
// resistance roll makes, copied in as the panel hands its own over.
void JournalRecord(benchmark::State& state) {
    velmorade::app::SessionJournal journal;
    const velmorade::app::JournalEntry entry{
        "Jet de Résistance", "active 12, passive 10, seuil 60, jet 37", "Réussite", {37}};
    for (std::size_t n = 0; n < journal.capacity(); ++n) journal.record(entry);
    for (auto _ : state) {
        velmorade::app::JournalEntry copy = entry;
        journal.record(std::move(copy));
    }
    benchmark::DoNotOptimize(journal.size());
}

// --- What the handlers spend their time in --------------------------------

void FormatWhole(benchmark::State& state) {
    const NumberFormat format{","};
    double value = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(velmorade::rules::FormatNumber(value, format));
        value = value < 40 ? value + 1 : 1;
    }
}

void FormatFraction(benchmark::State& state) {
    const NumberFormat format{","};
    double value = 52.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(velmorade::rules::FormatNumber(value, format));
        value = value < 90 ? value + 0.25 : 52.5;
    }
}

void ParseShortWhole(benchmark::State& state) {
    const NumberFormat format{","};
    const char* const texts[] = {"3", "10", "7", "0"};
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(velmorade::rules::ParseWholeNumber(texts[i++ % 4], format));
}

template <typename... Args>
void Add(const std::string& name, void (*run)(benchmark::State&, Args...), Args... args) {
    benchmark::RegisterBenchmark(name.c_str(), run, args...);
}

template <typename... Args>
void AddTimed(const std::string& name, void (*run)(benchmark::State&, Args...), Args... args) {
    benchmark::RegisterBenchmark(name.c_str(), run, args...)->UseManualTime();
}

void Register() {
    for (const auto& [panel, n] :
         {std::pair{"Resistance/", kResistance}, std::pair{"KnockOut/", kKnockOut}}) {
        const std::string p = panel;
        Add(p + n.active + ".Change", InputChange, n, false);
        Add(p + n.passive + ".Change", InputChange, n, true);
        Add(p + n.announce + ".Click/filled", AnnounceFilled, n);
        Add(p + n.announce + ".Click/bad_input", AnnounceBadInput, n);
        AddTimed(p + n.announce + ".Click/empty", PressEmpty, n, false);
        AddTimed(p + n.roll + ".Click/roll", Roll, n);
        AddTimed(p + n.roll + ".Click/reset", PressEmpty, n, true);
    }
    Add("Shell/Command3.Click/about_box", AboutBox);
    Add("Shell/Command9.Click/raise", LocationRaise);
    AddTimed("Shell/Command9.Click/open", LocationOpen);

    Add("Burst/Option1.Click/from_Option2", SelectMode, "Option1", "Option2");
    Add("Burst/Option2.Click/from_Option3", SelectMode, "Option2", "Option3");
    Add("Burst/Option3.Click/from_Option1", SelectMode, "Option3", "Option1");
    for (int k = 0; k < 8; ++k) {
        const std::string list = std::string("Burst/") + ListOf(k);
        Add(list + ".Click/pick", ListPick, k);
        AddTimed(list + ".LostFocus", ListLostFocus, k);
    }
    Add("Burst/Command7.Click/single_target", Resolve, "Option1");
    Add("Burst/Command7.Click/separated_targets", Resolve, "Option2");
    Add("Burst/Command7.Click/grouped_targets", Resolve, "Option3");
    Add("Burst/Command7.Click/no_skill", ResolveWithoutSkill);
    AddTimed("Burst/Command8.Click/after_hits", ResetBurst);

    AddTimed("Location/Command2.Click/typed_roll", LocateTyped);
    Add("Location/Command2.Click/drawn_roll", LocateDrawn);
    AddTimed("Location/Command1.Click/after_a_location", BaseChart);

    // Not handlers: an entry of the journal, which every resolution makes
    // (the handlers' figures above include theirs).
    Add("Journal/record/at_the_bound", JournalRecord);

    // Not handlers: the conversions the handlers call most.
    Add("Rules/FormatNumber/whole", FormatWhole);
    Add("Rules/FormatNumber/fraction", FormatFraction);
    Add("Rules/ParseWholeNumber/short", ParseShortWhole);
}

}  // namespace

int main(int argc, char** argv) {
    Register();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
