// The program's windows and their lifecycle, without a toolkit: the main
// window exists from the start until it is closed; the hit-location window
// is created by "Loc." when it is not open and discarded when it is closed.
// The program runs while at least one of them is open. The binding subscribes
// to open a real window for each model window and to raise one on request.
#pragma once

#include <memory>
#include <vector>

#include "app/model/control_model.h"
#include "app/model/services.h"
#include "app/shell/session_journal.h"

namespace velmorade::app {

class ProgramObserver {
public:
    virtual ~ProgramObserver() = default;
    // A window was created in its design state and is to be shown.
    virtual void windowOpened(Window& window) = 0;
    // "Loc." was pressed while the window was open: bring it to the front
    // (restored if minimised); its controls are unchanged.
    virtual void windowRaised(Window& window) = 0;
    // The window is about to be discarded; the reference dies after this.
    virtual void windowClosing(Window& window) = 0;
    // The main window's "Journal" was pressed: open the journal window, or
    // bring it to the front when it is open. Nothing by default.
    virtual void journalRequested() {}
};

class Program {
public:
    // Creates the main window in its design state. The references, and the
    // clock when one is given, must outlive the program; without one the
    // journal's entries take the system's local time.
    Program(rules::DrawSource& draws, rules::NumberFormat format, Dialogs& dialogs,
            const JournalClock* clock = nullptr);
    ~Program();

    // Null once the window has been closed; it never comes back.
    Window* mainWindow() { return main_.get(); }
    // Null while the hit-location window is not open.
    Window* locationWindow() { return location_.get(); }

    // Creates the hit-location window when it is not open; otherwise
    // changes nothing in it and asks the observers to raise it.
    void openLocationWindow();
    // The window's close box: discards it and all its state. Unknown
    // windows are ignored.
    void close(Window& window);
    bool running() const { return main_ || location_; }

    // The session's journal, from the start to the end of the program,
    // whether its window is open or not.
    SessionJournal& journal() { return journal_; }
    // "Journal" of the main window: asks the observers to show the journal.
    void openJournalWindow();

    const rules::NumberFormat& format() const { return format_; }

    void subscribe(ProgramObserver* observer);
    void unsubscribe(ProgramObserver* observer);

private:
    rules::NumberFormat format_;
    LocalJournalClock localClock_;
    SessionJournal journal_;
    PanelContext context_;
    std::unique_ptr<Window> main_;
    std::unique_ptr<Window> location_;
    std::vector<ProgramObserver*> observers_;
};

}  // namespace velmorade::app
