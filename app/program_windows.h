// The program's windows as its start hands them to the toolkit binding,
// which knows them only as tables: main, the benchmarks that start the real
// program and the start's tests all take them from here.
#pragma once

#include "app/qt/start/start_seam.h"

namespace velmorade::app {

// The main window and the hit-location window laid out at one scale.
StartTables ProgramWindowTables();

}  // namespace velmorade::app
