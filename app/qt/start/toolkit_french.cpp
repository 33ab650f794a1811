/*
 * Installs Qt's French translations application-wide, from a translator that the destructor
 * withdraws.
 */
#include "app/qt/start/toolkit_french.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace velmorade::app {

ToolkitFrench::~ToolkitFrench() { QCoreApplication::removeTranslator(&catalogue_); }

void ToolkitFrench::speak() {
    // A failed load leaves the catalogue empty, so a later call tries again.
    if (catalogue_.isEmpty() &&
        catalogue_.load(QStringLiteral("qtbase_fr.qm"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&catalogue_);
}

}  // namespace velmorade::app
