#include "app/qt/start/program_icon.h"

#include <QPixmap>
#include <QString>
#include <cstdint>
#include <iterator>
#include <utility>

#include "app/qt/mirror/builtin_png.h"

namespace velmorade::app {
namespace {

struct IconSidePixels {
    int side;
    const std::uint32_t* argb;
};

// kIconSides, written at build time from assets/icons (icon_pixels.cpp).
#include "program_icon_pixels.inc"

constexpr bool SameSides() {
    if (std::size(kIconSides) != std::size(kProgramIconSides)) return false;
    for (std::size_t i = 0; i < std::size(kIconSides); ++i)
        if (kIconSides[i].side != kProgramIconSides[i]) return false;
    return true;
}
static_assert(SameSides(), "the icon's stored sides are those the header names");

}  // namespace

QImage ProgramIconDrawing(int side) {
    for (const IconSidePixels& pixels : kIconSides)
        if (pixels.side == side)
            return QImage(reinterpret_cast<const uchar*>(pixels.argb), side, side,
                          side * qsizetype(sizeof(std::uint32_t)), QImage::Format_ARGB32);
    return QImage();
}

QIcon ProgramIcon() {
    QIcon icon;
    // Kept in unpremultiplied ARGB32: the X11 window icon is sent in that
    // format, so each window takes the pixels as they are.
    for (const int side : kProgramIconSides)
        icon.addPixmap(QPixmap::fromImage(ProgramIconDrawing(side), Qt::NoFormatConversion));
    return icon;
}

}  // namespace velmorade::app
