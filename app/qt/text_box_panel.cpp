#include "app/qt/text_box_panel.h"

#include "app/qt/paint_reach.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>
#include <cmath>

namespace velmorade::app {

namespace {

// The one pixel value of `image` throughout `region`, when it is one and
// opaque; false else.
bool OneOpaquePixel(const QImage& image, const QRegion& region, quint32* pixel) {
    bool first = true;
    quint32 value = 0;
    for (const QRect& part : region)
        for (int y = part.top(); y <= part.bottom(); ++y) {
            const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
            if (first) {
                value = line[part.left()];
                first = false;
            }
            for (int x = part.left(); x <= part.right(); ++x)
                if (line[x] != value) return false;
        }
    if (first || qAlpha(value) != 255) return false;
    *pixel = value;
    return true;
}

}  // namespace

bool TextBoxPanels::draw(const QStyle* base, const QStyleOption* option, QPainter* painter,
                         const QWidget* widget) const {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    // Fusion draws the panel of a list's or a spin box's field with the
    // control itself; a box without a frame is not drawn here either.
    if (!frame || frame->lineWidth <= 0 || option->rect.isEmpty() || !widget ||
        qobject_cast<const QComboBox*>(widget->parentWidget()) ||
        qobject_cast<const QAbstractSpinBox*>(widget->parentWidget()))
        return false;
    QPaintEngine* engine = painter->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
        engine->paintDevice()->devType() != QInternal::Image)
        return false;
    const auto* device = static_cast<const QImage*>(engine->paintDevice());
    const QImage::Format format = device->format();
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) ||
        device->devicePixelRatio() != 1.0)
        return false;
    // Only a whole-pixel offset keeps the drawing the same, and only a plain
    // painter paints a copy the way it paints the panel.
    const QTransform toDevice = painter->deviceTransform();
    if (toDevice.type() > QTransform::TxTranslate || toDevice.dx() != std::floor(toDevice.dx()) ||
        toDevice.dy() != std::floor(toDevice.dy()) || painter->opacity() != 1.0 ||
        painter->compositionMode() != QPainter::CompositionMode_SourceOver ||
        option->palette.brush(QPalette::Base).style() != Qt::SolidPattern)
        return false;
    // The engine's smoothing of a curve may differ by a shade at a pixel
    // when the paint is clipped through it: only a paint of the whole box,
    // as the copy was drawn, is copied.
    const QRect onDevice = toDevice.mapRect(option->rect);
    const QRegion reached = Reached(painter) & onDevice;
    if (reached != QRegion(onDevice) || !device->rect().contains(onDevice)) return false;
    quint32 ground = 0;
    if (!OneOpaquePixel(*device, reached, &ground)) return false;

    const auto same = [&](const Panel& p) {
        return p.size == option->rect.size() && p.state == option->state &&
               p.direction == option->direction && p.lineWidth == frame->lineWidth &&
               p.midLineWidth == frame->midLineWidth &&
               p.palette == option->palette.cacheKey() && p.format == format &&
               p.ground == ground;
    };
    const Panel* found = kept_.find(same);
    if (!found) {
        QImage image(option->rect.size(), format);
        image.fill(ground);
        {
            QPainter onImage(&image);
            onImage.setRenderHints(painter->renderHints());
            QStyleOptionFrame moved(*frame);
            moved.rect.moveTopLeft(QPoint(0, 0));
            base->drawPrimitive(QStyle::PE_PanelLineEdit, &moved, &onImage, widget);
        }
        Panel made{option->rect.size(),  option->state,
                   option->direction,    frame->lineWidth,
                   frame->midLineWidth,  option->palette.cacheKey(),
                   format,               ground,
                   std::move(image)};
        found = &kept_.keep(std::move(made));
    }
    // Every pixel of the copy is opaque: painted over the device, it
    // replaces what is there, within what the paint reaches.
    painter->drawImage(option->rect.topLeft(), found->image);
    return true;
}

}  // namespace velmorade::app
