// A press after a huge paste: the program starts as it does for a person; a
// moment after the main window's first paint, "10" is typed into
// "Car. Passive ?" and a text of a million characters, which is no number,
// is pasted into "Car. Active ?" through the clipboard, as Ctrl+V does. Then
// "Calculer" is pressed, and the time runs until the warning box that names
// the text gets its Show event, and on to its first Paint event. The box is
// closed from here, and the program quits.
//
// Prints (CLOCK_MONOTONIC, ns): paste_ns and pasted_ns around the paste,
// press_ns just before the press, shown_ns at the box's Show event,
// painted_ns at its first Paint event; and message_chars, the length of the
// text the box shows.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <cstdlib>
#include <memory>

#include "bench/probe.h"
#include "bench/program_start.h"

using namespace velmorade::bench;

namespace {

constexpr int kPastedChars = 1000000;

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

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    ProgramStart start;
    velmorade::app::QtProgram& program = start.program();
    velmorade::app::QtWindow* window = program.window(program.program().mainWindow());
    auto* active = static_cast<QLineEdit*>(window->widget("Text1"));
    auto* passive = static_cast<QLineEdit*>(window->widget("Text2"));
    auto* calculate = static_cast<QAbstractButton*>(window->widget("Command2"));

    BoxWatch watch;
    application.installEventFilter(&watch);

    const auto measure = [&] {
        passive->setFocus(Qt::OtherFocusReason);
        passive->insert(QStringLiteral("10"));

        // Letters with a digit now and then: no number, but not one run of a
        // single character either.
        QString text(kPastedChars, QLatin1Char('a'));
        for (int i = 0; i < kPastedChars; ++i)
            text[i] = QLatin1Char(static_cast<char>(i % 7 == 0 ? '0' + i % 10 : 'a' + i % 26));
        QGuiApplication::clipboard()->setText(text);
        active->setFocus(Qt::OtherFocusReason);

        const long long pasteNs = NowNs();
        active->paste();
        const long long pastedNs = NowNs();
        if (active->text().size() != kPastedChars) {
            std::fprintf(stderr, "the paste gave %lld characters\n",
                         static_cast<long long>(active->text().size()));
            std::exit(1);
        }

        const long long pressNs = NowNs();
        calculate->click();  // returns once the box has been closed
        if (watch.shownNs() == 0) {
            std::fprintf(stderr, "no message box was shown\n");
            std::exit(1);
        }
        Report("paste_ns", pasteNs);
        Report("pasted_ns", pastedNs);
        Report("press_ns", pressNs);
        Report("shown_ns", watch.shownNs());
        Report("painted_ns", watch.paintedNs());
        Report("message_chars", watch.messageChars());
        QApplication::quit();
    };
    FirstPaint mainPaint(start.mainWindow(), [&](long long, long) {
        QTimer::singleShot(100, measure);
    });
    return application.exec();
}
