/*
 * Lists the program's two windows by address, the main window first.
 */
#include "app/program_windows.h"

#include "app/shell/main_window.h"
#include "location/location_window.h"

namespace velmorade::app {

StartTables ProgramWindowTables() {
    return {{&MainWindowTable, &location::LocationWindowTable}};
}

}  // namespace velmorade::app
