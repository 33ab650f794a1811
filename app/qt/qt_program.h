// The program on screen: one QtWindow for each window the model opens, the
// message boxes, and the routing of the application's focus changes to the
// window they happen in. It owns the model program. A window it has been
// asked to prepare is kept made ahead (QtWindow::Spare), with its native
// window unmapped, so that opening it makes neither widget nor window.
#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "app/shell/program.h"
#include "app/qt/qt_binding.h"
#include "app/qt/standard_keys.h"

namespace velmorade::app {

class QtProgram : public QObject, public ProgramObserver, public Dialogs {
    Q_OBJECT
public:
    // Creates the model program and its main window, shown at once unless
    // `showMainWindow` is false (then showMainWindow() shows it). The draws
    // must outlive this object. `openingIcon`, when given, is asked once for
    // the icon's small sides the windows open with; by default they are
    // decoded when the main window gets them.
    QtProgram(rules::DrawSource& draws, rules::NumberFormat format, bool showMainWindow = true,
              std::function<QIcon()> openingIcon = {});
    ~QtProgram() override;

    Program& program() { return *program_; }
    // The window on screen for a model window, or null.
    QtWindow* window(const Window* model) const;
    // Shows the main window built hidden; nothing once it is shown or closed.
    void showMainWindow();

    void windowOpened(Window& window) override;
    void windowRaised(Window& window) override;
    void windowClosing(Window& window) override;
    void journalRequested() override { openJournal(); }

    // The journal window (Ctrl+J, "Journal"): made when first opened, then
    // brought to the front while it is open. Null while it is not open.
    void openJournal();
    QWidget* journalWindow() const { return journal_; }
    // The help window (F1), likewise.
    void openHelp();
    QWidget* helpWindow() const { return help_; }
    // Ctrl+Q: every window closed, so that the program ends as it does when
    // its last window closes.
    void closeAllWindows();

    void information(const std::string& title, const std::string& message) override;
    void warning(const std::string& title, const std::string& message) override;

    // Makes a spare window for `table` now, and again whenever a window
    // closes while the main window stays open: the next window the model
    // opens with that table is shown from it. Call it once the main window
    // is on screen, when the person cannot be kept waiting by it.
    void prepareWindow(WindowTable table);

    // The decimal separator of the system's regional settings.
    static rules::NumberFormat SystemNumberFormat();

private:
    // Builds the window for `model` (from the spare when one suits), with its
    // icon and place, and shows it when `shown`.
    void open(Window& model, bool shown);
    // The spare for what prepareWindow() was given, painted once off screen
    // and with its native window made, hidden.
    void makeSpare();
    // The small sides of the program icon, which a window opens with.
    const QIcon& openingIcon();
    void focusChanged(QWidget* old, QWidget* now);
    QWidget* dialogParent() const;
    StandardKeyActions standardKeys();
    // Shows a window of the program's own (journal, help) at its place, or
    // brings it to the front when it is open.
    void present(QWidget* window, bool created);

    // The program icon: the small sides a window opens with, and every side,
    // given once its first frame is on screen (first_frame.h); decoded when
    // first needed.
    QIcon openingIcon_, fullIcon_;
    std::function<QIcon()> openingIconSource_;
    std::unique_ptr<Program> program_;
    // What prepareWindow() was given, and its spare while none has opened.
    std::optional<WindowTable> prepared_;
    std::unique_ptr<QtWindow> spare_;
    std::map<const Window*, QtWindow*> windows_;
    QPointer<QWidget> journal_;
    QPointer<QWidget> help_;
};

}  // namespace velmorade::app
