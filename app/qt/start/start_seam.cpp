#include "app/qt/start/start_seam.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <utility>

#include "app/qt/start/first_frame.h"
#include "app/qt/mirror/layout_scale.h"

namespace velmorade::app {

StartSeam::StartSeam(const StartTables& tables, LaunchContext launch)
    : instance_(std::move(launch)), madeAhead_(tables.madeAhead) {
    // The bus (connection, one-instance name) on a thread of SingleInstance's
    // own, beside the window's building.
    instance_.begin();
    // Lever: the icon's small sides decoded beside the window's building
    // (icon_ahead.h; bench_velmorade_start). Without it, show() gives
    // ProgramIconForOpening(), decoded on this thread.
    icon_ = std::make_unique<IconAhead>();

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
    // Waits for the icon's decoding thread, which the window's building has
    // nearly always outrun.
    program_->showMainWindow(icon_->take());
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
    // Once the first frame is on the display, and after what that frame
    // queued (the icon's large sides, large_icon_sides.h, which QtProgram
    // gives every window). Tied to the program, so that a start ended before
    // it runs (its windows gone) drops it.
    // Lever (QtProgram's, through large_icon_sides.h): those sides are
    // decoded as each window sends them and not kept (icon_on_demand.h;
    // bench/run_life.py, resident memory).
    AfterFirstFrame(window, [this] {
        QTimer::singleShot(0, program_.get(), [this] {
            // Lever: "Loc." shows a window made ahead (window_ahead.h;
            // bench_location_open against bench_single_picture_open).
            if (madeAhead_) program_->prepareWindow(madeAhead_());
        });
    });
}

}  // namespace velmorade::app
