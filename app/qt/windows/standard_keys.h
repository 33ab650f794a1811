// The keys every window of the program answers, the platform's standard keys
// (QKeySequence's Quit, Close and HelpContents: Ctrl+Q, Ctrl+W and F1 on the
// Linux desktops, and these where the platform has none): Quit ends the
// program (every window closed), Close closes the window, HelpContents opens
// the help and Ctrl+J the journal. Each window gets its own shortcuts, active while it is the
// active window; a modal box blocks them as it blocks the window.
#pragma once

#include <functional>

class QWidget;

namespace velmorade::app {

struct StandardKeyActions {
    std::function<void()> quit;         // QKeySequence::Quit
    std::function<void()> openHelp;     // QKeySequence::HelpContents
    std::function<void()> openJournal;  // Ctrl+J
};

// QKeySequence::Close closes `window` as its close box would.
void InstallStandardKeys(QWidget* window, const StandardKeyActions& actions);

}  // namespace velmorade::app
