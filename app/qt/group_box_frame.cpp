#include "app/qt/group_box_frame.h"

#include "app/qt/paint_reach.h"

#include <QApplication>
#include <QGroupBox>
#include <QPaintEngine>
#include <QPainter>
#include <QStyleOption>
#include <cstring>
#include <vector>
#include <qdrawutil.h>

#include "app/qt/mirror/builtin_png.h"

namespace velmorade::app {

namespace {

// Fusion's own picture of a group box frame, embedded in QtWidgets.
const char* const kFusionFramePicture =
    ":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png";
// Fusion's space between the title's line and the frame.
constexpr int kFusionTopMargin = 3;
// Fewer rows than the 96 spans from which the raster engine splits a fill
// among its threads.
constexpr int kRowsPerBand = 64;

// `part` cut into bands of at most kRowsPerBand rows, top to bottom.
std::vector<QRect> Bands(const QRect& part) {
    std::vector<QRect> bands;
    for (int top = part.top(); top <= part.bottom(); top += kRowsPerBand)
        bands.emplace_back(part.left(), top, part.width(),
                           qMin(kRowsPerBand, part.bottom() + 1 - top));
    return bands;
}

}  // namespace

GroupBoxFrameStyle::GroupBoxFrameStyle(QStyle* base)
    : QProxyStyle(base),
      // Fusion itself, not a style built on it that may draw the frame its way.
      fusion_(std::strcmp(baseStyle()->metaObject()->className(), "QFusionStyle") == 0) {}

void GroupBoxFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                       QPainter* painter, const QWidget* widget) const {
    // A text box's panel, copied when drawn already over the same ground.
    if (element == PE_PanelLineEdit && fusion_ &&
        textBoxPanels_.draw(baseStyle(), option, painter, widget))
        return;
    if (element != PE_FrameGroupBox || !fusion_) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    if (frame_.isNull()) loadFrame();
    if (frame_.isNull()) {  // not where this Qt keeps it: Fusion draws it
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // The frame starts below the title's line, or just below the top when a
    // box that cannot be checked has no title.
    const auto* box = qobject_cast<const QGroupBox*>(widget);
    const int topMargin = box && !box->isCheckable() && box->title().isEmpty()
                              ? kFusionTopMargin
                              : qMax(baseStyle()->pixelMetric(PM_ExclusiveIndicatorHeight),
                                     option->fontMetrics.height()) +
                                    kFusionTopMargin;
    const QRect frame = option->rect.adjusted(0, topMargin, 0, 0);
    const QMargins margins(6, 6, 6, 6);
    // Fusion paints with smooth pixmap scaling, so the stretched edges go
    // through the engine's span path, one span per row; from 96 spans in one
    // call the engine splits them among its threads. Drawn in bands of fewer
    // rows, the same spans are filled on this thread alone, each row
    // computed exactly as it would be in one call. A band is a rectangle of
    // what reaches the device (the paint event's region within the
    // painter's clip), and the bands do not overlap, so every pixel is
    // drawn once. A scaled painter (a high-density screen) keeps the
    // ordinary path: its bands would not map back exactly.
    const QTransform toDevice = painter->deviceTransform();
    if (toDevice.type() > QTransform::TxTranslate || !painter->paintEngine()) {
        qDrawBorderPixmap(painter, frame, margins, frame_);
        return;
    }
    const QRegion reached = Reached(painter) & toDevice.mapRect(frame);
    // The picture's centre, stretched over the inside of the frame, is one
    // colour throughout: every pixel it gives is that colour, whatever the
    // smoothing, so the inside is filled with it as a solid colour (in bands
    // too). The engine blends a solid colour over the device with the same
    // arithmetic as an image's pixel of that colour, without fetching and
    // scaling an image for each span: a click repaints this inside beneath
    // every box it changes. The edges are the picture's.
    QRegion inside;
    if (centre_.isValid() && frame.width() > margins.left() + margins.right() &&
        frame.height() > margins.top() + margins.bottom())
        inside = reached & toDevice.mapRect(frame - margins);
    const QTransform fromDevice = toDevice.inverted();
    painter->save();
    for (const QRect& part : reached - inside)
        for (const QRect& band : Bands(part)) {
            painter->setClipRect(fromDevice.mapRect(band));
            qDrawBorderPixmap(painter, frame, margins, frame_);
        }
    painter->setClipping(false);  // each band lies within what is reached
    for (const QRect& part : inside)
        for (const QRect& band : Bands(part))
            painter->fillRect(fromDevice.mapRect(band), centre_);
    painter->restore();
}

void GroupBoxFrameStyle::drawComplexControl(ComplexControl control,
                                            const QStyleOptionComplex* option, QPainter* painter,
                                            const QWidget* widget) const {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    // Fusion draws the title, and a focus frame around it when the box has
    // the focus (a box that can be checked), only with SC_GroupBoxLabel; it
    // draws the text from the top left of the title's rectangle when the
    // alignment says no more than left. A mnemonic's underline or another
    // alignment or direction is left to it.
    if (control != CC_GroupBox || !fusion_ || !box || !(box->subControls & SC_GroupBoxLabel) ||
        box->text.isEmpty() || (box->state & State_HasFocus) ||
        box->direction != Qt::LeftToRight || box->textAlignment != Qt::AlignLeft ||
        box->text.contains(QLatin1Char('&')) || !painter->paintEngine() ||
        painter->deviceTransform().type() > QTransform::TxTranslate) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QTransform toDevice = painter->deviceTransform();
    const QRegion reached = Reached(painter);
    MeasuredBox& title = measure(*box, SC_GroupBoxLabel, widget);
    // The line the text is laid out on, from the rectangle's top left; a
    // paint that reaches it draws the title (the first frame does).
    const QRect line(title.result.topLeft(),
                     QSize(title.result.width(), box->fontMetrics.height()));
    if (reached.intersects(toDevice.mapRect(title.result | line))) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // Else it draws the title only when the paint reaches one of its glyphs:
    // their boxes, set on the line's baseline, widened by a pixel for the
    // smoothing and for the rounding of the baseline.
    if (!title.ink)
        title.ink = box->fontMetrics.tightBoundingRect(box->text)
                        .translated(line.left(), line.top() + box->fontMetrics.ascent())
                        .adjusted(-1, -1, 1, 1);
    if (reached.intersects(toDevice.mapRect(*title.ink))) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    QStyleOptionGroupBox untitled(*box);
    untitled.subControls &= ~SC_GroupBoxLabel;
    QProxyStyle::drawComplexControl(control, &untitled, painter, widget);
}

QRect GroupBoxFrameStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                         SubControl subControl, const QWidget* widget) const {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || !fusion_ || !box)
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    return measure(*box, subControl, widget).result;
}

GroupBoxFrameStyle::MeasuredBox& GroupBoxFrameStyle::measure(const QStyleOptionGroupBox& box,
                                                             SubControl subControl,
                                                             const QWidget* widget) const {
    // Fusion measures a group box from the option alone (and its own
    // constant metrics). The font metrics compare by the font they were made
    // from, which the entry keeps alive.
    const auto same = [&](const MeasuredBox& m) {
        return m.subControl == subControl && m.rect == box.rect && m.text == box.text &&
               m.fontMetrics == box.fontMetrics && m.textAlignment == box.textAlignment &&
               m.features == box.features && m.lineWidth == box.lineWidth &&
               m.midLineWidth == box.midLineWidth && m.subControls == box.subControls &&
               m.state == box.state && m.direction == box.direction;
    };
    if (MeasuredBox* kept = measured_.find(same)) return *kept;
    return measured_.keep(MeasuredBox{subControl,     box.rect,          box.text,
                         box.fontMetrics, box.textAlignment, box.features,
                         box.lineWidth,  box.midLineWidth,  box.subControls,
                         box.state,      box.direction,
                         QProxyStyle::subControlRect(CC_GroupBox, &box, subControl, widget),
                         std::nullopt});
}

void GroupBoxFrameStyle::loadFrame() const {
    const QImage picture = ReadPngWithoutPlugins(QLatin1String(kFusionFramePicture))
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) return;
    frame_ = QPixmap::fromImage(picture);
    // The centre: what lies within the 6-pixel margins.
    const QRect centre = picture.rect() - QMargins(6, 6, 6, 6);
    if (centre.isEmpty()) return;
    const QRgb colour = picture.pixel(centre.topLeft());
    for (int y = centre.top(); y <= centre.bottom(); ++y)
        for (int x = centre.left(); x <= centre.right(); ++x)
            if (picture.pixel(x, y) != colour) return;
    // Kept only when the colour gives back that very pixel: the engine
    // premultiplies a colour before it blends it.
    const QColor solid = QColor::fromRgba(qUnpremultiply(colour));
    if (qPremultiply(solid.rgba()) == colour) centre_ = solid;
}

void InstallGroupBoxFrameStyle() { QApplication::setStyle(new GroupBoxFrameStyle); }

}  // namespace velmorade::app
