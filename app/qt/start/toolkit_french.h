// The toolkit's own texts in French (context menus, box buttons), whatever
// the locale, from the toolkit's own catalogue in its translations folder
// (qtbase_fr.qm, mapped in place, not copied). Without that file they stay in
// English.
#pragma once

#include <QTranslator>

namespace velmorade::app {

class ToolkitFrench {
public:
    ToolkitFrench() = default;
    // The catalogue goes with this object.
    ~ToolkitFrench();
    ToolkitFrench(const ToolkitFrench&) = delete;
    ToolkitFrench& operator=(const ToolkitFrench&) = delete;

    // Opens and installs the catalogue; once only, nothing after.
    void speak();

private:
    QTranslator catalogue_;
};

}  // namespace velmorade::app
