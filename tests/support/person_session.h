// A person's session on the program without a toolkit, shared by the
// session fuzz target and the random-sequence test: each step chooses one
// action a person can take (type into a visible text box or list, press a
// visible button, pick a list item, move the focus, select an option button,
// open or close the hit-location window, now and then close the main
// window), applies it to an app::Program, and checks the windows against a
// twin that knows the panels' rules. The choices come from a fuzzer's bytes
// or from a seeded generator; the dice from a counted, seeded Mersenne
// Twister.
//
// The twin (person_session.cpp) restates the rules as a player reads them
// off the screen, independently of the panels' code: it finds the controls
// by their names (the target columns through the panel's exported table,
// panels::kTargetColumns) and reads their texts, and takes only the
// conversions and the percentile arithmetic of the rules layer as given
// (reading and writing numbers, the resistance threshold, the verdict of a
// die). What it restates:
//  - the resistance and knock-out panels: a press with an input empty
//    resolves nothing; with both filled, both must be numbers and their
//    threshold finite, or one warning and no control changed; "Annonce"
//    states the threshold and draws nothing, "Calculer" draws one die; the
//    verdict is "Réussite" ("Assomé" on the knock-out panel) or "Echec", and
//    "Echec auto." or "Réussite auto." for a threshold the dice cannot
//    change; the damage dealt is a third of the damage, rounded down, on a
//    knock-out and the damage as typed otherwise;
//  - the burst-fire panel: Label41 is the sum of the eight lists as whole
//    numbers, every partial sum within -32768..32767, or "?"; "0" after a
//    mode is chosen or the panel reset; "Calculer" with the skill at "0" is
//    the guard, with an unreadable total or skill (or a list it draws from)
//    bad input, without a mode nothing; a single target draws one die, the
//    other modes eight, one for each target out of its bullets;
//  - the hit-location window: "0" draws the roll, any other text is used as
//    typed; one of "1".."100" shows exactly one picture, any other none;
//  - the journal: one entry per resolution, in order, under the panel's
//    name (and the mode of fire), with the dice the resolution drew, the
//    time of its action (the twin's clock moves a second an action), the
//    values as typed (a short plain number as it is, anything else quoted
//    as the warnings quote it), the verdict in words ("Assomé auto." for a
//    knock-out the threshold decides) and, for a burst, each target whose
//    hits label the press leaves shown, with its bullets and its hits "si
//    le jet réussit"; bounded as the session's journal is.
// It changes with the panels: a new rule or control of a panel is taught to
// the twin here, in the same change.
//
// What is checked after every action:
//  - each opposed panel's buttons in a reachable state: both shown with
//    "Calculer", both hidden, or the announce hidden and the roll shown with
//    "Réinitialise"; "Annonce" never shown while the other button is hidden;
//    the knock-out panel's "?" always shown;
//  - Label41 as the lists' last Click or LostFocus left it: the sum of the
//    eight lists (each read as a whole number, every partial sum within
//    -32768..32767) or "?", and "0" after a mode is chosen or the panel reset;
//  - no hits label shown before a mode is chosen;
//  - Image1 always shown and at most one location picture over it; after
//    "Calcule" exactly one when the roll used is one of "1".."100";
//  - the draws each press takes, and the boxes it shows;
//  - a press that reports bad input changes no control (the burst panel: only
//    its instruction line), so every typed text is still there;
//  - an action on a visible control is taken, one on a hidden control is
//    refused and changes nothing; the focus never rests on a hidden control;
//  - an action in one window leaves the other window as it was;
//  - the journal: after every action, the program's journal holds the
//    resolutions the twin made, in order, each entry whole (time, panel and
//    mode, facts, outcome, dice) and on one line, whatever was typed (no
//    control character, line or paragraph separator in it); a press refused
//    with a warning, or one that resolves nothing, adds nothing;
//  - a burst in a multi-target mode leaves shown the hits labels shown
//    before it and those of every target with bullets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "rules/percentile_rules.h"
#include "support/recording_dialogs.h"
#include "support/window_snapshot.h"

namespace velmorade::testing {

// The program's kind of generator (24 bits a draw, scaled by 2^-24) from a
// given seed, counting what it hands out.
class CountingDraws final : public rules::DrawSource {
public:
    explicit CountingDraws(std::uint32_t seed) : engine_(seed) {}

    float DrawUniform() override;

    std::size_t taken() const { return taken_; }
    float last() const { return last_; }
    // The draws since the last call (the first eight), oldest first.
    std::vector<float> takeRecent();

private:
    std::mt19937 engine_;
    std::size_t taken_ = 0;
    float last_ = 0.0f;
    std::vector<float> recent_;
};

// Where a session's choices come from.
class Choices {
public:
    virtual ~Choices() = default;
    // A number in [0, bound), bound >= 1.
    virtual std::size_t below(std::size_t bound) = 0;
    // A text a person might type.
    virtual std::string text() = 0;
    // False once the choices are used up (a fuzzer's bytes).
    virtual bool more() const { return true; }
};

// Choices read from a byte string, one byte a choice (two for a bound above
// 256); once it is used up every choice is 0 and more() is false. Texts are
// made of pieces of what a person types at this table: numbers of every
// shape the rules read or refuse, the bounds of the 16-bit total, the
// hundred keys' edges, blanks, separators and plain mistakes.
class ByteChoices final : public Choices {
public:
    ByteChoices(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::size_t below(std::size_t bound) override;
    // A byte below 0x80 names a piece (0x40 set: another text follows,
    // joined to it); from 0x80 the low five bits give a length of raw bytes.
    std::string text() override { return text(0); }
    bool more() const override { return at_ < size_; }

private:
    std::size_t next() { return at_ < size_ ? data_[at_++] : 0; }
    std::string text(int depth);

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Choices from a seeded generator; texts of one to three of the same
// pieces, now and then with a stray printable character.
class RandomChoices final : public Choices {
public:
    explicit RandomChoices(std::uint32_t seed) : engine_(seed) {}

    // The engine's words reduced plainly, the same with every library.
    std::size_t below(std::size_t bound) override { return engine_() % bound; }
    std::string text() override;

private:
    std::mt19937 engine_;
};

class PersonSession {
public:
    PersonSession(std::uint32_t drawSeed, rules::NumberFormat format);
    ~PersonSession();
    PersonSession(const PersonSession&) = delete;
    PersonSession& operator=(const PersonSession&) = delete;

    // Chooses one action, applies it and checks the windows; returns what
    // broke, empty when everything held. When no window is left, the program
    // is started again first, as a person would.
    std::string step(Choices& choices);

    // The last actions, oldest first, for failure messages.
    std::string history() const;
    std::size_t actions() const;
    // How often each notable outcome was reached ("burst resolved, mode 2",
    // "bad input warned", "location picture" ...), so that a test can tell
    // the walk went everywhere the checks look.
    const std::map<std::string, std::size_t>& reached() const;

private:
    class Twin;
    std::unique_ptr<Twin> twin_;
};

}  // namespace velmorade::testing
