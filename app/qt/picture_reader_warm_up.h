// The picture reader made ready ahead: the GIF plug-in, which the
// hit-location window's pictures need, loaded while the person reads the main
// window, so that "Loc." pays for one decode only. What it buys is measured
// by bench_location_open (the press on "Loc." to that window's first frame)
// against the same start without it.
#pragma once

namespace velmorade::app {

// Loads the plug-in; the reader only checks that it can read: nothing is
// decoded or kept. Needs a QGuiApplication.
void WarmUpPictureReader();

}  // namespace velmorade::app
