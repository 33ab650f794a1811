// The window and control model: windows as fixed sets of named controls, the
// operations on them, and the delivery of the three events Click, LostFocus
// and Change. Plain standard C++; the panels run against it, tests drive it
// directly, and the toolkit binding mirrors it on screen (it subscribes to
// the changes and feeds a person's actions back in).
//
// Rules of delivery kept here:
//  1. A handler runs to completion; the only nesting is an operation's own
//     Change (setText on a text box) or Click (select on an option button),
//     which runs inside that operation.
//  2. A person's press on a button moves the focus first; a drop-down list
//     that held it gets its LostFocus before the button's Click.
//  3. A hidden control takes no focus and cannot be pressed or typed into.
//  4. Typing into a drop-down list runs nothing.
//  5. No other handler exists: nothing runs on open, close, keys or moves.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmorade::app {

enum class ControlKind { Frame, Label, TextBox, PushButton, DropDownList, OptionButton, Picture };

enum class Event { Click, LostFocus, Change };

// One row of a window's declarative table, written with its fields named
// ({.name = "Text1", .kind = ControlKind::TextBox, ...}); a field left out
// takes the default given here. Places and sizes are in twips, relative to
// the container (a frame) or to the window's client area.
struct ControlRow {
    std::string name;            // unique in its window: "Text1", "Combo3", "Image9"
    ControlKind kind;
    std::string container = {};  // "" for the window, else the name of a frame
    int left, top, width, height;
    std::string text = {};  // caption or text at start; for a picture, its resource name
    bool visible = true;
    int tabPosition;        // unique in the window, from 0
    std::vector<std::string> items = {};  // a drop-down list's fixed items
    std::string accessibleName = {};      // what a screen reader says for an input or a picture
    // A label that shows a result: the heading a screen reader says before
    // the value ("Seuil :" gives "Seuil : 52,5", and "Seuil :" alone while
    // the label is empty). Empty for every other control.
    std::string heading = {};

    bool operator==(const ControlRow&) const = default;
};

struct WindowTable {
    std::string name;     // the window's name in the design ("Velmorade")
    std::string caption;  // title bar
    int clientWidth, clientHeight;  // twips
    int left, top;                  // design position of the client area, twips
    // Back to front: a later row is drawn in front of an earlier one. A
    // frame's row comes before the rows of the controls it holds.
    std::vector<ControlRow> controls;

    bool operator==(const WindowTable&) const = default;
};

// Index of a control in its window's table; resolved once by name, then used
// for every operation so that handlers do no lookups.
using ControlId = std::size_t;

// Detail: what lies behind the value a control shows (setDetail).
enum class Property { Text, Visible, Selected, Focus, Detail };

class WindowObserver {
public:
    virtual ~WindowObserver() = default;
    // Called after the property has changed. For Focus, `id` is the control
    // that now holds the focus.
    virtual void controlChanged(ControlId id, Property property) = 0;
    // Called for each Window::announce, with its words.
    virtual void announced(const std::string& /*words*/) {}
};

// A result label as a screen reader says it: its heading, a blank and its
// value ("Seuil : 52,5"), the heading alone while it is empty ("Seuil :").
// For a row with no heading, its accessible name; empty when it has none.
std::string SpokenName(const ControlRow& row, const std::string& value);

class Window {
public:
    // Builds the window in its design state: every control as its row gives
    // it, no option button selected, the focus on the first control of the
    // tab order that can take it. Throws std::invalid_argument for a table
    // that names a control twice, repeats a tab position or puts a control in
    // something that is not a frame of the table.
    explicit Window(WindowTable table);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const WindowTable& table() const { return table_; }
    std::size_t size() const { return table_.controls.size(); }
    const ControlRow& control(ControlId id) const { return table_.controls.at(id); }
    // Throws std::out_of_range for a name the table does not have.
    ControlId id(std::string_view name) const;
    std::optional<ControlId> find(std::string_view name) const;

    // --- Operations on controls (what the panels use) ---------------------
    // Text of a text box or a drop-down list; caption of a label, push
    // button or frame. Both are the same stored string.
    const std::string& text(ControlId id) const { return state_[id].value; }
    const std::string& caption(ControlId id) const { return state_[id].value; }
    // Text box: replaces the text and, only if it differs, runs its Change
    // at once. Drop-down list: replaces the field's text and runs nothing.
    void setText(ControlId id, std::string text);
    void setCaption(ControlId id, std::string caption);
    // What lies behind the value a control shows, such as the die a verdict
    // came from ("Jet : 37"); empty for none. The binding shows it as the
    // control's tooltip and accessible description. A new text or caption,
    // and hiding the control, clear it, so that it always speaks of the
    // value on screen: set it after the value.
    const std::string& detail(ControlId id) const { return state_[id].detail; }
    void setDetail(ControlId id, std::string detail);
    bool isVisible(ControlId id) const { return state_[id].visible; }
    // Hiding the control that holds the focus moves the focus to the first
    // input (text box, list or option button) of the control's container, in
    // tab order, that can take it, so that it never lands in another panel;
    // with none, to the next control of the tab order that can take it.
    // Either way it raises nothing.
    void show(ControlId id) { setVisible(id, true); }
    void hide(ControlId id) { setVisible(id, false); }
    void setVisible(ControlId id, bool visible);
    bool isSelected(ControlId id) const { return state_[id].selected; }
    // Selecting deselects the other option buttons of the same container;
    // selecting one that was not selected runs its Click inside the call.
    // Selecting the selected one runs nothing.
    void select(ControlId id);
    void deselect(ControlId id);

    // What a handler brought about, in words that a screen reader says at
    // once wherever the focus is ("Seuil : 60, Résultat : Echec, jet 63").
    // Every call is said, the same words as the last included: a repeated
    // roll is a new result. Nothing keeps the words; the observers hear them
    // (WindowObserver::announced). Empty words say nothing.
    void announce(std::string words);
    // The results `container` shows, as a screen reader says them: every
    // shown label of it with a heading and a value, in tab order, each as
    // SpokenName gives it, joined by ", ". Empty when none shows a value.
    std::string spokenResults(const std::string& container) const;

    // One handler per control and event; a later call replaces it (never
    // from inside the handler being replaced).
    void on(ControlId id, Event event, std::function<void()> handler);

    // --- A person's actions (the binding and the tests call these) ---------
    // Each returns false, and changes nothing, when the control cannot take
    // the action (hidden, or of the wrong kind).
    // Moves the focus; a drop-down list losing it gets its LostFocus.
    bool focus(ControlId id);
    // Focus, then the text as typed: a text box's Change runs if it differs;
    // a list runs nothing.
    bool type(ControlId id, std::string text);
    // Focus, then Click.
    bool press(ControlId button);
    // Focus, then the item's text into the field, then Click (picking the
    // item already shown counts too).
    bool pick(ControlId list, std::size_t item);
    // Focus, then select (Click only if it was not selected).
    bool choose(ControlId option);
    // Tab (forward) or Shift+Tab: the next control of the tab order that can
    // take the focus, wrapping round.
    void tab(bool forward = true);
    std::optional<ControlId> focused() const { return focus_; }
    bool canTakeFocus(ControlId id) const;
    // Controls that can take the focus, in tab order.
    std::vector<ControlId> tabOrder() const;

    void subscribe(WindowObserver* observer);
    void unsubscribe(WindowObserver* observer);

private:
    struct State {
        std::string value;
        std::string detail;
        bool visible = false;
        bool selected = false;
        std::array<std::function<void()>, 3> handlers;
    };

    void notify(ControlId id, Property property);
    void clearDetail(ControlId id);
    void run(ControlId id, Event event);
    void moveFocus(ControlId to);
    std::optional<ControlId> nextFocus(ControlId from, bool forward) const;
    std::optional<ControlId> firstInput(const std::string& container) const;

    WindowTable table_;
    std::vector<State> state_;
    std::vector<ControlId> tabOrder_;  // every control, by tab position
    std::optional<ControlId> focus_;
    std::vector<WindowObserver*> observers_;
};

}  // namespace velmorade::app
