#include "app/qt/qt_program.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLocale>
#include <QMessageBox>
#include <QTimer>

#include "app/qt/first_frame.h"
#include "app/qt/help_window.h"
#include "app/qt/journal_window.h"
#include "app/qt/picture_variants.h"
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

QtProgram::QtProgram(rules::DrawSource& draws, rules::NumberFormat format, bool showMainWindow,
                     std::function<QIcon()> openingIcon)
    : openingIconSource_(std::move(openingIcon)) {
    connect(qApp, &QApplication::focusChanged, this, &QtProgram::focusChanged);
    program_ = std::make_unique<Program>(draws, std::move(format), *this);
    program_->subscribe(this);
    open(*program_->mainWindow(), showMainWindow);
}

void QtProgram::showMainWindow() {
    if (QtWindow* w = window(program_->mainWindow())) w->show();
}

QtProgram::~QtProgram() {
    // The journal window reads the program's journal: it goes first.
    delete journal_.data();
    delete help_.data();
    spare_.reset();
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

void QtProgram::prepareWindow(WindowTable table) {
    prepared_ = std::move(table);
    makeSpare();
}

void QtProgram::makeSpare() {
    spare_ = QtWindow::Spare(*prepared_);
    // Painted once into a scratch image that is dropped at once: the glyphs
    // of its captions, at the places its first frame draws them, and what
    // the style keeps of its controls' drawing are then cached.
    QImage scratch(spare_->size() * spare_->devicePixelRatio(), QImage::Format_RGB32);
    scratch.setDevicePixelRatio(spare_->devicePixelRatio());
    spare_->render(&scratch);
    // Its native window is made now too, with the icon it opens with: still
    // unmapped, so nothing of it reaches the screen before it is shown.
    spare_->setWindowIcon(openingIcon());
    spare_->winId();
}

const QIcon& QtProgram::openingIcon() {
    if (openingIcon_.isNull())
        openingIcon_ = openingIconSource_ ? openingIconSource_() : ProgramIconForOpening();
    return openingIcon_;
}

void QtProgram::open(Window& model, bool shown) {
    const auto onClose = [this, &model] { program_->close(model); };
    // A spare serves one opening; one made for another table or font goes.
    std::unique_ptr<QtWindow> spare = std::move(spare_);
    QtWindow* w = spare && spare->adopt(model, onClose) ? spare.release()
                                                        : new QtWindow(model, onClose);
    // Both windows carry the program icon, embedded in the program: the
    // mansion at every square size from 16 to 256, the large ones given once
    // the window's first frame is on screen, and then the icon theme's own
    // icon of the program in their place when the theme has one. A spare has the small ones
    // already, and giving them again would send them to the display again.
    if (w->windowIcon().cacheKey() != openingIcon().cacheKey()) w->setWindowIcon(openingIcon());
    AfterFirstFrame(w, [this, w] {
        if (fullIcon_.isNull()) fullIcon_ = ThemeIconOr(ProgramIcon());
        w->setWindowIcon(fullIcon_);
    });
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
    // The spare for the next opening, made once the closing is over.
    if (prepared_ && !spare_ && window(program_->mainWindow()))
        QTimer::singleShot(0, this, [this] {
            if (prepared_ && !spare_) makeSpare();
        });
}

StandardKeyActions QtProgram::standardKeys() {
    return {[this] { closeAllWindows(); }, [this] { openHelp(); }, [this] { openJournal(); }};
}

void QtProgram::present(QWidget* w, bool created) {
    if (created) {
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->setWindowIcon(openingIcon());
        AfterFirstFrame(w, [this, w] {
            if (fullIcon_.isNull()) fullIcon_ = ProgramIcon();
            w->setWindowIcon(fullIcon_);
        });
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
