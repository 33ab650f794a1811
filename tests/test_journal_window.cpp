// The journal window, the help window and the standard keys on the real
// widgets, offscreen: opening the journal from its button and Ctrl+J, the
// entries as wrapped lines with the newest current, copy to the clipboard,
// clearing and its undo after the window closed, what each action says, the
// keys that move, press and close, the bound of ten thousand entries, the
// end of both windows with the program's last, the help's caret, the die
// each verdict carries as its tooltip and accessible description, and
// Ctrl+W, Ctrl+Q and F1 in every window.
#include <QtTest>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>

#include "app/qt/mirror/accessibility.h"
#include "app/qt/windows/help_window.h"
#include "app/qt/windows/journal_window.h"
#include "app/qt/windows/qt_program.h"
#include "app/shell/help_text.h"
#include "support/binding_test_main.h"
#include "support/scripted_draws.h"

using velmorade::app::JournalEntry;
using velmorade::app::JournalWindow;
using velmorade::app::QtProgram;
using velmorade::app::QtWindow;
using velmorade::app::SessionJournal;
using velmorade::rules::NumberFormat;
using velmorade::testing::ScriptedDraws;

// Drives the program's own widgets with simulated clicks and keys, then reads back what the
// journal, the help and the controls show. Each test starts from a new QtProgram fed with scripted
// draws, so a roll made through the main window has a known outcome, while other entries are
// recorded straight into the session journal. A helper opens a window and waits until it is
// active, because keys and focus checks depend on that. The tests look windows up again through
// the program after closing them, or hold a QPointer to see them destroyed. The enum names the
// window a data row starts from or acts on.
enum class Opened { Main, Location, Journal, Help };

// A line of the journal without the time it was made, "HH:MM:SS " from the
// system's clock; a line without one comes back empty.
static QString Untimed(const QString& line) {
    // Static, so the pattern is compiled once rather than at each call.
    static const QRegularExpression time("^\\d\\d:\\d\\d:\\d\\d ");
    // The prefix is eight characters of time and one space, so mid(9) drops exactly that:
    // "12:34:56 Jet" gives "Jet". The empty result for a line without a time makes the caller's
    // comparison fail instead of letting a missing time pass.
    return time.match(line).hasMatch() ? line.mid(9) : QString();
}
// Lets QTest::addColumn and QFETCH carry an Opened in a QVariant. It has to stand at global scope
// and before the first data function that uses the type.
Q_DECLARE_METATYPE(Opened)

// The entry a screen reader is told has the focus in `list`, by name.
static QString FocusedEntry(QWidget* list) {
    // An item view has one accessible interface for itself, and its focusChild() is the current
    // entry. Either pointer can be null, and "(none)" then shows up in the failed comparison
    // instead of a crash. The interfaces belong to Qt's cache and are not deleted here.
    QAccessibleInterface* entries = QAccessible::queryAccessibleInterface(list);
    QAccessibleInterface* focused = entries ? entries->focusChild() : nullptr;
    return focused ? focused->text(QAccessible::Name) : QString("(none)");
}

// Qt Test runs each private slot as a test, once per row when a slot of the same name ending in
// _data fills a table. The helpers further down are not slots, so that they are not run as tests.
class TestJournalWindow : public QObject {
    Q_OBJECT

private slots:
    // Qt Test knows init and cleanup by name and calls them around every test and every data row,
    // so no row sees entries, windows or draws left by the one before.
    void init();
    void cleanup();
    void theJournalOpensFromItsButtonAndFromCtrlJ_data();
    void theJournalOpensFromItsButtonAndFromCtrlJ();
    void everyEntryIsALineAndTheNewestIsInView();
    void copyPutsTheChosenEntriesOrAllOnTheClipboard_data();
    void copyPutsTheChosenEntriesOrAllOnTheClipboard();
    void clearingCanBeUndoneAfterTheWindowCloses();
    void theBoundKeepsTenThousandAndSaysHowManyWent();
    void theJournalOpensOnTheNewestEntry();
    void theMoveKeysMakeTheirEntryCurrentAtOnce_data();
    void theMoveKeysMakeTheirEntryCurrentAtOnce();
    void returnPressesTheFocusedButton_data();
    void returnPressesTheFocusedButton();
    void escapeClosesTheJournalAndTheHelp_data();
    void escapeClosesTheJournalAndTheHelp();
    void theJournalResizesAndShowsEveryEntryWhole();
    void theJournalAndTheHelpOpenOnTheScreen();
    void theJournalAndTheHelpEndWithTheProgramsLastWindow_data();
    void theJournalAndTheHelpEndWithTheProgramsLastWindow();
    void theHelpReadsWithACaret();
    void theVerdictsCarryTheirDie_data();
    void theVerdictsCarryTheirDie();
    void ctrlWClosesTheActiveWindowOnly_data();
    void ctrlWClosesTheActiveWindowOnly();
    void ctrlQClosesEveryWindow();
    void f1OpensTheHelpWithTheProgramsOwnTable();

private:
    // Dereferences without a check, so it may be called only while the main window exists. A test
    // that closes that window must not use it, or click and type through it, afterwards.
    QtWindow& main() { return *program_->window(program_->program().mainWindow()); }
    QtWindow* location() { return program_->window(program_->program().locationWindow()); }
    // Null before the journal is first opened and again once it is closed. Tests call it after
    // open() has succeeded, and call it again after reopening, since the earlier pointer belongs
    // to the destroyed window.
    JournalWindow* journalWindow() {
        return qobject_cast<JournalWindow*>(program_->journalWindow());
    }
    SessionJournal& journal() { return program_->program().journal(); }
    template <typename T>
    T* widget(QtWindow& w, const char* name) {
        // The cast gives null when the named control is of another kind than T, so T has to match
        // the widget really behind the name.
        return qobject_cast<T*>(w.widget(std::string_view(name)));
    }
    void type(QtWindow& w, const char* name, const QString& text) {
        // Types into what the control already holds, at its caret, and clears nothing. A field
        // with text in it must have that text selected first, as the "retype" step of the verdict
        // scripts does.
        QTest::keyClicks(w.widget(std::string_view(name)), text);
    }
    void click(QtWindow& w, const char* name) {
        QTest::mouseClick(widget<QPushButton>(w, name), Qt::LeftButton);
    }
    // Makes `window` the active window, as a person's click on it would.
    static bool activate(QWidget* window) {
        // Activation is granted by the window system some time after the request, so the wait is
        // part of the job. It returns false on timeout, and callers check it before they send
        // keys.
        window->activateWindow();
        return QTest::qWaitForWindowActive(window);
    }
    // Opens the window of `which` and makes it the active one.
    QWidget* open(Opened which);
    // Goes through the main window's button, so the main window must still be open. The result is
    // null if the window did not appear in time. Calling it with the window already open presses
    // the button again, which the Ctrl+W test does for its own row.
    QtWindow* openLocation() {
        click(main(), "Command9");
        QtWindow* w = location();
        return w && QTest::qWaitForWindowExposed(w) ? w : nullptr;
    }
    QStringList rows() const;
    // What the journal window's voice last said.
    QString announced() const {
        // The cast is written out because journalWindow() is not const. With no journal window or
        // no announcer in it the answer is an empty string, which then differs from the sentence a
        // test expects.
        auto* window = qobject_cast<JournalWindow*>(program_->journalWindow());
        auto* voice = window ? window->findChild<velmorade::app::Announcer*>() : nullptr;
        return voice ? voice->words() : QString();
    }

    // Declared before program_, which is built on *draws_. Members are destroyed in reverse order,
    // so the program goes first even if cleanup() has not run.
    std::unique_ptr<ScriptedDraws> draws_;
    std::unique_ptr<QtProgram> program_;
};

void TestJournalWindow::init() {
    // The draws come out in this order: the first roll of a test gets 37, the second 64. The
    // verdict texts expected below rest on this, so changing a number or adding a roll before
    // another changes them.
    draws_ = std::make_unique<ScriptedDraws>(ScriptedDraws::D100({37, 64, 42, 50, 50, 50, 50, 50}));
    program_ = std::make_unique<QtProgram>(*draws_, NumberFormat{","});
    // Without an exposed and active main window, the focus and the simulated keys of the tests
    // would have nowhere dependable to go.
    QVERIFY(QTest::qWaitForWindowExposed(&main()));
    QVERIFY(activate(&main()));
}

void TestJournalWindow::cleanup() {
    // The order matters. The program goes first, while its draws still exist, then the objects
    // handed to deleteLater() are destroyed at once, since no event loop is running to do it.
    // Otherwise windows of this test could still be among the top-level widgets that the next one
    // inspects.
    program_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    draws_.reset();
}

// The journal and the help are opened by calling the program directly, and the hit-location window
// by its button. Null means the window was not made, not exposed or not activated in time, so
// callers wrap the call in QVERIFY.
QWidget* TestJournalWindow::open(Opened which) {
    QWidget* w = nullptr;
    switch (which) {
    case Opened::Main:
        w = &main();
        break;
    case Opened::Location:
        w = openLocation();
        break;
    case Opened::Journal:
        program_->openJournal();
        w = program_->journalWindow();
        break;
    case Opened::Help:
        program_->openHelp();
        w = program_->helpWindow();
        break;
    }
    if (!w || !QTest::qWaitForWindowExposed(w) || !activate(w)) return nullptr;
    return w;
}

// Reads the text from the list's model, top to bottom, so rows scrolled out of view count too. A
// closed journal gives the same empty list as an empty one, so a test that expects no rows needs
// another check that the window is there.
QStringList TestJournalWindow::rows() const {
    QStringList lines;
    auto* window = qobject_cast<JournalWindow*>(program_->journalWindow());
    if (!window) return lines;
    const QAbstractItemModel* model = window->list()->model();
    for (int r = 0; r < model->rowCount(); ++r) lines << model->index(r, 0).data().toString();
    return lines;
}

// `from` is the window that is active at the moment of the press. The button row can only start
// from the main window, because that is where the button is.
void TestJournalWindow::theJournalOpensFromItsButtonAndFromCtrlJ_data() {
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<Opened>("from");
    QTest::newRow("the main window's Journal button") << false << Opened::Main;
    QTest::newRow("Ctrl+J in the main window") << true << Opened::Main;
    QTest::newRow("Ctrl+J in the hit-location window") << true << Opened::Location;
    QTest::newRow("Ctrl+J in the help window") << true << Opened::Help;
}

void TestJournalWindow::theJournalOpensFromItsButtonAndFromCtrlJ() {
    QFETCH(bool, byKey);
    QFETCH(Opened, from);
    // Nothing of the journal's or the help's window exists before it is
    // first opened.
    QVERIFY(!program_->journalWindow());
    // Looks at every top-level widget, hidden ones included, so a window built in advance and not
    // yet shown would be found as well.
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<JournalWindow*>(w) && w->objectName() != QLatin1String("Aide"));
    QWidget* active = open(from);
    QVERIFY(active);
    // Looks up the focused widget at each press, because the focus moves between the first and the
    // second. If nothing has the focus, the key goes to the window itself.
    const auto press = [&] {
        if (byKey)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : active,
                            Qt::Key_J, Qt::ControlModifier);
        else
            click(main(), "Command10");
    };
    press();
    QTRY_VERIFY(program_->journalWindow() && program_->journalWindow()->isVisible());
    // A QPointer turns null if the window is destroyed, so a journal closed and built anew at the
    // second press fails the comparison below instead of leaving a dangling pointer.
    QPointer<QWidget> first = program_->journalWindow();
    QCOMPARE(first->windowTitle(), QString("Journal"));
    QVERIFY(first->isWindow());
    // Pressed again, the same window, brought to the front.
    QVERIFY(activate(active));
    press();
    QTRY_COMPARE(QApplication::activeWindow(), first.data());
    QCOMPARE(program_->journalWindow(), first.data());
}

void TestJournalWindow::everyEntryIsALineAndTheNewestIsInView() {
    // This is the first roll of the test, so it draws 37. Against the threshold of 60 that is a
    // success, as the expected line says.
    type(main(), "Text1", "12");
    type(main(), "Text2", "10");
    click(main(), "Command2");
    QWidget* w = open(Opened::Journal);
    QVERIFY(w);
    QCOMPARE(rows().size(), 1);
    QCOMPARE(Untimed(rows().first()),
             "Jet de Résistance : active 12, passive 10, seuil 60, jet 37 : Réussite");

    // A roll while the window is open is a new line, and is said as a new
    // result is.
    QVERIFY(activate(&main()));
    // The second roll draws 64, above the threshold of 35, hence the failure in the expected line.
    type(main(), "Text3", "7");
    type(main(), "Text4", "10");
    click(main(), "Command5");
    const QString line =
        "Assomer : dommages 7, P.D.V. 10, seuil 35, jet 64 : Echec, dommages infligés 7";
    QTRY_COMPARE(rows().size(), 2);
    QCOMPARE(Untimed(rows().last()), line);
    // The label and its accessible name carry the whole line, time included, so they are compared
    // with the row as it stands and not with its untimed form.
    auto* newest = qobject_cast<QLabel*>(journalWindow()->control("Label2"));
    QCOMPARE(newest->text(), rows().last());
    QCOMPARE(newest->accessibleName(), "Dernière entrée : " + rows().last());

    // Lines a person can select, and the newest in view however many.
    QListView* list = journalWindow()->list();
    QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    // Far more entries than the list can show at once, so the newest can be in view only if the
    // list scrolled. They go straight into the journal and use up no draws.
    for (int n = 0; n < 300; ++n) journal().record({"Panneau", std::to_string(n), "issue", {}});
    // The centre of the row is tested, so a row cut slightly at the edge still counts as visible.
    // The check on row 0 further down proves that the list did scroll and is not merely tall
    // enough for everything.
    QTRY_VERIFY(list->viewport()->rect().contains(
        list->visualRect(list->model()->index(list->model()->rowCount() - 1, 0)).center()));
    QVERIFY(!list->viewport()->rect().intersects(list->visualRect(list->model()->index(0, 0))));
}

void TestJournalWindow::copyPutsTheChosenEntriesOrAllOnTheClipboard_data() {
    QTest::addColumn<int>("entries");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QString>("keys");  // pressed in the list before copying
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("status");
    // The entries are recorded with an empty last field, which the journal shows as the time
    // 00:00:00. That makes whole lines predictable here, with no need for Untimed().
    const QString all = "00:00:00 A : 1 : x\n00:00:00 A : 2 : x\n00:00:00 A : 3 : x";
    const QString allCopied = "Les 3 entrées du journal copiées dans le presse-papiers.";
    QTest::newRow("Copier with nothing selected copies every entry")
        << 3 << QList<int>{} << "" << false << all << allCopied;
    QTest::newRow("Ctrl+C with nothing selected copies every entry")
        << 3 << QList<int>{} << "" << true << all << allCopied;
    QTest::newRow("arrowing alone selects nothing: every entry is copied")
        << 3 << QList<int>{} << "up up home down" << true << all << allCopied;
    // The journal opens with the newest entry, row 2, current. Up moves to row 1, and Shift+Up
    // extends from there to row 0, so entries 1 and 2 are copied and entry 3 is not.
    QTest::newRow("Shift with the arrows selects what Copier copies")
        << 3 << QList<int>{} << "up shift+up" << false << "00:00:00 A : 1 : x\n00:00:00 A : 2 : x"
        << "2 entrées choisies copiées dans le presse-papiers.";
    // From row 2, Ctrl+Up moves to row 1 and Ctrl+Space selects it. The next Ctrl+Up goes to row 0
    // and the last one has nowhere to go, so entry 2 alone stays selected.
    QTest::newRow("Ctrl with the arrows moves without selecting, Ctrl+Space selects")
        << 3 << QList<int>{} << "ctrl+up ctrl+space ctrl+up ctrl+up" << true << "00:00:00 A : 2 : x"
        << "1 entrée choisie copiée dans le presse-papiers.";
    // Rows count from 0 and entries from 1, so rows 2 and 0 are entries 3 and 1. They are selected
    // in reverse so that copying in the order of selection would fail.
    QTest::newRow("Copier copies the selected entries in the journal's order")
        << 3 << QList<int>{2, 0} << "" << false << "00:00:00 A : 1 : x\n00:00:00 A : 3 : x"
        << "2 entrées choisies copiées dans le presse-papiers.";
    QTest::newRow("Ctrl+C copies the one selected entry")
        << 3 << QList<int>{1} << "" << true << "00:00:00 A : 2 : x"
        << "1 entrée choisie copiée dans le presse-papiers.";
    QTest::newRow("the one entry of a journal")
        << 1 << QList<int>{} << "" << false << "00:00:00 A : 1 : x"
        << "La seule entrée du journal copiée dans le presse-papiers.";
    const QString empty = "Journal vide : rien n'est copié, le presse-papiers est inchangé.";
    // "avant" is what the test puts on the clipboard before copying, so finding it afterwards
    // means nothing was written there.
    QTest::newRow("Copier on an empty journal leaves the clipboard alone")
        << 0 << QList<int>{} << "" << false << "avant" << empty;
    QTest::newRow("Ctrl+C on an empty journal leaves the clipboard alone")
        << 0 << QList<int>{} << "" << true << "avant" << empty;
}

void TestJournalWindow::copyPutsTheChosenEntriesOrAllOnTheClipboard() {
    QFETCH(int, entries);
    QFETCH(QList<int>, selected);
    QFETCH(QString, keys);
    QFETCH(bool, byKey);
    QFETCH(QString, text);
    QFETCH(QString, status);
    for (int n = 1; n <= entries; ++n) journal().record({"A", std::to_string(n), "x", {}});
    QVERIFY(open(Opened::Journal));
    QGuiApplication::clipboard()->setText("avant");
    QListView* list = journalWindow()->list();
    // Selects through the selection model with Select, which adds each row to the selection
    // without moving the current entry or sending a key.
    for (int row : selected)
        list->selectionModel()->select(list->model()->index(row, 0), QItemSelectionModel::Select);
    for (const QString& key : keys.split(' ', Qt::SkipEmptyParts)) {
        const Qt::KeyboardModifiers modifiers =
            key.startsWith("shift+")  ? Qt::ShiftModifier
            : key.startsWith("ctrl+") ? Qt::ControlModifier
                                      : Qt::NoModifier;
        // Takes what follows the last plus sign: "shift+up" gives "up", and a plain "up" is
        // returned whole. Names not listed below end up as Home, so a new key in the table needs
        // its own branch.
        const QString bare = key.section('+', -1);
        const Qt::Key code = bare == "up"     ? Qt::Key_Up
                             : bare == "down"  ? Qt::Key_Down
                             : bare == "space" ? Qt::Key_Space
                                               : Qt::Key_Home;
        QTest::keyClick(list, code, modifiers);
    }
    if (byKey)
        QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    else
        QTest::mouseClick(qobject_cast<QPushButton*>(journalWindow()->control("Command1")),
                          Qt::LeftButton);
    QCOMPARE(journalWindow()->status(), status);
    QCOMPARE(announced(), status);
    // Retried, because the clipboard may belong to the platform and change a little after the key
    // or click has been handled.
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), text);
}

void TestJournalWindow::clearingCanBeUndoneAfterTheWindowCloses() {
    for (int n = 1; n <= 3; ++n) journal().record({"A", std::to_string(n), "x", {}});
    QVERIFY(open(Opened::Journal));
    // The button exists from the start and is only hidden until something is cleared. This pointer
    // is good while the window lives, so after the window is closed and reopened the button is
    // looked up again.
    auto* undo = qobject_cast<QPushButton*>(journalWindow()->control("Command3"));
    QVERIFY(!undo->isVisible());
    QTest::mouseClick(qobject_cast<QPushButton*>(journalWindow()->control("Command2")),
                      Qt::LeftButton);
    QCOMPARE(rows(), QStringList());
    QVERIFY(undo->isVisible());
    QCOMPARE(undo->text(), QString("Annuler"));
    const QString cleared = "Journal effacé (3 entrées) : « Annuler » ou Ctrl+Z le rétablit.";
    QCOMPARE(journalWindow()->status(), cleared);
    QCOMPARE(announced(), cleared);
    // Ctrl+Z brings back what was cleared, before what came since.
    journal().record({"A", "4", "x", {}});
    QTest::keyClick(journalWindow()->list(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(rows(), (QStringList{"00:00:00 A : 1 : x", "00:00:00 A : 2 : x", "00:00:00 A : 3 : x", "00:00:00 A : 4 : x"}));
    QVERIFY(!undo->isVisible());
    QCOMPARE(journalWindow()->status(), QString("Effacement annulé : 3 entrées rétablies."));
    QCOMPARE(announced(), journalWindow()->status());

    // Cleared, then closed with Ctrl+W and a roll made: reopened, the
    // journal says it was cleared, and Ctrl+Z still brings it all back.
    QTest::mouseClick(qobject_cast<QPushButton*>(journalWindow()->control("Command2")),
                      Qt::LeftButton);
    QTest::keyClick(journalWindow()->list(), Qt::Key_W, Qt::ControlModifier);
    // The test waits for the window to be gone, so that the next open() builds a new one. What can
    // be undone must therefore have been kept outside the window.
    QTRY_VERIFY(!program_->journalWindow());
    journal().record({"A", "5", "x", {}});
    QVERIFY(open(Opened::Journal));
    QVERIFY(journalWindow()->control("Command3")->isVisible());
    QCOMPARE(journalWindow()->status(),
             QString("Journal effacé : « Annuler » ou Ctrl+Z le rétablit."));
    QTest::keyClick(journalWindow()->list(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(rows(), (QStringList{"00:00:00 A : 1 : x", "00:00:00 A : 2 : x", "00:00:00 A : 3 : x", "00:00:00 A : 4 : x",
                                  "00:00:00 A : 5 : x"}));
    // The second clearing took entries 1 to 4, so 4 are restored although the list now has 5 rows
    // with the one recorded in between.
    QCOMPARE(journalWindow()->status(), QString("Effacement annulé : 4 entrées rétablies."));
    // Nothing more to undo, and it says so.
    QTest::keyClick(journalWindow()->list(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(rows().size(), 5);
    QCOMPARE(journalWindow()->status(), QString("Aucun effacement à annuler."));
}

void TestJournalWindow::theBoundKeepsTenThousandAndSaysHowManyWent() {
    // Three more than the bound: entries 1 to 3 are dropped and 4 to 10003 kept.
    for (int n = 1; n <= 10003; ++n) journal().record({"A", std::to_string(n), "x", {}});
    QVERIFY(open(Opened::Journal));
    auto* dropped = qobject_cast<QLabel*>(journalWindow()->control("Label1"));
    QCOMPARE(journalWindow()->list()->model()->rowCount(), 10000);
    QVERIFY(dropped->isVisible());
    QCOMPARE(dropped->text(),
             QString("3 entrées plus anciennes retirées (10000 au plus sont conservées)"));
    // With the journal full, one entry in means one out. Entry 4 goes, the row count stays at
    // 10000, the first row is entry 5, and the label moves from 3 to 4 while the window is open.
    journal().record({"A", "10004", "x", {}});
    QCOMPARE(journalWindow()->list()->model()->rowCount(), 10000);
    QCOMPARE(rows().first(), QString("00:00:00 A : 5 : x"));
    QCOMPARE(rows().last(), QString("00:00:00 A : 10004 : x"));
    QCOMPARE(dropped->text(),
             QString("4 entrées plus anciennes retirées (10000 au plus sont conservées)"));
    // Emptied, nothing went any more.
    QTest::mouseClick(qobject_cast<QPushButton*>(journalWindow()->control("Command2")),
                      Qt::LeftButton);
    QVERIFY(!dropped->isVisible());
}

void TestJournalWindow::theJournalOpensOnTheNewestEntry() {
    for (int n = 1; n <= 13; ++n) journal().record({"A", std::to_string(n), "x", {}});
    QVERIFY(open(Opened::Journal));
    QListView* list = journalWindow()->list();
    QCOMPARE(QApplication::focusWidget(), list);
    // The newest is current, not selected, and in view.
    QCOMPARE(list->currentIndex().row(), 12);
    // Current and selected must stay apart. If opening selected the newest entry, copying straight
    // away would take that one entry instead of the whole journal.
    QVERIFY(list->selectionModel()->selectedRows().isEmpty());
    QVERIFY(list->viewport()->rect().contains(list->visualRect(list->currentIndex()).center()));
    // The focus a screen reader is told of is the newest entry.
    QCOMPARE(FocusedEntry(list), QString("00:00:00 A : 13 : x"));
    // Down from the newest stays on it, as the last line of any list.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentIndex().row(), 12);
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(list->currentIndex().row(), 11);
}

// In the two paged rows, toTop tells which end the row reached lies near, not that it is the end
// itself. Page Up from the newest therefore has it false, and Page Down from the oldest has it
// true.
void TestJournalWindow::theMoveKeysMakeTheirEntryCurrentAtOnce_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("fromTop");
    QTest::addColumn<bool>("toTop");  // the row reached is the first, else the last
    QTest::addColumn<bool>("paged");  // a page away rather than at an end
    QTest::newRow("Home from the newest reaches the oldest")
        << int(Qt::Key_Home) << false << true << false;
    QTest::newRow("End from the oldest reaches the newest")
        << int(Qt::Key_End) << true << false << false;
    QTest::newRow("Page Up from the newest goes a page up")
        << int(Qt::Key_PageUp) << false << false << true;
    QTest::newRow("Page Down from the oldest goes a page down")
        << int(Qt::Key_PageDown) << true << true << true;
}

void TestJournalWindow::theMoveKeysMakeTheirEntryCurrentAtOnce() {
    QFETCH(int, key);
    QFETCH(bool, fromTop);
    QFETCH(bool, toTop);
    QFETCH(bool, paged);
    // A full journal: each key makes its entry current, and the one a screen
    // reader is told has the focus, inside the key press itself, no later.
    const int count = int(SessionJournal::kCapacity);
    for (int n = 1; n <= count; ++n) journal().record({"A", std::to_string(n), "x", {}});
    QVERIFY(open(Opened::Journal));
    QListView* list = journalWindow()->list();
    // The journal opens on the newest entry, so a test that starts from the top gets there with
    // Home first. The comparison that follows confirms the starting row before the key under test
    // is pressed.
    if (fromTop) QTest::keyClick(list, Qt::Key_Home);
    QCOMPARE(list->currentIndex().row(), fromTop ? 0 : count - 1);
    // The checks after this key are plain comparisons and not retried ones. A retry would run the
    // event loop and let a move that finishes late pass.
    QTest::keyClick(list, Qt::Key(key));
    const int row = list->currentIndex().row();
    if (paged) {
        // A page depends on font and window height, so a range is checked: more than one row, less
        // than a hundred. From row 9999, Page Up must land between 9901 and 9997; from row 0, Page
        // Down must land between 2 and 99.
        QVERIFY2(toTop ? row > 1 && row < 100 : row < count - 2 && row > count - 100,
                 qPrintable(QString::number(row)));
    } else {
        QCOMPARE(row, toTop ? 0 : count - 1);
    }
    QCOMPARE(FocusedEntry(list), QString("00:00:00 A : %1 : x").arg(row + 1));
    QVERIFY(list->viewport()->rect().intersects(list->visualRect(list->currentIndex())));
    // Moving selected nothing.
    QVERIFY(list->selectionModel()->selectedRows().isEmpty());
}

// The undo button, Command3, has no row, since it is hidden until something has been cleared and
// Tab does not stop on it.
void TestJournalWindow::returnPressesTheFocusedButton_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("rowsAfter");
    QTest::addColumn<bool>("helpOpen");
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("Copier") << "Command1" << 2 << false << "00:00:00 A : 1 : x\n00:00:00 A : 2 : x";
    QTest::newRow("Effacer") << "Command2" << 0 << false << "avant";
    QTest::newRow("Aide") << "Command4" << 2 << true << "avant";
}

void TestJournalWindow::returnPressesTheFocusedButton() {
    QFETCH(QString, button);
    QFETCH(int, rowsAfter);
    QFETCH(bool, helpOpen);
    QFETCH(QString, clipboard);
    for (int n = 1; n <= 2; ++n) journal().record({"A", std::to_string(n), "x", {}});
    QVERIFY(open(Opened::Journal));
    QGuiApplication::clipboard()->setText("avant");
    // Tab from the list to the button, then Return.
    QWidget* target = journalWindow()->control(button);
    // Each Tab goes to whichever widget has the focus by then. The limit of five ends the loop
    // when the button cannot be reached, and the comparison below then fails instead of the test
    // hanging.
    for (int n = 0; n < 5 && QApplication::focusWidget() != target; ++n)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), target);
    QTest::keyClick(target, Qt::Key_Return);
    QCOMPARE(rows().size(), rowsAfter);
    QTRY_COMPARE(program_->helpWindow() != nullptr, helpOpen);
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), clipboard);
}

void TestJournalWindow::escapeClosesTheJournalAndTheHelp_data() {
    QTest::addColumn<Opened>("which");
    QTest::newRow("the journal") << Opened::Journal;
    QTest::newRow("the help") << Opened::Help;
}

void TestJournalWindow::escapeClosesTheJournalAndTheHelp() {
    QFETCH(Opened, which);
    QPointer<QWidget> w = open(which);
    QVERIFY(w);
    // Sent to the focused widget, the list or the help's text, so the test also covers that this
    // widget does not keep Escape from closing the window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // The QPointer becomes null only when the window is destroyed, so hiding it would not be
    // enough.
    QTRY_VERIFY(!w);
    QVERIFY(program_->program().mainWindow());
}

void TestJournalWindow::theJournalResizesAndShowsEveryEntryWhole() {
    // A burst at eight targets makes a line far wider than the window.
    QString longLine = "Tir en Rafales, plusieurs cibles séparées : compétence 40";
    for (int target = 1; target <= 8; ++target)
        longLine += QString(", cible %1 : 3 balles, 2 au but si le jet réussit").arg(target);
    journal().record({"A", "1", "x", {}});
    journal().record({"Tir", longLine.toStdString(), "fin", {}});
    QVERIFY(open(Opened::Journal));
    JournalWindow* w = journalWindow();
    // Resizable and maximisable.
    QVERIFY(w->minimumSize() != w->maximumSize());
    QVERIFY(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    QListView* list = w->list();
    const QString whole = rows().last();
    // The short entry takes one line, so its height is the measure for the wrapped one, whatever
    // the font. Both rectangles are copies and keep the sizes from before the window is enlarged.
    const QRect shortRow = list->visualRect(list->model()->index(0, 0));
    const QRect longRow = list->visualRect(list->model()->index(1, 0));
    // The long entry wraps: within the list's width, on several lines, and
    // nothing is cut with an ellipsis.
    QVERIFY(longRow.width() <= list->viewport()->width());
    QVERIFY2(longRow.height() >= 3 * shortRow.height(),
             qPrintable(QString("%1 against %2").arg(longRow.height()).arg(shortRow.height())));
    QCOMPARE(list->textElideMode(), Qt::ElideNone);
    // The newest entry's line is tall enough for all of it.
    auto* newest = qobject_cast<QLabel*>(w->control("Label2"));
    QCOMPARE(newest->text(), whole);
    QTRY_VERIFY(newest->height() >= newest->heightForWidth(newest->width()));
    // Grown, the list grows with the window, and the long entry takes fewer lines.
    const QSize before = list->size();
    // The list must gain at least the whole 300 pixels of width. Layout may follow the resize
    // later, hence the retries.
    w->resize(w->width() + 300, w->height() + 200);
    QTRY_VERIFY(list->width() >= before.width() + 300 && list->height() > before.height());
    QTRY_VERIFY(list->visualRect(list->model()->index(1, 0)).height() < longRow.height());
    QVERIFY(newest->height() >= newest->heightForWidth(newest->width()));
    // Every button still in the window.
    for (const char* name : {"Command1", "Command2", "Command4"})
        QVERIFY(w->rect().contains(w->control(name)->geometry()));
}

void TestJournalWindow::theJournalAndTheHelpOpenOnTheScreen() {
    // The offscreen screen has room beside the main window and the
    // hit-location window below it for the journal, and for the help with
    // the journal left out: neither covers the windows in use, and both lie
    // whole on the screen, at least at their least size of use.
    QVERIFY(open(Opened::Location));
    // This local hides the journal() accessor for the rest of the function.
    QWidget* journal = open(Opened::Journal);
    QWidget* help = open(Opened::Help);
    QVERIFY(journal && help);
    const QRect screen = main().screen()->availableGeometry();
    for (QWidget* w : {journal, help}) {
        QVERIFY2(screen.contains(w->geometry()), qPrintable(w->objectName()));
        QVERIFY2(!w->geometry().intersects(main().geometry()), qPrintable(w->objectName()));
        QVERIFY2(!w->geometry().intersects(location()->geometry()), qPrintable(w->objectName()));
    }
    // Being whole on the screen and clear of the other windows could also be met by shrinking a
    // window to nothing, so its size is held against its own stated minimum.
    const QSize least = journalWindow()->minimumClientSize();
    QVERIFY(journal->width() >= least.width() && journal->height() >= least.height());
    const QSize helpLeast = qobject_cast<velmorade::app::HelpWindow*>(help)->minimumClientSize();
    QVERIFY(help->width() >= helpLeast.width() && help->height() >= helpLeast.height());
}

void TestJournalWindow::theJournalAndTheHelpEndWithTheProgramsLastWindow_data() {
    QTest::addColumn<bool>("withLocation");
    QTest::newRow("the main window closed alone") << false;
    QTest::newRow("the main window, then the hit-location window closed") << true;
}

void TestJournalWindow::theJournalAndTheHelpEndWithTheProgramsLastWindow() {
    QFETCH(bool, withLocation);
    if (withLocation) QVERIFY(open(Opened::Location));
    // QPointers, because the end of the test asks for both windows to be destroyed and a plain
    // pointer could not show that.
    QPointer<QWidget> journal = open(Opened::Journal);
    QPointer<QWidget> help = open(Opened::Help);
    QVERIFY(journal && help);
    // From here on main() has no window to return, so the rest of the test asks the program
    // directly.
    main().close();
    QTRY_VERIFY(!program_->program().mainWindow());
    if (withLocation) {
        // The hit-location window is still in use: the journal stays with it.
        QVERIFY(journal && journal->isVisible() && help && help->isVisible());
        location()->close();
    }
    QTRY_VERIFY(!journal && !help);
    QVERIFY(!program_->program().running());
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
}

void TestJournalWindow::theHelpReadsWithACaret() {
    QVERIFY(open(Opened::Help));
    auto* text = program_->helpWindow()->findChild<QPlainTextEdit*>();
    QCOMPARE(QApplication::focusWidget(), text);
    QVERIFY(text->isReadOnly());
    QVERIFY(text->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    // The arrows move a caret, line by line and character by character, and
    // Shift selects; nothing is typed into it.
    QCOMPARE(text->textCursor().position(), 0);
    QTest::keyClick(text, Qt::Key_Down);
    const int secondLine = text->textCursor().position();
    // Down moves by lines as displayed, so this holds as long as the first line of the help fits
    // the window without wrapping. The caret then lands just after the first line break.
    QCOMPARE(secondLine, text->toPlainText().indexOf('\n') + 1);
    QTest::keyClick(text, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(text->textCursor().selectedText(), text->toPlainText().mid(secondLine, 1));
    QTest::keyClicks(text, "x");
    QCOMPARE(text->toPlainText(), QString::fromStdString(velmorade::app::HelpText()));
}

// Each row starts a new program, so its first roll draws 37. A step reads as a verb, a control
// and, for the typing verbs, the text.
void TestJournalWindow::theVerdictsCarryTheirDie_data() {
    // "type Text1 12", "retype" (all the text replaced), "click Command2";
    // "loc." before a control of the hit-location window.
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("die");
    const QStringList resistance{"type Text1 12", "type Text2 10", "click Command2"};
    QTest::newRow("the resistance verdict") << resistance << "Label6"
                                            << "Jet : 37";
    // The same button is clicked twice: the first click rolls, the second resets, and the verdict
    // must lose the tooltip it had just been given.
    QTest::newRow("Réinitialise takes the die away")
        << resistance + QStringList{"click Command2"} << "Label6"
        << "";
    QTest::newRow("the knock-out verdict")
        << QStringList{"type Text3 7", "type Text4 10", "click Command5"} << "Label12"
        << "Jet : 37";
    // The same script as the row above with another label, since one knock-out roll fills both the
    // verdict and the damage.
    QTest::newRow("the knock-out damage")
        << QStringList{"type Text3 7", "type Text4 10", "click Command5"} << "Label14"
        << "Jet : 37";
    QTest::newRow("an automatic verdict has no die")
        << QStringList{"type Text1 10", "type Text2 0", "click Command2"} << "Label6"
        << "";
    QTest::newRow("the drawn location")
        << QStringList{"click Command9", "click loc.Command2"} << "loc.Image32"
        << "Jet : 37 (tiré)";
    QTest::newRow("the typed location")
        << QStringList{"click Command9", "retype loc.Text2 55", "click loc.Command2"}
        << "loc.Image2"
        << "Jet : 55 (saisi)";
    // A valid 55 comes first, so that Image2 has a die to lose. With 101 alone, an empty tooltip
    // would prove nothing.
    QTest::newRow("a typed roll that is no key shows nothing, so carries nothing")
        << QStringList{"click Command9", "retype loc.Text2 55", "click loc.Command2",
                       "retype loc.Text2 101", "click loc.Command2"}
        << "loc.Image2"
        << "";
}

void TestJournalWindow::theVerdictsCarryTheirDie() {
    QFETCH(QStringList, script);
    QFETCH(QString, label);
    QFETCH(QString, die);
    for (const QString& step : script) {
        const QString verb = step.section(' ', 0, 0);
        QString name = step.section(' ', 1, 1);
        QtWindow* w = &main();
        if (name.startsWith("loc.")) {
            name = name.mid(4);
            // Null unless an earlier step of the script clicked Command9, so a script that uses
            // "loc." must begin by opening that window.
            w = location();
            QVERIFY(w);
        }
        // Keeps the name's bytes alive for the whole step, as the views and pointers made from
        // constData() below do not own them.
        const QByteArray control = name.toLatin1();
        // Ctrl+A selects the old text, and the typing in the next branch then replaces it. That
        // branch takes both verbs, so "retype" is "type" with this step in front.
        if (verb == "retype")
            QTest::keyClick(w->widget(std::string_view(control.constData())), Qt::Key_A,
                            Qt::ControlModifier);
        if (verb == "type" || verb == "retype")
            type(*w, control.constData(), step.section(' ', 2));
        else
            click(*w, control.constData());
    }
    QtWindow* w = label.startsWith("loc.") ? location() : &main();
    QVERIFY(w);
    // The view points into a temporary std::string that lives until the end of this statement.
    // That is long enough for the lookup, but the view must not be stored in a variable.
    QWidget* shown = w->widget(std::string_view(
        label.startsWith("loc.") ? label.mid(4).toStdString() : label.toStdString()));
    // The same text is expected in both places, so a person with a pointer and one with a screen
    // reader learn the same die.
    QCOMPARE(shown->toolTip(), die);
    QCOMPARE(shown->accessibleDescription(), die);
}

void TestJournalWindow::ctrlWClosesTheActiveWindowOnly_data() {
    QTest::addColumn<Opened>("which");
    QTest::newRow("the main window") << Opened::Main;
    QTest::newRow("the hit-location window") << Opened::Location;
    QTest::newRow("the journal") << Opened::Journal;
    QTest::newRow("the help") << Opened::Help;
}

void TestJournalWindow::ctrlWClosesTheActiveWindowOnly() {
    QFETCH(Opened, which);
    // Every window open, then the one of the row made active.
    for (Opened o : {Opened::Location, Opened::Journal, Opened::Help}) QVERIFY(open(o));
    // The row's window is already open, so this second call has to give back the existing one and
    // bring it to the front. The other two were opened above and the main window by init().
    QPointer<QWidget> target = open(which);
    QVERIFY(target);
    QWidget* focus = QApplication::focusWidget();
    // The key goes to the focused widget only if that widget is inside the target; otherwise it
    // goes to the window itself, so a stray focus cannot close another window.
    QTest::keyClick(focus && focus->window() == target ? focus : target.data(), Qt::Key_W,
                    Qt::ControlModifier);
    QTRY_VERIFY(!target || !target->isVisible());
    // The other three stay.
    QCOMPARE(program_->program().mainWindow() != nullptr, which != Opened::Main);
    QCOMPARE(program_->program().locationWindow() != nullptr, which != Opened::Location);
    QCOMPARE(program_->journalWindow() != nullptr, which != Opened::Journal);
    QCOMPARE(program_->helpWindow() != nullptr, which != Opened::Help);
}

void TestJournalWindow::ctrlQClosesEveryWindow() {
    // The journal comes last so that it is the active window when Ctrl+Q is pressed in its list.
    // The key thus has to work from a window other than the main one.
    for (Opened o : {Opened::Location, Opened::Help, Opened::Journal}) QVERIFY(open(o));
    QTest::keyClick(journalWindow()->list(), Qt::Key_Q, Qt::ControlModifier);
    QTRY_VERIFY(!program_->program().mainWindow());
    QVERIFY(!program_->program().locationWindow());
    QTRY_VERIFY(!program_->journalWindow());
    QTRY_VERIFY(!program_->helpWindow());
    // No window of the program is left on screen.
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
}

void TestJournalWindow::f1OpensTheHelpWithTheProgramsOwnTable() {
    QVERIFY(!program_->helpWindow());
    QTest::keyClick(widget<QLineEdit>(main(), "Text1"), Qt::Key_F1);
    QTRY_VERIFY(program_->helpWindow() && program_->helpWindow()->isVisible());
    QWidget* help = program_->helpWindow();
    QCOMPARE(help->windowTitle(), QString("Aide"));
    auto* text = help->findChild<QPlainTextEdit*>();
    QVERIFY(text && text->isReadOnly());
    const QString shown = text->toPlainText();
    QCOMPARE(shown, QString::fromStdString(velmorade::app::HelpText()));
    // Checks the table row by row as well, as "rolls : location", so a row that HelpText() left
    // out would be noticed even though the two texts above are equal.
    for (const auto& row : velmorade::app::HelpLocationRows())
        QVERIFY(shown.contains(QString::fromStdString(row.rolls + " : " + row.location)));
}

// The class with Q_OBJECT is defined in a .cpp, so its generated moc code has to be included
// below. Without it the class's meta-object would be missing at link time.
VELMORADE_BINDING_TEST_MAIN(TestJournalWindow)

#include "test_journal_window.moc"
