/*
 * Probes one embedded GIF so that Qt loads its decoder early.
 */
#include "app/qt/picture_reader_warm_up.h"

#include <QImageReader>
#include <QString>

namespace velmorade::app {

void WarmUpPictureReader() {
    QImageReader reader(QStringLiteral(":/assets/Image1.gif"));
    // This call, not the constructor, looks up the format's handler.
    reader.canRead();
}

}  // namespace velmorade::app
