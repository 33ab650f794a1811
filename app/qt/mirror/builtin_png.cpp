#include "app/qt/mirror/builtin_png.h"

#include <QImageReader>

namespace velmorade::app {

QImage ReadPngWithoutPlugins(const QString& path) {
    // With the format named and detection off, the reader only looks for a
    // plug-in registered under "png" (there is none) and falls back to the
    // decoder built into QtGui.
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

}  // namespace velmorade::app
