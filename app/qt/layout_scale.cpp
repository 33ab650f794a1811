#include "app/qt/layout_scale.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "app/shell/main_window.h"
#include "location/location_window.h"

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
    const double dpi = screen ? screen->logicalDotsPerInchY() : kFallbackDpi;
    const QFont font = QGuiApplication::font();
    // Measuring the captions takes a fraction of a millisecond; a window
    // opened again with the same font reuses the answer.
    static std::map<std::pair<QString, double>, LayoutScale> known;
    const auto key = std::make_pair(font.key(), dpi);
    if (auto found = known.find(key); found != known.end()) return found->second;
    const LayoutScale scale = FittedToCaptions(ForFont(font, dpi), font);
    known.emplace(key, scale);
    return scale;
}

LayoutScale LayoutScale::FittedToCaptions(LayoutScale base, const QFont& font) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return base;
    for (int percent = 100; percent <= 300; ++percent) {
        const LayoutScale scale(base.twipsPerPixel_ * 100.0 / percent);
        if (scale.captionsFit(font)) return scale;
    }
    return LayoutScale(base.twipsPerPixel_ / 3.0);
}

bool LayoutScale::captionsFit(const QFont& font) const {
    // The design's captions: those a window shows when it opens, and the
    // burst-fire panel's, shown later. A result label starts empty and is
    // drawn for its values' room, not measured here.
    static const std::vector<ControlRow> rows = [] {
        std::vector<ControlRow> all = MainWindowTable().controls;
        const std::vector<ControlRow> location = location::LocationWindowTable().controls;
        all.insert(all.end(), location.begin(), location.end());
        return all;
    }();
    QStyle* style = QApplication::style();
    const QFontMetrics metrics(font);
    for (const ControlRow& c : rows) {
        const QString text = QString::fromStdString(c.text);
        if (text.isEmpty()) continue;
        const QRect box(0, 0, extent(c.width), extent(c.height));
        switch (c.kind) {
        case ControlKind::Label: {
            const QRect needed = metrics.boundingRect(QRect(0, 0, box.width(), 10000),
                                                      Qt::TextWordWrap, text);
            if (needed.width() > box.width() || needed.height() > box.height()) return false;
            break;
        }
        case ControlKind::PushButton: {
            QStyleOptionButton option;
            option.rect = box;
            option.fontMetrics = metrics;
            option.text = text;
            const QRect contents = style->subElementRect(QStyle::SE_PushButtonContents, &option);
            if (metrics.horizontalAdvance(text) > contents.width() ||
                metrics.height() > contents.height())
                return false;
            break;
        }
        case ControlKind::Frame: {
            QStyleOptionGroupBox option;
            option.rect = box;
            option.fontMetrics = metrics;
            option.text = text;
            option.textAlignment = Qt::AlignLeft;
            option.lineWidth = 1;
            option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            const QRect title =
                style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel);
            if (title.right() >= box.width() || title.bottom() >= box.height()) return false;
            break;
        }
        case ControlKind::TextBox:
        case ControlKind::DropDownList:
        case ControlKind::OptionButton:
        case ControlKind::Picture:
            break;
        }
    }
    return true;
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
