// A person's keys, clicks and wheel on the real widgets, offscreen: edits in
// the middle of a text keep the caret and the undo history, a list's arrow
// keys and wheel are picks, Tab selects the text it lands in, Enter presses
// the focused button, and an input method's composition lands where it was
// made. After each case the model holds what the widget shows.
#include <QtTest>

#include <QAccessible>
#include <QApplication>
#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "app/qt/windows/qt_program.h"
#include "support/binding_test_main.h"
#include "support/scripted_draws.h"
#include "support/typing.h"

using velmorade::app::ControlId;
using velmorade::app::QtProgram;
using velmorade::app::QtWindow;
using velmorade::app::Window;
using velmorade::rules::NumberFormat;
using velmorade::testing::Play;
using velmorade::testing::ScriptedDraws;
using velmorade::testing::Wheel;

// Each case acts on the widget as a person would, then compares the widget's text with the
// model's: an edit that reached only one of the two fails. Every row gets a new program from
// init(), so nothing typed or chosen carries over.
class TestBindingInput : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void editsLandWhereTheCaretIs_data();
    void editsLandWhereTheCaretIs();
    void arrowKeysAndTheWheelPickFromAList_data();
    void arrowKeysAndTheWheelPickFromAList();
    void aResolutionCountsTheBulletsTheListShows();
    void theWheelOverAListWithoutTheFocusChangesNothing();
    void tabSelectsTheTextItLandsIn_data();
    void tabSelectsTheTextItLandsIn();
    void tabIntoTheRollInputSelectsItsZero();
    void enterAndSpacePressTheFocusedButton_data();
    void enterAndSpacePressTheFocusedButton();
    void aCompositionLandsAtTheCaret();
    void theContextMenusEditsReachTheModel_data();
    void theContextMenusEditsReachTheModel();
    void textDroppedIntoABoxReachesTheModel();
    void textSetThroughTheAccessibilityInterfaceReachesTheModel_data();
    void textSetThroughTheAccessibilityInterfaceReachesTheModel();
    void arrowKeysAmongTheOptionButtonsChooseOne_data();
    void arrowKeysAmongTheOptionButtonsChooseOne();

private:
    QtWindow& main() { return *program_->window(program_->program().mainWindow()); }
    // The model behind the window that main() returns. Both are looked up on each call and need
    // the main window to be open.
    Window& model() { return *program_->program().mainWindow(); }
    template <typename T = QWidget>
    T* widget(const QString& name) {
        return qobject_cast<T*>(main().widget(std::string_view(name.toStdString())));
    }
    // Reads the text from the model, not from the widget; the checks set it beside
    // field(name)->text().
    QString modelText(const QString& name) {
        return QString::fromStdString(model().text(model().id(name.toStdString())));
    }
    // The line edit of a text box or of a list's field.
    QLineEdit* field(const QString& name) {
        // A list keeps its text in an inner line edit, so that is what has to be read, while the
        // list itself is what holds the focus. For a control that is neither kind the result is
        // null.
        QWidget* w = widget(name);
        if (auto* list = qobject_cast<QComboBox*>(w)) return list->lineEdit();
        return qobject_cast<QLineEdit*>(w);
    }
    // A person's click into the field, at its right end.
    void clickInto(const QString& name) {
        QLineEdit* edit = field(name);
        // Three pixels from the right edge lies beyond a short text, so the caret lands after its
        // last character.
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 3, edit->height() / 2));
        // A list holds the focus itself, for its field.
        QTRY_COMPARE(QApplication::focusWidget(), widget(name));
    }
    // A failed QVERIFY returns only from the function it stands in: here the failure is recorded,
    // but the calling test goes on. The same holds for the check in clickInto().
    void chooseSingleTarget() {
        QTest::mouseClick(widget<QRadioButton>("Option1"), Qt::LeftButton);
        QVERIFY(widget("Combo1")->isVisible());
    }

    std::unique_ptr<ScriptedDraws> draws_;
    std::unique_ptr<QtProgram> program_;
};

void TestBindingInput::init() {
    // Two equal draws are scripted, each made to come out as 3 of 5. A resolution of five bullets
    // therefore gives 3 hits.
    draws_ = std::make_unique<ScriptedDraws>(
        std::vector<float>{ScriptedDraws::ForUpTo(5, 3), ScriptedDraws::ForUpTo(5, 3)});
    program_ = std::make_unique<QtProgram>(*draws_, NumberFormat{","});
    QVERIFY(QTest::qWaitForWindowExposed(&main()));
    main().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main()));
    // The paste rows rely on this text. It is set again for each case, since a Cut in an earlier
    // one replaces the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("99"));
}

void TestBindingInput::cleanup() {
    program_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    draws_.reset();
}

void TestBindingInput::editsLandWhereTheCaretIs_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    for (const char* control : {"Text1", "Combo1"}) {
        const bool list = QByteArray(control) == "Combo1";
        // A list's field starts as "0"; select it away so both start empty.
        const QString start = list ? "<SelectAll><Delete>" : "";
        const char* where = list ? "a list's field" : "a text box";
        // Home and Right put the caret after the 1, so "23" goes between the digits: 1, 23, 5
        // gives "1235". Had the text been written back with the caret sent to the end, "1523"
        // would appear.
        QTest::addRow("digits typed after Home and Right go in the middle, in %s", where)
            << control << start + "15<Home><Right>23" << "1235";
        QTest::addRow("Delete in the middle takes the next character, in %s", where)
            << control << start + "1234<Home><Right><Delete>" << "134";
        QTest::addRow("Backspace in the middle takes the previous character, in %s", where)
            << control << start + "1234<Left><Backspace>" << "124";
        // The text runs "12", then "312", then "12" again. Moving the caret ends the first stretch
        // of typing, so one undo takes back the 3 alone.
        QTest::addRow("undo takes back what was typed after a caret move, in %s", where)
            << control << start + "12<Home>3<Undo>" << "12";
        QTest::addRow("redo puts it back, in %s", where)
            << control << start + "12<Home>3<Undo><Redo>" << "312";
        // The clipboard's "99" goes in between the two digits: 1, 99, 2.
        QTest::addRow("paste goes in at the caret, in %s", where)
            << control << start + "12<Left><Paste>" << "1992";
    }
}

// A list is hidden until a mode is chosen, so the single target has to be chosen before the click.
// The keys then go through Play(), with names in angle brackets for the keys that are not
// characters.
void TestBindingInput::editsLandWhereTheCaretIs() {
    QFETCH(QString, control);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    if (control.startsWith("Combo")) chooseSingleTarget();
    clickInto(control);
    Play(keys);
    QCOMPARE(field(control)->text(), shown);
    QCOMPARE(modelText(control), shown);
    // Typing into a list runs nothing: its total is still the mode's "0".
    if (control.startsWith("Combo")) QCOMPARE(widget<QLabel>("Label41")->text(), QString("0"));
}

void TestBindingInput::arrowKeysAndTheWheelPickFromAList_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("total");  // Label41, as the list's picks leave it
    // The field starts with "0", which is no item. The first Down therefore picks "1" and the
    // fifth picks "5".
    QTest::newRow("Down five times from the design text shows and counts the fifth item")
        << "<Down><Down><Down><Down><Down>" << "5" << "5";
    QTest::newRow("Up steps back one item") << "<Down><Down><Down><Up>" << "2" << "2";
    QTest::newRow("PageDown and PageUp step one item each")
        << "<PageDown><PageDown><PageDown><PageUp>" << "2" << "2";
    // The step starts from the text in the field: "7" is typed but matches an item, so Down goes
    // on to "8", and this pick is counted.
    QTest::newRow("Down steps from an item's text typed in the field")
        << "<SelectAll>7<Down>" << "8" << "8";
    QTest::newRow("Up from the design text, which is no item, picks nothing")
        << "<Up>" << "0" << "0";
    // "10" is the last item, so there is nothing to step to. The total stays at "0" because the
    // text was only typed, never picked.
    QTest::newRow("Down past the last item picks nothing")
        << "<SelectAll>10<Down>" << "10" << "0";
    // Two steps pick "2". After Home the 7 goes before it and makes "72", while the total keeps
    // the 2 of the last pick.
    QTest::newRow("Home and End move the caret, not the item")
        << "<Down><Down><Home>7<End>" << "72" << "2";
    QTest::newRow("the wheel down over the focused list picks the next item")
        << "<WheelDown><WheelDown><WheelDown>" << "3" << "3";
    QTest::newRow("the wheel up picks the item before")
        << "<Down><Down><Down><WheelUp>" << "2" << "2";
}

// Text and total are compared separately because they may differ: a pick changes both, typing
// changes the text alone.
void TestBindingInput::arrowKeysAndTheWheelPickFromAList() {
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QString, total);
    chooseSingleTarget();
    clickInto("Combo1");
    Play(keys);
    QCOMPARE(field("Combo1")->text(), shown);
    QCOMPARE(modelText("Combo1"), shown);
    QCOMPARE(widget<QLabel>("Label41")->text(), total);
    // The list's popup never opened.
    QVERIFY(!widget<QComboBox>("Combo1")->view()->isVisible());
}

// The picks alone have counted the five bullets, so the press on Command7 finds the total ready.
// This is the case where five times the bullets stays below the skill; with nine bullets it would
// be 45, and the 40 would stand.
void TestBindingInput::aResolutionCountsTheBulletsTheListShows() {
    chooseSingleTarget();
    clickInto("Text5");
    Play("<SelectAll>40");
    clickInto("Combo1");
    Play("<Down><Down><Down><Down><Down>");
    QTest::mouseClick(widget<QPushButton>("Command7"), Qt::LeftButton);
    // 5 bullets: 5 x 5 = 25 is below the skill; the draw gives 3 hits of 5.
    QCOMPARE(widget<QLabel>("Label41")->text(), QString("5"));
    QCOMPARE(widget<QLabel>("Label40")->text(), QString("25"));
    QCOMPARE(widget<QLabel>("Label42")->text(),
             QString("Faire 3 Test(s) pour toucher à + 25% en tir"));
    // One draw settles the whole resolution, however many bullets there are; the second scripted
    // one stays unused.
    QCOMPARE(draws_->taken(), std::size_t(1));
}

// Option2 shows several lists at once, so one can have the focus while the wheel turns over
// another. Scrolling past a list by chance must not change its number, nor pull the focus to it.
void TestBindingInput::theWheelOverAListWithoutTheFocusChangesNothing() {
    QTest::mouseClick(widget<QRadioButton>("Option2"), Qt::LeftButton);
    clickInto("Combo1");
    Wheel(widget("Combo2"), -1);
    Wheel(widget("Combo2"), -1);
    QCOMPARE(widget<QComboBox>("Combo2")->currentText(), QString("0"));
    QCOMPARE(modelText("Combo2"), QString("0"));
    QCOMPARE(QApplication::focusWidget(), widget("Combo1"));
    QCOMPARE(widget<QLabel>("Label41")->text(), QString("0"));
}

void TestBindingInput::tabSelectsTheTextItLandsIn_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("how");  // "Tab", "Backtab" or "click"
    QTest::addColumn<QString>("shown");  // after typing "42"
    QTest::newRow("Tab into the skill selects it, so typing replaces it")
        << "Text5" << "Tab" << "42";
    QTest::newRow("Shift+Tab into the skill selects it too") << "Text5" << "Backtab" << "42";
    QTest::newRow("Tab into a list's field selects it") << "Combo1" << "Tab" << "42";
    QTest::newRow("Shift+Tab into a list's field selects it") << "Combo1" << "Backtab" << "42";
    // The caret stands after the "0" that is already there, so the typed "42" is added to it and
    // not put in its place.
    QTest::newRow("a click places the caret and selects nothing") << "Text5" << "click" << "042";
    QTest::newRow("a click into a list's field selects nothing") << "Combo1" << "click" << "042";
}

// The target is entered from its neighbour in the model's tab order, so a single key has to land
// in it. Both ways of arriving then type the same "42", and the resulting text shows whether the
// old "0" was selected.
void TestBindingInput::tabSelectsTheTextItLandsIn() {
    QFETCH(QString, control);
    QFETCH(QString, how);
    QFETCH(QString, shown);
    chooseSingleTarget();
    QCOMPARE(field(control)->text(), QString("0"));
    if (how == "click") {
        clickInto(control);
        QVERIFY(!field(control)->hasSelectedText());
    } else {
        // Start from the control before it (after it, for Shift+Tab).
        const ControlId target = model().id(control.toStdString());
        const auto order = model().tabOrder();
        // The index of the target in the tab order. The control has to be in that order, or the
        // neighbour worked out from it means nothing.
        const auto at = std::find(order.begin(), order.end(), target) - order.begin();
        const auto n = static_cast<std::ptrdiff_t>(order.size());
        // Tab needs the control before the target, Shift+Tab the one after it. Adding n - 1 in
        // place of taking 1 away keeps the sum from going negative: for a target at 0, (0 + n - 1)
        // % n is n - 1, the last control.
        const ControlId from = order[static_cast<std::size_t>((at + (how == "Tab" ? n - 1 : 1)) % n)];
        // The focus is set in the model, and the next line waits until Qt has followed. The key
        // must not be sent before that, or it would start from the wrong widget.
        QVERIFY(model().focus(from));
        QTRY_COMPARE(main().controlOf(QApplication::focusWidget()), std::optional(from));
        Play("<" + how + ">");
        QCOMPARE(QApplication::focusWidget(), widget(control));
        QCOMPARE(field(control)->selectedText(), QString("0"));
    }
    Play("42");
    QCOMPARE(field(control)->text(), shown);
    QCOMPARE(modelText(control), shown);
}

// The tab order is walked until the roll input is reached, in at most six presses, so a lost input
// ends in a failed check and not in an endless loop.
void TestBindingInput::tabIntoTheRollInputSelectsItsZero() {
    QTest::mouseClick(widget<QPushButton>("Command9"), Qt::LeftButton);
    QtWindow* loc = program_->window(program_->program().locationWindow());
    QVERIFY(loc);
    QVERIFY(QTest::qWaitForWindowActive(loc));
    auto* input = qobject_cast<QLineEdit*>(loc->widget(std::string_view("Text2")));
    QVERIFY(input);
    // From the button before it in the tab order, whichever holds the focus.
    for (int i = 0; i < 6 && QApplication::focusWidget() != input; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), input);
    QCOMPARE(input->selectedText(), QString("0"));
    QTest::keyClicks(input, "42");
    QCOMPARE(input->text(), QString("42"));
    // The main window has a Text2 as well, so the text must be read from the location window's own
    // model.
    Window& model = *program_->program().locationWindow();
    QCOMPARE(model.text(model.id("Text2")), std::string("42"));
}

void TestBindingInput::enterAndSpacePressTheFocusedButton_data() {
    QTest::addColumn<QString>("key");
    QTest::newRow("Return presses it") << "<Return>";
    QTest::newRow("the keypad's Enter presses it") << "<Enter>";
    QTest::newRow("Space presses it") << "<Space>";
}

// The button gets the focus through the model, not by a click, which would already press it. Its
// hiding is the visible trace of the press, and it is checked in the widget and in the model.
void TestBindingInput::enterAndSpacePressTheFocusedButton() {
    QFETCH(QString, key);
    // "Annonce" with empty inputs hides both buttons of the resistance panel.
    QVERIFY(model().focus(model().id("Command1")));
    QTRY_COMPARE(QApplication::focusWidget(), widget("Command1"));
    Play(key);
    QVERIFY(!widget("Command1")->isVisible());
    QVERIFY(!model().isVisible(model().id("Command1")));
    // The key worked on the focused button without any button having become a default one, which
    // would also answer Return from a text box.
    for (auto* button : main().findChildren<QPushButton*>()) QVERIFY(!button->isDefault());
}

void TestBindingInput::aCompositionLandsAtTheCaret() {
    clickInto("Text1");
    Play("15<Home><Right>");
    QLineEdit* edit = field("Text1");
    // A dead key: the accent waits as a composition, then the letter commits.
    QInputMethodEvent compose(QStringLiteral("^"), {});
    QApplication::sendEvent(edit, &compose);
    // Text still being composed is not part of text(), so neither the widget nor the model may
    // change yet.
    QCOMPARE(edit->text(), QString("15"));
    QCOMPARE(modelText("Text1"), QString("15"));
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("ê"));
    QApplication::sendEvent(edit, &commit);
    // The caret stood after the 1, so the letter goes between the digits and the caret ends behind
    // it, at position 2.
    QCOMPARE(edit->text(), QString("1ê5"));
    QCOMPARE(modelText("Text1"), QString("1ê5"));
    QCOMPARE(edit->cursorPosition(), 2);
    // QLineEdit::setText() clears the undo history. An undo still on offer shows that the model's
    // answer to the edit was not written back over the field.
    QVERIFY(edit->isUndoAvailable());
}

void TestBindingInput::theContextMenusEditsReachTheModel_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("keys");    // before the menu
    QTest::addColumn<QString>("action");  // the entry in Qt's menu (untranslated here)
    QTest::addColumn<QString>("shown");
    for (const char* control : {"Text1", "Combo1"}) {
        const char* where = QByteArray(control) == "Combo1" ? "a list's field" : "a text box";
        // Selects whatever is there, types "12" over it and leaves the caret between the two
        // digits.
        const QString start = "<SelectAll>12<Left>";
        // One undo takes back the whole "12" and returns what it replaced: nothing in the text
        // box, but the "0" of the list's field.
        QTest::addRow("Undo takes back the typing, in %s", where)
            << control << start << "Undo" << (QByteArray(control) == "Combo1" ? "0" : "");
        QTest::addRow("Paste goes in at the caret, in %s", where)
            << control << start << "Paste" << "1992";
        QTest::addRow("Cut takes the selection away, in %s", where)
            << control << start + "<SelectAll>" << "Cut" << "";
        QTest::addRow("Delete takes the selection away, in %s", where)
            << control << start + "<SelectAll>" << "Delete" << "";
    }
}

// Builds the field's standard menu and triggers an entry directly, so no popup has to open. These
// edits reach the field without a key press, and the model must learn of them all the same.
void TestBindingInput::theContextMenusEditsReachTheModel() {
    QFETCH(QString, control);
    QFETCH(QString, keys);
    QFETCH(QString, action);
    QFETCH(QString, shown);
    if (control.startsWith("Combo")) chooseSingleTarget();
    clickInto(control);
    Play(keys);
    // The menu a right click opens, its entry chosen.
    std::unique_ptr<QMenu> menu(field(control)->createStandardContextMenu());
    QAction* entry = nullptr;
    // An entry's text carries an ampersand for its mnemonic and, after a tab, its shortcut. Both
    // are stripped before the comparison, so "&Undo", a tab and "Ctrl+Z" match "Undo".
    for (QAction* a : menu->actions())
        if (a->text().remove('&').section('\t', 0, 0) == action) entry = a;
    QVERIFY2(entry, qPrintable("no entry " + action));
    // Triggering a disabled action does nothing, so this check tells an unusable entry apart from
    // an edit that failed to reach the model.
    QVERIFY(entry->isEnabled());
    entry->trigger();
    QCOMPARE(field(control)->text(), shown);
    QCOMPARE(modelText(control), shown);
}

void TestBindingInput::textDroppedIntoABoxReachesTheModel() {
    // A box's own text cannot be dragged out (Qt's default for a line edit:
    // pressing and moving selects); text from elsewhere can be dropped in.
    clickInto("Text1");
    Play("15");
    // The focus is moved away from the target, so the drop arrives in a box that a person is not
    // typing in.
    clickInto("Text2");
    QLineEdit* target = field("Text1");
    QMimeData data;
    data.setText(QStringLiteral("3"));
    const QPoint at(2, target->height() / 2);  // before the "1"
    // Enter, move and drop are sent in the order of a real drag. The box must accept the enter
    // event, as Qt gives a real drop only to a widget that agreed to the drag.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // The drop point lies two pixels from the left edge, before the first digit, so the "3" goes
    // in front of "15".
    QCOMPARE(target->text(), QString("315"));
    QCOMPARE(modelText("Text1"), QString("315"));
    // The model's focus is where Qt's is, wherever the drop left it.
    QCOMPARE(main().controlOf(QApplication::focusWidget()), model().focused());
}

void TestBindingInput::textSetThroughTheAccessibilityInterfaceReachesTheModel_data() {
    // What a screen reader, dictation or an on-screen keyboard does through
    // AT-SPI's EditableText, which Qt turns into these calls.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("how");  // value, replace, insert, delete
    QTest::addColumn<QString>("shown");
    QTest::newRow("the whole value of a text box") << "Text1" << "value" << "12";
    QTest::newRow("a text box's text replaced") << "Text2" << "replace" << "10,5";
    // The box is empty at the start, so the inserted "-9" is the whole text afterwards.
    QTest::newRow("text inserted at the start of a text box") << "Text1" << "insert" << "-9";
    QTest::newRow("a list's field replaced") << "Combo1" << "replace" << "10,5";
    QTest::newRow("a list's field's text deleted") << "Combo1" << "delete" << "";
}

// Text set this way comes with no key, click or focus change before it, so the program has to
// treat it as a person's edit of its own accord.
void TestBindingInput::textSetThroughTheAccessibilityInterfaceReachesTheModel() {
    QFETCH(QString, control);
    QFETCH(QString, how);
    QFETCH(QString, shown);
    if (control.startsWith("Combo")) chooseSingleTarget();
    // The resistance panel's buttons hidden first, so that the Change the
    // new text runs must show them again.
    QTest::mouseClick(widget<QPushButton>("Command1"), Qt::LeftButton);
    QVERIFY(!widget("Command1")->isVisible());
    QLineEdit* edit = field(control);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(edit);
    QVERIFY(a && a->editableTextInterface() && a->textInterface());
    // The length is taken before the edit, so the range from 0 to length covers the whole old
    // text, such as the single "0" of a list's field.
    const int length = a->textInterface()->characterCount();
    if (how == "value") a->setText(QAccessible::Value, shown);
    if (how == "replace") a->editableTextInterface()->replaceText(0, length, shown);
    // The inserted text is written out here, so the row's expected text has to stay in step with
    // it.
    if (how == "insert") a->editableTextInterface()->insertText(0, "-9");
    if (how == "delete") a->editableTextInterface()->deleteText(0, length);
    QCOMPARE(edit->text(), shown);
    QCOMPARE(modelText(control), shown);
    // A person's edit: the model's focus went to the field, and a text box's
    // Change ran.
    QCOMPARE(model().focused(), std::optional(model().id(control.toStdString())));
    // Only the text boxes used here belong to the resistance panel. An edit in a list does not
    // bring its buttons back, so those rows do not ask for it.
    if (control.startsWith("Text")) QCOMPARE(widget("Command1")->isVisible(), true);
}

void TestBindingInput::arrowKeysAmongTheOptionButtonsChooseOne_data() {
    QTest::addColumn<bool>("clickedFirst");  // else the first mode has the focus, unselected
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("chosen");
    // Every arrow moves and chooses, going round the group in tab order.
    QTest::newRow("Right moves to the next mode and chooses it") << true << "<Right>" << "Option2";
    QTest::newRow("Down chooses the next mode as Right does") << true << "<Down>" << "Option2";
    QTest::newRow("Up goes round from the first mode to the last") << true << "<Up>" << "Option3";
    QTest::newRow("Left goes round from the first mode to the last") << true << "<Left>"
                                                                      << "Option3";
    QTest::newRow("Right twice reaches the third mode") << true << "<Right><Right>" << "Option3";
    // From the first mode the three steps go to the second, the third and round to the first
    // again.
    QTest::newRow("Right past the last mode comes round to the first")
        << true << "<Right><Right><Right>" << "Option1";
    QTest::newRow("Left comes back and chooses again") << true << "<Right><Right><Left>"
                                                       << "Option2";
    // The step counts from the button with the focus, not from the first one: Option1 is focused
    // but unselected, and Right goes past it to Option2.
    QTest::newRow("with nothing chosen yet, Right chooses the next mode")
        << false << "<Right>" << "Option2";
    QTest::newRow("with nothing chosen yet, Up chooses the last mode") << false << "<Up>"
                                                                       << "Option3";
}

// The two ways to start differ in one point: a click focuses the first option and chooses it,
// while focus() leaves it unchosen.
void TestBindingInput::arrowKeysAmongTheOptionButtonsChooseOne() {
    QFETCH(bool, clickedFirst);
    QFETCH(QString, keys);
    QFETCH(QString, chosen);
    if (clickedFirst)
        QTest::mouseClick(widget<QRadioButton>("Option1"), Qt::LeftButton);
    else
        QVERIFY(model().focus(model().id("Option1")));  // where Tab brings it
    QTRY_COMPARE(QApplication::focusWidget(), widget("Option1"));
    Play(keys);
    QCOMPARE(QApplication::focusWidget(), widget(chosen));
    QCOMPARE(model().focused(), std::optional(model().id(chosen.toStdString())));
    // All three options are compared with the expected one, in the widget and in the model, so a
    // mode left selected beside the new one would fail too.
    for (const char* option : {"Option1", "Option2", "Option3"}) {
        QCOMPARE(widget<QRadioButton>(option)->isChecked(), chosen == option);
        QCOMPARE(model().isSelected(model().id(option)), chosen == option);
    }
    // The mode's Click ran: only "Une cible" keeps the second list hidden.
    QCOMPARE(widget("Combo2")->isVisible(), chosen != "Option1");
}

VELMORADE_BINDING_TEST_MAIN(TestBindingInput)

#include "test_binding_input.moc"
