// What the handlers ask of the desktop beyond their own controls: a modal
// message box. The binding shows real boxes; tests record what was asked.
#pragma once

#include <string>

#include "app/model/journal.h"
#include "rules/percentile_rules.h"

namespace velmorade::app {

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A modal box with the information icon and one OK button; returns when
    // the user has closed it. Lines of `message` are separated by a carriage
    // return (code 13).
    virtual void information(const std::string& title, const std::string& message) = 0;
    // The same with the warning icon: a press that cannot use what was typed.
    virtual void warning(const std::string& title, const std::string& message) = 0;
};

// Everything a panel's handlers use besides their window. The program owns
// the referenced objects for as long as any window lives.
struct PanelContext {
    rules::DrawSource& draws;
    const rules::NumberFormat& format;
    Dialogs& dialogs;
    // The session's journal: every resolution's entry, the dice as drawn.
    Journal& journal;
    // The time each entry is stamped with, read at the press.
    const JournalClock& clock;
};

}  // namespace velmorade::app
