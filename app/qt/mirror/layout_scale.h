// How the windows' twips become pixels. The design was drawn for a 9-point
// font shown at 96 dots per inch, an em of 12 pixels, at 12 twips to a
// pixel; the layout follows the font the desktop gives the program the way
// dialog units follow a dialog's font: an em of 15 pixels gives 9.6 twips to
// a pixel, so every window, control and gap grows by a quarter with it. A
// font smaller than the design's keeps the design's layout: hinted small
// text is relatively wider, and the design is the least room its captions
// were drawn for.
//
// The font is measured by its em in device-independent pixels, which is
// what the desktop's setting fixes, not by the ink of one family's letters:
// a point size counts at the screen's logical dots per inch, a pixel size as
// it is. Any family at 9 points on a 96-dpi screen therefore lays out exactly
// as designed, pixel for pixel, so long as its captions fit: the em says
// nothing of how wide a family's letters are, so the application's scale is
// then grown, a percent at a time, until every caption of both windows is
// whole in the font in use (a monospace family's wide letters need it).
#pragma once

#include <QRect>
#include <QSize>
#include <vector>

#include "app/model/control_model.h"

class QFont;
class QString;
class QStyle;

namespace velmorade::app {

class LayoutScale {
public:
    static constexpr double kDesignTwipsPerPixel = 12.0;
    static constexpr double kDesignEmPixels = 12.0;  // 9 points at 96 dots per inch

    // The design's 12 twips to a pixel.
    LayoutScale() = default;

    // For a font whose em is `emPixels` device-independent pixels: at most
    // the design's 12 twips to a pixel (an em of 12 pixels or less). An em
    // that is not a positive finite number gives the design scale.
    static LayoutScale ForEmPixels(double emPixels);
    // For a font shown at `logicalDpi` dots per inch (a point size is
    // converted at it, a pixel size is taken as it is). A font with neither
    // size, or a non-positive dpi, gives the design scale.
    static LayoutScale ForFont(const QFont& font, double logicalDpi);
    // The windows whose captions FromApplicationFont() fits: every window
    // the program opens, handed in by the start before its first window
    // (start_seam.h), so that they all share one scale. Until then, and with
    // none, the font's em alone sets the scale. Forgets the scales worked
    // out so far.
    static void FitCaptionsOf(std::vector<WindowTable> windows);
    // For the application's font on the primary screen: what the desktop
    // gives the program at start, grown until every caption of the windows
    // handed to FitCaptionsOf() fits its box in that font. Needs a
    // QGuiApplication (the captions are measured with a QApplication's style
    // only); without a screen the dpi counts as 96. Worked out once per font
    // and dpi.
    static LayoutScale FromApplicationFont();
    // Grows `base` a percent at a time, up to three times, until every
    // caption of `rows` fits its box in `font` with the application's style.
    static LayoutScale FittedToCaptions(LayoutScale base, const QFont& font,
                                        const std::vector<ControlRow>& rows);
    // Whether, at this scale, every label's caption of `rows` wrapped in its
    // box, every button's caption in its contents and every frame's title in
    // its frame are whole in `font` (MeasureCaption).
    bool captionsFit(const QFont& font, const std::vector<ControlRow>& rows) const;

    double twipsPerPixel() const { return twipsPerPixel_; }

    // A place (a left or top edge), to the nearest pixel.
    int position(int twips) const;
    // A length (a width or height), rounded up: rounding never leaves a box
    // smaller than its design proportion. Zero stays zero.
    int extent(int twips) const;
    // A box: its edges placed, its size rounded up.
    QRect box(int left, int top, int width, int height) const;

    bool operator==(const LayoutScale&) const = default;

private:
    explicit LayoutScale(double twipsPerPixel) : twipsPerPixel_(twipsPerPixel) {}
    double pixels(int twips) const { return twips / twipsPerPixel_; }

    double twipsPerPixel_ = kDesignTwipsPerPixel;
};

// What a caption needs of its box, and the room the box gives it, in
// pixels: a label's text wrapped to the box's width against the box; a
// button's caption on one line against the button's contents; a frame's
// title, from the frame's top-left corner to the title's far edges as the
// style draws it, against the frame. A row of another kind, or an empty
// text, needs nothing.
struct CaptionRoom {
    QSize needed;
    QSize room;
    bool fits() const { return needed.width() <= room.width() && needed.height() <= room.height(); }
};
CaptionRoom MeasureCaption(ControlKind kind, const QString& text, QSize box, const QFont& font,
                           const QStyle& style);

}  // namespace velmorade::app
