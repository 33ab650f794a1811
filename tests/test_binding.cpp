// The Qt binding, offscreen: the model's design state on screen, captions
// that fit their boxes, the focus and Tab order, and a person's keys and
// clicks reaching the panels through the model.
#include <QtTest>

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <functional>
#include <memory>

#include "app/qt/start/program_icon.h"
#include "app/qt/windows/qt_program.h"
#include "location/location_window.h"
#include "support/binding_test_main.h"
#include "support/scripted_draws.h"

using velmorade::app::ControlKind;
using velmorade::app::QtProgram;
using velmorade::app::QtWindow;
using velmorade::app::Window;
using velmorade::rules::NumberFormat;
using velmorade::testing::ScriptedDraws;

namespace {

// Closes the next modal box that opens, after noting its title and text.
struct BoxCloser {
    // title stays empty until a box has been closed, so an empty title afterwards tells a caller
    // that no box was answered.
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    // Arm this before the click that opens the box: a modal box runs its own event loop, and the
    // timer fires inside that loop while the click has not yet returned. The object must outlive
    // the polling, so arm it where a box is sure to open.
    void arm() {
        QTimer::singleShot(0, qApp, [this] { tryClose(); });
    }
    void tryClose() {
        // qobject_cast gives null both when no modal widget is up and when the modal widget is no
        // message box. Either way the check repeats after 10 ms, so a box that opens a little late
        // is still caught.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(10, qApp, [this] { tryClose(); });
            return;
        }
        // Everything is read before the click, because pressing OK ends the box and its contents
        // may be gone after that.
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = static_cast<int>(box->buttons().size());
        // The press goes through the OK button itself, so the box must have one; button() returns
        // null for a button the box does not carry.
        box->button(QMessageBox::Ok)->click();
    }
};

}  // namespace

// Qt Test runs init() and cleanup() around each test function, and around each row of those with a
// _data slot, so each case starts with its own program and its own script of draws. The helpers
// find widgets by control name through the program.
class TestBinding : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void theDesignStateIsOnScreen_data();
    void theDesignStateIsOnScreen();
    void theWindowIsFixedWithMinimizeAndClose();
    void everyCaptionFitsItsBox();
    void theFocusStartsOnTheActiveCharacteristic();
    void tabRunsThroughTheVisibleControls();
    void typingIntoTheActiveCharacteristicRunsThePanel();
    void enterInATextBoxPressesNothing();
    void theFocusStaysWhereThePersonGoesOn_data();
    void theFocusStaysWhereThePersonGoesOn();
    void theAboutBoxShowsFourLines();
    void inputsHaveAccessibleNames();
    void bothWindowsCarryTheProgramIcon();
    void theWindowIconHoldsTheDrawingsOfTheIconsFolder_data();
    void theWindowIconHoldsTheDrawingsOfTheIconsFolder();
    void theWindowsListsStandInLineWithTheFramesLists();
    void aPressSeesTheTotalOfTheValueTypedInTheList();
    void pickingFromThePopupRunsTheList();
    void enterInAListAddsNoItem();
    void theListsOfHiddenTargetsTakeNoFocus();
    void theLocationWindowShowsTheStruckLocation();
    void locOnAnOpenWindowKeepsItAndRaisesIt();
    void closingTheMainWindowLeavesTheLocationWindow();

private:
    // The window is looked up again on each call, so comparing two results tells whether the
    // program still uses the same window.
    QtWindow* location() {
        return program_->window(program_->program().locationWindow());
    }
    // Opens the location window as a person does, with a click on Command9. The result is null
    // when no window came or when it was not exposed in time, so callers check it before use.
    // Opening takes no scripted draw; the first press inside the window does.
    QtWindow* openLocation() {
        QTest::mouseClick(widget<QPushButton>("Command9"), Qt::LeftButton);
        QtWindow* w = location();
        if (w && !QTest::qWaitForWindowExposed(w)) return nullptr;
        return w;
    }
    // This dereferences the model's main window, so it can be called only while that window is
    // open. A test that closes it has to take a pointer first.
    QtWindow& main() { return *program_->window(program_->program().mainWindow()); }
    // The result is null when the widget is of another class than T. Most callers use it
    // unchecked, so the class named in the call must match the control.
    template <typename T>
    T* widget(const char* name) {
        return qobject_cast<T*>(main().widget(std::string_view(name)));
    }

    // draws_ is declared before program_, which is built with a reference to it. Members are
    // destroyed in reverse order, so the program goes first even if cleanup() did not run.
    std::unique_ptr<ScriptedDraws> draws_;
    std::unique_ptr<QtProgram> program_;
};

void TestBinding::init() {
    // Three rolls of 50 are scripted. The tests read taken() afterwards to prove how many of them
    // a sequence of presses used.
    draws_ = std::make_unique<ScriptedDraws>(ScriptedDraws::D100({50, 50, 50}));
    program_ = std::make_unique<QtProgram>(*draws_, NumberFormat{","});
    // Exposure is awaited before activation. QApplication::focusWidget() is null while no window
    // of the application is active, so the focus checks depend on both waits. If one fails here,
    // Qt Test skips the test function and goes on to cleanup().
    QVERIFY(QTest::qWaitForWindowExposed(&main()));
    main().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main()));
}

// The order matters: the program goes first, then the widgets it left to deleteLater(), and last
// the draws it was given by reference.
void TestBinding::cleanup() {
    program_.reset();
    // Deferred deletions normally wait for an event loop. Running them here keeps a closed window
    // from living on into the next case.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    draws_.reset();
}

void TestBinding::theDesignStateIsOnScreen_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");  // pixels, in the parent widget
    QTest::addColumn<QString>("parent");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("text");
    QTest::newRow("the active characteristic") << "Text1" << QRect(100, 20, 31, 24) << "Frame1"
                                               << true << "";
    QTest::newRow("the resistance roll button")
        << "Command2" << QRect(100, 100, 81, 21) << "Frame1" << true << "Calculer";
    QTest::newRow("the knock-out frame") << "Frame2" << QRect(300, 0, 281, 131) << "Velmorade"
                                         << true << "Assomer";
    // The position counts from the parent's corner, not from the window's: Frame2 starts at x 300,
    // so this button at x 10 stands at x 310 of the window.
    QTest::newRow("the knock-out announce in its frame, where it lay over it")
        << "Command4" << QRect(10, 100, 71, 21) << "Frame2" << true << "Annonce";
    QTest::newRow("the burst frame") << "Frame3" << QRect(0, 130, 581, 171) << "Velmorade" << true
                                     << "Tir en Rafales";
    // Frame3 starts at y 130, so y 70 in the frame is y 200 of the window.
    QTest::newRow("the third list in its frame, where it lay over it")
        << "Combo3" << QRect(330, 70, 41, 24) << "Frame3" << false << "0";
    // Two places to the right of Combo3: 330 + 2 x 40 = 410, with the step of 40 pixels that
    // theWindowsListsStandInLineWithTheFramesLists checks for the whole row.
    QTest::newRow("a hidden list of the frame") << "Combo5" << QRect(410, 70, 41, 24) << "Frame3"
                                                << false << "0";
    QTest::newRow("the separated-targets label")
        << "Label16" << QRect(220, 20, 131, 21) << "Frame3" << true << "Plus. cibles séparées";
    QTest::newRow("the location button") << "Command9" << QRect(200, 140, 41, 21) << "Frame3"
                                         << true << "Loc.";
}

void TestBinding::theDesignStateIsOnScreen() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, parent);
    QFETCH(bool, visible);
    QFETCH(QString, text);
    QWidget* w = main().widget(std::string_view(name.toStdString()));
    QCOMPARE(w->geometry(), geometry);
    QCOMPARE(w->parentWidget()->objectName(), parent);
    // isVisibleTo() tells whether the widget would show if the main window did. A widget hidden
    // itself, or inside a hidden parent below the window, gives false.
    QCOMPARE(w->isVisibleTo(&main()), visible);
    // These classes do not derive from one another, so at most one cast below succeeds. A widget
    // of another class, an option button for instance, leaves shown empty, and a row for one would
    // need its own line here.
    QString shown;
    if (auto* label = qobject_cast<QLabel*>(w)) shown = label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) shown = edit->text();
    if (auto* button = qobject_cast<QPushButton*>(w)) shown = button->text();
    if (auto* list = qobject_cast<QComboBox*>(w)) shown = list->currentText();
    if (auto* frame = qobject_cast<QGroupBox*>(w)) shown = frame->title();
    QCOMPARE(shown, text);
}

// The size is just what the frames cover: Frame2 ends at 300 + 281 = 581 across and Frame3 at 130
// + 171 = 301 down.
void TestBinding::theWindowIsFixedWithMinimizeAndClose() {
    QCOMPARE(main().size(), QSize(581, 301));
    // Equal minimum and maximum sizes are what keep a person from resizing the window.
    QCOMPARE(main().minimumSize(), main().maximumSize());
    QCOMPARE(main().windowTitle(), QString("Velmorade"));
    const Qt::WindowFlags flags = main().windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    // No button is a default button, so Enter presses nothing.
    for (auto* button : main().findChildren<QPushButton*>()) {
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
    // None of the three modes is chosen at the start; a click or an arrow key has to choose one.
    for (auto* option : main().findChildren<QRadioButton*>()) QVERIFY(!option->isChecked());
}

// Walks the model's controls by id and measures each caption in the font its widget really uses.
// Labels may wrap onto several lines, while a button's caption has to fit on one. Captions of
// other kinds of control are not measured.
void TestBinding::everyCaptionFitsItsBox() {
    Window& model = *program_->program().mainWindow();
    for (std::size_t id = 0; id < model.size(); ++id) {
        const auto& c = model.control(id);
        const QString text = QString::fromStdString(c.text);
        if (text.isEmpty()) continue;
        QWidget* w = main().widget(id);
        const QFontMetrics metrics(w->font());
        if (c.kind == ControlKind::Label) {
            // The text wraps at the label's own width. The 10000 pixels of height are only room
            // enough for the measured height to come out in full. A single word wider than the
            // label cannot wrap and shows up as too much width.
            const QRect needed =
                metrics.boundingRect(QRect(0, 0, w->width(), 10000), Qt::TextWordWrap, text);
            QVERIFY2(needed.width() <= w->width() && needed.height() <= w->height(),
                     qPrintable(QString("%1 needs %2x%3 in %4x%5")
                                    .arg(text)
                                    .arg(needed.width())
                                    .arg(needed.height())
                                    .arg(w->width())
                                    .arg(w->height())));
        } else if (c.kind == ControlKind::PushButton) {
            auto* button = static_cast<QPushButton*>(w);
            QStyleOptionButton option;
            // initFrom() copies the button's rectangle and state into the option. Without it the
            // style would work out the contents from an empty rectangle.
            option.initFrom(button);
            // The room for the caption is the button's width less what the style keeps for border
            // and margins, so comparing with width() would let a clipped caption pass.
            const QRect contents =
                button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            QVERIFY2(metrics.horizontalAdvance(text) <= contents.width(),
                     qPrintable(QString("%1 needs %2 in %3")
                                    .arg(text)
                                    .arg(metrics.horizontalAdvance(text))
                                    .arg(contents.width())));
        }
    }
}

void TestBinding::theFocusStartsOnTheActiveCharacteristic() {
    // The focus arrives through events after the window is active, so the check is retried instead
    // of made once.
    QTRY_COMPARE(QApplication::focusWidget(), widget<QWidget>("Text1"));
}

// Fourteen presses make one full round: the last of them must land on Text1, where the walk began.
// The three option buttons are three stops, and the controls that start hidden do not appear in
// the list.
void TestBinding::tabRunsThroughTheVisibleControls() {
    QTRY_COMPARE(QApplication::focusWidget(), widget<QWidget>("Text1"));
    QStringList visited;
    for (int i = 0; i < 14; ++i) {
        // Each key goes to the widget that holds the focus at that moment, as a real key would, so
        // the loop follows the focus and steers nothing itself.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, (QStringList{"Text2", "Command1", "Command2", "Command4", "Command5",
                                   "Text3", "Text4", "Option1", "Option2", "Option3", "Command9",
                                   "Command3", "Command10", "Text1"}));
    // One step back from Text1 has to cross the end of the round too, to the last stop before it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("Command10"));
    // Tab onto an option button selects nothing.
    for (auto* option : main().findChildren<QRadioButton*>()) QVERIFY(!option->isChecked());
}

// Follows the resistance panel through a whole round: an announce hides the buttons, typing brings
// them back, a roll fills the labels and clears the field. The steps build on one another, so
// their order cannot be changed.
void TestBinding::typingIntoTheActiveCharacteristicRunsThePanel() {
    auto* text1 = widget<QLineEdit>("Text1");
    auto* announce = widget<QPushButton>("Command1");
    auto* roll = widget<QPushButton>("Command2");
    // An announce with empty inputs hides both buttons...
    QTest::mouseClick(announce, Qt::LeftButton);
    QVERIFY(!announce->isVisible());
    QVERIFY(!roll->isVisible());
    // ...and typing one character shows them again.
    QTest::keyClicks(text1, "1");
    QVERIFY(announce->isVisible());
    QCOMPARE(roll->text(), QString("Calculer"));
    // The field now holds "10", against "10" in Text2. With these two the scripted roll of 50 is a
    // success.
    QTest::keyClicks(text1, "0");
    QTest::keyClicks(widget<QLineEdit>("Text2"), "10");
    QTest::mouseClick(roll, Qt::LeftButton);
    QCOMPARE(widget<QLabel>("Label5")->text(), QString("50"));
    QCOMPARE(widget<QLabel>("Label6")->text(), QString("Réussite"));
    QCOMPARE(text1->text(), QString(""));
    // The same button now offers the reset, so the next press on it would clear the panel and not
    // roll again.
    QCOMPARE(roll->text(), QString("Réinitialise"));
    QVERIFY(!announce->isVisible());
    QCOMPARE(draws_->taken(), std::size_t(1));
}

// Both fields are filled on purpose: if Return or Escape did press a button, a roll would appear
// in Label5, Text1 would be cleared and a draw would be taken. The three checks at the end cover
// these traces.
void TestBinding::enterInATextBoxPressesNothing() {
    auto* text1 = widget<QLineEdit>("Text1");
    QTest::keyClicks(text1, "10");
    QTest::keyClicks(widget<QLineEdit>("Text2"), "10");
    QTest::keyClick(widget<QLineEdit>("Text2"), Qt::Key_Return);
    QTest::keyClick(widget<QLineEdit>("Text2"), Qt::Key_Escape);
    QCOMPARE(widget<QLabel>("Label5")->text(), QString(""));
    QCOMPARE(text1->text(), QString("10"));
    QCOMPARE(draws_->taken(), std::size_t(0));
}

void TestBinding::theFocusStaysWhereThePersonGoesOn_data() {
    // Two texts typed into a panel's fields, then its button pressed once or
    // twice with the mouse; a warning box is closed with OK.
    QTest::addColumn<QString>("fields");  // "Text1,Text2" or "Text3,Text4"
    QTest::addColumn<QString>("active");
    QTest::addColumn<QString>("passive");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("presses");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("warned");
    QTest::newRow("Annonce with empty inputs hides itself: its panel's first input")
        << "Text1,Text2" << "" << "" << "Command1" << 1 << "Text1" << "" << false;
    // The first press rolls and turns the caption into "Réinitialise"; the second is the reset,
    // after which the button hides. That is why this row needs two presses.
    QTest::newRow("Réinitialise hides itself: the focus stays in the resistance panel")
        << "Text1,Text2" << "10" << "10" << "Command2" << 2 << "Text1" << "" << false;
    QTest::newRow("the knock-out Annonce hides itself: the damage field, not a button")
        << "Text3,Text4" << "" << "" << "Command4" << 1 << "Text3" << "" << false;
    QTest::newRow("the knock-out Réinitialise: the damage field, not the next panel")
        << "Text3,Text4" << "7" << "10" << "Command5" << 2 << "Text3" << "" << false;
    // The second character is the capital letter O, not a zero, so the text is no number and the
    // roll button answers with a warning.
    QTest::newRow("a warning on the active characteristic: that field, its text selected")
        << "Text1,Text2" << "1O" << "10" << "Command2" << 1 << "Text1" << "1O" << true;
    QTest::newRow("a warning on the passive characteristic selects that text")
        << "Text1,Text2" << "10" << "x" << "Command1" << 1 << "Text2" << "x" << true;
    QTest::newRow("a warning on the hit points, after Annonce")
        << "Text3,Text4" << "7" << "abc" << "Command4" << 1 << "Text4" << "abc" << true;
}

// Checks the focus in the model and in Qt, since either could move without the other. The press
// hides the very button that had the focus, or opens a box that takes it away.
void TestBinding::theFocusStaysWhereThePersonGoesOn() {
    QFETCH(QString, fields);
    QFETCH(QString, active);
    QFETCH(QString, passive);
    QFETCH(QString, button);
    QFETCH(int, presses);
    QFETCH(QString, focus);
    QFETCH(QString, selected);
    QFETCH(bool, warned);
    Window& model = *program_->program().mainWindow();
    const QStringList names = fields.split(',');
    // An empty text in the row sends no key, so the field stays as the program first shows it.
    QTest::keyClicks(widget<QLineEdit>(qPrintable(names[0])), active);
    QTest::keyClicks(widget<QLineEdit>(qPrintable(names[1])), passive);
    BoxCloser closer;
    // Armed only for rows that expect a warning; without a box the closer would go on polling.
    if (warned) closer.arm();
    for (int i = 0; i < presses; ++i)
        QTest::mouseClick(widget<QPushButton>(qPrintable(button)), Qt::LeftButton);
    // A warning must have appeared exactly in the rows that name one: title is filled by the
    // closer alone.
    QCOMPARE(closer.title.isEmpty(), !warned);
    // The desktop gives the window back its activation once the box has gone.
    main().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main()));
    // focused() is an optional and is dereferenced unchecked, so the model must have a focused
    // control at this point.
    QCOMPARE(QString::fromStdString(model.control(*model.focused()).name), focus);
    QTRY_COMPARE(QApplication::focusWidget(), widget<QWidget>(qPrintable(focus)));
    auto* field = widget<QLineEdit>(qPrintable(focus));
    QCOMPARE(field->selectedText(), selected);
    // What is typed next replaces the selection and reaches the model.
    QTest::keyClicks(field, "12");
    // In the rows without a selection this holds only if the field is empty by now; in the others
    // "12" has to replace the faulty text. Text left over would stand beside the new digits.
    QCOMPARE(field->text(), QString("12"));
    QCOMPARE(model.text(model.id(focus.toStdString())), std::string("12"));
}

// The closer reads the box while the click is still running, so its fields are ready as soon as
// mouseClick() returns.
void TestBinding::theAboutBoxShowsFourLines() {
    BoxCloser closer;
    closer.arm();
    QTest::mouseClick(widget<QPushButton>("Command3"), Qt::LeftButton);
    QCOMPARE(closer.title, QString("A propos..."));
    QCOMPARE(closer.icon, QMessageBox::Information);
    QCOMPARE(closer.buttons, 1);
    const QStringList lines = closer.text.split('\n');
    // The four lines of the design, then where the help is.
    QCOMPARE(lines.size(), 5);
    QVERIFY(lines[4].contains("F1"));
    // Exactly three leading spaces are wanted: a start of three matches and a start of four must
    // not.
    QVERIFY(lines[0].startsWith("   ") && !lines[0].startsWith("    "));
    QVERIFY(lines[1].startsWith("      ("));
    QVERIFY(lines[2].endsWith("   "));
}

// A screen reader announces these names, as a field shows no caption of its own. Option2 is named
// with the text that Label16 shows, and a list's name ends in its target number so that the eight
// can be told apart.
void TestBinding::inputsHaveAccessibleNames() {
    QCOMPARE(widget<QWidget>("Text1")->accessibleName(), QString("Car. Active ?"));
    QCOMPARE(widget<QWidget>("Text4")->accessibleName(), QString("P.D.V. ?"));
    QCOMPARE(widget<QWidget>("Option2")->accessibleName(), QString("Plus. cibles séparées"));
    QCOMPARE(widget<QWidget>("Combo7")->accessibleName(), QString("Nbr. Balles ? cible 7"));
}

void TestBinding::theWindowsListsStandInLineWithTheFramesLists() {
    QTest::mouseClick(widget<QRadioButton>("Option2"), Qt::LeftButton);
    // Positions are taken in window coordinates because the lists do not all have the same parent,
    // and geometry() would then count from different corners.
    const int top = widget<QWidget>("Combo1")->mapTo(&main(), QPoint(0, 0)).y();
    int previousLeft = -1;
    for (int k = 1; k <= 8; ++k) {
        auto* list = widget<QComboBox>(("Combo" + std::to_string(k)).c_str());
        QVERIFY(list->isVisible());
        const QPoint at = list->mapTo(&main(), QPoint(0, 0));
        QCOMPARE(at.y(), top);
        // Each list is 41 pixels wide but stands 40 after the one before, so neighbours share one
        // pixel column: Combo3 covers 330 to 370 and the next list begins at 370.
        if (previousLeft >= 0) QCOMPARE(at.x() - previousLeft, 40);
        previousLeft = at.x();
    }
}

// A list counts its typed text when the focus leaves it, not at each key. The test follows the
// total in Label41 through two such edits: 3 is counted by Tab, and 9 by the press on Command7.
void TestBinding::aPressSeesTheTotalOfTheValueTypedInTheList() {
    QTest::mouseClick(widget<QRadioButton>("Option1"), Qt::LeftButton);
    auto* skill = widget<QLineEdit>("Text5");
    skill->selectAll();
    QTest::keyClicks(skill, "40");
    auto* list = widget<QComboBox>("Combo1");
    // With the mouse as the reason the field does not select its text by itself, so selectAll()
    // follows to make the typed digit replace what is there.
    list->setFocus(Qt::MouseFocusReason);
    list->lineEdit()->selectAll();
    QTest::keyClicks(list->lineEdit(), "3");
    // Leaving the list showed "Calculer"; typing alone changed no total.
    QCOMPARE(widget<QLabel>("Label41")->text(), QString("0"));
    auto* resolve = widget<QPushButton>("Command7");
    QVERIFY(!resolve->isVisible());
    // Tab out and back so that "Calculer" is shown, then type again.
    QTest::keyClick(list->lineEdit(), Qt::Key_Tab);
    QVERIFY(resolve->isVisible());
    list->setFocus(Qt::MouseFocusReason);
    list->lineEdit()->selectAll();
    QTest::keyClicks(list->lineEdit(), "9");
    // The field shows 9 while the total still holds the 3 that leaving with Tab counted.
    QCOMPARE(widget<QLabel>("Label41")->text(), QString("3"));
    // The press moves the focus first: the list's total is counted before
    // the resolution reads it. 9 bullets: 5 x 9 = 45 > 40, the skill stands.
    QTest::mouseClick(resolve, Qt::LeftButton);
    QCOMPARE(widget<QLabel>("Label41")->text(), QString("9"));
    QCOMPARE(widget<QLabel>("Label40")->text(), QString("40"));
    // The number of tests depends on the scripted draw, so only the words before and after it are
    // compared.
    QVERIFY(widget<QLabel>("Label42")->text().startsWith("Faire "));
    QVERIFY(widget<QLabel>("Label42")->text().endsWith(" Test(s) pour toucher à +40% en tir"));
}

void TestBinding::pickingFromThePopupRunsTheList() {
    QTest::mouseClick(widget<QRadioButton>("Option3"), Qt::LeftButton);
    auto* list = widget<QComboBox>("Combo4");
    list->showPopup();
    QAbstractItemView* view = list->view();
    // Opening and closing the popup may take some turns of the event loop, hence the retrying
    // checks here and after the click.
    QTRY_VERIFY(view->isVisible());
    // Rows count from 0 and the items start at "1", so row 6 is the item "7".
    const QModelIndex item = view->model()->index(6, 0);  // "7"
    // An item view receives the mouse on its viewport, and visualRect() is given in the viewport's
    // coordinates, so the click has to go there and not to the view.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(list->currentText(), QString("7"));
    QCOMPARE(widget<QLabel>("Label41")->text(), QString("7"));
    QVERIFY(widget<QPushButton>("Command7")->isVisible());
    // Typing the text of an item and pressing Enter is no pick.
    auto* other = widget<QComboBox>("Combo5");
    other->setFocus(Qt::MouseFocusReason);
    other->lineEdit()->selectAll();
    QTest::keyClicks(other->lineEdit(), "2");
    QTest::keyClick(other->lineEdit(), Qt::Key_Return);
    QCOMPARE(widget<QLabel>("Label41")->text(), QString("7"));
}

void TestBinding::enterInAListAddsNoItem() {
    QTest::mouseClick(widget<QRadioButton>("Option1"), Qt::LeftButton);
    auto* list = widget<QComboBox>("Combo1");
    list->setFocus(Qt::MouseFocusReason);
    list->lineEdit()->selectAll();
    QTest::keyClicks(list->lineEdit(), "25");
    QTest::keyClick(list->lineEdit(), Qt::Key_Return);
    // An editable QComboBox appends the typed text as a new item on Return by default, which would
    // make eleven. "25" is none of the ten items, so an insertion could not go unnoticed.
    QCOMPARE(list->count(), 10);
    QCOMPARE(list->lineEdit()->text(), QString("25"));
    // Typing "1" is not completed into "10".
    list->lineEdit()->selectAll();
    QTest::keyClicks(list->lineEdit(), "1");
    QCOMPARE(list->lineEdit()->text(), QString("1"));
}

// Option1 shows one target, so of the eight lists only Combo1 may take the focus. Finding Combo1
// and Text5 among the stops proves that the walk went far enough for the missing lists to mean
// something.
void TestBinding::theListsOfHiddenTargetsTakeNoFocus() {
    QTest::mouseClick(widget<QRadioButton>("Option1"), Qt::LeftButton);
    QStringList visited;
    QWidget* start = QApplication::focusWidget();
    QVERIFY(start);
    for (int i = 0; i < 20; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QString name = QApplication::focusWidget()->objectName();
        // The focus may sit on a nameless inner widget, such as a list's line edit; the parent's
        // name then stands for it.
        if (name.isEmpty()) name = QApplication::focusWidget()->parentWidget()->objectName();
        visited << name;
    }
    QVERIFY(visited.contains("Combo1"));
    QVERIFY(visited.contains("Text5"));
    for (int k = 2; k <= 8; ++k) QVERIFY(!visited.contains(QString("Combo%1").arg(k)));
}

void TestBinding::bothWindowsCarryTheProgramIcon() {
    QtWindow* loc = openLocation();
    QVERIFY(loc);
    // The mansion drawn square at the sides a title bar, a task bar or a
    // window list shows, and none larger: the icon theme has those.
    const QList<QSize> squares{QSize(16, 16), QSize(22, 22), QSize(24, 24), QSize(32, 32),
                               QSize(48, 48)};
    // Both pointers are cast to QWidget* because the elements of a braced list in a range loop
    // must share one type.
    for (QWidget* w : {static_cast<QWidget*>(&main()), static_cast<QWidget*>(loc)}) {
        QCOMPARE(w->windowIcon().availableSizes(), squares);
        // The picture for 32 pixels must equal the stored drawing itself, which a version scaled
        // from another side would not.
        QCOMPARE(w->windowIcon().pixmap(QSize(32, 32)).toImage(),
                 velmorade::app::ProgramIconDrawing(32));
    }
}

void TestBinding::theWindowIconHoldsTheDrawingsOfTheIconsFolder_data() {
    QTest::addColumn<int>("side");
    for (const int side : velmorade::app::kProgramIconSides)
        QTest::addRow("the %d-pixel side", side) << side;
}

void TestBinding::theWindowIconHoldsTheDrawingsOfTheIconsFolder() {
    // The pixels stored in the program are those of the drawing the icon
    // theme installs, pixel for pixel.
    QFETCH(int, side);
    const QString file =
        QStringLiteral(VELMORADE_ASSETS_DIR "/icons/%1/velmorade.png").arg(side);
    const QImage drawing(file, "PNG");
    // Checked on its own so that a wrong path reports the file's name and not a mere difference
    // between images.
    QVERIFY2(!drawing.isNull(), qPrintable(file + " cannot be read"));
    const QImage stored = velmorade::app::ProgramIconDrawing(side);
    // Images of different formats do not compare as equal, so the file's picture is converted to
    // the stored format before the pixels are compared.
    QCOMPARE(stored.format(), QImage::Format_ARGB32);
    QCOMPARE(stored, drawing.convertToFormat(QImage::Format_ARGB32));
}

// Image1 stays visible under whichever picture marks the struck location. A picture holds no
// pixmap until it is first shown, so a null pixmap also proves that it has not been struck yet.
void TestBinding::theLocationWindowShowsTheStruckLocation() {
    // The first press draws: roll 50 is the sternum, Image34.
    QtWindow* loc = openLocation();
    QVERIFY(loc);
    QCOMPARE(loc->windowTitle(), QString("Localisation"));
    QCOMPARE(loc->size(), QSize(250, 311));
    QTRY_COMPARE(QApplication::focusWidget(), loc->widget(std::string_view("Command1")));
    auto picture = [loc](int n) {
        return static_cast<QLabel*>(loc->widget(std::string_view("Image" + std::to_string(n))));
    };
    QCOMPARE(picture(1)->geometry(), QRect(0, 0, 249, 289));
    QVERIFY(!picture(1)->pixmap().isNull());
    // Pictures not yet shown have not been decoded.
    for (int n = 2; n <= 34; ++n) QVERIFY(picture(n)->pixmap().isNull());

    QTest::mouseClick(static_cast<QPushButton*>(loc->widget(std::string_view("Command2"))),
                      Qt::LeftButton);
    QVERIFY(picture(34)->isVisible());
    QVERIFY(picture(1)->isVisible());
    QCOMPARE(picture(34)->pixmap().size(), QSize(249, 289));
    for (int n = 2; n <= 33; ++n) {
        QVERIFY(!picture(n)->isVisible());
        QVERIFY(picture(n)->pixmap().isNull());
    }
    // A typed roll: 42 is the left lung and heart.
    auto* input = static_cast<QLineEdit*>(loc->widget(std::string_view("Text2")));
    QCOMPARE(input->text(), QString("0"));
    input->selectAll();
    QTest::keyClicks(input, "42");
    QTest::mouseClick(static_cast<QPushButton*>(loc->widget(std::string_view("Command2"))),
                      Qt::LeftButton);
    QVERIFY(picture(33)->isVisible());
    QVERIFY(!picture(34)->isVisible());
    // The press puts the field back to "0", so the next press would not use the typed 42 again.
    QCOMPARE(input->text(), QString("0"));
    QVERIFY(!loc->widget(std::string_view("Text1"))->isVisible());
    // Two presses but one draw: a typed roll takes nothing from the script.
    QCOMPARE(draws_->taken(), std::size_t(1));
}

// The typed "17" is the marker: a window built anew would show "0" in Text2, even if it happened
// to stand at the same address.
void TestBinding::locOnAnOpenWindowKeepsItAndRaisesIt() {
    QtWindow* loc = openLocation();
    QVERIFY(loc);
    auto* input = static_cast<QLineEdit*>(loc->widget(std::string_view("Text2")));
    input->selectAll();
    QTest::keyClicks(input, "17");
    // Minimized first, so that the second press has something visible to undo.
    loc->showMinimized();
    QTest::mouseClick(widget<QPushButton>("Command9"), Qt::LeftButton);
    QCOMPARE(location(), loc);
    QVERIFY(!loc->isMinimized());
    QCOMPARE(input->text(), QString("17"));
}

void TestBinding::closingTheMainWindowLeavesTheLocationWindow() {
    QtWindow* loc = openLocation();
    QVERIFY(loc);
    // A QPointer turns null when its object is destroyed. It is taken now because main() cannot be
    // used once the model has dropped its window.
    QPointer<QtWindow> mainWindow(&main());
    QVERIFY(mainWindow->close());
    // The model lets go of the window as soon as it closes, but the widget itself is deleted later
    // from the event loop, so its end is awaited below.
    QVERIFY(program_->program().mainWindow() == nullptr);
    QVERIFY(program_->program().running());
    QTRY_VERIFY(mainWindow.isNull());
    QVERIFY(loc->isVisible());
    QVERIFY(loc->close());
    // The program runs as long as one of its windows is open, so closing the second one ends it.
    QVERIFY(!program_->program().running());
}

VELMORADE_BINDING_TEST_MAIN(TestBinding)

#include "test_binding.moc"
