/*
 * Swaps in the full icon from AfterFirstFrame's callback; this object must still exist when that
 * runs.
 */
#include "app/qt/start/large_icon_sides.h"

#include <QWidget>

#include "app/qt/start/first_frame.h"
#include "app/qt/start/icon_on_demand.h"

namespace velmorade::app {

void LargeIconSides::giveAfterFirstFrame(QWidget* window) {
    AfterFirstFrame(window, [this, window] {
        // Made once, then shared by later windows.
        if (full_.isNull()) full_ = ProgramIconOnDemand();
        window->setWindowIcon(full_);
    });
}

}  // namespace velmorade::app
