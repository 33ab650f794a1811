#include "app/qt/windows/qt_program.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLocale>
#include <QMessageBox>

#include "app/qt/mirror/accessibility.h"
#include "app/qt/start/first_frame.h"
#include "app/qt/windows/help_window.h"
#include "app/qt/windows/journal_window.h"
#include "app/qt/start/program_icon.h"
#include "app/qt/windows/window_placement.h"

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
    // The program ends with its last window: the journal and the help go
    // with it, rather than staying on with no window to come back to.
    if (windows_.empty()) {
        if (journal_) journal_->close();
        if (help_) help_->close();
    }
}

StandardKeyActions QtProgram::standardKeys() {
    return {[this] { closeAllWindows(); }, [this] { openHelp(); }, [this] { openJournal(); }};
}

void QtProgram::present(QWidget* w, QSize minimumClient, bool created) {
    if (created) {
        w->setAttribute(Qt::WA_DeleteOnClose);
        giveIcon(w);
        // Clear of the windows in use: the main window, the hit-location
        // window, then the journal should the help open beside it.
        std::vector<const QWidget*> inUse{window(program_->mainWindow()),
                                          window(program_->locationWindow())};
        if (journal_ && w != journal_) inUse.push_back(journal_);
        PlaceResizableWindow(w, minimumClient, inUse);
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
    if (created) {
        auto* journal = new JournalWindow(program_->journal());
        connect(journal, &JournalWindow::helpRequested, this, &QtProgram::openHelp);
        journal_ = journal;
        present(journal, journal->minimumClientSize(), true);
        return;
    }
    present(journal_, {}, false);
}

void QtProgram::openHelp() {
    const bool created = !help_;
    if (created) {
        auto* help = new HelpWindow(program_->format());
        help_ = help;
        present(help, help->minimumClientSize(), true);
        return;
    }
    present(help_, {}, false);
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
