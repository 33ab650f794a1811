// The journal window, the help window and the standard keys on the real
// widgets, offscreen: opening the journal from its button and Ctrl+J, the
// entries as lines with the newest in view, copy to the clipboard, clearing
// and its undo, the bound of ten thousand entries, the die each verdict
// carries as its tooltip and accessible description, and Ctrl+W, Ctrl+Q
// and F1 in every window.
#include <QtTest>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>

#include "app/qt/accessibility.h"
#include "app/qt/journal_window.h"
#include "app/qt/qt_program.h"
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

enum class Opened { Main, Location, Journal, Help };
Q_DECLARE_METATYPE(Opened)

class TestJournalWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void theJournalOpensFromItsButtonAndFromCtrlJ_data();
    void theJournalOpensFromItsButtonAndFromCtrlJ();
    void everyEntryIsALineAndTheNewestIsInView();
    void copyPutsTheChosenEntriesOrAllOnTheClipboard_data();
    void copyPutsTheChosenEntriesOrAllOnTheClipboard();
    void clearingCanBeUndoneAfterTheWindowCloses();
    void theBoundKeepsTenThousandAndSaysHowManyWent();
    void theVerdictsCarryTheirDie_data();
    void theVerdictsCarryTheirDie();
    void ctrlWClosesTheActiveWindowOnly_data();
    void ctrlWClosesTheActiveWindowOnly();
    void ctrlQClosesEveryWindow();
    void f1OpensTheHelpWithTheProgramsOwnTable();

private:
    QtWindow& main() { return *program_->window(program_->program().mainWindow()); }
    QtWindow* location() { return program_->window(program_->program().locationWindow()); }
    JournalWindow* journalWindow() {
        return qobject_cast<JournalWindow*>(program_->journalWindow());
    }
    SessionJournal& journal() { return program_->program().journal(); }
    template <typename T>
    T* widget(QtWindow& w, const char* name) {
        return qobject_cast<T*>(w.widget(std::string_view(name)));
    }
    void type(QtWindow& w, const char* name, const QString& text) {
        QTest::keyClicks(w.widget(std::string_view(name)), text);
    }
    void click(QtWindow& w, const char* name) {
        QTest::mouseClick(widget<QPushButton>(w, name), Qt::LeftButton);
    }
    // Makes `window` the active window, as a person's click on it would.
    static bool activate(QWidget* window) {
        window->activateWindow();
        return QTest::qWaitForWindowActive(window);
    }
    // Opens the window of `which` and makes it the active one.
    QWidget* open(Opened which);
    QtWindow* openLocation() {
        click(main(), "Command9");
        QtWindow* w = location();
        return w && QTest::qWaitForWindowExposed(w) ? w : nullptr;
    }
    QStringList rows() const;
    // What the journal window's voice last said.
    QString announced() const {
        auto* window = qobject_cast<JournalWindow*>(program_->journalWindow());
        auto* voice = window ? window->findChild<velmorade::app::Announcer*>() : nullptr;
        return voice ? voice->words() : QString();
    }

    std::unique_ptr<ScriptedDraws> draws_;
    std::unique_ptr<QtProgram> program_;
};

void TestJournalWindow::init() {
    draws_ = std::make_unique<ScriptedDraws>(ScriptedDraws::D100({37, 64, 42, 50, 50, 50, 50, 50}));
    program_ = std::make_unique<QtProgram>(*draws_, NumberFormat{","});
    QVERIFY(QTest::qWaitForWindowExposed(&main()));
    QVERIFY(activate(&main()));
}

void TestJournalWindow::cleanup() {
    program_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    draws_.reset();
}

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

QStringList TestJournalWindow::rows() const {
    QStringList lines;
    auto* window = qobject_cast<JournalWindow*>(program_->journalWindow());
    if (!window) return lines;
    const QAbstractItemModel* model = window->list()->model();
    for (int r = 0; r < model->rowCount(); ++r) lines << model->index(r, 0).data().toString();
    return lines;
}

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
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<JournalWindow*>(w) && w->objectName() != QLatin1String("Aide"));
    QWidget* active = open(from);
    QVERIFY(active);
    const auto press = [&] {
        if (byKey)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : active,
                            Qt::Key_J, Qt::ControlModifier);
        else
            click(main(), "Command10");
    };
    press();
    QTRY_VERIFY(program_->journalWindow() && program_->journalWindow()->isVisible());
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
    type(main(), "Text1", "12");
    type(main(), "Text2", "10");
    click(main(), "Command2");
    QWidget* w = open(Opened::Journal);
    QVERIFY(w);
    QCOMPARE(rows(), QStringList{"Jet de Résistance : active 12, passive 10, seuil 60, jet 37 : "
                                 "Réussite"});

    // A roll while the window is open is a new line, and is said as a new
    // result is.
    QVERIFY(activate(&main()));
    type(main(), "Text3", "7");
    type(main(), "Text4", "10");
    click(main(), "Command5");
    const QString line = "Assomer : dommages 7, P.D.V. 10, seuil 35, jet 64 : Echec, dommages 7";
    QTRY_COMPARE(rows().size(), 2);
    QCOMPARE(rows().last(), line);
    auto* newest = qobject_cast<QLabel*>(journalWindow()->control("Label2"));
    QCOMPARE(newest->text(), line);
    QCOMPARE(newest->accessibleName(), "Dernière entrée : " + line);

    // Lines a person can select, and the newest in view however many.
    QListView* list = journalWindow()->list();
    QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    for (int n = 0; n < 300; ++n) journal().record({"Panneau", std::to_string(n), "issue", {}});
    QTRY_VERIFY(list->viewport()->rect().contains(
        list->visualRect(list->model()->index(list->model()->rowCount() - 1, 0)).center()));
    QVERIFY(!list->viewport()->rect().intersects(list->visualRect(list->model()->index(0, 0))));
}

void TestJournalWindow::copyPutsTheChosenEntriesOrAllOnTheClipboard_data() {
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<QString>("text");
    const QString all = "A : 1 : x\nA : 2 : x\nA : 3 : x";
    QTest::newRow("Copier with nothing selected copies every entry")
        << QList<int>{} << false << all;
    QTest::newRow("Ctrl+C with nothing selected copies every entry") << QList<int>{} << true << all;
    QTest::newRow("Copier copies the selected entries in the journal's order")
        << QList<int>{2, 0} << false << "A : 1 : x\nA : 3 : x";
    QTest::newRow("Ctrl+C copies the one selected entry") << QList<int>{1} << true << "A : 2 : x";
}

void TestJournalWindow::copyPutsTheChosenEntriesOrAllOnTheClipboard() {
    QFETCH(QList<int>, selected);
    QFETCH(bool, byKey);
    QFETCH(QString, text);
    for (int n = 1; n <= 3; ++n) journal().record({"A", std::to_string(n), "x", {}});
    QVERIFY(open(Opened::Journal));
    QGuiApplication::clipboard()->setText("avant");
    QListView* list = journalWindow()->list();
    for (int row : selected)
        list->selectionModel()->select(list->model()->index(row, 0), QItemSelectionModel::Select);
    if (byKey)
        QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    else
        QTest::mouseClick(qobject_cast<QPushButton*>(journalWindow()->control("Command1")),
                          Qt::LeftButton);
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), text);
}

void TestJournalWindow::clearingCanBeUndoneAfterTheWindowCloses() {
    for (int n = 1; n <= 3; ++n) journal().record({"A", std::to_string(n), "x", {}});
    QVERIFY(open(Opened::Journal));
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
    QCOMPARE(rows(), (QStringList{"A : 1 : x", "A : 2 : x", "A : 3 : x", "A : 4 : x"}));
    QVERIFY(!undo->isVisible());
    QCOMPARE(journalWindow()->status(), QString("Effacement annulé : 3 entrées rétablies."));
    QCOMPARE(announced(), journalWindow()->status());

    // Cleared, then closed with Ctrl+W and a roll made: reopened, the
    // journal says it was cleared, and Ctrl+Z still brings it all back.
    QTest::mouseClick(qobject_cast<QPushButton*>(journalWindow()->control("Command2")),
                      Qt::LeftButton);
    QTest::keyClick(journalWindow()->list(), Qt::Key_W, Qt::ControlModifier);
    QTRY_VERIFY(!program_->journalWindow());
    journal().record({"A", "5", "x", {}});
    QVERIFY(open(Opened::Journal));
    QVERIFY(journalWindow()->control("Command3")->isVisible());
    QCOMPARE(journalWindow()->status(),
             QString("Journal effacé : « Annuler » ou Ctrl+Z le rétablit."));
    QTest::keyClick(journalWindow()->list(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(rows(), (QStringList{"A : 1 : x", "A : 2 : x", "A : 3 : x", "A : 4 : x",
                                  "A : 5 : x"}));
    QCOMPARE(journalWindow()->status(), QString("Effacement annulé : 4 entrées rétablies."));
    // Nothing more to undo, and it says so.
    QTest::keyClick(journalWindow()->list(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(rows().size(), 5);
    QCOMPARE(journalWindow()->status(), QString("Aucun effacement à annuler."));
}

void TestJournalWindow::theBoundKeepsTenThousandAndSaysHowManyWent() {
    for (int n = 1; n <= 10003; ++n) journal().record({"A", std::to_string(n), "x", {}});
    QVERIFY(open(Opened::Journal));
    auto* dropped = qobject_cast<QLabel*>(journalWindow()->control("Label1"));
    QCOMPARE(journalWindow()->list()->model()->rowCount(), 10000);
    QVERIFY(dropped->isVisible());
    QCOMPARE(dropped->text(),
             QString("3 entrées plus anciennes retirées (10000 au plus sont conservées)"));
    journal().record({"A", "10004", "x", {}});
    QCOMPARE(journalWindow()->list()->model()->rowCount(), 10000);
    QCOMPARE(rows().first(), QString("A : 5 : x"));
    QCOMPARE(rows().last(), QString("A : 10004 : x"));
    QCOMPARE(dropped->text(),
             QString("4 entrées plus anciennes retirées (10000 au plus sont conservées)"));
    // Emptied, nothing went any more.
    QTest::mouseClick(qobject_cast<QPushButton*>(journalWindow()->control("Command2")),
                      Qt::LeftButton);
    QVERIFY(!dropped->isVisible());
}

void TestJournalWindow::theVerdictsCarryTheirDie_data() {
    // "type Text1 12", "retype" (all the text replaced), "click Command2";
    // "loc." before a control of the hit-location window.
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("die");
    const QStringList resistance{"type Text1 12", "type Text2 10", "click Command2"};
    QTest::newRow("the resistance verdict") << resistance << "Label6"
                                            << "Jet : 37";
    QTest::newRow("Réinitialise takes the die away")
        << resistance + QStringList{"click Command2"} << "Label6"
        << "";
    QTest::newRow("the knock-out verdict")
        << QStringList{"type Text3 7", "type Text4 10", "click Command5"} << "Label12"
        << "Jet : 37";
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
            w = location();
            QVERIFY(w);
        }
        const QByteArray control = name.toLatin1();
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
    QWidget* shown = w->widget(std::string_view(
        label.startsWith("loc.") ? label.mid(4).toStdString() : label.toStdString()));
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
    QPointer<QWidget> target = open(which);
    QVERIFY(target);
    QWidget* focus = QApplication::focusWidget();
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
    for (const auto& row : velmorade::app::HelpLocationRows())
        QVERIFY(shown.contains(QString::fromStdString(row.rolls + " : " + row.location)));
}

VELMORADE_BINDING_TEST_MAIN(TestJournalWindow)

#include "test_journal_window.moc"
