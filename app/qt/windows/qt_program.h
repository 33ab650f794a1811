// The program on screen: one QtWindow for each window the model opens, the
// message boxes, and the routing of the application's focus changes to the
// window they happen in. It owns the model program.
#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <map>
#include <memory>

#include "app/shell/program.h"
#include "app/qt/mirror/qt_binding.h"
#include "app/qt/windows/standard_keys.h"

namespace velmorade::app {

class QtProgram : public QObject, public ProgramObserver, public Dialogs {
    Q_OBJECT
public:
    // Installs the screen-reader interfaces (accessibility.h), then creates
    // the model program and its main window. The draws must outlive this
    // object. The main window is shown at once, with the program icon
    // (program_icon.h), unless `showMainWindow` is false: it is then built
    // hidden and without an icon, and showMainWindow() gives it both.
    QtProgram(rules::DrawSource& draws, rules::NumberFormat format, bool showMainWindow = true);
    ~QtProgram() override;

    // The model: the program's windows without a toolkit.
    Program& program() { return *program_; }
    // The window on screen for a model window, or null.
    QtWindow* window(const Window* model) const;
    // Shows the main window built hidden, with the program icon; nothing
    // once it is shown or closed.
    void showMainWindow();
    // The icon every window of the program carries (ProgramIcon()), made
    // when first asked for.
    const QIcon& icon();

    void windowOpened(Window& window) override;
    void windowRaised(Window& window) override;
    void windowClosing(Window& window) override;
    void journalRequested() override { openJournal(); }

    // The journal window (Ctrl+J, "Journal"): made when first opened, then
    // brought to the front while it is open. Null while it is not open.
    void openJournal();
    QWidget* journalWindow() const { return journal_; }
    // The help window (F1, "Aide" of the journal window), likewise.
    void openHelp();
    QWidget* helpWindow() const { return help_; }
    // Ctrl+Q: every window closed, so that the program ends as it does when
    // its last window closes.
    void closeAllWindows();

    void information(const std::string& title, const std::string& message) override;
    void warning(const std::string& title, const std::string& message) override;

    // The decimal separator of the system's regional settings.
    static rules::NumberFormat SystemNumberFormat();

private:
    // Builds the window for `model`, with its place, and shows it when
    // `shown`, with its icon.
    void open(Window& model, bool shown);
    void giveIcon(QWidget* window) { window->setWindowIcon(icon()); }
    void focusChanged(QWidget* old, QWidget* now);
    QWidget* dialogParent() const;
    StandardKeyActions standardKeys();
    // Shows a window of the program's own (journal, help) at its place, or
    // brings it to the front when it is open.
    // A window made now opens at a size of at least `minimumClient` where it
    // covers none of the windows in use, as far as the screen allows.
    void present(QWidget* window, QSize minimumClient, bool created);

    QIcon icon_;
    std::unique_ptr<Program> program_;
    std::map<const Window*, QtWindow*> windows_;
    QPointer<QWidget> journal_;
    QPointer<QWidget> help_;
};

}  // namespace velmorade::app
