// For the tests of the painting levers, which skip or copy work when a paint
// does not need it: a widget painted through one region only, and every
// strip one pixel across of a widget, row by row then column by column, so
// that a paint reaching any one place is compared with the plain drawing.
#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QWidget>
#include <vector>

namespace velmorade::test {

// The part of `widget` inside `region`, drawn now, on a ground no pixel of
// the widgets under test can have.
inline QImage Render(QWidget* widget, const QRegion& region) {
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(255, 0, 255));
    widget->render(&image, QPoint(), region);
    return image;
}

// Every row, then every column, of a widget of `size`, one pixel across.
inline std::vector<QRect> OnePixelStrips(QSize size) {
    std::vector<QRect> strips;
    for (int y = 0; y < size.height(); ++y) strips.emplace_back(0, y, size.width(), 1);
    for (int x = 0; x < size.width(); ++x) strips.emplace_back(x, 0, 1, size.height());
    return strips;
}

// What a failed comparison of `strip` says.
inline QString StripDiffers(const QRect& strip) {
    return QStringLiteral("the strip at (%1, %2) %3x%4 differs")
        .arg(strip.x())
        .arg(strip.y())
        .arg(strip.width())
        .arg(strip.height());
}

}  // namespace velmorade::test
