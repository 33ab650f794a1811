// Huge texts in the boxes, as a person would make them: the program starts
// as it does for a person; a moment after the main window's first paint,
// "10" is typed into "Car. Passive ?" and ten million characters, which are
// no number, are pasted into "Car. Active ?" through the clipboard (Ctrl+V).
// Then, that box holding the focus:
//  1. the program is left idle for two seconds, its caret blinking, and the
//     CPU time it used is read;
//  2. the box is clicked (press and release at its middle), and the time
//     runs until the box has painted again;
//  3. Tab three times and Enter press "Calculer", and the time runs until the
//     warning box that names the text gets its Show event, and on to its
//     first Paint event; the box is then closed from here;
//  4. Ctrl+A and Delete empty the box, timed from the Delete until the box
//     has painted, the model holding the empty text;
//  5. ten million digits, zeros then 7, are pasted into "Dommages ?" and 100
//     typed into "P.D.V. ?"; "Calculer" of the knock-out panel fails
//     (threshold below 5) and echoes the damage into "Dommages :", timed
//     until that caption has painted; then one idle second's CPU time.
// The program then quits.
//
// Prints (CLOCK_MONOTONIC, ns, unless said): paste_ns and pasted_ns around
// the first paste; idle_cpu_ns and idle_wall_ns for step 1; click_ns and
// clicked_ns for step 2; press_ns, shown_ns and painted_ns for step 3, and
// message_chars, the length of the box's text; empty_ns and emptied_ns for
// step 4; echo_ns and echoed_ns for step 5, echo_chars, the caption's
// length, and echo_idle_cpu_ns and echo_idle_wall_ns.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>

#include "app/qt/mirror/long_text.h"
#include "bench/probe.h"
#include "bench/program_start.h"

using namespace velmorade::bench;

namespace {

constexpr int kPastedChars = 10000000;

long long CpuNs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "bench_paste: %s\n", what);
    std::exit(1);
}

// Watches every widget of the application for the first message box: the
// time of its Show event, then of its first Paint event, after which the box
// is closed once the paint is over.
class BoxWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (!box) return false;
        if (event->type() == QEvent::Show && shownNs_ == 0) {
            shownNs_ = NowNs();
            messageChars_ = box->text().size();
        } else if (event->type() == QEvent::Paint && shownNs_ != 0 && paintedNs_ == 0) {
            paintedNs_ = NowNs();
            QMetaObject::invokeMethod(
                box, [box] { box->done(QMessageBox::Ok); }, Qt::QueuedConnection);
        }
        return false;
    }

    long long shownNs() const { return shownNs_; }
    long long paintedNs() const { return paintedNs_; }
    long long messageChars() const { return messageChars_; }

private:
    long long shownNs_ = 0;
    long long paintedNs_ = 0;
    long long messageChars_ = 0;
};

// The end of a widget's next paint: the paint is carried out here, then the
// clock read.
class PaintEnd : public QObject {
public:
    explicit PaintEnd(QWidget* widget) : widget_(widget) { widget_->installEventFilter(this); }
    void arm() { endNs_ = 0; }
    // Runs the event loop until the widget has painted; its time.
    long long wait() {
        const long long deadline = NowNs() + 30000000000LL;
        while (endNs_ == 0 && NowNs() < deadline)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                            50);
        if (endNs_ == 0) Fail("the widget did not paint");
        return endNs_;
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != widget_ || event->type() != QEvent::Paint || endNs_ != 0 || inside_)
            return false;
        inside_ = true;
        static_cast<QObject*>(widget_)->event(event);
        inside_ = false;
        endNs_ = NowNs();
        return true;
    }

private:
    QWidget* widget_;
    long long endNs_ = 0;
    bool inside_ = false;
};

// The main window, whose focused widget gets the keys.
QWidget* g_window = nullptr;

void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
    QWidget* target = g_window->focusWidget();
    if (!target) Fail("no widget has the focus");
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

void Type(const QString& text) {
    for (QChar c : text) Key(Qt::Key(c.unicode()), Qt::NoModifier, QString(c));
}

// Runs the event loop for `ms` and gives the CPU time it used, and the wall
// time through `wallNs`.
long long IdleCpuNs(int ms, long long& wallNs) {
    const long long cpu = CpuNs();
    const long long wall = NowNs();
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    wallNs = NowNs() - wall;
    return CpuNs() - cpu;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    ShownStart start;
    velmorade::app::QtProgram& program = start.screen();
    velmorade::app::Window& model = *program.program().mainWindow();
    velmorade::app::QtWindow* window = program.window(&model);
    auto* active = static_cast<QLineEdit*>(window->widget("Text1"));
    auto* passive = static_cast<QLineEdit*>(window->widget("Text2"));
    auto* damage = static_cast<QLineEdit*>(window->widget("Text3"));
    auto* hitPoints = static_cast<QLineEdit*>(window->widget("Text4"));
    auto* knockOut = static_cast<QAbstractButton*>(window->widget("Command5"));
    auto* dealt = static_cast<QLabel*>(window->widget("Label14"));

    BoxWatch watch;
    application.installEventFilter(&watch);

    const auto paste = [](QLineEdit* box, const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        box->setFocus(Qt::OtherFocusReason);
        Key(Qt::Key_V, Qt::ControlModifier);
        if (velmorade::app::LongText::Of(box)->size() != text.size()) Fail("the paste was cut");
    };

    g_window = window;
    const auto measure = [&] {
        // The caret blinks only in the active window.
        window->activateWindow();
        const long long activationDeadline = NowNs() + 5000000000LL;
        while (!window->isActiveWindow() && NowNs() < activationDeadline)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!window->isActiveWindow()) Fail("the main window did not become active");
        passive->setFocus(Qt::OtherFocusReason);
        Type(QStringLiteral("10"));

        // Letters with a digit now and then: no number, but not one run of a
        // single character either.
        QString text(kPastedChars, QLatin1Char('a'));
        for (int i = 0; i < kPastedChars; ++i)
            text[i] = QLatin1Char(static_cast<char>(i % 7 == 0 ? '0' + i % 10 : 'a' + i % 26));
        const long long pasteNs = NowNs();
        paste(active, text);
        const long long pastedNs = NowNs();
        if (model.text(model.id("Text1")).size() != std::size_t(kPastedChars))
            Fail("the model does not hold the pasted text");

        // 1. Idle, the caret blinking in the box.
        long long idleWallNs = 0;
        const long long idleCpuNs = IdleCpuNs(2000, idleWallNs);

        // 2. A click into the box.
        PaintEnd activePaint(active);
        const QPointF middle = QPointF(active->rect().center());
        activePaint.arm();
        const long long clickNs = NowNs();
        QMouseEvent down(QEvent::MouseButtonPress, middle, active->mapToGlobal(middle),
                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(active, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, middle, active->mapToGlobal(middle),
                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(active, &up);
        const long long clickedNs = activePaint.wait();

        // 3. Tab to "Calculer", Enter: returns once the box has been closed.
        for (int i = 0; i < 3; ++i) Key(Qt::Key_Tab);
        if (window->focusWidget() != window->widget("Command2"))
            Fail("three Tabs do not reach \"Calculer\"");
        const long long pressNs = NowNs();
        Key(Qt::Key_Return);
        if (watch.shownNs() == 0) Fail("no message box was shown");

        // 4. Emptying the box.
        active->setFocus(Qt::OtherFocusReason);
        Key(Qt::Key_A, Qt::ControlModifier);
        activePaint.arm();
        const long long emptyNs = NowNs();
        Key(Qt::Key_Delete);
        const long long emptiedNs = activePaint.wait();
        if (!model.text(model.id("Text1")).empty()) Fail("the box was not emptied");

        // 5. The damage echoed by a failed knock-out.
        QString digits(kPastedChars, QLatin1Char('0'));
        digits[kPastedChars - 1] = QLatin1Char('7');
        paste(damage, digits);
        hitPoints->setFocus(Qt::OtherFocusReason);
        Type(QStringLiteral("100"));
        PaintEnd dealtPaint(dealt);
        dealtPaint.arm();
        const long long echoNs = NowNs();
        knockOut->click();
        const long long echoedNs = dealtPaint.wait();
        if (model.text(model.id("Label12")) != "auto.") Fail("the knock-out did not fail");
        long long echoIdleWallNs = 0;
        const long long echoIdleCpuNs = IdleCpuNs(1000, echoIdleWallNs);

        Report("paste_ns", pasteNs);
        Report("pasted_ns", pastedNs);
        Report("idle_cpu_ns", idleCpuNs);
        Report("idle_wall_ns", idleWallNs);
        Report("click_ns", clickNs);
        Report("clicked_ns", clickedNs);
        Report("press_ns", pressNs);
        Report("shown_ns", watch.shownNs());
        Report("painted_ns", watch.paintedNs());
        Report("message_chars", watch.messageChars());
        Report("empty_ns", emptyNs);
        Report("emptied_ns", emptiedNs);
        Report("echo_ns", echoNs);
        Report("echoed_ns", echoedNs);
        Report("echo_chars", dealt->text().size());
        Report("echo_idle_cpu_ns", echoIdleCpuNs);
        Report("echo_idle_wall_ns", echoIdleWallNs);
        QApplication::quit();
    };
    FirstPaint mainPaint(start.mainWindow(), [&](long long, long) {
        QTimer::singleShot(100, measure);
    });
    return application.exec();
}
