#include "app/qt/window_ahead.h"

#include <QImage>
#include <QTimer>
#include <utility>

#include "app/qt/qt_binding.h"
#include "app/qt/qt_program.h"

namespace velmorade::app {

WindowAhead::WindowAhead(QtProgram& program) : program_(program) {
    program_.program().subscribe(this);
}

WindowAhead::~WindowAhead() {
    program_.program().unsubscribe(this);
}

void WindowAhead::prepare(WindowTable table) {
    table_ = std::move(table);
    make();
}

void WindowAhead::make() {
    spare_ = QtWindow::Spare(*table_);
    // Painted once into a scratch image that is dropped at once: the glyphs
    // of its captions, at the places its first frame draws them, and what
    // the style keeps of its controls' drawing are then cached.
    QImage scratch(spare_->size() * spare_->devicePixelRatio(), QImage::Format_RGB32);
    scratch.setDevicePixelRatio(spare_->devicePixelRatio());
    spare_->render(&scratch);
    // Its native window is made now too, with the icon it opens with: still
    // unmapped, so nothing of it reaches the screen before it is shown.
    spare_->setWindowIcon(program_.icon());
    spare_->winId();
}

std::unique_ptr<QtWindow> WindowAhead::take(Window& model, std::function<void()> onClose) {
    std::unique_ptr<QtWindow> spare = std::move(spare_);
    if (spare && spare->adopt(model, std::move(onClose))) return spare;
    return nullptr;
}

void WindowAhead::windowClosing(Window& window) {
    Window* main = program_.program().mainWindow();
    if (!table_ || spare_ || !main || &window == main) return;
    // The window for the next opening, made once the closing is over.
    QTimer::singleShot(0, this, [this] {
        if (table_ && !spare_ && program_.program().mainWindow()) make();
    });
}

}  // namespace velmorade::app
