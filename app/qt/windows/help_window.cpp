#include "app/qt/windows/help_window.h"

#include <QKeySequence>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QVBoxLayout>

#include "app/qt/mirror/layout_scale.h"
#include "app/shell/help_text.h"

namespace velmorade::app {

namespace {
// The client area in twips, the least of use, and its design position
// beside the main window.
constexpr int kClientWidth = 6000, kClientHeight = 6600;
constexpr int kMinimumWidth = 3600, kMinimumHeight = 1800;
constexpr int kLeft = 7400, kTop = 408;
}  // namespace

HelpWindow::HelpWindow(const rules::NumberFormat& format) : QWidget(nullptr, Qt::Window), text_(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("Aide"));
    setWindowTitle(QString::fromUtf8(kHelpTitle));
    const LayoutScale scale = LayoutScale::FromApplicationFont();
    setGeometry(scale.box(kLeft, kTop, kClientWidth, kClientHeight));
    minimum_ = QSize(scale.extent(kMinimumWidth), scale.extent(kMinimumHeight));
    text_->setObjectName(QStringLiteral("Text1"));
    text_->setReadOnly(true);
    // Read-only, yet with a caret: the arrows move it and Shift selects.
    text_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    text_->setPlainText(QString::fromStdString(HelpText(format)));
    text_->setAccessibleName(QString::fromUtf8(kHelpTitle));
    // Tab leaves the text, as in any other window.
    text_->setTabChangesFocus(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    auto* closeKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);
    text_->setFocus(Qt::OtherFocusReason);
}

}  // namespace velmorade::app
