// The program on screen: one QtWindow for each window the model opens, the
// message boxes, and the routing of the application's focus changes to the
// window they happen in. It owns the model program.
#pragma once

#include <QIcon>
#include <QObject>
#include <map>
#include <memory>

#include "app/shell/program.h"
#include "app/qt/qt_binding.h"

namespace velmorade::app {

class QtProgram : public QObject, public ProgramObserver, public Dialogs {
    Q_OBJECT
public:
    // Creates the model program and shows the main window. The draws must
    // outlive this object.
    QtProgram(rules::DrawSource& draws, rules::NumberFormat format);
    ~QtProgram() override;

    Program& program() { return *program_; }
    // The window on screen for a model window, or null.
    QtWindow* window(const Window* model) const;

    void windowOpened(Window& window) override;
    void windowRaised(Window& window) override;
    void windowClosing(Window& window) override;

    void information(const std::string& title, const std::string& message) override;
    void warning(const std::string& title, const std::string& message) override;

    // The decimal separator of the system's regional settings.
    static rules::NumberFormat SystemNumberFormat();

private:
    void show(Window& window);
    void focusChanged(QWidget* old, QWidget* now);
    QWidget* dialogParent() const;

    // The program icon: the small sides a window opens with, and every side,
    // given once its first frame is on screen (first_frame.h); decoded when
    // first needed.
    QIcon openingIcon_, fullIcon_;
    std::unique_ptr<Program> program_;
    std::map<const Window*, QtWindow*> windows_;
};

}  // namespace velmorade::app
