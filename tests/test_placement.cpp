// Where the windows open, on the screens people have: all wholly on the
// screen, the hit-location window clear of the main window wherever the
// screen has room for both, and the journal and the help, which may be
// resized, at a size that leaves the windows in use clear wherever the
// screen has room for them at the least size of use.
#include <QtTest>

#include <climits>

#include "app/qt/mirror/layout_scale.h"
#include "app/qt/windows/window_placement.h"

using velmorade::app::FrameOf;
using velmorade::app::LayoutScale;
using velmorade::app::MoveOntoScreen;
using velmorade::app::PlaceBesideMainWindow;
using velmorade::app::PlaceClearOf;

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
    void theJournalAndTheHelpOpenClearOfTheWindowsInUse_data();
    void theJournalAndTheHelpOpenClearOfTheWindowsInUse();
    void resizableWindowsFallBackToCoveringTheLeast_data();
    void resizableWindowsFallBackToCoveringTheLeast();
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

void TestPlacement::theJournalAndTheHelpOpenClearOfTheWindowsInUse_data() {
    // The screen's available area in device-independent pixels: a screen of
    // 1280 x 800 at a scale factor of 2 is 640 x 400 of them.
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<double>("points");  // the desktop's font, at 96 dpi
    QTest::addColumn<bool>("journalClear");  // of both windows in use
    QTest::addColumn<bool>("helpClear");     // of both and of the journal
    QTest::addColumn<bool>("helpWhole");     // at its design size
    const auto row = [](const char* name, QRect screen, double points, bool journal, bool help,
                        bool helpWhole) {
        QTest::newRow(name) << screen << points << journal << help << helpWhole;
    };
    row("1024 x 600 at 9 pt: the journal below, shorter; the help right, narrower",
        QRect(0, 0, 1024, 600), 9, true, true, false);
    row("1024 x 600 at 8 pt lays out as at 9 pt", QRect(0, 0, 1024, 600), 8, true, true, false);
    row("1280 x 800 at 9 pt: the journal whole below, the help beside",
        QRect(0, 0, 1280, 800), 9, true, true, false);
    row("1366 x 768 at 9 pt: the help whole beside", QRect(0, 0, 1366, 768), 9, true, true, true);
    row("1920 x 1080 at 9 pt: both at their design size", QRect(0, 0, 1920, 1080), 9, true, true,
        true);
    row("1920 x 1080 at 12 pt", QRect(0, 0, 1920, 1080), 12, true, true, true);
    row("1920 x 1080 at 14 pt", QRect(0, 0, 1920, 1080), 14, true, true, false);
    row("1280 x 800 at 12 pt: the help over the journal, not over the two others",
        QRect(0, 0, 1280, 800), 12, true, false, false);
    row("1366 x 768 at 14 pt: no room, the least covered", QRect(0, 0, 1366, 768), 14, false,
        false, false);
    row("2560 x 1440 at scale 2 and 12 pt: the journal below, the help over it",
        QRect(0, 0, 1280, 720), 12, true, false, false);
    row("1920 x 1080 at scale 2: the journal below, the help over it", QRect(0, 0, 960, 540), 9,
        true, false, false);
    row("1920 x 1080 at scale 3: no room, the least covered", QRect(0, 0, 640, 360), 9, false,
        false, false);
    row("1280 x 800 at scale 2: no room, the least covered", QRect(0, 0, 640, 400), 9, false,
        false, false);
    row("1024 x 600 at 12 pt: no room, the least covered", QRect(0, 0, 1024, 600), 12, false,
        false, false);
    row("1024 x 600 at 14 pt: no room, the least covered", QRect(0, 0, 1024, 600), 14, false,
        false, false);
    row("a panel above the available area", QRect(0, 30, 1366, 738), 9, true, true, true);
}

void TestPlacement::theJournalAndTheHelpOpenClearOfTheWindowsInUse() {
    QFETCH(QRect, screen);
    QFETCH(double, points);
    QFETCH(bool, journalClear);
    QFETCH(bool, helpClear);
    QFETCH(bool, helpWhole);
    const LayoutScale scale = LayoutScale::ForEmPixels(points * 96 / 72);
    // The windows as the program places them, from their design places and
    // sizes in twips: the main window, then the hit-location window beside
    // it, then the journal (8400 x 4860 at 180, 4500; of use down to
    // 5400 x 2000), then the help (6000 x 6600 at 7400, 408; down to
    // 3600 x 1800).
    const QRect main =
        MoveOntoScreen(FrameOf(scale.box(180, 408, 6972, 3612), kDecorated), screen);
    const QRect locationDesign = FrameOf(scale.box(6600, 408, 3000, 3732), kDecorated);
    const QRect location =
        PlaceBesideMainWindow(main, locationDesign.size(), locationDesign.topLeft(), screen);
    const auto place = [&](std::vector<QRect> inUse, QRect design, QSize least) {
        const QRect frame = FrameOf(design, kDecorated);
        return PlaceClearOf(inUse, frame.size(),
                            least + QSize(kDecorated.left() + kDecorated.right(),
                                          kDecorated.top() + kDecorated.bottom()),
                            frame.topLeft(), screen);
    };
    const QSize journalLeast(scale.extent(5400), scale.extent(2000));
    const QRect journalDesign = scale.box(180, 4500, 8400, 4860);
    const QRect journal = place({main, location}, journalDesign, journalLeast);
    const QSize helpLeast(scale.extent(3600), scale.extent(1800));
    const QRect helpDesign = scale.box(7400, 408, 6000, 6600);
    const QRect help = place({main, location, journal}, helpDesign, helpLeast);

    for (const QRect& frame : {journal, help}) QVERIFY(screen.contains(frame));
    // Never larger than designed, never smaller than of use where the screen
    // has room for that.
    const auto atLeast = [&](QRect frame, QSize least) {
        return frame.width() >= std::min(screen.width(), least.width()) &&
               frame.height() >= std::min(screen.height(), least.height());
    };
    QVERIFY(journal.size().boundedTo(FrameOf(journalDesign, kDecorated).size()) == journal.size());
    QVERIFY(atLeast(journal, journalLeast));
    QVERIFY(atLeast(help, helpLeast));
    QCOMPARE(!journal.intersects(main) && !journal.intersects(location), journalClear);
    QCOMPARE(!help.intersects(main) && !help.intersects(location) && !help.intersects(journal),
             helpClear);
    QCOMPARE(help.size() == FrameOf(helpDesign, kDecorated).size(), helpWhole);
    // The journal is the first the help leaves out.
    if (journalClear) QVERIFY(!help.intersects(main) && !help.intersects(location));
}

void TestPlacement::resizableWindowsFallBackToCoveringTheLeast_data() {
    QTest::addColumn<QList<QRect>>("inUse");
    QTest::addColumn<QSize>("preferred");
    QTest::addColumn<QSize>("least");
    QTest::addColumn<QRect>("placed");  // null: covering, at the least size
    // On an 800 x 600 screen, the design position at 350, 20.
    QTest::newRow("the design place when it is clear")
        << QList<QRect>{QRect(0, 0, 300, 300)} << QSize(400, 300) << QSize(200, 100)
        << QRect(350, 20, 400, 300);
    QTest::newRow("the largest room: below rather than the narrow strip beside")
        << QList<QRect>{QRect(0, 0, 700, 300)} << QSize(500, 400) << QSize(200, 100)
        << QRect(300, 300, 500, 300);
    QTest::newRow("a room too small for the least size is passed over")
        << QList<QRect>{QRect(0, 0, 800, 550)} << QSize(500, 400) << QSize(200, 100)
        << QRect(0, 0, 0, 0);
    QTest::newRow("the last window in use is left out before covering any")
        << QList<QRect>{QRect(0, 0, 400, 600), QRect(400, 0, 400, 300)} << QSize(300, 400)
        << QSize(200, 200) << QRect(400, 300, 300, 300);
    QTest::newRow("with no room anywhere, the second window is covered before the first")
        << QList<QRect>{QRect(0, 0, 800, 450), QRect(0, 450, 800, 150)} << QSize(500, 400)
        << QSize(400, 200) << QRect(350, 400, 400, 200);
    QTest::newRow("a size larger than the screen is cut to it")
        << QList<QRect>{} << QSize(2000, 2000) << QSize(100, 100) << QRect(0, 0, 800, 600);
}

void TestPlacement::resizableWindowsFallBackToCoveringTheLeast() {
    QFETCH(QList<QRect>, inUse);
    QFETCH(QSize, preferred);
    QFETCH(QSize, least);
    QFETCH(QRect, placed);
    const QRect screen(0, 0, 800, 600);
    const QRect got = PlaceClearOf(std::vector<QRect>(inUse.begin(), inUse.end()), preferred,
                                   least, QPoint(350, 20), screen);
    if (placed.isNull()) {
        // Covering: at the least size, where it covers the least.
        QCOMPARE(got.size(), least);
        QVERIFY(screen.contains(got));
        QCOMPARE(got.bottom(), screen.bottom());
        return;
    }
    QCOMPARE(got, placed);
}

QTEST_APPLESS_MAIN(TestPlacement)

#include "test_placement.moc"
