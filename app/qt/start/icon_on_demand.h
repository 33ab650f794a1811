// The program icon at every side (16 to 256), holding no pixels: each
// drawing is decoded from the embedded PNG when the toolkit asks for it, and
// dropped once used. A window's icon is asked for its sides when it is given
// (to be sent to the display) and kept by the window for as long as it
// lives, so an icon that held its decoded sides would keep them resident
// once sent, the large ones being most of them. What this buys is measured
// by bench/run_life.py (resident memory 2 s after the start, and after
// "Loc." opened and closed) against the same icon made of decoded drawings
// (ProgramIcon(), program_icon.h).
#pragma once

#include <QIcon>

namespace velmorade::app {

// The icon of every side up to `largestSide` (kProgramIconSides,
// program_icon.h), each decoded on demand on the toolkit's thread. A size
// asked gets the square that fits in it, drawn from the smallest side whose
// area covers the size asked, scaled down, as the toolkit's own icons do; a
// size beyond the largest side gets the largest, never scaled up. A drawing
// that cannot be read gives a null pixmap.
QIcon ProgramIconOnDemand(int largestSide = 256);

}  // namespace velmorade::app
