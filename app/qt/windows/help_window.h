// The "Aide" window (F1, and "Aide" in the journal window): the rules the
// program applies, in French, from HelpText() (app/shell/help_text.h). Who
// reads: a person, with a caret the arrows move and Shift selects, so that a
// screen reader reads it line by line and word by word; nothing computes or
// writes back: the text is read-only. A top-level window of its own that
// the person may resize and maximise, made when it is first opened and
// discarded when closed; Escape closes it.
#pragma once

#include <QSize>
#include <QWidget>

#include "rules/percentile_rules.h"

class QPlainTextEdit;

namespace velmorade::app {

class HelpWindow final : public QWidget {
    Q_OBJECT
public:
    // Set to its design size at its design position, for the program to
    // place (window_placement.h); not shown yet. Its numbers are written in
    // `format`, the program's.
    explicit HelpWindow(const rules::NumberFormat& format);
    QPlainTextEdit* text() const { return text_; }
    // The least client area of use.
    QSize minimumClientSize() const { return minimum_; }

private:
    QPlainTextEdit* text_;
    QSize minimum_;
};

}  // namespace velmorade::app
