// The window made ahead: a window of the program's, made hidden while the
// person reads the main window, so that the press that opens it makes neither
// widget nor native window and pays only for the picture its model shows and
// its first paint. What it buys is measured by bench_location_open (the press
// on "Loc." to that window's first frame) against the same start without it.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

#include "app/model/control_model.h"
#include "app/shell/program.h"

namespace velmorade::app {

class QtProgram;
class QtWindow;

class WindowAhead : public QObject, public ProgramObserver {
public:
    // Serves the openings of `program`'s windows, which must outlive it;
    // makes nothing until prepare().
    explicit WindowAhead(QtProgram& program);
    ~WindowAhead() override;
    WindowAhead(const WindowAhead&) = delete;
    WindowAhead& operator=(const WindowAhead&) = delete;

    // Makes a window for `table` now (QtWindow::Spare: hidden, no picture,
    // painted once off screen so that its glyphs and the style's drawings
    // are cached, its native window made unmapped, with the icon windows
    // open with), and again whenever a window closes while the main window
    // stays open. Call it once the main window is on screen: the person
    // cannot be kept waiting by it then.
    void prepare(WindowTable table);

    // The window made ahead, mirroring `model` from now on (QtWindow::adopt),
    // for the model's window to open: it carries its opening icon already.
    // Null, and the window made ahead is dropped, when there is none or it
    // does not suit (another table, a font that changed the layout scale);
    // the caller then builds one. A window made ahead serves one opening.
    std::unique_ptr<QtWindow> take(Window& model, std::function<void()> onClose);

    void windowOpened(Window&) override {}
    void windowRaised(Window&) override {}
    void windowClosing(Window& window) override;

private:
    void make();

    QtProgram& program_;
    std::optional<WindowTable> table_;
    std::unique_ptr<QtWindow> spare_;
};

}  // namespace velmorade::app
