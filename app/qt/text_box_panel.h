// A text box's panel (its rounded frame and its ground), drawn once for each
// size, state and palette over a flat ground, then copied.
//
// A click that clears a text box repaints the whole box, and Fusion draws
// its panel each time: two antialiased rounded rectangles, each a path laid
// out and filled, for a few hundred pixels. The panel drawn over a ground of
// one colour gives the same pixels wherever it is drawn (the engine's
// drawing does not depend on a whole-pixel offset, and each pixel it gives
// depends on the ground's pixel beneath alone), so when a paint reaches the
// whole box and every pixel beneath it is one colour, the panel drawn over
// that colour is kept and copied there. Anything else (a paint of part of
// the box, where the engine's smoothing of a clipped curve may differ by a
// shade; another ground; a scaled or translucent painter; a device that is
// not an image in memory; a box inside a list or a spin box) is drawn by the
// base style.
//
// tests/test_pixels.cpp compares the windows with Fusion's own drawing, and
// tests/test_text_box_panel.cpp each row and column of a box over grounds
// and in states. bench/run_callgrind.py's count of a settled click of
// bench_velmorade_click, and bench/run_click.py's time, with and without
// this, show what it saves.
#pragma once

#include <QImage>
#include <QPalette>
#include <QStyle>
#include <QStyleOption>

#include "app/qt/kept_few.h"

namespace velmorade::app {

class TextBoxPanels {
public:
    // Draws Fusion's PE_PanelLineEdit for `option` as `base` (Fusion) would,
    // from a kept copy when the paint reaches the whole box and the ground
    // beneath is one opaque colour, and returns true; returns false, having
    // drawn nothing, when this case is not one it can copy exactly (the
    // caller then draws it as usual).
    bool draw(const QStyle* base, const QStyleOption* option, QPainter* painter,
              const QWidget* widget) const;

private:
    struct Panel {
        QSize size;
        QStyle::State state;
        Qt::LayoutDirection direction;
        int lineWidth;
        int midLineWidth;
        qint64 palette;
        QImage::Format format;
        quint32 ground;
        QImage image;
    };
    // The last panels drawn, replaced oldest first: a few boxes' sizes,
    // each focused or not, over the window's grounds.
    mutable KeptFew<Panel, 16> kept_;
};

}  // namespace velmorade::app
