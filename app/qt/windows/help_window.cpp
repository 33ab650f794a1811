#include "app/qt/windows/help_window.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "app/qt/mirror/layout_scale.h"
#include "app/shell/help_text.h"

namespace velmorade::app {

namespace {
// The client area in twips, and its design position beside the main window.
constexpr int kClientWidth = 6000, kClientHeight = 6600;
constexpr int kLeft = 7400, kTop = 408;
}  // namespace

HelpWindow::HelpWindow() : QWidget(nullptr, Qt::Window), text_(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("Aide"));
    setWindowTitle(QString::fromUtf8(kHelpTitle));
    const LayoutScale scale = LayoutScale::FromApplicationFont();
    setGeometry(scale.box(kLeft, kTop, kClientWidth, kClientHeight));
    text_->setObjectName(QStringLiteral("Text1"));
    text_->setReadOnly(true);
    text_->setPlainText(QString::fromStdString(HelpText()));
    text_->setAccessibleName(QString::fromUtf8(kHelpTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
}

}  // namespace velmorade::app
