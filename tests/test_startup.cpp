// The program's start (start_seam.h): the toolkit's French before the first
// window; the main window built hidden until the start shows it; every
// window with its whole icon from its opening; and nothing made ahead.
#include <QtTest>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "app/program_windows.h"
#include "app/qt/start/program_icon.h"
#include "app/qt/start/start_seam.h"

using velmorade::app::ProgramWindowTables;
using velmorade::app::QtWindow;
using velmorade::app::StartSeam;

namespace {

QList<QSize> Squares() {
    QList<QSize> sides;
    for (const int side : velmorade::app::kProgramIconSides) sides.append(QSize(side, side));
    return sides;
}

// The hit-location windows that exist, shown or not.
int LocationWindows() {
    int found = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QtWindow*>(w) && w->objectName() == QLatin1String("Localisation"))
            ++found;
    return found;
}

// The program's start as a person's, without the bus, shown.
class ShownStart : public StartSeam {
public:
    ShownStart() : StartSeam(ProgramWindowTables()) { show(); }
};

}  // namespace

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void everyWindowOpensWithItsWholeIcon();
    void aThemesIconDoesNotReplaceTheProgramsDrawings();
    void theToolkitSpeaksFrenchBeforeTheFirstWindowIsMade();
    void nothingIsMadeAfterTheFirstFrameThatThePersonDidNotAskFor();
    void theMainWindowWaitsToBeShownWhenAskedTo();
};

void TestStartup::everyWindowOpensWithItsWholeIcon() {
    ShownStart start;
    QWidget* main = start.mainWindow();
    QVERIFY(main);
    // Every side it offers is there from the start, and stays.
    QCOMPARE(main->windowIcon().availableSizes(), Squares());
    QVERIFY(QTest::qWaitForWindowExposed(main));
    // So for a window opened later.
    velmorade::app::Window& model = *start.screen().program().mainWindow();
    model.press(model.id("Command9"));
    QWidget* location = start.screen().window(start.screen().program().locationWindow());
    QVERIFY(location);
    QCOMPARE(location->windowIcon().availableSizes(), Squares());
    QVERIFY(QTest::qWaitForWindowExposed(location));
    QCOMPARE(main->windowIcon().availableSizes(), Squares());
    QCOMPARE(location->windowIcon().availableSizes(), Squares());
}

void TestStartup::aThemesIconDoesNotReplaceTheProgramsDrawings() {
    // A theme that draws the program's icon its own way: one green square,
    // named after the desktop file the start sets.
    QTemporaryDir themes;
    QVERIFY(themes.isValid());
    const QString theme = themes.filePath(QStringLiteral("green"));
    QVERIFY(QDir().mkpath(theme + QStringLiteral("/32x32/apps")));
    QFile index(theme + QStringLiteral("/index.theme"));
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=green\nDirectories=32x32/apps\n\n"
                "[32x32/apps]\nSize=32\nType=Fixed\n");
    index.close();
    QImage green(32, 32, QImage::Format_ARGB32);
    green.fill(Qt::green);
    QVERIFY(green.save(theme + QStringLiteral("/32x32/apps/org.example.velmorade.png")));
    const QStringList paths = QIcon::themeSearchPaths();
    const QString name = QIcon::themeName();
    QIcon::setThemeSearchPaths({themes.path()});
    QIcon::setThemeName(QStringLiteral("green"));
    const auto centre = [](QWidget* w) {
        return w->windowIcon().pixmap(QSize(32, 32)).toImage().pixel(16, 16);
    };
    {
        // The theme is never asked: the windows carry the program's own
        // drawings.
        ShownStart start;
        QWidget* main = start.mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        QCOMPARE(main->windowIcon().availableSizes(), Squares());
        QVERIFY(centre(main) != QColor(Qt::green).rgb());
        QCOMPARE(main->windowIcon().pixmap(QSize(32, 32)).toImage(),
                 velmorade::app::ProgramIcon().pixmap(QSize(32, 32)).toImage());
    }
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(name);
}

void TestStartup::theToolkitSpeaksFrenchBeforeTheFirstWindowIsMade() {
    // Counts the LanguageChange events any widget or window gets: one would
    // repaint the whole window for texts none of them takes from the toolkit.
    class LanguageChanges : public QObject {
    public:
        int count = 0;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::LanguageChange && watched != qApp) ++count;
            return false;
        }
    } changes;
    qApp->installEventFilter(&changes);
    const auto copy = [] { return QCoreApplication::translate("QLineEdit", "&Copy"); };
    {
        // Built, not shown yet.
        StartSeam start(ProgramWindowTables());
        QCOMPARE(copy(), QStringLiteral("Cop&ier"));
        start.show();
        QVERIFY(QTest::qWaitForWindowExposed(start.mainWindow()));
        // And what the first frame queued.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(changes.count, 0);
    }
    qApp->removeEventFilter(&changes);
    // The catalogue goes with the start that installed it.
    QCOMPARE(copy(), QStringLiteral("&Copy"));
}

void TestStartup::nothingIsMadeAfterTheFirstFrameThatThePersonDidNotAskFor() {
    ShownStart start;
    QWidget* main = start.mainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    const int windows = QApplication::topLevelWidgets().size();
    // What the first frame queued, and what that queued in turn, has run.
    for (int pass = 0; pass < 3; ++pass) QCoreApplication::processEvents();
    QCOMPARE(QApplication::topLevelWidgets().size(), windows);
    QCOMPARE(LocationWindows(), 0);
    // "Loc." builds its window at the press, and closing it leaves none.
    velmorade::app::Window& model = *start.screen().program().mainWindow();
    model.press(model.id("Command9"));
    QWidget* location = start.screen().window(start.screen().program().locationWindow());
    QVERIFY(location);
    QCOMPARE(LocationWindows(), 1);
    QVERIFY(QTest::qWaitForWindowExposed(location));
    QVERIFY(location->close());
    QTRY_COMPARE(LocationWindows(), 0);
}

void TestStartup::theMainWindowWaitsToBeShownWhenAskedTo() {
    // The start builds the window while the session bus is reached, and
    // shows it only once this process is the one to run.
    StartSeam start(ProgramWindowTables());
    QWidget* main = start.mainWindow();
    QVERIFY(main);
    QVERIFY(!main->isVisible());
    QVERIFY(!main->windowHandle() || !main->windowHandle()->isVisible());
    start.show();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    QCOMPARE(main->windowIcon().availableSizes().first(), QSize(16, 16));
}

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
