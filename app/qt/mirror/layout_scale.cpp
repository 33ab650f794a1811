#include "app/qt/mirror/layout_scale.h"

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

namespace velmorade::app {

namespace {

constexpr double kPointsPerInch = 72.0;
constexpr double kFallbackDpi = 96.0;
// A quotient such as 3480 / 9.6 that is a whole number in exact arithmetic
// may come out a hair above it; that hair must not add a pixel.
constexpr double kSlack = 1e-9;

// The rows FitCaptionsOf() was handed, and the scales worked out for them,
// by font and dpi: a window opened again with the same font reuses the
// answer.
struct FittedCaptions {
    std::vector<ControlRow> rows;
    std::map<std::pair<QString, double>, LayoutScale> known;
};

FittedCaptions& Fitted() {
    static FittedCaptions fitted;
    return fitted;
}

}  // namespace

void LayoutScale::FitCaptionsOf(std::vector<WindowTable> windows) {
    FittedCaptions& fitted = Fitted();
    fitted.rows.clear();
    fitted.known.clear();
    // A result label starts empty and is drawn for its values' room, not
    // measured; the burst-fire panel's captions, shown later, are.
    for (WindowTable& window : windows)
        for (ControlRow& row : window.controls)
            if (!row.text.empty()) fitted.rows.push_back(std::move(row));
}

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
    FittedCaptions& fitted = Fitted();
    const auto key = std::make_pair(font.key(), dpi);
    if (auto found = fitted.known.find(key); found != fitted.known.end()) return found->second;
    const LayoutScale scale = FittedToCaptions(ForFont(font, dpi), font, fitted.rows);
    fitted.known.emplace(key, scale);
    return scale;
}

LayoutScale LayoutScale::FittedToCaptions(LayoutScale base, const QFont& font,
                                          const std::vector<ControlRow>& rows) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return base;
    for (int percent = 100; percent <= 300; ++percent) {
        const LayoutScale scale(base.twipsPerPixel_ * 100.0 / percent);
        if (scale.captionsFit(font, rows)) return scale;
    }
    return LayoutScale(base.twipsPerPixel_ / 3.0);
}

bool LayoutScale::captionsFit(const QFont& font, const std::vector<ControlRow>& rows) const {
    const QStyle& style = *QApplication::style();
    // MeasureCaption needs nothing for an empty caption.
    for (const ControlRow& c : rows) {
        const QSize box(extent(c.width), extent(c.height));
        if (!MeasureCaption(c.kind, QString::fromStdString(c.text), box, font, style).fits())
            return false;
    }
    return true;
}

CaptionRoom MeasureCaption(ControlKind kind, const QString& text, QSize box, const QFont& font,
                           const QStyle& style) {
    if (text.isEmpty()) return {};
    const QFontMetrics metrics(font);
    switch (kind) {
    case ControlKind::Label: {
        const QRect needed =
            metrics.boundingRect(QRect(0, 0, box.width(), 10000), Qt::TextWordWrap, text);
        return {needed.size(), box};
    }
    case ControlKind::PushButton: {
        QStyleOptionButton option;
        option.rect = QRect(QPoint(0, 0), box);
        option.fontMetrics = metrics;
        option.text = text;
        const QRect contents = style.subElementRect(QStyle::SE_PushButtonContents, &option);
        return {QSize(metrics.horizontalAdvance(text), metrics.height()), contents.size()};
    }
    case ControlKind::Frame: {
        QStyleOptionGroupBox option;
        option.rect = QRect(QPoint(0, 0), box);
        option.fontMetrics = metrics;
        option.text = text;
        option.textAlignment = Qt::AlignLeft;
        option.lineWidth = 1;
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect title =
            style.subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel);
        return {QSize(title.right() + 1, title.bottom() + 1), box};
    }
    case ControlKind::TextBox:
    case ControlKind::DropDownList:
    case ControlKind::OptionButton:
    case ControlKind::Picture:
        break;
    }
    return {};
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
