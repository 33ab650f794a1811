// What a screen reader hears for each control, from the control's row.
//
//  - A result label (a row with a heading) is named after its heading and
//    its value, "Seuil : 52,5"; while it is empty, after its heading alone,
//    "Seuil :". The name follows the value, and each change of it raises the
//    accessible name-change event.
//  - Any other row with an accessible name carries that name; a drop-down
//    list carries it on its field too, since the field is what takes the
//    focus and would otherwise be read by its text ("0").
//  - A row with neither keeps what Qt says for the widget (a caption).
//
// The tree a screen reader walks: each window is a frame, each frame of a
// window a grouping named by its caption, and the children of both come in
// the window's tab order (the reading order is the tab order). A picture
// wholly covered by a shown sibling in front of it is not showing.
//
// What a press brings about is announced through a window's Announcer,
// wherever the focus is, and the focus does not move. From Qt 6.8 the words
// go out in the toolkit's announcement event, which a screen reader speaks
// as it comes. Qt 6.4 has no such event, and its description-change event
// carries no text, so there the words become the name of a notification
// that is shown anew; a screen reader speaks a notification as it shows. (A
// reader that keeps objects' names in a cache, as Orca 48 does, would say
// the notification's old name: there the event is the only way.)
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QString>
#include <string>

#include "app/model/control_model.h"

class QWidget;

namespace velmorade::app {

// A frame of a window. Made without a title, which the binding sets after,
// so that Qt builds its accessible interface for this class and not for a
// bare group box.
class FrameBox : public QGroupBox {
    Q_OBJECT
public:
    explicit FrameBox(QWidget* parent) : QGroupBox(parent) {}
};

// A picture of a window.
class PictureBox : public QLabel {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent) : QLabel(parent) {}
};

// Registers the interfaces above (windows, frames, pictures, lists, and the
// text fields of field_accessible.h) with Qt;
// harmless to call again. Must run before the first window is made: a
// widget's interface is made with its base class. QtProgram calls it.
void InstallAccessibleInterfaces();

// The dynamic property that holds a widget's tab position, by which its
// parent orders its accessible children; a child without one comes last.
inline constexpr const char* kTabPositionProperty = "velmoradeTab";

// The name for the control of `row` while it shows `value`; empty when the
// row names nothing and Qt's own name stands.
QString AccessibleNameFor(const ControlRow& row, const std::string& value);

// Names the control's widget (and a list's field) for `value`. Does nothing
// when the name is unchanged, so that no change event is raised for it.
void NameForScreenReader(QWidget* widget, const ControlRow& row, const std::string& value);

// True when a shown later sibling (drawn in front) covers the whole of
// `widget`'s box.
bool IsCovered(const QWidget* widget);

// A window's voice: a notification one pixel wide in the window's top-left
// corner, beneath every control, that paints nothing.
class Announcer : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget* window);
    // Says `words`: the announcement event (Qt 6.8 on), or the notification
    // shown anew, named `words` (Qt 6.4); the same words again are said
    // again. Empty words say nothing.
    void say(const QString& words);
    // Forgets what it said, saying nothing, so that its name holds no
    // result that a later press has made stale.
    void clear() { words_.clear(); }
    // What it said last (its accessible name), until cleared; no
    // name-change event is raised for it.
    const QString& words() const { return words_; }
    // How many times it has spoken.
    int spoken() const { return spoken_; }

private:
    QString words_;
    int spoken_ = 0;
};

}  // namespace velmorade::app
