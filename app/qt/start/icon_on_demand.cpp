/*
 * Provides a QIcon whose engine holds only a size limit and makes its pixels at each request. In
 * pixmap(), actualSize() fixes the square to return and sideFor() picks the drawing, which is then
 * scaled and, for a mode other than Normal, restyled. paint() goes through pixmap() too and
 * centres the result.
 */
#include "app/qt/start/icon_on_demand.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

#include "app/qt/start/program_icon.h"

namespace velmorade::app {
namespace {

class OnDemandEngine final : public QIconEngine {
public:
    explicit OnDemandEngine(int largestSide) : largestSide_(largestSide) {}

    QIconEngine* clone() const override { return new OnDemandEngine(largestSide_); }
    QString key() const override { return QStringLiteral("VelmoradeOnDemand"); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sides;
        for (const int side : kProgramIconSides)
            if (side <= largestSide_) sides.append(QSize(side, side));
        return sides;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        // The shorter edge and the largest side both bound the square: 40x10 gives 10x10, and
        // 100x100 gives 48x48 under the default limit.
        const int side = std::min({size.width(), size.height(), largest()});
        return QSize(side, side);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        const QSize wanted = actualSize(size, mode, QIcon::Off);
        // Empty when an edge asked is zero or negative, or when no side is within the limit, as
        // largest() is then 0.
        if (wanted.isEmpty()) return QPixmap();
        const QImage drawing = ProgramIconDrawing(sideFor(size));
        if (drawing.isNull()) return QPixmap();
        QPixmap pixmap = QPixmap::fromImage(drawing, Qt::NoFormatConversion);
        // Scaled as a pixmap, as the toolkit scales an icon's own pixmaps.
        if (pixmap.size() != wanted)
            pixmap = pixmap.scaled(wanted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // The style exists only with a QApplication; if it generates nothing, the normal picture
        // is returned.
        if (mode != QIcon::Normal && qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QStyleOption option;
            const QPixmap generated =
                QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
            if (!generated.isNull()) return generated;
        }
        return pixmap;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        // Asks in device pixels, then marks the pixmap with the ratio: a 24x24 rect at ratio 2
        // asks for 48x48 and shows it as 24x24.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
        drawn.setDevicePixelRatio(ratio);
        const QSize shown = drawn.deviceIndependentSize().toSize();
        painter->drawPixmap(QRect(rect.center() - QPoint(shown.width() / 2, shown.height() / 2),
                                  shown),
                            drawn);
    }

private:
    int largest() const {
        int found = 0;
        for (const int side : kProgramIconSides)
            if (side <= largestSide_) found = side;
        return found;
    }
    // The drawing the toolkit's own icons pick for `asked`: the smallest
    // whose area covers it, else the largest.
    int sideFor(const QSize& asked) const {
        // The product is taken in 64 bits so that it cannot overflow. For 40x10 the area is 400,
        // so 22 (484) is picked over 16 (256).
        const qint64 area = qint64(asked.width()) * asked.height();
        for (const int side : kProgramIconSides)
            if (side <= largestSide_ && qint64(side) * side >= area) return side;
        return largest();
    }

    int largestSide_;
};

}  // namespace

QIcon ProgramIconOnDemand(int largestSide) { return QIcon(new OnDemandEngine(largestSide)); }

}  // namespace velmorade::app
