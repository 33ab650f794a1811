#include "app/qt/text_label.h"

#include <QPaintEvent>

namespace velmorade::app {

TextLabel::TextLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void TextLabel::paintEvent(QPaintEvent* event) {
    // A paint of the whole label (a new text) draws the text whatever: its
    // glyphs are not looked for.
    if (QRegion(rect()).subtracted(event->region()).isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    const QRect area = inkArea();
    if (!area.isEmpty() && !event->region().intersects(area)) return;
    QLabel::paintEvent(event);
}

QRect TextLabel::inkArea() const {
    // QLabel paints a plain text without a frame, a margin or an indent, and
    // nothing else: the text, from the top left of its contents, on lines
    // of the font's height. A shortcut's underline, another alignment,
    // another direction, a disabled label (its text may be etched) or
    // anything but text is left to it.
    const Qt::Alignment align = alignment();
    if (textFormat() != Qt::PlainText || text().isEmpty() || !pixmap().isNull() ||
        frameShape() != QFrame::NoFrame || margin() != 0 || indent() > 0 ||
        (align & (Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask)) !=
            (Qt::AlignLeft | Qt::AlignTop) ||
        layoutDirection() != Qt::LeftToRight || buddy() || !isEnabled() ||
        text().contains(QLatin1Char('&')) ||
        text().isRightToLeft())
        return QRect();
    const QRect layout = contentsRect();
    const int flags = static_cast<int>(align) | (wordWrap() ? Qt::TextWordWrap : 0);
    if (ink_ && ink_->text == text() && ink_->font == font() && ink_->layout == layout &&
        ink_->alignment == flags)
        return ink_->area;
    const QFontMetrics metrics = fontMetrics();
    QRect area;
    if (!text().contains(QLatin1Char('\n')) &&
        metrics.horizontalAdvance(text()) <= layout.width()) {
        // One line: its glyphs' boxes, set on its baseline, widened by a
        // pixel for the smoothing and for the rounding of the baseline.
        area = metrics.tightBoundingRect(text())
                   .translated(layout.left(), layout.top() + metrics.ascent())
                   .adjusted(-1, -1, 1, 1);
    } else {
        // Several lines: the lines' boxes, widened by half a line for the
        // glyphs that reach past their line.
        const int reach = metrics.height() / 2 + 1;
        area = metrics.boundingRect(layout, flags, text()).adjusted(-reach, -reach, reach, reach);
    }
    ink_ = Ink{text(), font(), layout, flags, area};
    return area;
}

}  // namespace velmorade::app
