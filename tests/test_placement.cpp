// Where the two windows open, on the screens people have: both wholly on
// the screen, and the hit-location window clear of the main window wherever
// the screen has room for both.
#include <QtTest>

#include <climits>

#include "app/qt/mirror/layout_scale.h"
#include "app/qt/windows/window_placement.h"

using velmorade::app::FrameOf;
using velmorade::app::LayoutScale;
using velmorade::app::MoveOntoScreen;
using velmorade::app::PlaceBesideMainWindow;

namespace {

// A title bar and thin borders, as a window manager adds them.
const QMargins kDecorated(1, 22, 1, 1);

// A frame that fits the screen lies wholly on it; a larger one keeps its
// top-left corner on it.
bool OnScreen(const QRect& frame, const QRect& screen) {
    if (frame.width() <= screen.width() && frame.height() <= screen.height())
        return screen.contains(frame);
    return screen.contains(frame.topLeft());
}

}  // namespace

class TestPlacement : public QObject {
    Q_OBJECT

private slots:
    void bothWindowsOpenOnTheScreen_data();
    void bothWindowsOpenOnTheScreen();
    void roomIsFoundAroundAMovedMainWindow_data();
    void roomIsFoundAroundAMovedMainWindow();
    void hugeScreensAndWindowsDoNotOverflow();
    void aWindowClearOfTheMainWindowKeepsItsDesignPosition();
};

void TestPlacement::bothWindowsOpenOnTheScreen_data() {
    QTest::addColumn<QRect>("screen");  // available area, device-independent pixels
    QTest::addColumn<double>("emPixels");
    QTest::addColumn<bool>("decorated");
    QTest::addColumn<QPoint>("mainAt");      // the main window's frame, top-left
    QTest::addColumn<QPoint>("locationAt");  // the hit-location window's frame
    QTest::addColumn<bool>("roomForBoth");

    QTest::newRow("800 x 600 has no room beside: the window is only moved onto the screen")
        << QRect(0, 0, 800, 600) << 12.0 << true << QPoint(14, 12) << QPoint(548, 12) << false;
    QTest::newRow("1024 x 600: just right of the main window, tops aligned")
        << QRect(0, 0, 1024, 600) << 12.0 << true << QPoint(14, 12) << QPoint(597, 12) << true;
    QTest::newRow("1366 x 768") << QRect(0, 0, 1366, 768) << 12.0 << true << QPoint(14, 12)
                                << QPoint(597, 12) << true;
    QTest::newRow("1920 x 1080") << QRect(0, 0, 1920, 1080) << 12.0 << true << QPoint(14, 12)
                                 << QPoint(597, 12) << true;
    // At a device pixel ratio of 2 the windows keep their logical size.
    QTest::newRow("1280 x 720 logical at scale 2")
        << QRect(0, 0, 1280, 720) << 12.0 << true << QPoint(14, 12) << QPoint(597, 12) << true;
    QTest::newRow("1280 x 720 with a font twice the design's: moved in, overlapping")
        << QRect(0, 0, 1280, 720) << 24.0 << true << QPoint(29, 46) << QPoint(778, 46) << false;
    QTest::newRow("a panel above the available area pushes both windows down")
        << QRect(0, 30, 1366, 738) << 12.0 << true << QPoint(14, 30) << QPoint(597, 30) << true;
    QTest::newRow("a second screen to the right of the first holds both")
        << QRect(1920, 0, 1280, 1024) << 12.0 << true << QPoint(1920, 12) << QPoint(2503, 12)
        << true;
    QTest::newRow("undecorated on 800 x 600: below, moved up, covers the least")
        << QRect(0, 0, 800, 600) << 12.0 << false << QPoint(15, 34) << QPoint(15, 289) << false;
    QTest::newRow("1280 x 720 with a 14 pt font: right of it, moved in, covers the least")
        << QRect(0, 0, 1280, 720) << 14 * 96 / 72.0 << true << QPoint(22, 31) << QPoint(889, 31)
        << false;
    // At a scale factor of 2 a 1024 x 600 screen is 512 x 300 device-independent
    // pixels: neither window fits, and both keep their title bars on it.
    QTest::newRow("1024 x 600 at scale 2: the title bars stay on the screen")
        << QRect(0, 0, 512, 300) << 12.0 << true << QPoint(0, 0) << QPoint(260, 0) << false;
    QTest::newRow("windows larger than the screen keep their top-left corner on it")
        << QRect(0, 0, 800, 600) << 36.0 << true << QPoint(0, 0) << QPoint(48, 0) << false;
}

void TestPlacement::bothWindowsOpenOnTheScreen() {
    QFETCH(QRect, screen);
    QFETCH(double, emPixels);
    QFETCH(bool, decorated);
    QFETCH(QPoint, mainAt);
    QFETCH(QPoint, locationAt);
    QFETCH(bool, roomForBoth);
    const QMargins margins = decorated ? kDecorated : QMargins();
    const LayoutScale scale = LayoutScale::ForEmPixels(emPixels);

    // The main window at its design place (180, 408 twips), moved in.
    const QRect main =
        MoveOntoScreen(FrameOf(scale.box(180, 408, 6972, 3612), margins), screen);
    // The hit-location window's design place is 6600, 408 twips.
    const QRect design = FrameOf(scale.box(6600, 408, 3000, 3732), margins);
    const QRect location = PlaceBesideMainWindow(main, design.size(), design.topLeft(), screen);

    QCOMPARE(main.topLeft(), mainAt);
    QCOMPARE(location.topLeft(), locationAt);
    QCOMPARE(location.size(), design.size());
    QVERIFY(OnScreen(main, screen));
    QVERIFY(OnScreen(location, screen));
    QCOMPARE(!main.intersects(location), roomForBoth);
}

void TestPlacement::roomIsFoundAroundAMovedMainWindow_data() {
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("mainAt");  // the frame the person moved
    QTest::addColumn<QPoint>("locationAt");
    // The main window's frame is 583 x 324, the hit-location window's 252 x 334
    // (the design's font, decorated).
    QTest::newRow("1280 x 1024, main window at 680, 200: left of it, not over its captions")
        << QRect(0, 0, 1280, 1024) << QPoint(680, 200) << QPoint(428, 200);
    QTest::newRow("no room on either side: below it")
        << QRect(0, 0, 1024, 768) << QPoint(200, 10) << QPoint(200, 334);
    QTest::newRow("no room on either side nor below: above it")
        << QRect(0, 0, 800, 768) << QPoint(100, 340) << QPoint(100, 6);
    QTest::newRow("right of it, slid up onto the screen")
        << QRect(0, 0, 1366, 600) << QPoint(100, 340) << QPoint(683, 266);
}

void TestPlacement::roomIsFoundAroundAMovedMainWindow() {
    QFETCH(QRect, screen);
    QFETCH(QPoint, mainAt);
    QFETCH(QPoint, locationAt);
    const LayoutScale scale = LayoutScale::ForEmPixels(12);
    const QRect main(mainAt, FrameOf(scale.box(180, 408, 6972, 3612), kDecorated).size());
    const QRect design = FrameOf(scale.box(6600, 408, 3000, 3732), kDecorated);
    const QRect location = PlaceBesideMainWindow(main, design.size(), design.topLeft(), screen);
    QCOMPARE(location.topLeft(), locationAt);
    QVERIFY(screen.contains(location));
    QVERIFY(!location.intersects(main));
}

void TestPlacement::hugeScreensAndWindowsDoNotOverflow() {
    // Rectangles that end on the last coordinate an int holds, as a broken
    // scale factor may give: no sum overflows (checked under UBSan).
    const QRect screen(QPoint(INT_MAX - 99, INT_MAX - 99), QPoint(INT_MAX, INT_MAX));
    const QRect corner(QPoint(INT_MAX - 10, INT_MAX - 10), QPoint(INT_MAX - 1, INT_MAX - 1));
    QCOMPARE(MoveOntoScreen(corner, screen), corner);
    const QRect placed = PlaceBesideMainWindow(corner, QSize(10, 10), corner.topLeft(), screen);
    QVERIFY(screen.contains(placed));
    QVERIFY(!placed.intersects(corner));
}

void TestPlacement::aWindowClearOfTheMainWindowKeepsItsDesignPosition() {
    // The person has moved the main window down, out of the way.
    const QRect screen(0, 0, 1366, 768);
    const QRect main(14, 400, 583, 324);
    const QRect location = PlaceBesideMainWindow(main, QSize(252, 334), QPoint(549, 12), screen);
    QCOMPARE(location, QRect(549, 12, 252, 334));
}

QTEST_APPLESS_MAIN(TestPlacement)

#include "test_placement.moc"
