// PNG pictures read by QtGui's own decoder alone.
//
// Given a file name without a format, QImageReader first asks every installed
// image plug-in (gif, ico, jpeg...) whether it can read the file, loading each
// plug-in and its libraries, even for a PNG, which none of them claims and
// QtGui reads by itself. At start-up, before anything needs those plug-ins,
// that probe is the dearest part of reading a small picture.
#pragma once

#include <QImage>
#include <QString>

namespace velmorade::app {

// The PNG at `path` (a file or an embedded resource), decoded without loading
// any image plug-in. A null image when the file is missing or is not a PNG
// QtGui can read.
QImage ReadPngWithoutPlugins(const QString& path);

}  // namespace velmorade::app
