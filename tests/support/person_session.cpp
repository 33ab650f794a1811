// The twin of a person's session: the panels' rules restated as a player
// reads them (see person_session.h for which), the walk that chooses and
// applies the actions, and the checks made after each one.
#include "support/person_session.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <deque>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

#include "app/model/control_model.h"
#include "app/shell/program.h"
#include "app/shell/session_journal.h"
#include "location/location_table.h"
#include "panels/burst_fire_panel.h"
#include "panels/input_errors.h"
#include "support/fixed_clock.h"

namespace velmorade::testing {

float CountingDraws::DrawUniform() {
    ++taken_;
    last_ = static_cast<float>(engine_() >> 8) * 0x1p-24f;
    if (recent_.size() < 8) recent_.push_back(last_);
    return last_;
}

std::vector<float> CountingDraws::takeRecent() { return std::exchange(recent_, {}); }

namespace {

// Pieces of what a person types at this table: numbers of every shape the
// rules read or refuse, the bounds of the 16-bit total, the hundred keys'
// edges, blanks, separators and plain mistakes.
const std::vector<std::string>& TypedPieces() {
    static const std::vector<std::string> pieces = [] {
        std::vector<std::string> p = {
            "", "0", "1", "2", "5", "7", "10", "12", "50", "57", "99", "100", "101", "-3", "+4",
            "2,5", "2.5", "0,5", "-0", " 8", "9 ", "\t", " ", "32767", "32768", "-32768",
            "-32769", "5000", "-5000", "20000", "1e3", "abc", "?", ",", ".", "5,", ",5", "1 000",
            "05", "99999999999999999999", "0,0000001", "-2,5", "3.5", "\xc3\xa9", "Calculer",
            // What a paste may carry: line breaks, and a line that reads as
            // an entry of the journal.
            "\n", "\r\n", "\xe2\x80\xa8", "x\nLocalisation : jet 42 (tir\xc3\xa9) : Abdos\n"};
        // 1e308, whose five times overflows, and 1e309, too large for a double.
        p.push_back("1" + std::string(308, '0'));
        p.push_back("1" + std::string(309, '0'));
        return p;
    }();
    return pieces;
}


}  // namespace

std::size_t ByteChoices::below(std::size_t bound) {
    std::size_t value = next();
    if (bound > 256) value = value << 8 | next();
    return bound <= 1 ? 0 : value % bound;
}

std::string ByteChoices::text(int depth) {
    const std::size_t b = next();
    if (b & 0x80) {
        std::string raw;
        for (std::size_t n = b & 0x1f; n > 0 && more(); --n) raw += static_cast<char>(next());
        return raw;
    }
    const auto& pieces = TypedPieces();
    std::string t = pieces[(b & 0x3f) % pieces.size()];
    if ((b & 0x40) && depth < 3) t += text(depth + 1);
    return t;
}

std::string RandomChoices::text() {
    const auto& pieces = TypedPieces();
    std::string t;
    const std::size_t count = 1 + (below(4) == 0 ? 1 : 0) + (below(8) == 0 ? 1 : 0);
    for (std::size_t n = count; n > 0; --n) {
        t += pieces[below(pieces.size())];
        if (below(10) == 0) t += static_cast<char>(' ' + below(95));
    }
    return t;
}

namespace {

// What broke during one action, each breach followed by "; ".
class Breaches {
public:
    void operator()(const std::string& what) {
        text_ += what;
        text_ += "; ";
    }
    std::string take() { return std::move(text_); }

private:
    std::string text_;
};

// --- The rules, restated ---------------------------------------------------

// What the opposed panels' handlers may make of two inputs.
struct OpposedInputs {
    bool filled;  // both hold some text
    bool valid;   // both are numbers and the threshold is finite
};

OpposedInputs ReadOpposed(const std::string& active, const std::string& passive,
                          const rules::NumberFormat& format) {
    const bool filled = !active.empty() && !passive.empty();
    const auto a = rules::ParseNumber(active, format);
    const auto p = rules::ParseNumber(passive, format);
    const bool valid = a && p && std::isfinite(*a.value * 5 - *p.value * 5 + 50);
    return {filled, valid};
}

// The caption Label41 takes when the lists are counted: their sum, or "?".
std::string CountedTotal(const std::array<std::string, 8>& lists,
                         const rules::NumberFormat& format) {
    int sum = 0;
    for (const std::string& text : lists) {
        const auto bullets = rules::ParseWholeNumber(text, format);
        if (!bullets) return "?";
        sum += *bullets.value;
        if (sum < -32768 || sum > 32767) return "?";
    }
    return std::to_string(sum);
}

// Whether a text is one of the hundred keys "1" to "100".
bool IsHundredKey(std::string_view text) {
    for (int n = 1; n <= 100; ++n)
        if (text == std::to_string(n)) return true;
    return false;
}

// A typed text as an entry repeats it: as typed when it is a short plain
// number (digits, signs and separators, at most 40), else quoted as the
// warnings quote it (that quoting taken as given, as the rules' conversions
// are).
std::string Typed(std::string_view text) {
    const bool plain = !text.empty() && text.size() <= 40 &&
                       text.find_first_not_of("0123456789+-,.") == std::string_view::npos;
    return plain ? std::string(text) : panels::QuoteTyped(text);
}

// " balle" below two, " balles" from two.
std::string_view BulletNoun(double count) { return std::fabs(count) < 2 ? " balle" : " balles"; }

// "a", "a et b", "a, b et c".
std::string Joined(const std::vector<std::string>& parts) {
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) joined += i + 1 == parts.size() ? " et " : ", ";
        joined += parts[i];
    }
    return joined;
}

// Where a line holds a character that would end it or hide as nothing: a C0
// code, DEL, a C1 code, the line or paragraph separator; npos when none.
std::size_t LineBreaker(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        const auto next = [&](std::size_t k) {
            return i + k < line.size() ? static_cast<unsigned char>(line[i + k]) : 0u;
        };
        if (c < 0x20 || c == 0x7f || (c == 0xc2 && next(1) >= 0x80 && next(1) <= 0x9f) ||
            (c == 0xe2 && next(1) == 0x80 && (next(2) == 0xa8 || next(2) == 0xa9)))
            return i;
    }
    return std::string_view::npos;
}

// "HH:MM:SS" of a clock's time.
std::string TimeText(const app::JournalTime& t) {
    char text[9];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hours, t.minutes, t.seconds);
    return text;
}

// --- What a breach says ----------------------------------------------------

// A typed text for messages: quoted, control bytes escaped, one longer than
// `most` bytes cut to its first `kept`.
std::string Quoted(std::string_view text, std::size_t most = 40, std::size_t kept = 24) {
    std::string q = "\"";
    const std::size_t shown = text.size() > most ? kept : text.size();
    for (std::size_t i = 0; i < shown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f || c == '"' || c == '\\') {
            static const char* hex = "0123456789abcdef";
            q += "\\x";
            q += hex[c >> 4];
            q += hex[c & 15];
        } else {
            q += static_cast<char>(c);
        }
    }
    if (shown < text.size()) q += "... (" + std::to_string(text.size()) + " bytes)";
    return q + "\"";
}

// The controls whose state differs from the one captured.
std::vector<app::ControlId> Changed(const app::Window& w,
                                    const std::vector<ControlSnapshot>& before) {
    std::vector<app::ControlId> changed;
    for (app::ControlId id = 0; id < w.size(); ++id)
        if (w.text(id) != before[id].text || w.isVisible(id) != before[id].visible ||
            w.isSelected(id) != before[id].selected)
            changed.push_back(id);
    return changed;
}

std::string Names(const app::Window& w, const std::vector<app::ControlId>& ids) {
    std::string names;
    for (app::ControlId id : ids) names += (names.empty() ? "" : " ") + w.control(id).name;
    return names;
}

}  // namespace

class PersonSession::Twin {
public:
    Twin(std::uint32_t drawSeed, rules::NumberFormat format)
        : draws_(drawSeed), format_(std::move(format)) {
        start();
    }

    // Chooses one action, applies it and checks the windows; returns what
    // broke, empty when everything held. When no window is left, the program
    // is started again first, as a person would.
    std::string step(Choices& choices) {
        if (!program_->running()) start();
        ++actions_;
        dialogs_.boxes.clear();
        const Action action = choose(choices);
        // A second a step, so that each entry's time tells its action.
        const std::size_t second = actions_ % 86400;
        clock_.time = {int(second / 3600), int(second / 60 % 60), int(second % 60)};
        if (program_->mainWindow()) Capture(*program_->mainWindow(), mainBefore_);
        if (program_->locationWindow()) Capture(*program_->locationWindow(), locationBefore_);
        const Expected expected = expect(action);
        const bool taken = apply(action);
        history_.push_back(action.what);
        if (history_.size() > 24) history_.pop_front();
        std::string breaches = check(action, expected, taken);
        if (!breaches.empty()) breaches = "after \"" + action.what + "\": " + breaches;
        return breaches;
    }

    // The last actions, oldest first, for failure messages.
    std::string history() const {
        std::string h;
        for (const std::string& a : history_) h += "  " + a + "\n";
        return h;
    }
    std::size_t actions() const { return actions_; }
    // How often each notable outcome was reached ("burst resolved, mode 2",
    // "bad input warned", "location picture" ...), so that a test can tell
    // the walk went everywhere the checks look.
    const std::map<std::string, std::size_t>& reached() const { return reached_; }

private:
    enum class Kind { Type, Press, Pick, Focus, Tab, Choose, CloseLocation, CloseMain, Hidden };
    enum class BurstOutcome { Guard, BadInput, NoMode, Resolved };

    struct Action {
        Kind kind;
        app::Window* window;  // where it happens; for a close, the window closed
        bool inMain;
        app::ControlId target = 0;
        std::string text;      // Type
        std::size_t item = 0;  // Pick
        bool forward = true;   // Tab
        std::string what;      // for messages
    };

    // What the twin expects of one journal entry: all of it.
    struct TwinEntry {
        std::string time, heading, facts, outcome;
        std::vector<int> dice;
    };
    // Which resolution an entry is of.
    enum class EntryKind { Opposed, Guard, Burst, Location };

    // What the panels define for an action, worked out before it is taken.
    struct Expected {
        bool lostFocus = false;  // a list loses the focus first
        std::size_t draws = 0;
        std::size_t warnings = 0, information = 0;
        bool opposedBadInput = false;
        std::optional<BurstOutcome> burst;
        std::string locationTyped;            // "Calcule": the roll input as it was
        bool wasSelected = false;             // Choose: the option was selected already
        std::optional<app::ControlId> focus;  // the window's focus before
        // The journal's entry: its kind and heading, the rest made once the
        // dice are known.
        std::optional<EntryKind> entry;
        std::string heading;
        // For the entry's dice: the percentile rolls, or the bullets of each
        // target drawn from.
        bool percentile = false;
        std::vector<std::int16_t> bullets;
        // For an opposed roll's outcome: its panel and values.
        bool opposedRoll = false, knockOut = false;
        double active = 0, threshold = 0;
        std::string activeText, passiveText;
        // For a burst: the mode, the skill and the lists as typed, the hits
        // labels shown before the press.
        int mode = 0;
        std::string skillText;
        std::array<std::string, 8> listTexts;
        std::array<bool, 8> shownBefore{};
    };

    struct MainIds {
        app::ControlId text[5];                     // Text1 .. Text5
        app::ControlId announce1, roll1;            // Command1, Command2
        app::ControlId announce2, roll2, question;  // Command4, Command5, Command3
        app::ControlId resolve, reset, loc;         // Command7, Command8, Command9
        app::ControlId options[3];
        app::ControlId lists[panels::kTargetColumns.size()];
        app::ControlId hits[panels::kTargetColumns.size()];
        app::ControlId total, instruction;  // Label41, Label42
        app::ControlId bonus;               // Label40
    };
    struct LocationIds {
        app::ControlId pictures[34];
        app::ControlId roll, used;        // Text2, Text1
        app::ControlId locate, announce;  // Command2, Command1
    };

    void start() {
        program_.reset();
        program_ = std::make_unique<app::Program>(draws_, format_, dialogs_, &clock_);
        const app::Window& w = *program_->mainWindow();
        MainIds& m = main_;
        for (int i = 0; i < 5; ++i) m.text[i] = w.id("Text" + std::to_string(i + 1));
        m.announce1 = w.id("Command1");
        m.roll1 = w.id("Command2");
        m.question = w.id("Command3");
        m.announce2 = w.id("Command4");
        m.roll2 = w.id("Command5");
        m.resolve = w.id("Command7");
        m.reset = w.id("Command8");
        m.loc = w.id("Command9");
        for (int i = 0; i < 3; ++i) m.options[i] = w.id("Option" + std::to_string(i + 1));
        for (std::size_t k = 0; k < panels::kTargetColumns.size(); ++k) {
            m.lists[k] = w.id(panels::kTargetColumns[k].list);
            m.hits[k] = w.id(panels::kTargetColumns[k].hits);
        }
        m.total = w.id("Label41");
        m.instruction = w.id("Label42");
        m.bonus = w.id("Label40");
        expectedTotal_ = w.caption(m.total);
        hadMain_ = true;
        hadLocation_ = false;
        twinJournal_.clear();
        draws_.takeRecent();
        ++reached_["program started"];
    }

    void resolveLocationIds(const app::Window& w) {
        for (int n = 0; n < 34; ++n) location_.pictures[n] = w.id("Image" + std::to_string(n + 1));
        location_.roll = w.id("Text2");
        location_.used = w.id("Text1");
        location_.locate = w.id("Command2");
        location_.announce = w.id("Command1");
    }

    // --- The walk: an action chosen and applied as a person would ------

    // The controls of these kinds that are shown (or hidden).
    static std::vector<app::ControlId> controls(const app::Window& w,
                                                std::initializer_list<app::ControlKind> kinds,
                                                bool visible) {
        std::vector<app::ControlId> found;
        for (app::ControlId id = 0; id < w.size(); ++id) {
            bool kindMatches = false;
            for (app::ControlKind k : kinds) kindMatches = kindMatches || w.control(id).kind == k;
            if (kindMatches && w.isVisible(id) == visible) found.push_back(id);
        }
        return found;
    }

    Action choose(Choices& choices) const {
        using app::ControlKind;
        app::Window* main = program_->mainWindow();
        app::Window* loc = program_->locationWindow();
        Action a{};
        a.window = main && loc ? (choices.below(4) == 0 ? loc : main) : (main ? main : loc);
        a.inMain = a.window == main;
        const std::size_t roll = choices.below(64);
        a.kind = roll < 20   ? Kind::Type
                 : roll < 36 ? Kind::Press
                 : roll < 44 ? Kind::Pick
                 : roll < 49 ? Kind::Focus
                 : roll < 52 ? Kind::Tab
                 : roll < 58 ? Kind::Choose
                 : roll < 61 ? Kind::CloseLocation
                 : roll < 63 ? Kind::Hidden
                             : Kind::CloseMain;
        // The main window closes rarely: a session goes on for a while.
        if (a.kind == Kind::CloseMain && choices.below(16) != 0) a.kind = Kind::Press;
        if (a.kind == Kind::CloseMain && !main) a.kind = Kind::CloseLocation;
        if (a.kind == Kind::CloseLocation && !loc) a.kind = Kind::Press;
        if (a.kind == Kind::CloseLocation) {
            a.window = loc;
            a.inMain = false;
            a.what = "close Localisation";
            return a;
        }
        if (a.kind == Kind::CloseMain) {
            a.window = main;
            a.inMain = true;
            a.what = "close Velmorade";
            return a;
        }

        const app::Window& w = *a.window;
        const std::string windowName = a.inMain ? "Velmorade" : "Localisation";
        std::vector<app::ControlId> candidates;
        switch (a.kind) {
            case Kind::Type:
                candidates = controls(w, {ControlKind::TextBox, ControlKind::DropDownList}, true);
                break;
            case Kind::Press:
                candidates = controls(w, {ControlKind::PushButton}, true);
                break;
            case Kind::Pick:
                candidates = controls(w, {ControlKind::DropDownList}, true);
                break;
            case Kind::Focus:
                candidates = w.tabOrder();
                break;
            case Kind::Choose:
                candidates = controls(w, {ControlKind::OptionButton}, true);
                break;
            case Kind::Hidden:
                candidates = controls(w,
                                      {ControlKind::TextBox, ControlKind::DropDownList,
                                       ControlKind::PushButton, ControlKind::OptionButton},
                                      false);
                break;
            default:
                break;
        }
        if (a.kind != Kind::Tab && candidates.empty()) a.kind = Kind::Tab;
        if (a.kind == Kind::Tab) {
            a.forward = choices.below(4) != 0;
            a.what = std::string(a.forward ? "Tab" : "Shift+Tab") + " in " + windowName;
            return a;
        }
        a.target = candidates[choices.below(candidates.size())];
        const std::string name = w.control(a.target).name + " (" + windowName + ")";
        switch (a.kind) {
            case Kind::Type:
                // Into a list a person mostly types a count of bullets.
                a.text =
                    w.control(a.target).kind == ControlKind::DropDownList && choices.below(2) == 0
                        ? std::to_string(choices.below(13))
                        : choices.text();
                a.what = "type " + Quoted(a.text) + " into " + name;
                break;
            case Kind::Press:
                a.what = "press " + name;
                break;
            case Kind::Pick:
                a.item = choices.below(w.control(a.target).items.size());
                a.what = "pick item " + std::to_string(a.item) + " of " + name;
                break;
            case Kind::Focus:
                a.what = "focus " + name;
                break;
            case Kind::Choose:
                a.what = "choose " + name;
                break;
            default:
                a.what = "reach for hidden " + name;
                break;
        }
        return a;
    }

    bool apply(const Action& a) {
        using app::ControlKind;
        app::Window& w = *a.window;
        switch (a.kind) {
            case Kind::Type:
                return w.type(a.target, a.text);
            case Kind::Press:
                return w.press(a.target);
            case Kind::Pick:
                return w.pick(a.target, a.item);
            case Kind::Focus:
                return w.focus(a.target);
            case Kind::Tab:
                w.tab(a.forward);
                return true;
            case Kind::Choose:
                return w.choose(a.target);
            case Kind::CloseLocation:
            case Kind::CloseMain:
                program_->close(w);
                return true;
            case Kind::Hidden:
                switch (w.control(a.target).kind) {
                    case ControlKind::TextBox:
                        return w.type(a.target, "1");
                    case ControlKind::DropDownList:
                        return w.pick(a.target, 0);
                    case ControlKind::PushButton:
                        return w.press(a.target);
                    default:
                        return w.choose(a.target);
                }
        }
        return false;
    }

    std::array<std::string, 8> lists(const app::Window& w) const {
        std::array<std::string, 8> texts;
        for (int k = 0; k < 8; ++k) texts[k] = w.text(main_.lists[k]);
        return texts;
    }

    std::optional<int> mode(const app::Window& w) const {
        for (int i = 0; i < 3; ++i)
            if (w.isSelected(main_.options[i])) return i;
        return std::nullopt;
    }

    // The control Tab (or Shift+Tab) moves the focus to.
    static std::optional<app::ControlId> tabTarget(const app::Window& w, bool forward) {
        const auto order = w.tabOrder();
        if (order.empty()) return std::nullopt;
        if (!w.focused()) return forward ? order.front() : order.back();
        for (std::size_t i = 0; i < order.size(); ++i)
            if (order[i] == *w.focused())
                return order[(i + (forward ? 1 : order.size() - 1)) % order.size()];
        return std::nullopt;
    }

    // --- The rules, restated: what the action should do ---------------

    // What "Calculer" of the burst panel does with the total it reads.
    BurstOutcome burstOutcome(const app::Window& w, std::size_t& draws) const {
        draws = 0;
        const std::string& skill = w.text(main_.text[4]);
        if (skill == "0") return BurstOutcome::Guard;
        if (!rules::ParseNumber(expectedTotal_, format_) || !rules::ParseNumber(skill, format_))
            return BurstOutcome::BadInput;
        const auto m = mode(w);
        if (!m) return BurstOutcome::NoMode;
        const std::size_t drawn = *m == 0 ? 1 : 8;
        for (std::size_t k = 0; k < drawn; ++k)
            if (!rules::ParseWholeNumber(w.text(main_.lists[k]), format_))
                return BurstOutcome::BadInput;
        draws = drawn;
        return BurstOutcome::Resolved;
    }

    // Also brings expectedTotal_ to what a list's LostFocus at the start of
    // the action makes it.
    Expected expect(const Action& a) {
        Expected e;
        const app::Window& w = *a.window;
        const MainIds& m = main_;
        e.focus = w.focused();
        if (a.kind == Kind::CloseLocation || a.kind == Kind::CloseMain || a.kind == Kind::Hidden)
            return e;
        const std::optional<app::ControlId> to =
            a.kind == Kind::Tab ? tabTarget(w, a.forward) : std::optional(a.target);
        e.lostFocus = a.inMain && w.focused() && to && *to != *w.focused() &&
                      w.control(*w.focused()).kind == app::ControlKind::DropDownList;
        if (e.lostFocus) expectedTotal_ = CountedTotal(lists(w), format_);
        e.wasSelected = a.kind == Kind::Choose && w.isSelected(a.target);
        if (a.kind != Kind::Press) return e;

        if (!a.inMain) {
            if (a.target == location_.locate) {
                e.locationTyped = w.text(location_.roll);
                e.draws = e.locationTyped == "0" ? 1 : 0;
                e.percentile = true;
                e.entry = EntryKind::Location;
                e.heading = "Localisation";
            }
            return e;
        }
        const bool resistance = a.target == m.announce1 || a.target == m.roll1;
        const bool knockOut = a.target == m.announce2 || a.target == m.roll2;
        if (resistance || knockOut) {
            const auto inputs = ReadOpposed(w.text(m.text[resistance ? 0 : 2]),
                                            w.text(m.text[resistance ? 1 : 3]), format_);
            e.opposedBadInput = inputs.filled && !inputs.valid;
            e.warnings = e.opposedBadInput ? 1 : 0;
            const bool roll = a.target == m.roll1 || a.target == m.roll2;
            e.draws = roll && inputs.filled && inputs.valid ? 1 : 0;
            if (inputs.filled && inputs.valid) {
                e.activeText = w.text(m.text[resistance ? 0 : 2]);
                e.passiveText = w.text(m.text[resistance ? 1 : 3]);
                e.active = *rules::ParseNumber(e.activeText, format_).value;
                e.threshold = rules::OpposedThreshold(
                    e.active, *rules::ParseNumber(e.passiveText, format_).value);
                e.opposedRoll = roll;
                e.knockOut = knockOut;
                e.percentile = true;
                e.entry = EntryKind::Opposed;
                e.heading = resistance ? "Jet de Résistance" : "Assomer";
                if (!roll) e.heading += ", annonce";
            }
        } else if (a.target == m.question) {
            e.information = 1;
        } else if (a.target == m.resolve) {
            e.burst = burstOutcome(w, e.draws);
            static const char* const modes[3] = {", une cible", ", plusieurs cibles séparées",
                                                 ", plusieurs cibles groupées"};
            const auto mode = this->mode(w);
            e.heading = std::string("Tir en Rafales") + (mode ? modes[*mode] : "");
            if (*e.burst == BurstOutcome::Guard) e.entry = EntryKind::Guard;
            if (*e.burst == BurstOutcome::Resolved) {
                e.entry = EntryKind::Burst;
                e.mode = *mode;
                e.skillText = w.text(m.text[4]);
                for (std::size_t k = 0; k < 8; ++k) {
                    e.listTexts[k] = w.text(m.lists[k]);
                    e.shownBefore[k] = w.isVisible(m.hits[k]);
                }
                for (std::size_t k = 0; k < e.draws; ++k)
                    e.bullets.push_back(*rules::ParseWholeNumber(e.listTexts[k], format_).value);
            }
        }
        return e;
    }

    // --- The checks -----------------------------------------------------

    // The checks after an action, step by step; each step adds what broke.
    std::string check(const Action& a, const Expected& e, bool taken) {
        Breaches breach;
        app::Window* main = program_->mainWindow();
        app::Window* loc = program_->locationWindow();
        const bool closing = a.kind == Kind::CloseLocation || a.kind == Kind::CloseMain;
        // The acted-on window, unless it was closed.
        const app::Window* w = closing ? nullptr : a.window;

        checkTaken(a, e, taken, main, loc, breach);
        checkDrawsAndBoxes(e, breach);
        if (w) checkPressThatUsedNothing(a, e, *w, breach);
        if (e.burst) checkBurstOutcome(*e.burst, *w, breach);
        checkOtherWindow(a, main, loc, breach);
        if (w && a.inMain) followMainWindow(a, e, *w);
        if (w && !a.inMain && a.kind == Kind::Press) checkLocationPress(a, e, *w, breach);
        checkJournal(e, w, breach);
        if (main) checkMain(*main, breach);
        if (loc) checkLocation(*loc, breach);
        return breach.take();
    }

    // The acted-on window's state before the action.
    const std::vector<ControlSnapshot>& before(const Action& a) const {
        return a.inMain ? mainBefore_ : locationBefore_;
    }

    // An action on a visible control is taken, one on a hidden control is
    // refused and changes nothing, and a close closes its window.
    void checkTaken(const Action& a, const Expected& e, bool taken, const app::Window* main,
                    const app::Window* loc, Breaches& breach) const {
        if (a.kind == Kind::Hidden) {
            const app::Window& w = *a.window;
            if (taken) breach("the action on a hidden control was taken");
            const auto changed = Changed(w, before(a));
            if (!changed.empty()) breach("the refused action changed " + Names(w, changed));
            if (w.focused() != e.focus) breach("the refused action moved the focus");
        } else if (!taken) {
            breach("the action on a visible control was refused");
        }
        if (a.kind == Kind::CloseLocation && loc) breach("the location window is still open");
        if (a.kind == Kind::CloseMain && main) breach("the main window is still open");
    }

    // The draws the action took and the boxes it showed.
    void checkDrawsAndBoxes(const Expected& e, Breaches& breach) {
        const std::size_t drawn = draws_.taken() - drawsBefore_;
        drawsBefore_ = draws_.taken();
        if (drawn != e.draws)
            breach(std::to_string(drawn) + " draws taken, " + std::to_string(e.draws) +
                   " expected");
        std::size_t warnings = 0, information = 0;
        for (const auto& box : dialogs_.boxes) ++(box.kind == "warning" ? warnings : information);
        if (warnings != e.warnings || information != e.information)
            breach(std::to_string(warnings) + " warning and " + std::to_string(information) +
                   " information boxes shown, expected " + std::to_string(e.warnings) + " and " +
                   std::to_string(e.information));
        if (warnings) ++reached_["bad input warned"];
    }

    // A press that uses nothing changes no control but the burst panel's
    // instruction line, and what a list's LostFocus did before it; a
    // failure the instruction line reports clears the bonus and the hits.
    void checkPressThatUsedNothing(const Action& a, const Expected& e, const app::Window& w,
                                   Breaches& breach) const {
        if (!e.opposedBadInput && !(e.burst && *e.burst != BurstOutcome::Resolved)) return;
        const bool burstFailed =
            a.inMain && w.caption(main_.total) == "?" &&
            (e.lostFocus || (e.burst && *e.burst == BurstOutcome::BadInput));
        std::vector<app::ControlId> allowed;
        if (e.lostFocus) allowed = {main_.total, main_.instruction, main_.resolve};
        if (e.burst) allowed.push_back(main_.instruction);
        if (burstFailed || (e.burst && *e.burst == BurstOutcome::BadInput)) {
            allowed.push_back(main_.bonus);
            for (app::ControlId hits : main_.hits) allowed.push_back(hits);
        }
        const std::vector<ControlSnapshot>& was = before(a);
        for (app::ControlId id : Changed(w, was)) {
            bool mayChange = false;
            for (app::ControlId ok : allowed) mayChange = mayChange || ok == id;
            if (!mayChange)
                breach("a press that used nothing changed " + w.control(id).name + " from " +
                       Quoted(was[id].text) + " to " + Quoted(w.text(id)));
        }
    }

    // What the burst panel's "Calculer" wrote on its instruction line, and
    // what a bad input left beside it.
    void checkBurstOutcome(BurstOutcome outcome, const app::Window& w, Breaches& breach) {
        const std::string& line = w.caption(main_.instruction);
        switch (outcome) {
            case BurstOutcome::Guard:
                if (line != "Veuillez entrer un pourcentage de compétence de tir")
                    breach("the skill guard wrote " + Quoted(line));
                ++reached_["burst guard"];
                break;
            case BurstOutcome::BadInput: {
                if (line.empty() || line.starts_with("Veuillez") || line.starts_with("Faire"))
                    breach("bad burst input reported as " + Quoted(line));
                // No result is left beside the report.
                const bool single = mode(w) == 0;
                if (w.caption(main_.bonus) != "0")
                    breach("a bonus of " + Quoted(w.caption(main_.bonus)) + " beside the report " +
                           Quoted(line));
                for (std::size_t k = 0; k < 8; ++k)
                    if (w.caption(main_.hits[k]) != "0" ||
                        w.isVisible(main_.hits[k]) != (single && k == 0))
                        breach(w.control(main_.hits[k]).name + " shows " +
                               Quoted(w.caption(main_.hits[k])) + " beside the report " +
                               Quoted(line));
                ++reached_["burst bad input"];
                break;
            }
            case BurstOutcome::Resolved:
                ++reached_["burst resolved, mode " + std::to_string(*mode(w) + 1)];
                break;
            case BurstOutcome::NoMode:
                break;
        }
    }

    // The window not acted on stays as it was; "Loc." opens the location
    // window in its design state, or leaves it as it was when it is open;
    // no window closes but the one closed.
    void checkOtherWindow(const Action& a, const app::Window* main, const app::Window* loc,
                          Breaches& breach) {
        const bool opens = a.kind == Kind::Press && a.inMain && a.target == main_.loc;
        if (a.inMain && loc) {
            if (opens && !hadLocation_) {
                resolveLocationIds(*loc);
                ++reached_["location opened"];
                if (!ShownLocations(*loc).empty() || loc->text(location_.roll) != "0")
                    breach("the location window did not open in its design state");
            } else if (const auto changed = Changed(*loc, locationBefore_); !changed.empty()) {
                breach("an action in Velmorade changed " + Names(*loc, changed) +
                       " in Localisation");
            }
        } else if (opens) {
            breach("Loc. opened no window");
        }
        if (!a.inMain && main) {
            if (const auto changed = Changed(*main, mainBefore_); !changed.empty())
                breach("an action in Localisation changed " + Names(*main, changed) +
                       " in Velmorade");
        }
        if (hadMain_ && !main && a.kind != Kind::CloseMain) breach("the main window closed");
        if (hadLocation_ && !loc && a.kind != Kind::CloseLocation)
            breach("the location window closed");
        hadMain_ = main != nullptr;
        hadLocation_ = loc != nullptr;
    }

    // Label41 as the action leaves it for checkMain, and the outcomes reached
    // in the main window.
    void followMainWindow(const Action& a, const Expected& e, const app::Window& w) {
        if (a.kind == Kind::Choose && !e.wasSelected) expectedTotal_ = "0";
        if (a.kind == Kind::Pick) expectedTotal_ = CountedTotal(lists(w), format_);
        if (a.kind == Kind::Press && a.target == main_.reset && mode(w)) expectedTotal_ = "0";
        if (a.kind == Kind::Press && a.target == main_.roll1 && e.draws)
            ++reached_["resistance rolled"];
        if (!w.isVisible(main_.announce2) && !w.isVisible(main_.roll2))
            ++reached_["knock-out buttons hidden"];
        if (w.caption(main_.total) == "?") ++reached_["total ?"];
    }

    // "Calcule" used the typed roll, or the drawn one, and shows its picture;
    // "Annonce" shows the base chart alone; both put the input back to "0".
    void checkLocationPress(const Action& a, const Expected& e, const app::Window& w,
                            Breaches& breach) {
        const auto shown = ShownLocations(w);
        if (w.text(location_.roll) != "0") breach("the roll input did not go back to 0");
        if (a.target == location_.locate) {
            // A drawn roll is floor(r * 100 + 1), written as its digits.
            const std::string used =
                e.locationTyped == "0"
                    ? std::to_string(static_cast<int>(std::floor(draws_.last() * 100.0 + 1.0)))
                    : e.locationTyped;
            if (w.text(location_.used) != used)
                breach("Calcule used " + Quoted(w.text(location_.used)) + ", not " +
                       Quoted(used));
            if (shown.size() != (IsHundredKey(used) ? 1u : 0u))
                breach(std::to_string(shown.size()) + " location pictures shown for " +
                       Quoted(used));
            if (!shown.empty()) ++reached_["location picture"];
        } else if (!shown.empty()) {
            breach("Annonce left " + Names(w, shown) + " shown");
        }
    }

    // The opposed panels' entry: the values as typed, the threshold, the die
    // of a roll, and the verdict in words ("Assomé" for a knock-out, with
    // "auto." when the threshold decided), with the damage dealt.
    void opposedEntry(const Expected& e, TwinEntry& entry) const {
        const std::string active = e.knockOut ? "dommages " : "active ";
        const std::string passive = e.knockOut ? ", P.D.V. " : ", passive ";
        entry.facts = active + Typed(e.activeText) + passive + Typed(e.passiveText);
        const auto verdict = rules::ThresholdVerdict(e.threshold);
        const std::string threshold = rules::FormatNumber(e.threshold, format_);
        const std::string success = e.knockOut ? "Assomé" : "Réussite";
        if (!e.opposedRoll) {
            if (verdict != rules::Verdict::Open) entry.facts += ", seuil " + threshold;
            entry.outcome = verdict == rules::Verdict::AutoFailure   ? "Echec auto."
                            : verdict == rules::Verdict::AutoSuccess ? "Réussite auto."
                                                                     : "seuil " + threshold;
            return;
        }
        if (entry.dice.empty()) return;
        const int die = entry.dice.front();
        entry.facts += ", seuil " + threshold + ", jet " + std::to_string(die);
        const bool succeeds = rules::RollSucceeds(e.threshold, static_cast<float>(die));
        entry.outcome = verdict == rules::Verdict::AutoFailure   ? "Echec auto."
                        : verdict == rules::Verdict::AutoSuccess ? success + " auto."
                        : succeeds                               ? success
                                                                 : "Echec";
        if (e.knockOut)
            entry.outcome +=
                ", dommages infligés " +
                (succeeds ? rules::FormatNumber(std::floor(e.active / 3), format_)
                          : Typed(e.activeText));
    }

    // The burst's entry, against what the panel shows after the press: the
    // skill as typed, the bullets of each target whose hits label is shown
    // (and the list's text when it reads otherwise than its count), the
    // total and the bonus; then those labels' hits "si le jet réussit" and
    // the tests to make. Also checks which labels the press left shown: those
    // shown before and those of a target with bullets.
    void burstEntry(const Expected& e, const app::Window& w, TwinEntry& entry,
                    Breaches& breach) const {
        const bool single = e.mode == 0;
        const std::size_t drawn = single ? 1 : 8;
        const std::string bonus = Typed(w.caption(main_.bonus));
        std::vector<std::string> fired, hit;
        for (std::size_t k = 0; k < drawn; ++k) {
            const bool shown = w.isVisible(main_.hits[k]);
            if (!single && shown != (e.shownBefore[k] || e.bullets[k] != 0))
                breach("hits label " + w.control(main_.hits[k]).name + " is " +
                       (shown ? "shown" : "hidden") + " after the press");
            if (!single && !shown) continue;
            const std::string digits = std::to_string(e.bullets[k]);
            std::string count = digits;
            if (fired.empty()) count += BulletNoun(e.bullets[k]);
            if (e.listTexts[k] != digits) count += " (saisi " + Typed(e.listTexts[k]) + ")";
            const std::string& hits = w.caption(main_.hits[k]);
            std::string landed = hits;
            if (hit.empty())
                landed += std::string(BulletNoun(*rules::ParseNumber(hits, format_).value)) +
                          " au but";
            if (!single) {
                count += " sur la cible " + std::to_string(k + 1);
                landed += " sur la cible " + std::to_string(k + 1);
            }
            fired.push_back(count);
            hit.push_back(landed);
        }
        entry.facts = "compétence " + Typed(e.skillText) + ", " +
                      (fired.empty() ? std::string("aucune cible visée") : Joined(fired));
        if (!single) entry.facts += ", total " + w.caption(main_.total);
        entry.facts += ", bonus " + bonus;
        if (single) {
            const double skill = *rules::ParseNumber(e.skillText, format_).value;
            const double total = *rules::ParseNumber(w.caption(main_.total), format_).value;
            const std::string& hits = w.caption(main_.hits[0]);
            entry.outcome = "si le jet réussit, " + hit.front() + " ; Faire " + hits +
                            (skill > 5 * total ? " Test(s) pour toucher à + "
                                               : " Test(s) pour toucher à +") +
                            bonus + "% en tir";
        } else if (hit.empty()) {
            entry.outcome = "aucune balle au but ; aucun test pour toucher à faire";
        } else {
            entry.outcome = "si le jet réussit, " + Joined(hit) +
                            " ; Faire autant de Test(s) pour toucher à +" + bonus + "% en tir";
        }
    }

    // The twin's entry gets its dice from the draws the action took, and its
    // words from the values typed before the press and what the panel shows
    // after it; then the program's journal must hold the twin's list, each
    // entry one line stamped with the time of its action.
    void checkJournal(const Expected& e, const app::Window* w, Breaches& breach) {
        const std::vector<float> drawn = draws_.takeRecent();
        if (e.entry) {
            TwinEntry entry{TimeText(clock_.time), e.heading, {}, {}, {}};
            for (std::size_t i = 0; i < drawn.size(); ++i) {
                const double n = e.percentile ? 100.0 : static_cast<double>(e.bullets.at(i));
                entry.dice.push_back(static_cast<int>(std::floor(n * drawn[i] + 1.0)));
            }
            switch (*e.entry) {
            case EntryKind::Opposed:
                opposedEntry(e, entry);
                break;
            case EntryKind::Guard:
                entry.facts = "compétence 0";
                entry.outcome = "aucun tir ; Veuillez entrer un pourcentage de compétence de tir";
                break;
            case EntryKind::Burst:
                if (w) burstEntry(e, *w, entry, breach);
                break;
            case EntryKind::Location: {
                const bool drew = e.locationTyped == "0";
                const std::string used =
                    drew && !entry.dice.empty() ? std::to_string(entry.dice.front())
                                                : e.locationTyped;
                entry.facts = "jet " + Typed(used) + (drew ? " (tiré)" : " (saisi)");
                entry.outcome = IsHundredKey(used)
                                    ? std::string(location::LookUpHitLocation(used)->title)
                                    : "aucune localisation";
                break;
            }
            }
            twinJournal_.push_back(std::move(entry));
            if (twinJournal_.size() > app::SessionJournal::kCapacity) twinJournal_.pop_front();
            ++reached_["journal entry"];
        }
        const auto& entries = program_->journal().entries();
        if (entries.size() != twinJournal_.size()) {
            breach("the journal holds " + std::to_string(entries.size()) + " entries, the twin " +
                   std::to_string(twinJournal_.size()));
            return;
        }
        // The newest after every action, and now and then the whole list.
        const std::size_t from = actions_ % 1024 == 0 || entries.empty() ? 0 : entries.size() - 1;
        for (std::size_t i = from; i < entries.size(); ++i) {
            const app::JournalEntry& got = entries[i];
            const TwinEntry& want = twinJournal_[i];
            if (got.time() != want.time || got.heading() != want.heading ||
                got.facts() != want.facts || got.outcome() != want.outcome ||
                got.dice() != want.dice) {
                breach("journal entry " + std::to_string(i) + " is " +
                       Quoted(got.line(), 800, 800) + ", the twin made " +
                       Quoted(want.time + " " + want.heading + " : " + want.facts + " : " +
                                  want.outcome,
                              800, 800) +
                       " with " + std::to_string(want.dice.size()) + " dice");
                return;
            }
            if (const std::size_t at = LineBreaker(got.line()); at != std::string::npos) {
                breach("journal entry " + std::to_string(i) + " breaks its line at byte " +
                       std::to_string(at) + ": " + Quoted(got.line(), 800, 800));
                return;
            }
        }
    }

    std::vector<app::ControlId> ShownLocations(const app::Window& w) const {
        std::vector<app::ControlId> shown;
        for (int n = 1; n < 34; ++n)
            if (w.isVisible(location_.pictures[n])) shown.push_back(location_.pictures[n]);
        return shown;
    }

    void checkMain(const app::Window& w, Breaches& breach) const {
        const MainIds& m = main_;
        struct Pair {
            const char* panel;
            app::ControlId announce, roll;
        };
        for (const Pair& p :
             {Pair{"resistance", m.announce1, m.roll1}, Pair{"knock-out", m.announce2, m.roll2}}) {
            const bool a = w.isVisible(p.announce), r = w.isVisible(p.roll);
            const std::string& caption = w.caption(p.roll);
            const bool reachable = (a && r && caption == "Calculer") || (!a && !r) ||
                                   (!a && r && caption == "Réinitialise");
            if (!reachable)
                breach(std::string(p.panel) + " buttons in an unreachable state (announce " +
                       (a ? "shown" : "hidden") + ", roll " + (r ? "shown " : "hidden ") +
                       Quoted(caption) + ")");
            if (a && !r) breach(std::string(p.panel) + ": Annonce shown with the roll hidden");
        }
        if (!w.isVisible(m.question)) breach("the knock-out panel's ? is hidden");
        if (w.caption(m.total) != expectedTotal_)
            breach("Label41 is " + Quoted(w.caption(m.total)) + ", the lists' last event gave " +
                   Quoted(expectedTotal_));
        if (!mode(w))
            for (int k = 0; k < 8; ++k)
                if (w.isVisible(m.hits[k]))
                    breach("hits label " + w.control(m.hits[k]).name + " shown before any mode");
        if (w.focused() && !w.canTakeFocus(*w.focused()))
            breach("the focus rests on " + w.control(*w.focused()).name);
    }

    void checkLocation(const app::Window& w, Breaches& breach) const {
        if (!w.isVisible(location_.pictures[0])) breach("Image1 is hidden");
        const auto shown = ShownLocations(w);
        if (shown.size() > 1) breach("shown together: " + Names(w, shown));
        if (w.isVisible(location_.used)) breach("the used roll Text1 is shown");
        if (w.focused() && !w.canTakeFocus(*w.focused()))
            breach("the focus rests on " + w.control(*w.focused()).name);
    }

    CountingDraws draws_;
    RecordingDialogs dialogs_;
    FixedClock clock_;
    rules::NumberFormat format_;
    std::unique_ptr<app::Program> program_;
    MainIds main_{};
    LocationIds location_{};
    std::string expectedTotal_;  // Label41 as the lists' last event left it
    std::vector<ControlSnapshot> mainBefore_, locationBefore_;
    std::size_t drawsBefore_ = 0;
    bool hadMain_ = true, hadLocation_ = false;
    std::deque<TwinEntry> twinJournal_;  // the resolutions the twin made
    std::deque<std::string> history_;
    std::size_t actions_ = 0;
    std::map<std::string, std::size_t> reached_;
};

PersonSession::PersonSession(std::uint32_t drawSeed, rules::NumberFormat format)
    : twin_(std::make_unique<Twin>(drawSeed, std::move(format))) {}

PersonSession::~PersonSession() = default;

std::string PersonSession::step(Choices& choices) { return twin_->step(choices); }
std::string PersonSession::history() const { return twin_->history(); }
std::size_t PersonSession::actions() const { return twin_->actions(); }
const std::map<std::string, std::size_t>& PersonSession::reached() const {
    return twin_->reached();
}

}  // namespace velmorade::testing
