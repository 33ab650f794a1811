#include "app/qt/start/program_icon.h"

#include <QPixmap>
#include <QString>
#include <utility>

#include "app/qt/mirror/builtin_png.h"

namespace velmorade::app {

QImage ProgramIconDrawing(int side) {
    return ReadPngWithoutPlugins(QStringLiteral(":/assets/icons/%1/velmorade.png").arg(side));
}

std::vector<QImage> ProgramIconImages(int largestSide) {
    std::vector<QImage> images;
    for (const int side : kProgramIconSides) {
        if (side > largestSide) break;
        QImage image = ProgramIconDrawing(side);
        if (!image.isNull()) images.push_back(std::move(image));
    }
    return images;
}

QIcon IconOf(const std::vector<QImage>& images) {
    QIcon icon;
    // Kept in the decoder's unpremultiplied ARGB32: the X11 window icon is
    // sent in that format, so each window takes the pixels as they are.
    for (const QImage& image : images)
        icon.addPixmap(QPixmap::fromImage(image, Qt::NoFormatConversion));
    return icon;
}

QIcon ProgramIcon(int largestSide) { return IconOf(ProgramIconImages(largestSide)); }

}  // namespace velmorade::app
