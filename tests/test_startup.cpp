// The program's windows open with the icon's small sides and get the large
// ones once their first frame is on screen (first_frame.h).
#include <QtTest>

#include <QApplication>

#include "app/qt/picture_variants.h"
#include "app/qt/startup.h"

using velmorade::app::ProgramStart;

namespace {

QList<QSize> Squares(int largest) {
    QList<QSize> sides;
    for (const int side : velmorade::app::kProgramIconSides)
        if (side <= largest) sides.append(QSize(side, side));
    return sides;
}

}  // namespace

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void theWindowIconGainsItsLargeSidesAfterTheFirstFrame();
    void theToolkitSpeaksFrenchOnceTheFirstFrameIsOnScreen();
};

void TestStartup::theWindowIconGainsItsLargeSidesAfterTheFirstFrame() {
    ProgramStart start;
    QWidget* main = start.mainWindow();
    QVERIFY(main);
    // Shown with the small sides only: the window manager takes them all.
    QCOMPARE(main->windowIcon().availableSizes(), Squares(48));
    QVERIFY(QTest::qWaitForWindowExposed(main));
    QTRY_COMPARE(main->windowIcon().availableSizes(), Squares(256));
    // So does a window opened later.
    velmorade::app::Window& model = *start.program().program().mainWindow();
    model.press(model.id("Command9"));
    QWidget* location = start.program().window(start.program().program().locationWindow());
    QVERIFY(location);
    QCOMPARE(location->windowIcon().availableSizes(), Squares(48));
    QVERIFY(QTest::qWaitForWindowExposed(location));
    QTRY_COMPARE(location->windowIcon().availableSizes(), Squares(256));
}

void TestStartup::theToolkitSpeaksFrenchOnceTheFirstFrameIsOnScreen() {
    const auto copy = [] { return QCoreApplication::translate("QLineEdit", "&Copy"); };
    {
        ProgramStart start;
        QVERIFY(QTest::qWaitForWindowExposed(start.mainWindow()));
        QTRY_COMPARE(copy(), QStringLiteral("Cop&ier"));
    }
    // The catalogue goes with the start that installed it.
    QCOMPARE(copy(), QStringLiteral("&Copy"));
}

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
