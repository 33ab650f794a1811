// The program icon: the mansion drawn square at nine sides, embedded in the
// program (":/assets/icons/N/velmorade.png"). The windows take these
// drawings, never the icon theme's: the installed icons are the same
// drawings, and asking the theme means reading its whole index after the
// first frame (bench/run_callgrind.py counts the instructions after it).
#pragma once

#include <QIcon>
#include <QImage>
#include <vector>

namespace velmorade::app {

// The sides of the icon's square drawings, smallest first.
inline constexpr int kProgramIconSides[] = {16, 22, 24, 32, 48, 64, 96, 128, 256};
// The largest side a title bar, a task bar or a window list shows: the
// sides a window opens with go up to it. The window manager takes every side
// a window offers as it maps it, so each larger one costs every opening its
// decoded pixels and as much again in the copy sent to the display.
inline constexpr int kLargestOpeningSide = 48;

// The drawing of one side of kProgramIconSides, decoded by QtGui's own PNG
// decoder without loading any image plug-in; safe on any thread. Null when it
// cannot be read.
QImage ProgramIconDrawing(int side);
// The drawings for each side up to `largestSide`, decoded by QtGui's own PNG
// decoder without loading any image plug-in; safe on any thread. A drawing
// that cannot be read is left out.
std::vector<QImage> ProgramIconImages(int largestSide = 256);
// The icon made of such drawings, on the toolkit's thread. The toolkit picks
// or scales the size a place needs from them.
QIcon IconOf(const std::vector<QImage>& images);
// IconOf(ProgramIconImages(largestSide)).
QIcon ProgramIcon(int largestSide = 256);
// The sides a window opens with.
inline QIcon ProgramIconForOpening() { return ProgramIcon(kLargestOpeningSide); }


}  // namespace velmorade::app
