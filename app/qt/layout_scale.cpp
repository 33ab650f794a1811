#include "app/qt/layout_scale.h"

#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace velmorade::app {

namespace {

constexpr double kPointsPerInch = 72.0;
constexpr double kFallbackDpi = 96.0;
// A quotient such as 3480 / 9.6 that is a whole number in exact arithmetic
// may come out a hair above it; that hair must not add a pixel.
constexpr double kSlack = 1e-9;

}  // namespace

LayoutScale LayoutScale::ForEmPixels(double emPixels) {
    if (!std::isfinite(emPixels) || emPixels <= kDesignEmPixels) return LayoutScale();
    return LayoutScale(kDesignTwipsPerPixel * kDesignEmPixels / emPixels);
}

LayoutScale LayoutScale::ForFont(const QFont& font, double logicalDpi) {
    if (font.pixelSize() > 0) return ForEmPixels(font.pixelSize());
    if (font.pointSizeF() <= 0 || !(logicalDpi > 0)) return LayoutScale();
    return ForEmPixels(font.pointSizeF() * logicalDpi / kPointsPerInch);
}

LayoutScale LayoutScale::FromApplicationFont() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Qt turns a widget font's points into pixels at the primary screen's
    // logical dpi; the layout counts them the same way.
    return ForFont(QGuiApplication::font(), screen ? screen->logicalDotsPerInchY() : kFallbackDpi);
}

int LayoutScale::position(int twips) const {
    return static_cast<int>(std::lround(pixels(twips)));
}

int LayoutScale::extent(int twips) const {
    return static_cast<int>(std::ceil(pixels(twips) - kSlack));
}

QRect LayoutScale::box(int left, int top, int width, int height) const {
    return QRect(position(left), position(top), extent(width), extent(height));
}

}  // namespace velmorade::app
