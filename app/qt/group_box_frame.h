// The application style: the platform's own style, except for the frame of a
// group box under Fusion, which is drawn here to the same pixels at less cost.
//
// Fusion draws that frame by stretching a small embedded picture over it, and
// at the first paint that costs more than the rest of the main window: the
// picture is loaded through a reader that first loads every installed image
// plug-in, and stretching it smoothly over the edges, one span per row, makes
// the raster engine hand the rows to a pool of threads (started at the first
// paint, retired after 30 s idle, so a click after a pause waits for them
// again). Here the picture is read once by QtGui's own PNG decoder and
// stretched in bands of rows too few for the engine to split, on this thread;
// the inside of the frame, one colour in the picture, is filled with it.
//
// The drawing copies Fusion's (the picture, its 6-pixel margins and the top
// margin that leaves room for the title); tests/test_pixels.cpp compares it
// with Fusion's own, pixel for pixel. Any other base style, and every other
// element, are drawn by the base style untouched.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QProxyStyle>

namespace velmorade::app {

class GroupBoxFrameStyle : public QProxyStyle {
public:
    // Wraps `base`, of which it takes ownership; when null, the style Qt
    // would choose itself (the one QT_STYLE_OVERRIDE names, else the
    // desktop's).
    explicit GroupBoxFrameStyle(QStyle* base = nullptr);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;

private:
    // Reads Fusion's picture of the frame, and its centre's one colour when
    // it has one.
    void loadFrame() const;

    bool fusion_;
    // Null until the first frame is drawn.
    mutable QPixmap frame_;
    // One pixel of the picture's centre, when every pixel there is the same;
    // else null.
    mutable QImage centre_;
};

// Makes the application's style a GroupBoxFrameStyle over the style Qt would
// choose. Call it after the QApplication exists and before any widget is
// made.
void InstallGroupBoxFrameStyle();

}  // namespace velmorade::app
