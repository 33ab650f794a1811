/*
 * Owns both window models and reports their lifecycle to the subscribed observers. The main
 * window's buttons call back into the open methods here, while closing notifies first and frees
 * the model afterwards. Each notification walks a copy of the observer list, so a callback may
 * subscribe or unsubscribe without invalidating the loop.
 */
#include "app/shell/program.h"

#include <algorithm>

#include "app/shell/main_window.h"
#include "location/location_window.h"

namespace velmorade::app {

// Members initialise in declaration order, so format_, localClock_ and journal_ exist before
// context_ takes them.
Program::Program(rules::DrawSource& draws, rules::NumberFormat format, Dialogs& dialogs,
                 const JournalClock* clock)
    : format_(std::move(format)),
      context_{draws, format_, dialogs, journal_, clock ? *clock : localClock_},
      main_(std::make_unique<Window>(MainWindowTable())) {
    AssembleMainWindow(*main_, context_, [this] { openLocationWindow(); },
                       [this] { openJournalWindow(); });
}

void Program::openJournalWindow() {
    const auto observers = observers_;
    for (ProgramObserver* o : observers) o->journalRequested();
}

Program::~Program() = default;

void Program::openLocationWindow() {
    if (location_) {
        const auto observers = observers_;
        for (ProgramObserver* o : observers) o->windowRaised(*location_);
        return;
    }
    location_ = std::make_unique<Window>(location::LocationWindowTable());
    // Handlers are attached before windowOpened, so observers receive a working window.
    location::AttachLocationWindow(*location_, context_);
    const auto observers = observers_;
    for (ProgramObserver* o : observers) o->windowOpened(*location_);
}

void Program::close(Window& window) {
    std::unique_ptr<Window>* slot = nullptr;
    if (main_.get() == &window) slot = &main_;
    if (location_.get() == &window) slot = &location_;
    if (!slot) return;
    // slot stays valid through the callbacks because it points at the member, not the window.
    const auto observers = observers_;
    for (ProgramObserver* o : observers) o->windowClosing(window);
    slot->reset();
}

void Program::subscribe(ProgramObserver* observer) {
    // Registering twice still yields one call per event.
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void Program::unsubscribe(ProgramObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

}  // namespace velmorade::app
