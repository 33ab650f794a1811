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
//
// A click repaints a few small boxes inside a frame (a result, a field, a
// button), and Fusion paints the whole box beneath them each time: it
// measures the title three times over (laying its text out each time) and
// lays out and draws the title even where nothing of it is to be painted.
// Under Fusion the box's rectangles are kept here for the options they were
// measured for, and the title is left out of a paint that reaches none of
// its glyphs; what reaches the display is the same
// (tests/test_group_box_frame.cpp compares every row and column with
// Fusion's). bench/run_click.py times the click on "Calculer"; callgrind's
// count of the instructions of one click of bench_velmorade_click, with and
// without these, shows what they save.
#pragma once

#include <QColor>
#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <QProxyStyle>
#include <QString>
#include <QStyleOption>
#include <optional>

#include "app/qt/kept_few.h"
#include "app/qt/text_box_panel.h"

namespace velmorade::app {

class GroupBoxFrameStyle : public QProxyStyle {
public:
    // Wraps `base`, of which it takes ownership; when null, the style Qt
    // would choose itself (the one QT_STYLE_OVERRIDE names, else the
    // desktop's).
    explicit GroupBoxFrameStyle(QStyle* base = nullptr);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    // A group box under Fusion: its title is drawn only when the paint
    // reaches it. Anything else goes to the base style.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;
    // A group box's rectangles under Fusion, measured once for each option
    // (its box, title, font, alignment, features, state and direction) and
    // then kept. Anything else goes to the base style.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                         SubControl subControl, const QWidget* widget) const override;

private:
    // What Fusion's rectangles of a group box are measured from, and the
    // rectangle measured.
    struct MeasuredBox {
        SubControl subControl;
        QRect rect;
        QString text;
        QFontMetrics fontMetrics;
        Qt::Alignment textAlignment;
        QStyleOptionFrame::FrameFeatures features;
        int lineWidth;
        int midLineWidth;
        SubControls subControls;
        State state;
        Qt::LayoutDirection direction;
        QRect result;
        // For the title: where its glyphs are, once asked.
        std::optional<QRect> ink;
    };
    // The entry for `box`'s `subControl`, measured now when none is kept.
    // The reference holds until the next call.
    MeasuredBox& measure(const QStyleOptionGroupBox& box, SubControl subControl,
                         const QWidget* widget) const;

    // Reads Fusion's picture of the frame, and its centre's one colour when
    // it has one.
    void loadFrame() const;

    bool fusion_;
    // Null until the first frame is drawn.
    mutable QPixmap frame_;
    // The colour of the picture's centre, when every pixel there is that
    // colour and it survives premultiplication unchanged; else invalid.
    mutable QColor centre_;
    // The last rectangles measured, replaced oldest first: a window's few
    // frames, each with its three rectangles.
    mutable KeptFew<MeasuredBox, 48> measured_;
    TextBoxPanels textBoxPanels_;
};

// Makes the application's style a GroupBoxFrameStyle over the style Qt would
// choose. Call it after the QApplication exists and before any widget is
// made.
void InstallGroupBoxFrameStyle();

}  // namespace velmorade::app
