#include "app/qt/mirror/picture_variants.h"

#include <QImage>
#include <QWidget>
#include <utility>

#include "app/qt/mirror/builtin_png.h"

namespace velmorade::app {

PictureChoice ChoosePicture(QSize box, QSize design) {
    if (box.isEmpty() || design.isEmpty()) return {};
    for (int variant = 1; variant <= kLargestPictureVariant; ++variant) {
        const QSize drawn = design * variant;
        if (box == drawn) return {variant, false};
        // Scaling down from the next larger drawing keeps every edge the
        // box can show; scaling up a smaller one would blur or double them.
        if (box.width() <= drawn.width() && box.height() <= drawn.height()) return {variant, true};
    }
    return {kLargestPictureVariant, true};
}

QString PictureVariantPath(const QString& path, int variant) {
    if (variant == 1) return path;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    QString name = path.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) name.truncate(dot);
    return path.left(slash + 1) + QString::number(variant) + QLatin1String("x/") + name +
           QLatin1String(".png");
}

QPixmap PictureForBox(const QString& path, QSize box, qreal devicePixelRatio) {
    PictureChoice choice = ChoosePicture(box);
    QImage image;
    if (choice.variant != 1)
        image = ReadPngWithoutPlugins(PictureVariantPath(path, choice.variant));
    if (image.isNull()) {
        image = QImage(path);
        choice.resample = !box.isEmpty() && image.size() != box;
    }
    if (choice.resample && !image.isNull())
        image = image.scaled(box, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QPixmap PictureFor(const QString& path, const QWidget& box) {
    const qreal ratio = box.devicePixelRatioF();
    // QLabel scales its contents to contentsRect().size() * ratio (rounded
    // the same way) and leaves a pixmap of that size as it is.
    return PictureForBox(path, box.contentsRect().size() * ratio, ratio);
}

}  // namespace velmorade::app
