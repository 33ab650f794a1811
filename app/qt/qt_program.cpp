#include "app/qt/qt_program.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLocale>
#include <QMessageBox>

#include "app/qt/accessibility.h"
#include "app/qt/first_frame.h"
#include "app/qt/help_window.h"
#include "app/qt/journal_window.h"
#include "app/qt/program_icon.h"
#include "app/qt/window_placement.h"

namespace velmorade::app {

namespace {

// Message lines are separated by carriage returns; Qt breaks lines on a
// line feed.
QString DisplayText(const std::string& message) {
    QString text = QString::fromStdString(message);
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

}  // namespace

QtProgram::QtProgram(rules::DrawSource& draws, rules::NumberFormat format, bool showMainWindow) {
    InstallAccessibleInterfaces();
    connect(qApp, &QApplication::focusChanged, this, &QtProgram::focusChanged);
    program_ = std::make_unique<Program>(draws, std::move(format), *this);
    program_->subscribe(this);
    open(*program_->mainWindow(), showMainWindow);
}

void QtProgram::showMainWindow() {
    QtWindow* w = window(program_->mainWindow());
    if (!w || w->isVisible()) return;
    giveIcon(w);
    w->show();
}

QtProgram::~QtProgram() {
    // The journal window reads the program's journal: it goes first.
    delete journal_.data();
    delete help_.data();
    program_->unsubscribe(this);
    for (auto& [model, window] : windows_) {
        window->detach();
        delete window;
    }
    windows_.clear();
}

rules::NumberFormat QtProgram::SystemNumberFormat() {
    const QString point = QLocale::system().decimalPoint();
    return rules::NumberFormat{point.isEmpty() ? std::string(",") : point.toStdString()};
}

QtWindow* QtProgram::window(const Window* model) const {
    const auto found = windows_.find(model);
    return found == windows_.end() ? nullptr : found->second;
}

const QIcon& QtProgram::icon() {
    if (icon_.isNull()) icon_ = ProgramIcon();
    return icon_;
}

void QtProgram::open(Window& model, bool shown) {
    const auto onClose = [this, &model] { program_->close(model); };
    auto* w = new QtWindow(model, onClose);
    // A window built hidden gets its icon as it is shown (showMainWindow()).
    if (shown) giveIcon(w);
    QtWindow* mainWindow = window(program_->mainWindow());
    PlaceOpeningWindow(w, mainWindow);
    // The main window was placed by its client area: its title bar may lie
    // above the screen once the window manager has framed it.
    if (!mainWindow) AfterFirstFrame(w, [w] { KeepFrameOnScreen(w); });
    InstallStandardKeys(w, standardKeys());
    windows_[&model] = w;
    if (shown) w->show();
}

void QtProgram::windowOpened(Window& model) {
    // A new top-level window comes up in front and active by itself.
    open(model, true);
}

void QtProgram::windowRaised(Window& model) {
    QtWindow* w = window(&model);
    if (!w) return;
    if (w->isMinimized()) w->showNormal();
    w->raise();
    w->activateWindow();
}

void QtProgram::windowClosing(Window& model) {
    QtWindow* w = window(&model);
    if (!w) return;
    windows_.erase(&model);
    w->detach();
    w->deleteLater();
}

StandardKeyActions QtProgram::standardKeys() {
    return {[this] { closeAllWindows(); }, [this] { openHelp(); }, [this] { openJournal(); }};
}

void QtProgram::present(QWidget* w, bool created) {
    if (created) {
        w->setAttribute(Qt::WA_DeleteOnClose);
        giveIcon(w);
        PlaceOpeningWindow(w, window(program_->mainWindow()));
        InstallStandardKeys(w, standardKeys());
        w->show();
        return;
    }
    if (w->isMinimized()) w->showNormal();
    w->raise();
    w->activateWindow();
}

void QtProgram::openJournal() {
    const bool created = !journal_;
    if (created) journal_ = new JournalWindow(program_->journal());
    present(journal_, created);
}

void QtProgram::openHelp() {
    const bool created = !help_;
    if (created) help_ = new HelpWindow();
    present(help_, created);
}

void QtProgram::closeAllWindows() {
    std::vector<QWidget*> open;
    for (auto& [model, w] : windows_) open.push_back(w);
    if (journal_) open.push_back(journal_);
    if (help_) open.push_back(help_);
    // Each close runs as the close box's would; the program ends with the last.
    for (QWidget* w : open) w->close();
}

QWidget* QtProgram::dialogParent() const {
    if (QWidget* active = QApplication::activeWindow()) return active;
    return windows_.empty() ? nullptr : windows_.begin()->second;
}

void QtProgram::information(const std::string& title, const std::string& message) {
    QMessageBox box(QMessageBox::Information, QString::fromStdString(title), DisplayText(message),
                    QMessageBox::Ok, dialogParent());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void QtProgram::warning(const std::string& title, const std::string& message) {
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(title), DisplayText(message),
                    QMessageBox::Ok, dialogParent());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void QtProgram::focusChanged(QWidget*, QWidget* now) {
    // A move to another window, or out of the program, reaches no model:
    // a list keeps the focus as far as its window is concerned, and gets its
    // LostFocus when the person moves on to another control of its window.
    if (!now) return;
    for (auto& [model, w] : windows_) w->focusArrived(now);
}

}  // namespace velmorade::app
