#include "app/qt/start/start_seam.h"

#include <QApplication>
#include <QPointer>
#include <utility>

#include "app/qt/mirror/layout_scale.h"

namespace velmorade::app {

StartSeam::StartSeam(const StartTables& tables, LaunchContext launch)
    : instance_(std::move(launch)) {
    // The bus (connection, one-instance name) on a thread of SingleInstance's
    // own, beside the window's building.
    instance_.begin();

    QApplication::setApplicationName(QStringLiteral("Velmorade"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.velmorade"));
    // Before the first widget, which then never gets a LanguageChange (nor
    // the full repaint that follows one). Put off until the first frame, it
    // kept the catalogue's pages out of the memory measured there and cost
    // that repaint, for nothing a person could feel: memory a moment later
    // and the time to the first frame are the same (bench_velmorade_start,
    // callgrind).
    french_.speak();
    std::vector<WindowTable> laidOut;
    for (const StartTables::Maker make : tables.laidOut) laidOut.push_back(make());
    LayoutScale::FitCaptionsOf(std::move(laidOut));

    draws_ = rules::MakeSystemDrawSource();
    program_ = std::make_unique<QtProgram>(*draws_, QtProgram::SystemNumberFormat(), false);
}

StartSeam::~StartSeam() {
    // The windows go before the draws they roll from, and before the
    // toolkit's French they may show.
    program_.reset();
}

bool StartSeam::handOver() { return instance_.handOver(); }

void StartSeam::show() {
    QWidget* window = mainWindow();
    if (!window || window->isVisible()) return;
    program_->showMainWindow();
    // What Activate brings to the front: the main window while it is open,
    // otherwise the hit-location window. The program may go first.
    const QPointer<QtProgram> program = program_.get();
    const auto front = [program]() -> Window* {
        if (!program) return nullptr;
        Program& model = program->program();
        return model.mainWindow() ? model.mainWindow() : model.locationWindow();
    };
    instance_.serve({
        [program, front]() -> QWidget* {
            Window* model = front();
            return model ? program->window(model) : nullptr;
        },
        [program, front](QWidget*) {
            if (Window* model = front()) program->windowRaised(*model);
        },
    });
}

}  // namespace velmorade::app
