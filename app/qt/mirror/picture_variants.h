// Which drawing of a picture the screen gets.
//
// Every body picture is drawn three times, from the same tables: at its
// design size of 249 x 289 pixels (":/assets/ImageN.gif", the size the
// layout was designed around), and at twice and three times that
// (":/assets/2x/ImageN.png", ":/assets/3x/ImageN.png"). A picture box is shown
// at (12 / twips per pixel) x device pixel ratio device pixels per design
// pixel; the box's size in device pixels says which drawing fits it.
#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

class QWidget;

namespace velmorade::app {

// The size every picture is drawn at 1x.
inline constexpr QSize kPictureDesignSize{249, 289};
// The largest drawing: 3 is the 3x picture.
inline constexpr int kLargestPictureVariant = 3;

struct PictureChoice {
    int variant = 1;        // 1, 2 or 3: the drawing at that many times the design size
    bool resample = false;  // whether that drawing is scaled smoothly to the box
    friend bool operator==(const PictureChoice&, const PictureChoice&) = default;
};

// The drawing for a box of `box` device pixels, for pictures drawn at
// `design` pixels at 1x:
// - a box exactly 1, 2 or 3 times the design size takes that drawing as it is;
// - any other box takes the smallest drawing that covers it in both
//   directions, scaled down to it;
// - a box larger than the 3x drawing in either direction takes the 3x one,
//   scaled (up, or down along one side) to it.
// An empty box or design takes the 1x drawing as it is (nothing to fit).
PictureChoice ChoosePicture(QSize box, QSize design = kPictureDesignSize);

// The resource of a drawing of the picture whose 1x resource is `path`
// (":/assets/Image9.gif"): `path` itself for variant 1, else the PNG in the
// variant's folder beside it (":/assets/2x/Image9.png").
QString PictureVariantPath(const QString& path, int variant);

// The picture whose 1x resource is `path`, for a box of `box` device pixels
// shown at `devicePixelRatio`: the chosen drawing, decoded once and, when it
// is not the box's size, scaled smoothly to it; its device pixel ratio is
// set so that it covers the box at one image pixel to a device pixel. The
// 1x drawing is a GIF read as any file is; the larger ones are PNGs read by
// QtGui's own decoder. A drawing that cannot be read falls back to the 1x
// one (scaled to the box as well); a null pixmap when that fails too.
QPixmap PictureForBox(const QString& path, QSize box, qreal devicePixelRatio);
// The same for the widget that shows it, a label scaling its contents: its
// contents measured in device pixels the way the label measures them, so
// that the label draws the pixmap as it is. Chosen once, for the screen the
// window is on when the picture is first shown: on a screen of another ratio
// later, the label scales this pixmap smoothly by itself.
QPixmap PictureFor(const QString& path, const QWidget& box);

}  // namespace velmorade::app
