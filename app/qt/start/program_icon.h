// The program icon every window carries: the mansion drawn square at the
// sides a title bar, a task bar or a window list shows (16 to 48), stored in
// the program as the very pixels the toolkit takes, so that nothing is
// decoded to show it. The larger sides (64 to 256) are not offered: the
// window manager takes every side a window offers as it maps it, and where a
// large picture is shown (a launcher, a task switcher) the desktop finds it
// in the icon theme, installed from the same drawings under the desktop
// file's name. The windows never ask the theme themselves, which would read
// its whole index.
#pragma once

#include <QIcon>
#include <QImage>

namespace velmorade::app {

// The sides a window's icon offers, smallest first.
inline constexpr int kProgramIconSides[] = {16, 22, 24, 32, 48};

// The drawing of one side of kProgramIconSides (ARGB32, not premultiplied,
// as assets/icons/N/velmorade.png holds it), sharing the program's own
// storage; safe on any thread. Null for any other side.
QImage ProgramIconDrawing(int side);
// The icon made of every side, on the toolkit's thread. The toolkit picks or
// scales the size a place needs from them.
QIcon ProgramIcon();

}  // namespace velmorade::app
