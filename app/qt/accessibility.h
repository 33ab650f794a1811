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
#pragma once

#include <QString>
#include <string>

#include "app/model/control_model.h"

class QWidget;

namespace velmorade::app {

// The name for the control of `row` while it shows `value`; empty when the
// row names nothing and Qt's own name stands.
QString AccessibleNameFor(const ControlRow& row, const std::string& value);

// Names the control's widget (and a list's field) for `value`. Does nothing
// when the name is unchanged, so that no change event is raised for it.
void NameForScreenReader(QWidget* widget, const ControlRow& row, const std::string& value);

}  // namespace velmorade::app
