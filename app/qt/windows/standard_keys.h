// The keys every window of the program answers: Ctrl+Q ends the program
// (every window closed), Ctrl+W closes the window, F1 opens the help and
// Ctrl+J the journal. Each window gets its own shortcuts, active while it
// is the active window; a modal box blocks them as it blocks the window.
#pragma once

#include <functional>

class QWidget;

namespace velmorade::app {

struct StandardKeyActions {
    std::function<void()> quit;         // Ctrl+Q
    std::function<void()> openHelp;     // F1
    std::function<void()> openJournal;  // Ctrl+J
};

// Ctrl+W closes `window` as its close box would.
void InstallStandardKeys(QWidget* window, const StandardKeyActions& actions);

}  // namespace velmorade::app
