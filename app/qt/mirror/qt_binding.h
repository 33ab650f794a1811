// The toolkit binding of one model window. It builds the widgets from the
// window's declarative table, writes a widget's property again whenever the
// model says that property of its control changed, and turns a person's
// actions into the model's person actions (type, press, pick, choose, focus,
// tab). It computes nothing and holds no panel state: the model is the
// truth, the widgets its picture.
//
// Mapping: frame → group box; label → word-wrapping plain-text label clipped
// to its box; text box → line edit of unlimited length that gives back its
// inner padding, so that its four-character box shows four, a long text
// shown through a window of it (long_text.h); push button → button
// that is never a default button and that Enter presses as Space does
// (input_widgets.h); drop-down list → editable combo box whose
// items never change and whose typed text is kept as typed, of any length as
// a text box's; option button →
// radio button with no text, exclusive within its frame, whose arrow keys
// choose the next or previous one of its frame (input_widgets.h); picture →
// label that scales its picture to the box, decoded the first time it is
// shown.
// Places and sizes: twips to device-independent pixels at the layout scale
// of the application's font when the window opens (layout_scale.h); names
// for a screen reader as accessibility.h says.
//
// A person's edits reach the model as they are, by whatever way the field's
// text changed (keys, paste, drop, input method, undo, or the accessibility
// interface of a screen reader or an on-screen keyboard), and the model's text is
// written into a widget only when the widget shows something else: the
// person's own keystroke is never written back, so the caret, the selection,
// the undo history and an input method's composition survive it. Tab and
// Shift+Tab into a line edit (a text box or a list's field) select its whole
// text, as Qt does for its own Tab, and so does any move of the focus the
// program makes to a field (a warning naming it, the focused button hiding
// itself); a click places the caret and selects nothing. A list's change of
// item by popup, arrow key or wheel is a pick. What the model announces
// (Window::announce) the window's Announcer says, so that a screen reader
// speaks it without the focus moving: during a person's press, once the
// press is over and the focus has gone where the press sent it, and every
// press first clears what the Announcer said before, so that a press that
// announces nothing leaves no stale result behind.
//
// A control hidden when the window opens gets its widget only when the model
// first shows it (or widget() asks for it, which makes it): start-up builds
// what is on screen, and the eight drop-down lists, hidden at start and the
// dearest widgets to make (an editable combo box builds its popup's list
// view at once), cost nothing until the burst-fire panel needs them. The late widget
// takes the control's current state, its place in the table's back-to-front
// order and its place in Qt's tab chain.
//
// The screen-reader interfaces (accessibility.h) must be installed before the
// first window is made; QtProgram does it.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/model/control_model.h"
#include "app/qt/mirror/accessibility.h"
#include "app/qt/mirror/input_widgets.h"
#include "app/qt/mirror/layout_scale.h"

namespace velmorade::app {

class QtWindow : public QWidget, public WindowObserver {
    Q_OBJECT
public:
    // `onClose` runs when the person closes the window; it must discard the
    // model, calling detach() first.
    QtWindow(Window& model, std::function<void()> onClose);
    ~QtWindow() override;

    // Null once detached.
    Window* model() { return model_; }
    // Stops mirroring: the model is about to be discarded.
    void detach();
    // The control's widget; that of a control hidden since the window opened
    // is created now. Null once detached, for a widget never made.
    QWidget* widget(ControlId id);
    QWidget* widget(std::string_view name);
    // The control a widget (or one of its children, such as a combo box's
    // line edit) stands for, if any.
    std::optional<ControlId> controlOf(const QObject* object) const;
    // Called by the program when the application's focus moved to `now`.
    void focusArrived(QWidget* now);

    void controlChanged(ControlId id, Property property) override;
    void announced(const std::string& words) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Tab and Shift+Tab follow the model's tab order.
    bool focusNextPrevChild(bool next) override;

private:
    // The control's widget, created first if it has none yet.
    QWidget* materialize(ControlId id);
    QWidget* create(const ControlRow& table, const QString& text, QWidget* parent);
    // Puts a new widget where the table's back-to-front order and the tab
    // order have it among the widgets made so far.
    void place(ControlId id, QWidget* widget);
    void connectEvents(ControlId id, QWidget* widget);
    // Writes one property of the model's control into its widget; a widget
    // not made yet is made when the model first shows its control.
    void mirror(ControlId id, Property property);
    void loadPictureIfShown(ControlId id);
    // The option button of `from`'s frame after it (or before it) in tab
    // order, going round; none when it is alone.
    std::optional<ControlId> nextOption(ControlId from, bool forward) const;

    Window* model_;
    std::function<void()> onClose_;
    // Null for a control whose widget has not been needed yet.
    std::vector<QWidget*> widgets_;
    // Set while the binding writes widgets from the model, so that the
    // widgets' own signals are not fed back in as a person's actions.
    int syncing_ = 0;
    // Why the model's next focus move happens: Tab and Shift+Tab hand it to
    // the widget as such, so that a line edit selects its text.
    Qt::FocusReason focusReason_ = Qt::OtherFocusReason;
    // Runs a person's action on `id` through the model; while it runs, the
    // focus the action itself brings to `id` selects nothing.
    template <typename Action>
    void act(ControlId id, Action&& action) {
        const std::optional<ControlId> outer = actingOn_;
        actingOn_ = id;
        action();
        actingOn_ = outer;
    }
    std::optional<ControlId> actingOn_;
    // Says what the model announces (accessibility.h).
    Announcer* announcer_ = nullptr;
    // While a person's press runs: what the model announced during it, said
    // once the press is over.
    bool pressing_ = false;
    QString pressWords_;
    // Fixed when the window opens.
    LayoutScale scale_ = LayoutScale::FromApplicationFont();
};

}  // namespace velmorade::app
