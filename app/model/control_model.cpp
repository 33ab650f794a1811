/*
 * Keeps one run-time state per row of the window's table, at the same index, so a ControlId
 * reaches both. An operation stores the new value first, then tells the observers, and runs the
 * control's handler last, so that both find the value in place. A person's actions check the
 * control, move the focus and then go through the same operations as the panels. Table and states
 * keep their size after construction, so references into them hold across notifications and
 * handlers.
 */
#include "app/model/control_model.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

namespace velmorade::app {

namespace {

bool focusableKind(ControlKind kind) {
    switch (kind) {
    case ControlKind::TextBox:
    case ControlKind::PushButton:
    case ControlKind::DropDownList:
    case ControlKind::OptionButton:
        return true;
    case ControlKind::Frame:
    case ControlKind::Label:
    case ControlKind::Picture:
        return false;
    }
    return false;
}

}  // namespace

std::string SpokenName(const ControlRow& row, const std::string& value) {
    if (row.heading.empty()) return row.accessibleName;
    std::string name = row.heading;
    if (!value.empty()) {
        name += ' ';
        name += value;
    }
    return name;
}

// The size is read from table_, not from the parameter, which has been moved from by then; this
// relies on table_ being declared before state_.
Window::Window(WindowTable table) : table_(std::move(table)), state_(table_.controls.size()) {
    std::unordered_set<std::string> names;
    std::unordered_set<int> tabs;
    for (std::size_t i = 0; i < table_.controls.size(); ++i) {
        const ControlRow& c = table_.controls[i];
        if (!names.insert(c.name).second)
            throw std::invalid_argument("control named twice: " + c.name);
        if (!tabs.insert(c.tabPosition).second)
            throw std::invalid_argument("tab position repeated by " + c.name);
        if (!c.container.empty()) {
            // Requiring a smaller index also rules out a control that names itself or a later
            // frame, so containers cannot form a loop.
            auto frame = find(c.container);
            if (!frame || *frame >= i || table_.controls[*frame].kind != ControlKind::Frame)
                throw std::invalid_argument(c.name + " is not inside an earlier frame");
        }
        state_[i].value = c.text;
        state_[i].visible = c.visible;
        tabOrder_.push_back(i);
    }
    // Positions are distinct by now, so the order is definite, and gaps do no harm. Rows at
    // positions 2, 0 and 1 give the ids 1, 2, 0.
    std::sort(tabOrder_.begin(), tabOrder_.end(), [this](ControlId a, ControlId b) {
        return table_.controls[a].tabPosition < table_.controls[b].tabPosition;
    });
    for (ControlId id : tabOrder_) {
        if (canTakeFocus(id)) {
            focus_ = id;
            break;
        }
    }
}

std::optional<ControlId> Window::find(std::string_view name) const {
    for (std::size_t i = 0; i < table_.controls.size(); ++i)
        if (table_.controls[i].name == name) return i;
    return std::nullopt;
}

ControlId Window::id(std::string_view name) const {
    if (auto found = find(name)) return *found;
    throw std::out_of_range("no control named " + std::string(name) + " in " + table_.name);
}

void Window::notify(ControlId id, Property property) {
    // A copy, so that an observer may unsubscribe while being told.
    const auto observers = observers_;
    // The copy is fixed for the round: an observer subscribed during it misses this change, and
    // one unsubscribed during it may still be told, so it has to live until the round ends.
    for (WindowObserver* observer : observers) observer->controlChanged(id, property);
}

void Window::run(ControlId id, Event event) {
    // Held by reference, so replacing the handler while it runs would destroy the function being
    // executed. The enumerator is the index into an array of three, which has to grow with Event.
    const auto& handler = state_[id].handlers[static_cast<std::size_t>(event)];
    if (handler) handler();
}

void Window::setText(ControlId id, std::string text) {
    State& s = state_[id];
    // An unchanged text also keeps its detail, and this return ends the recursion when a Change
    // handler sets the text it has just been given.
    if (s.value == text) return;
    s.value = std::move(text);
    notify(id, Property::Text);
    clearDetail(id);
    if (control(id).kind == ControlKind::TextBox) run(id, Event::Change);
}

void Window::setCaption(ControlId id, std::string caption) {
    State& s = state_[id];
    if (s.value == caption) return;
    s.value = std::move(caption);
    notify(id, Property::Text);
    clearDetail(id);
}

void Window::setDetail(ControlId id, std::string detail) {
    State& s = state_[id];
    if (s.detail == detail) return;
    s.detail = std::move(detail);
    notify(id, Property::Detail);
}

void Window::clearDetail(ControlId id) {
    if (state_[id].detail.empty()) return;
    state_[id].detail.clear();
    notify(id, Property::Detail);
}

void Window::setVisible(ControlId id, bool visible) {
    State& s = state_[id];
    if (s.visible == visible) return;
    // Stored before the search for a new focus, since canTakeFocus would otherwise still offer
    // this control as its own successor.
    s.visible = visible;
    if (!visible) clearDetail(id);
    if (!visible && focus_ == id) {
        // The focus must not stay on a hidden control; it stays in the
        // control's own frame, on its first input, and no LostFocus runs for
        // it. Tab's next control is the last resort.
        focus_ = firstInput(control(id).container);
        if (!focus_) focus_ = nextFocus(id, true);
        notify(id, Property::Visible);
        if (focus_) notify(*focus_, Property::Focus);
        return;
    }
    notify(id, Property::Visible);
}

void Window::select(ControlId id) {
    if (state_[id].selected) return;
    const std::string& container = control(id).container;
    // The others are deselected first, so an observer may briefly find none selected, but not two.
    // Option buttons placed straight on the window share the container "" and form one group.
    for (ControlId other = 0; other < size(); ++other) {
        if (other != id && control(other).kind == ControlKind::OptionButton &&
            control(other).container == container && state_[other].selected) {
            state_[other].selected = false;
            notify(other, Property::Selected);
        }
    }
    state_[id].selected = true;
    notify(id, Property::Selected);
    run(id, Event::Click);
}

void Window::deselect(ControlId id) {
    if (!state_[id].selected) return;
    state_[id].selected = false;
    notify(id, Property::Selected);
}

// An empty function removes the handler, since run tests for one before calling. An id outside the
// table throws std::out_of_range.
void Window::on(ControlId id, Event event, std::function<void()> handler) {
    state_.at(id).handlers[static_cast<std::size_t>(event)] = std::move(handler);
}

bool Window::canTakeFocus(ControlId id) const {
    return id < size() && focusableKind(control(id).kind) && state_[id].visible;
}

std::vector<ControlId> Window::tabOrder() const {
    std::vector<ControlId> order;
    for (ControlId id : tabOrder_)
        if (canTakeFocus(id)) order.push_back(id);
    return order;
}

// The last step comes back to the starting control, so a sole candidate is its own successor,
// which moveFocus ignores. Adding n before subtracting keeps the unsigned index from wrapping
// below zero: back from place 0 of 4 gives (0 + 4 - 1) % 4 = 3.
std::optional<ControlId> Window::nextFocus(ControlId from, bool forward) const {
    const auto at = std::find(tabOrder_.begin(), tabOrder_.end(), from);
    const std::size_t n = tabOrder_.size();
    const std::size_t start = static_cast<std::size_t>(at - tabOrder_.begin());
    for (std::size_t step = 1; step <= n; ++step) {
        const std::size_t i = forward ? (start + step) % n : (start + n - step) % n;
        if (canTakeFocus(tabOrder_[i])) return tabOrder_[i];
    }
    return std::nullopt;
}

std::optional<ControlId> Window::firstInput(const std::string& container) const {
    for (ControlId id : tabOrder_) {
        const ControlKind kind = control(id).kind;
        const bool input = kind == ControlKind::TextBox || kind == ControlKind::DropDownList ||
                           kind == ControlKind::OptionButton;
        if (input && control(id).container == container && canTakeFocus(id)) return id;
    }
    return std::nullopt;
}

void Window::moveFocus(ControlId to) {
    if (focus_ == to) return;
    const std::optional<ControlId> from = focus_;
    // The new holder is stored and told before LostFocus runs, so if that handler hides it,
    // setVisible passes the focus on from there.
    focus_ = to;
    notify(to, Property::Focus);
    if (from && control(*from).kind == ControlKind::DropDownList) run(*from, Event::LostFocus);
}

bool Window::focus(ControlId id) {
    if (!canTakeFocus(id)) return false;
    moveFocus(id);
    return true;
}

bool Window::type(ControlId id, std::string text) {
    const ControlKind kind = control(id).kind;
    if (kind != ControlKind::TextBox && kind != ControlKind::DropDownList) return false;
    if (!focus(id)) return false;
    setText(id, std::move(text));
    return true;
}

// A button hidden by the list's LostFocus still gives true without a Click: the focus has moved by
// then, and false is kept for a press that changed nothing.
bool Window::press(ControlId button) {
    if (control(button).kind != ControlKind::PushButton || !focus(button)) return false;
    // The list's LostFocus above may, in principle, have hidden the button.
    if (!state_[button].visible) return true;
    run(button, Event::Click);
    return true;
}

bool Window::pick(ControlId list, std::size_t item) {
    if (control(list).kind != ControlKind::DropDownList || item >= control(list).items.size())
        return false;
    if (!focus(list)) return false;
    setText(list, control(list).items[item]);
    run(list, Event::Click);
    return true;
}

bool Window::choose(ControlId option) {
    if (control(option).kind != ControlKind::OptionButton || !focus(option)) return false;
    select(option);
    return true;
}

void Window::tab(bool forward) {
    if (!focus_) {
        const auto order = tabOrder();
        if (order.empty()) return;
        moveFocus(forward ? order.front() : order.back());
        return;
    }
    if (auto next = nextFocus(*focus_, forward)) moveFocus(*next);
}

void Window::announce(std::string words) {
    if (words.empty()) return;
    const auto observers = observers_;
    for (WindowObserver* observer : observers) observer->announced(words);
}

std::string Window::spokenResults(const std::string& container) const {
    std::string said;
    // Walks the full tabOrder_, not tabOrder(), which leaves labels out because they cannot take
    // the focus. Headings "Seuil :" and "Résultat :" with the values 60 and Echec give "Seuil :
    // 60, Résultat : Echec".
    for (ControlId id : tabOrder_) {
        const ControlRow& c = control(id);
        if (c.kind != ControlKind::Label || c.heading.empty() || c.container != container ||
            !state_[id].visible || state_[id].value.empty())
            continue;
        if (!said.empty()) said += ", ";
        said += SpokenName(c, state_[id].value);
    }
    return said;
}

void Window::subscribe(WindowObserver* observer) {
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void Window::unsubscribe(WindowObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

}  // namespace velmorade::app
