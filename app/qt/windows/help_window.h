// The "Aide" window (F1): the rules the program applies, in French, from
// HelpText() (app/shell/help_text.h). Who reads: a person; nothing computes
// or writes back: the text is read-only and selectable. A top-level window
// of its own, made when it is first opened and discarded when closed.
#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace velmorade::app {

class HelpWindow final : public QWidget {
    Q_OBJECT
public:
    HelpWindow();
    QPlainTextEdit* text() const { return text_; }

private:
    QPlainTextEdit* text_;
};

}  // namespace velmorade::app
