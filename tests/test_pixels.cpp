// What a person sees is the style's own drawing, pixel for pixel, although a
// click reaches the screen in a single paint pass (one_pass_button.h). Each
// case compares the program's pixels with those a fresh instance of the style
// draws of the same widgets in the same state, in the same run, so the cases
// keep their meaning whatever font, scale or style version the run has.
#include <QtTest>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <memory>
#include <vector>

#include "app/qt/windows/qt_program.h"
#include "location/location_window.h"
#include "support/scripted_draws.h"

using velmorade::app::QtProgram;
using velmorade::app::QtWindow;
using velmorade::app::Window;
using velmorade::rules::NumberFormat;
using velmorade::testing::ScriptedDraws;

namespace {

// Enough rolls for every step of a case, none of them repeated twice in a row,
// so that every roll changes what the result labels show.
ScriptedDraws ManyRolls() {
    std::vector<float> draws;
    for (int i = 0; i < 60; ++i) draws.push_back(ScriptedDraws::ForD100(1 + (i * 37) % 100));
    return ScriptedDraws(std::move(draws));
}

// The pixels of `image` that differ from `expected`, as a count (for the
// failure message); -1 when the sizes differ.
int DifferingPixels(const QImage& image, const QImage& expected) {
    if (image.size() != expected.size()) return -1;
    const QImage a = image.convertToFormat(QImage::Format_RGB32);
    const QImage b = expected.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++count;
    return count;
}

// The part of `window` inside `region` (window coordinates), drawn now, on a
// ground no window pixel can have.
QImage Render(QWidget* window, const QRegion& region) {
    QImage image(window->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(255, 0, 255));
    window->render(&image, QPoint(), region);
    return image;
}

}  // namespace

class TestPixels : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void theWindowIsTheStylesOwn_data();
    void theWindowIsTheStylesOwn();
    void aClickLeavesOnScreenWhatFusionDraws_data();
    void aClickLeavesOnScreenWhatFusionDraws();
    void theButtonRepaintsWithTheClicksChanges();
    void underAnotherStyleTheWindowIsThatStylesOwn();

private:
    Window& model() { return *program_->program().mainWindow(); }
    QtWindow& main() { return *program_->window(program_->program().mainWindow()); }
    // Runs `steps` through the model: "Name=text" types into a text box,
    // "Name" presses a button or chooses an option.
    void act(const QStringList& steps);
    // The window a case looks at: the main window, or "location", the
    // hit-location window once open.
    QWidget* windowNamed(const QString& name);
    // The application's style becomes a fresh instance of the style `name`:
    // every widget is polished and painted again by it, nothing kept from
    // the paints before.
    static void UseFreshStyle(const QString& name = QStringLiteral("Fusion"));

    std::unique_ptr<ScriptedDraws> draws_;
    std::unique_ptr<QtProgram> program_;
};

void TestPixels::init() {
    // The program draws with the style in use; the cases fix it to Fusion.
    UseFreshStyle();
    draws_ = std::make_unique<ScriptedDraws>(ManyRolls());
    program_ = std::make_unique<QtProgram>(*draws_, NumberFormat{","});
    QVERIFY(QTest::qWaitForWindowExposed(&main()));
}

void TestPixels::cleanup() {
    program_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    draws_.reset();
}

void TestPixels::act(const QStringList& steps) {
    for (const QString& step : steps) {
        const qsizetype equals = step.indexOf(QLatin1Char('='));
        const qsizetype hash = step.indexOf(QLatin1Char('#'));
        if (hash >= 0) {
            model().pick(model().id(step.left(hash).toStdString()),
                         static_cast<std::size_t>(step.mid(hash + 1).toInt()));
        } else if (equals < 0) {
            const auto id = model().id(step.toStdString());
            if (model().control(id).kind == velmorade::app::ControlKind::OptionButton)
                model().choose(id);
            else
                model().press(id);
        } else {
            model().type(model().id(step.left(equals).toStdString()),
                         step.mid(equals + 1).toStdString());
        }
    }
}

QWidget* TestPixels::windowNamed(const QString& name) {
    if (name == QLatin1String("location"))
        return program_->window(program_->program().locationWindow());
    return &main();
}

void TestPixels::UseFreshStyle(const QString& name) {
    QApplication::setStyle(QStyleFactory::create(name));
}

void TestPixels::theWindowIsTheStylesOwn_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("window");
    // Window coordinates; empty: the whole window.
    QTest::addColumn<QRegion>("region");
    const QStringList resistance{"Text1=12", "Text2=9", "Command2"};
    QTest::newRow("the main window at start") << QStringList{} << "main" << QRegion();
    QTest::newRow("the left edge of the resistance frame, alone")
        << QStringList{} << "main" << QRegion(0, 10, 8, 125);
    QTest::newRow("a result label's box, where a roll repaints")
        << resistance << "main" << QRegion(195, 55, 90, 30);
    QTest::newRow("two boxes across the frames' corners at once")
        << QStringList{} << "main" << (QRegion(0, 120, 40, 40) + QRegion(270, 0, 50, 30));
    QTest::newRow("a band across the whole window, with its hole for a text box")
        << QStringList{} << "main" << (QRegion(0, 15, 581, 20) - QRegion(100, 20, 31, 24));
    QTest::newRow("after a resistance roll") << resistance << "main" << QRegion();
    QTest::newRow("after a knock-out roll")
        << QStringList{"Text3=20", "Text4=15", "Command5"} << "main" << QRegion();
    QTest::newRow("the burst-fire panel for several separate targets")
        << QStringList{"Option2"} << "main" << QRegion();
    QTest::newRow("the burst-fire panel after its roll")
        << QStringList{"Option1", "Text5=60", "Combo1#5", "Command7"} << "main" << QRegion();
    QTest::newRow("the hit-location window at its first frame")
        << QStringList{"Command9"} << "location" << QRegion();
}

void TestPixels::theWindowIsTheStylesOwn() {
    QFETCH(QStringList, steps);
    QFETCH(QString, window);
    QFETCH(QRegion, region);
    act(steps);
    QWidget* shown = windowNamed(window);
    QVERIFY(shown);
    const QRegion part = region.isEmpty() ? QRegion(shown->rect()) : region;
    const QImage ours = Render(shown, part);
    UseFreshStyle();
    const QImage fusions = Render(shown, part);
    QVERIFY2(ours == fusions,
             qPrintable(QStringLiteral("%1 pixels differ").arg(DifferingPixels(ours, fusions))));
}

void TestPixels::aClickLeavesOnScreenWhatFusionDraws_data() {
    QTest::addColumn<QStringList>("steps");  // through the main window's model, first
    QTest::addColumn<QString>("window");     // then a click with the mouse in this window
    QTest::addColumn<QString>("button");     // on this control
    QTest::addColumn<QString>("compared");   // and this window compared
    const QStringList resistance{"Text1=12", "Text2=9"};
    const QStringList burst{"Option1", "Text5=60", "Combo1#5"};
    QTest::newRow("a resistance roll") << resistance << "main" << "Command2" << "main";
    QTest::newRow("a resistance roll that fills no field")
        << QStringList{} << "main" << "Command2" << "main";
    QTest::newRow("a knock-out roll") << QStringList{"Text3=20", "Text4=15"} << "main"
                                      << "Command5" << "main";
    QTest::newRow("an announce") << resistance << "main" << "Command1" << "main";
    QTest::newRow("a burst-fire roll") << burst << "main" << "Command7" << "main";
    QTest::newRow("a burst-fire reset")
        << (burst + QStringList{"Command7"}) << "main" << "Command8" << "main";
    QTest::newRow("an option chosen with the mouse")
        << QStringList{} << "main" << "Option3" << "main";
    QTest::newRow("the hit-location window opened with the mouse")
        << QStringList{} << "main" << "Command9" << "location";
    QTest::newRow("a roll in the hit-location window")
        << QStringList{"Command9"} << "location" << "Command2" << "location";
    QTest::newRow("the hit-location window's announce")
        << QStringList{"Command9"} << "location" << "Command1" << "location";
}

void TestPixels::aClickLeavesOnScreenWhatFusionDraws() {
    QFETCH(QStringList, steps);
    QFETCH(QString, window);
    QFETCH(QString, button);
    QFETCH(QString, compared);
    act(steps);
    auto* clicked = static_cast<QtWindow*>(windowNamed(window));
    QVERIFY(clicked);
    QVERIFY(QTest::qWaitForWindowExposed(clicked));
    QWidget* target = clicked->widget(button.toStdString());
    QVERIFY(target && target->isVisible());
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    QWidget* shown = windowNamed(compared);
    QVERIFY(shown);
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    // Whatever is still to paint is painted and put on screen.
    QCoreApplication::sendPostedEvents();
    const QImage onScreen = shown->screen()->grabWindow(shown->winId()).toImage();
    UseFreshStyle();
    const QImage fusions = Render(shown, shown->rect());
    QVERIFY2(onScreen == fusions.convertToFormat(onScreen.format()),
             qPrintable(QStringLiteral("%1 pixels differ").arg(DifferingPixels(onScreen, fusions))));
}

void TestPixels::theButtonRepaintsWithTheClicksChanges() {
    // Qt's own button repaints on the release, before the click is reported;
    // here the button's release look is painted only once the roll has
    // written its result, in the same pass.
    act({"Text1=12", "Text2=9"});
    auto* button = qobject_cast<QPushButton*>(main().widget("Command2"));
    auto* result = qobject_cast<QLabel*>(main().widget("Label6"));
    QVERIFY(button && result);
    QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
    QCoreApplication::sendPostedEvents();
    QVERIFY(result->text().isEmpty());

    struct PaintWatch : QObject {
        QLabel* result = nullptr;
        QStringList resultAtPaint;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) resultAtPaint << result->text();
            return false;
        }
    } watch;
    watch.result = result;
    button->installEventFilter(&watch);
    QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
    QCoreApplication::sendPostedEvents();
    button->removeEventFilter(&watch);

    QVERIFY(!result->text().isEmpty());
    QCOMPARE(watch.resultAtPaint, QStringList{result->text()});
}

void TestPixels::underAnotherStyleTheWindowIsThatStylesOwn() {
    // The desktop's style may be another than Fusion: after a roll under it,
    // the window is that style's own drawing.
    UseFreshStyle(QStringLiteral("Windows"));
    act({"Text1=12", "Text2=9", "Command2"});
    const QImage ours = Render(&main(), main().rect());
    UseFreshStyle(QStringLiteral("Windows"));
    const QImage windows = Render(&main(), main().rect());
    QVERIFY2(ours == windows,
             qPrintable(QStringLiteral("%1 pixels differ").arg(DifferingPixels(ours, windows))));
}

QTEST_MAIN(TestPixels)
#include "test_pixels.moc"
