// A line edit holding a text far longer than its window (long_text.h): a
// person's keys, the clipboard, the context menu, an input method and the
// program's writes act on the whole text, the line edit holds only a window
// of it, and the window is always the whole text's at its place. Then the
// real binding: a huge paste into "Car. Active ?" reaches the model whole.
#include <QtTest>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QAccessible>
#include <memory>

#include "app/qt/mirror/accessibility.h"
#include "app/qt/mirror/input_widgets.h"
#include "app/qt/mirror/long_text.h"
#include "app/qt/windows/qt_program.h"
#include "support/scripted_draws.h"
#include "support/typing.h"

using velmorade::app::LongText;
using velmorade::testing::Play;

namespace {

// Every length below is a multiple of this or an offset from it, so the cases still cross the
// window's edge if the window's size changes.
constexpr qsizetype kWindow = LongText::kWindowChars;

// 0123456789 again and again: a place in it shows in its digits.
QString Digits(qsizetype n) {
    QString text(n, QChar('0'));
    // The digit is the index modulo 10, so places 0, 10 and 20 all show '0'. A text that lost or
    // gained a character other than a multiple of ten shows the wrong digit from there on.
    for (qsizetype i = 0; i < n; ++i) text[i] = QChar('0' + int(i % 10));
    return text;
}

}  // namespace

class TestLongText : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void editsActOnTheWholeText_data();
    void editsActOnTheWholeText();
    void theProgramsWriteShowsTheEndOfTheText();
    void aWindowNeverCutsACharacterInTwo();
    void aSetTextFromElsewhereReplacesTheWholeText();
    void tabIntoTheBoxSelectsTheWholeText();
    void theContextMenuActsOnTheWholeText();
    void anInputMethodsLongCommitGoesInWhole();
    void aLongDropGoesInWhereItFalls();
    void aPersonsKeysDoAsInAPlainLineEdit();
    void aHugePasteReachesTheModelWhole();
    void aHugePasteIntoAListsFieldReachesTheModelWhole();
    void everyDoorKeepsALongTextWhole_data();
    void everyDoorKeepsALongTextWhole();
    void undoKeepsAFewStatesOfHugeEdits();
    void manyEditsKeepABoundedUndo();
    void theLineEditsOwnUndoIsBounded();

private:
    // The window is the whole text's at its place, and no longer than a
    // window and the margin the caret may type into it.
    void checkWindow() {
        const QString whole = text_->text();
        // The bound allows the margin because typing may lengthen the line edit before its window
        // is cut anew. The tests that need an exact window compare with kWindow themselves.
        QVERIFY(edit_->text().size() <= kWindow + LongText::kMarginChars);
        // Taking as many characters of the whole text as the line edit shows, from windowStart on,
        // catches both a wrong place and a window whose content has fallen behind the whole text.
        // For a short text the start is 0 and the two are equal.
        QCOMPARE(edit_->text(), whole.mid(text_->windowStart(), edit_->text().size()));
    }

    // The fixture owns the line edit, and init makes a new one for each row.
    std::unique_ptr<QLineEdit> edit_;
    // Attach hands this out for edit_. It is not deleted here: cleanup destroys the line edit and
    // then only clears the pointer, so it must not be used after edit_ is reset.
    LongText* text_ = nullptr;
};

void TestLongText::init() {
    // The binding's field, read through its own accessible interface.
    velmorade::app::InstallAccessibleInterfaces();
    edit_ = std::make_unique<velmorade::app::TextField>(nullptr);
    text_ = LongText::Of(edit_.get());
    edit_->show();
    QVERIFY(QTest::qWaitForWindowExposed(edit_.get()));
}

void TestLongText::cleanup() {
    edit_.reset();
    text_ = nullptr;
}

// Each row gives the text the program writes first, the clipboard before the keys, the keys in
// Play's notation, the whole text expected and the clipboard expected afterwards. The program's
// write leaves the caret at the end, so a script that does not start with Home works from there.
void TestLongText::editsActOnTheWholeText_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("whole");
    QTest::addColumn<QString>("copied");  // the clipboard afterwards

    // Twenty windows long, so that an edit at one end lies far outside a window at the other.
    const QString t = Digits(20 * kWindow);
    const qsizetype n = t.size();
    QTest::newRow("typing at the end adds to the whole text") << t << "" << "ab" << t + "ab" << "";
    QTest::newRow("Backspace at the end takes the last character")
        << t << "" << "<Backspace>" << t.left(n - 1) << "";
    QTest::newRow("Home then a key types in front of the whole text")
        << t << "" << "<Home>x" << "x" + t << "";
    QTest::newRow("Home then Delete takes the first character")
        << t << "" << "<Home><Delete>" << t.mid(1) << "";
    // The caret starts at n, and 3000 steps left bring it to n - 3000, so the z goes in with
    // exactly 3000 characters behind it. A step lost or doubled while the window moves would shift
    // the z.
    QTest::newRow("the caret walks out of the window and the window follows it")
        << t << "" << "<Left*3000>z" << t.left(n - 3000) + "z" + t.right(3000) << "";
    QTest::newRow("from the start the caret walks to the end of the first window and on")
        << t << "" << "<Home><Right*2500>z" << t.left(2500) + "z" + t.mid(2500) << "";
    QTest::newRow("select all then Delete empties the box")
        << t << "" << "<SelectAll><Delete>" << "" << "";
    QTest::newRow("select all then a key replaces the whole text")
        << t << "" << "<SelectAll>5" << "5" << "";
    QTest::newRow("Shift+Home from the end selects the whole text")
        << t << "" << "<ShiftHome>y" << "y" << "";
    QTest::newRow("Home, Shift+End and Backspace empty the box")
        << t << "" << "<Home><ShiftEnd><Backspace>" << "" << "";
    // The caret stands at n - 100, so the selection runs from 0 to there and its deletion leaves
    // the last 100 characters. Most of that selection lies outside the window.
    QTest::newRow("Shift+Home from the middle selects up to the start")
        << t << "" << "<Left*100><ShiftHome><Delete>" << t.right(100) << "";
    QTest::newRow("select all then Right leaves the caret at the end")
        << t << "" << "<SelectAll><Right>q" << t + "q" << "";
    // The caret of a select all is at the end, so Left goes to n - 1 and does not jump to the
    // start of the selection.
    QTest::newRow("select all then Left moves the caret one back from the end")
        << t << "" << "<SelectAll><Left>q" << t.left(n - 1) + "q" + t.right(1) << "";
    QTest::newRow("select all then copy copies the whole text")
        << t << "" << "<SelectAll><Copy>" << t << t;
    QTest::newRow("select all then cut empties the box and keeps the whole text")
        << t << "" << "<SelectAll><Cut>" << "" << t;
    QTest::newRow("a paste over the whole text replaces it")
        << t << "7" << "<SelectAll><Paste>" << "7" << "7";
    QTest::newRow("a long paste into an empty box holds the whole text")
        << "" << t << "<Paste>" << t << t;
    // Left puts the caret at 1, between the a and the b, so the paste must split a text that
    // fitted the window whole.
    QTest::newRow("a long paste in the middle of a short text goes in at the caret")
        << "ab" << t << "<Left><Paste>" << "a" + t + "b" << t;
    QTest::newRow("a short paste in the middle of a long text goes in at the caret")
        << t << "xy" << "<Left*10><Paste>" << t.left(n - 10) + "xy" + t.right(10) << "xy";
    QTest::newRow("undo takes back what was typed in a long text")
        << t << "" << "ab<Undo>" << t << "";
    QTest::newRow("undo takes back a long paste")
        << "ab" << t << "<Left><Paste><Undo>" << "ab" << t;
    QTest::newRow("redo puts the long paste back")
        << "ab" << t << "<Left><Paste><Undo><Redo>" << "a" + t + "b" << t;
    // The x and the y typed in a row are one step of undo, and the paste before them is another,
    // so two undos lead back to "ab".
    QTest::newRow("undo takes back what was typed after a long paste, then the paste")
        << "ab" << t << "<Paste>xy<Undo><Undo>" << "ab" << t;
    QTest::newRow("undo takes back emptying a long text")
        << t << "" << "<SelectAll><Delete><Undo>" << t << "";
    // The text shrinks from kWindow + 10 to kWindow - 10 characters, so halfway through the keys
    // it passes from one longer than the window to one that fits it.
    QTest::newRow("emptying a long text by Backspace leaves a short text whole")
        << Digits(kWindow + 10) << "" << "<Backspace*20>" << Digits(kWindow - 10) << "";
}

void TestLongText::editsActOnTheWholeText() {
    QFETCH(QString, start);
    QFETCH(QString, clipboard);
    QFETCH(QString, keys);
    QFETCH(QString, whole);
    QFETCH(QString, copied);
    // The clipboard outlives a row, so it is set even when the row wants it empty. Otherwise the
    // text of an earlier copy would still be in it for the final comparison.
    QGuiApplication::clipboard()->setText(clipboard);
    text_->setText(start);
    // The spy is made after the program's write, so what it holds comes from the keys alone.
    QSignalSpy edited(text_, &LongText::textEdited);

    Play(edit_.get(), keys);
    // The sizes are compared first, so that a lost or doubled piece is reported as two numbers
    // rather than as two very long strings.
    QCOMPARE(text_->size(), whole.size());
    QCOMPARE(text_->text(), whole);
    checkWindow();
    // The last edit the person made told the whole text; a copy is none.
    if (whole == start) {
        // Text equal to the start can mean a copy, which may tell nothing, or an edit and its
        // undo, where the last signal must carry the text as it was restored.
        QVERIFY(edited.isEmpty() || edited.last().at(0).toString() == whole);
    } else {
        QVERIFY(!edited.isEmpty());
        QCOMPARE(edited.last().at(0).toString(), whole);
    }
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
}

void TestLongText::theProgramsWriteShowsTheEndOfTheText() {
    // Here the spy is made before the writes, so that the count at the end proves that the
    // program's own setText emits no textEdited.
    QSignalSpy edited(text_, &LongText::textEdited);
    const QString t = Digits(1000000);
    text_->setText(t);
    QCOMPARE(text_->text(), t);
    QCOMPARE(text_->caret(), t.size());
    QCOMPARE(text_->anchor(), t.size());
    // A text longer than a window fills it exactly, without the margin, and the window starts
    // kWindow characters before the end, at 1000000 - kWindow.
    QCOMPARE(edit_->text().size(), kWindow);
    QCOMPARE(text_->windowStart(), t.size() - kWindow);
    checkWindow();
    // A short text is the line edit's own again.
    text_->setText("12");
    QCOMPARE(edit_->text(), QString("12"));
    QCOMPARE(text_->windowStart(), 0);
    QCOMPARE(edited.size(), 0);
}

void TestLongText::aWindowNeverCutsACharacterInTwo() {
    // Four-byte characters, two UTF-16 units each, so that an even count of
    // units may end in the middle of one; a letter first shifts the pairs.
    const QString die = QString::fromUcs4(U"\U0001F3B2");
    // Without the letter each pair begins at an even place, with it at an odd one. The first four
    // units of "a" and its pairs are the a, one whole character and half of the next, so a cut
    // made there without care would split a character.
    for (const QString& lead : {QString(), QString("a")}) {
        text_->setText(lead + die.repeated(3 * kWindow));
        // The scripts leave the window at the end, at the start, and at places reached by walking
        // from either side, since a cut can fall wrongly at both edges of a window.
        for (const char* keys : {"", "<Home>", "<Home><Right*1500>", "<End><Left*1200>"}) {
            Play(edit_.get(), keys);
            const QString shown = edit_->text();
            QVERIFY2(!shown.front().isLowSurrogate(), keys);
            QVERIFY2(!shown.back().isHighSurrogate(), keys);
            checkWindow();
        }
    }
}

void TestLongText::aSetTextFromElsewhereReplacesTheWholeText() {
    // What a screen reader's "set text" does: the line edit's own setText.
    text_->setText(Digits(4 * kWindow));
    // This goes past LongText and writes to the line edit itself. The three characters must become
    // the whole text and not just replace the window within the four windows written before.
    edit_->setText("abc");
    QCOMPARE(text_->text(), QString("abc"));
    QCOMPARE(text_->windowStart(), 0);
}

void TestLongText::tabIntoTheBoxSelectsTheWholeText() {
    const QString t = Digits(4 * kWindow);
    text_->setText(t);
    edit_->activateWindow();
    // Focus reaches a widget only in the active window, so the wait has to come before the focus
    // is moved.
    QVERIFY(QTest::qWaitForWindowActive(edit_.get()));
    // A box that already has the focus gets no focus event from setFocus, so the focus is taken
    // away first. The caret is then put at 10 so that nothing is selected beforehand.
    edit_->clearFocus();
    edit_->setCursorPosition(10);
    edit_->setFocus(Qt::TabFocusReason);
    // A line edit selects its own text on Tab, which here is only the window. The anchor at 0 and
    // the caret at the text's size show that the selection covers the whole text, and the key
    // typed next replaces all of it.
    QCOMPARE(text_->anchor(), 0);
    QCOMPARE(text_->caret(), t.size());
    QTest::keyClick(edit_.get(), Qt::Key_5);
    QCOMPARE(text_->text(), QString("5"));
}

void TestLongText::theContextMenuActsOnTheWholeText() {
    const QString t = Digits(4 * kWindow);
    text_->setText(t);
    QSignalSpy edited(text_, &LongText::textEdited);
    // Sends the box a context menu event and returns a menu that is then visible among the
    // top-level widgets, or null if there is none. An earlier menu must be closed first, or it
    // could be taken for the new one.
    const auto openMenu = [this]() -> QMenu* {
        QContextMenuEvent event(QContextMenuEvent::Mouse, edit_->rect().center(),
                                edit_->mapToGlobal(edit_->rect().center()));
        QApplication::sendEvent(edit_.get(), &event);
        QMenu* menu = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible()) menu = m;
        return menu;
    };
    // Select all, then copy, then delete, each from the menu.
    for (int action : {8, 4, 6}) {
        QMenu* menu = openMenu();
        QVERIFY(menu);
        // The entries are picked by index, and actions() counts separators too, so the indexes
        // hold only while the menu has these nine entries. The order of the three matters as well:
        // copy and delete act on the selection that the first one makes.
        QCOMPARE(menu->actions().size(), 9);
        menu->actions()[action]->trigger();
        menu->close();
    }
    QCOMPARE(QGuiApplication::clipboard()->text(), t);
    QCOMPARE(text_->text(), QString());
    QCOMPARE(edited.last().at(0).toString(), QString());
    // Paste puts the whole clipboard back.
    QMenu* menu = openMenu();
    QVERIFY(menu);
    menu->actions()[5]->trigger();
    menu->close();
    QCOMPARE(text_->text(), t);
    checkWindow();
}

void TestLongText::anInputMethodsLongCommitGoesInWhole() {
    text_->setText("ab");
    // The caret goes between the a and the b, so that the commit has text on both sides.
    edit_->setCursorPosition(1);
    const QString t = Digits(3 * kWindow);
    QInputMethodEvent commit;
    commit.setCommitString(t);
    QApplication::sendEvent(edit_.get(), &commit);
    QCOMPARE(text_->text(), "a" + t + "b");
    // The caret stands behind what was committed: one character for the a plus the three windows
    // of digits.
    QCOMPARE(text_->caret(), 1 + t.size());
    checkWindow();
}

void TestLongText::aLongDropGoesInWhereItFalls() {
    text_->setText("ab");
    const QString t = Digits(3 * kWindow);
    QMimeData data;
    data.setText(t);
    // Dropped at the box's left edge: before everything.
    const QPoint at(1, edit_->height() / 2);
    // A drop is a sequence of enter, move and drop. The three events are sent by hand in that
    // order at the same point, as a real drag would bring them.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit_.get(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit_.get(), &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit_.get(), &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(text_->text(), t + "ab");
    checkWindow();
}

void TestLongText::aPersonsKeysDoAsInAPlainLineEdit() {
    // The same keys into this box and into a plain line edit holding the
    // same text, which lays out a few thousand characters well enough: after
    // every key both hold the same text, caret and selection. The keys are
    // those whose effect the window does not change (word moves and undo
    // see the window's sides).
    QLineEdit plain;
    // The plain line edit is the yardstick, so both boxes get the same limit, the same text and
    // the same clipboard.
    plain.setMaxLength(std::numeric_limits<int>::max());
    const QString start = Digits(4 * kWindow);
    plain.setText(start);
    text_->setText(start);
    QGuiApplication::clipboard()->setText("ab");
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* name;
    };
    const Key keys[] = {
        {Qt::Key_X, Qt::NoModifier, "x"},
        {Qt::Key_Backspace, Qt::NoModifier, "Backspace"},
        {Qt::Key_Delete, Qt::NoModifier, "Delete"},
        {Qt::Key_Left, Qt::NoModifier, "Left"},
        {Qt::Key_Right, Qt::NoModifier, "Right"},
        {Qt::Key_Home, Qt::NoModifier, "Home"},
        {Qt::Key_End, Qt::NoModifier, "End"},
        {Qt::Key_Left, Qt::ShiftModifier, "Shift+Left"},
        {Qt::Key_Right, Qt::ShiftModifier, "Shift+Right"},
        {Qt::Key_Home, Qt::ShiftModifier, "Shift+Home"},
        {Qt::Key_End, Qt::ShiftModifier, "Shift+End"},
        {Qt::Key_A, Qt::ControlModifier, "Ctrl+A"},
        {Qt::Key_V, Qt::ControlModifier, "Ctrl+V"},
    };
    // Runs of one key, so that the caret travels across windows; Home, End
    // and the edits come seldom, or the text would stay near its ends.
    QRandomGenerator random(20261221);
    // The generator has a fixed seed, so the same keys come on each run and a failure can be
    // repeated. The list records each run of a key for the failure messages.
    QStringList played;
    for (int step = 0; step < 400; ++step) {
        const Key& k = keys[random.bounded(int(std::size(keys)))];
        const bool travels = k.key == Qt::Key_Left || k.key == Qt::Key_Right;
        // Only the two plain arrow keys are repeated, 1 to 300 times. The other keys are pressed
        // once per step.
        const int times = travels ? 1 + random.bounded(300) : 1;
        played << QString("%1 x%2").arg(k.name).arg(times);
        for (int n = 0; n < times; ++n) {
            QTest::keyClick(&plain, k.key, k.modifiers);
            QTest::keyClick(edit_.get(), k.key, k.modifiers);
        }
        // Only the last six runs are named in a message, which is enough to see how the caret came
        // to its place.
        const QString after = played.mid(std::max(0, int(played.size()) - 6)).join(", ");
        QVERIFY2(text_->text() == plain.text(), qPrintable("text differs after " + after));
        QVERIFY2(text_->caret() == plain.cursorPosition(),
                 qPrintable(QString("caret %1, not %2, after ")
                                .arg(text_->caret())
                                .arg(plain.cursorPosition()) +
                            after));
        // QLineEdit does not give its anchor, so it is worked out as the end of the selection
        // where the caret is not. With 5 to 9 selected and the caret at 5, the anchor is 9; with
        // nothing selected it is the caret itself.
        const qsizetype plainAnchor =
            !plain.hasSelectedText() ? plain.cursorPosition()
            : plain.cursorPosition() == plain.selectionStart() ? plain.selectionEnd()
                                                                : plain.selectionStart();
        QVERIFY2(text_->anchor() == plainAnchor,
                 qPrintable(QString("anchor %1, not %2, after ")
                                .arg(text_->anchor())
                                .arg(plainAnchor) +
                            after));
        checkWindow();
        // A check that fails inside checkWindow returns only from checkWindow, so the loop has to
        // ask and stop by itself.
        if (QTest::currentTestFailed()) return;
        // Keep the text long: the window must be in play.
        if (plain.text().size() < kWindow + kWindow / 2) {
            // Both boxes are reset together, and setText puts the caret at the end without a
            // selection in each, so they go on from the same state.
            plain.setText(start);
            text_->setText(start);
        }
    }
}

void TestLongText::aHugePasteReachesTheModelWhole() {
    velmorade::testing::ScriptedDraws draws({});
    velmorade::app::QtProgram program(draws, velmorade::rules::NumberFormat{","});
    velmorade::app::Window& model = *program.program().mainWindow();
    auto* box = qobject_cast<QLineEdit*>(program.window(&model)->widget("Text1"));
    QVERIFY(box);
    const QString t = Digits(2000000);
    QGuiApplication::clipboard()->setText(t);
    box->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    // The model counts bytes and the box counts UTF-16 units. The two sizes agree because the
    // digits are ASCII.
    QCOMPARE(model.text(model.id("Text1")).size(), std::size_t(t.size()));
    QCOMPARE(QString::fromStdString(model.text(model.id("Text1"))), t);
    QVERIFY(box->text().size() <= kWindow);
    // The model's own write empties it on screen; a person's select all and
    // Delete empty it in the model.
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    // The caret stayed behind the first paste, so the second one is added at the end and the whole
    // text is 4000000 characters.
    QCOMPARE(LongText::Of(box)->text(), t + t);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    QCOMPARE(model.text(model.id("Text1")), std::string());
    // The other direction: a write to the model must reach the whole text behind the box, both for
    // a text of three windows and for an empty one.
    model.setText(model.id("Text1"), t.left(3 * kWindow).toStdString());
    QCOMPARE(LongText::Of(box)->text(), t.left(3 * kWindow));
    model.setText(model.id("Text1"), "");
    QCOMPARE(box->text(), QString());
}

void TestLongText::aHugePasteIntoAListsFieldReachesTheModelWhole() {
    velmorade::testing::ScriptedDraws draws({});
    velmorade::app::QtProgram program(draws, velmorade::rules::NumberFormat{","});
    velmorade::app::Window& model = *program.program().mainWindow();
    velmorade::app::QtWindow& window = *program.window(&model);
    QTest::mouseClick(window.widget("Option1"), Qt::LeftButton);
    auto* list = qobject_cast<QComboBox*>(window.widget("Combo1"));
    QVERIFY(list && list->isVisible());
    const velmorade::app::ControlId id = model.id("Combo1");
    const QString t = Digits(1000000);
    QGuiApplication::clipboard()->setText(t);
    // The keys go to the list, which holds the focus and hands them on.
    list->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(QString::fromStdString(model.text(id)), t);
    QVERIFY(list->lineEdit()->text().size() <= kWindow);
    // Down picks the first item: the whole field shows it, in the model too.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(QString::fromStdString(model.text(id)), list->itemText(0));
    QCOMPARE(LongText::Of(list->lineEdit())->text(), list->itemText(0));
    // The model's write of a long text shows through the window.
    model.setText(id, t.toStdString());
    QCOMPARE(LongText::Of(list->lineEdit())->text(), t);
    QVERIFY(list->lineEdit()->text().size() <= kWindow);
}

namespace {

// The text an edit leaves, written with {L} for the long text, {L<1} for it
// without its last character, {L>1} without its first, and {head} {tail} for
// its parts before and after the field's window as the edit began.
QString Expand(QString pattern, const QString& l, qsizetype windowStart) {
    pattern.replace("{L<1}", l.chopped(1));
    pattern.replace("{L>1}", l.mid(1));
    pattern.replace("{head}", l.left(windowStart));
    pattern.replace("{tail}", l.mid(windowStart));
    pattern.replace("{L}", l);
    return pattern;
}

// The entry of a field's context menu that reads `words` in the toolkit's
// catalogue, triggered.
bool TriggerMenuEntry(QLineEdit* edit, const char* words) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, edit->rect().center(),
                            edit->mapToGlobal(edit->rect().center()));
    QApplication::sendEvent(edit, &event);
    QMenu* menu = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible()) menu = m;
    if (!menu) return false;
    const QString caption = QCoreApplication::translate("QLineEdit", words);
    bool found = false;
    for (QAction* action : menu->actions())
        if (!found && action->text().section('\t', 0, 0) == caption && action->isEnabled()) {
            action->trigger();
            found = true;
        }
    menu->close();
    return found;
}

}  // namespace

void TestLongText::everyDoorKeepsALongTextWhole_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("door");
    QTest::addColumn<QString>("whole");   // what the field and the model hold after
    QTest::addColumn<QString>("copied");  // the clipboard after, "" for "X"
    // Every text box and list of the main window, and the location window's
    // roll ("Loc. Text2").
    QStringList controls;
    for (int k = 1; k <= 5; ++k) controls << QString("Text%1").arg(k);
    for (int k = 1; k <= 8; ++k) controls << QString("Combo%1").arg(k);
    controls << "Loc. Text2";
    for (const QString& c : controls) {
        const auto row = [&c](const char* what, const char* door, const char* whole,
                              const char* copied = "") {
            QTest::newRow(qPrintable(QString("%1, in %2").arg(what, c)))
                << c << QString(door) << QString(whole) << QString(copied);
        };
        row("Home then a key types before the whole text", "keys <Home>X", "X{L}");
        row("select all then Backspace empties the field", "keys <SelectAll><Backspace>", "");
        row("select all then copy copies the whole text", "keys <SelectAll><Copy>", "{L}", "{L}");
        row("select all then cut keeps the whole text", "keys <SelectAll><Cut>", "", "{L}");
        row("a paste at the start", "keys <Home><Paste>", "X{L}");
        row("a paste over the whole text", "keys <SelectAll><Paste>", "X");
        row("undo of a paste over the whole text", "keys <SelectAll><Paste><Undo>", "{L}");
        row("the context menu's select all and copy", "menu Select All,&Copy", "{L}", "{L}");
        row("the context menu's paste", "menu &Paste", "{L}X");
        row("the context menu's select all and delete", "menu Select All,Delete", "");
        row("a drop at the field's left edge", "drop", "{head}X{tail}");
        row("an input method's commit", "input method", "{L}X");
        row("an insertion at the start", "accessible insert 0", "X{L}");
        row("an insertion far past the end, at the end", "accessible insert 1000000000", "{L}X");
        row("an insertion before the start, at the start", "accessible insert -5", "X{L}");
        row("an insertion padded with nulls, without them", "accessible insert-padded 0", "X{L}");
        row("the first character deleted", "accessible delete 0 1", "{L>1}");
        row("a deletion past the end, to the end", "accessible delete -1 1000000000", "{L<1}");
        row("the whole text replaced", "accessible replace 0 -1", "X");
        row("a replacement with its ends reversed", "accessible replace -1 0", "X");
        row("the value set", "accessible value", "X");
    }
}

void TestLongText::everyDoorKeepsALongTextWhole() {
    // "A" x 1000, "B" x 1000 and one more: four windows' worth.
    QFETCH(QString, control);
    QFETCH(QString, door);
    QFETCH(QString, whole);
    QFETCH(QString, copied);
    velmorade::testing::ScriptedDraws draws({});
    velmorade::app::QtProgram program(draws, velmorade::rules::NumberFormat{","});
    velmorade::app::Window& model = *program.program().mainWindow();
    velmorade::app::QtWindow& window = *program.window(&model);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    // The lists and the skill show in the mode of several separated targets.
    QVERIFY(model.choose(model.id("Option2")));
    velmorade::app::Window* in = &model;
    velmorade::app::QtWindow* shown = &window;
    QString name = control;
    if (control.startsWith("Loc. ")) {
        QVERIFY(model.press(model.id("Command9")));
        in = program.program().locationWindow();
        shown = program.window(in);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        shown->activateWindow();
        name = control.section(' ', 1);
    }
    QWidget* w = shown->widget(std::string_view(name.toStdString()));
    auto* list = qobject_cast<QComboBox*>(w);
    QLineEdit* edit = list ? list->lineEdit() : qobject_cast<QLineEdit*>(w);
    QVERIFY(edit && w->isVisible());
    const velmorade::app::ControlId id = in->id(name.toStdString());
    const QString l = QString(1000, 'A') + QString(1000, 'B') + "C";
    in->setText(id, l.toStdString());
    LongText* text = LongText::Of(edit);
    QCOMPARE(text->text(), l);
    // The person's keys go where the focus is: a list takes it and hands
    // them to its field.
    w->setFocus(Qt::OtherFocusReason);
    QVERIFY(w->hasFocus());
    // Where the field's window begins when the edit starts: after the
    // program's write, around the caret at the end.
    const qsizetype windowStart = text->windowStart();
    QVERIFY(windowStart > 0);
    QGuiApplication::clipboard()->setText("X");
    const QString verb = door.section(' ', 0, 0);
    const QString rest = door.section(' ', 1);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(edit);
    QVERIFY(a && a->editableTextInterface());
    QAccessibleEditableTextInterface* e = a->editableTextInterface();
    const auto offset = [&](const QString& word) {
        const int o = word.toInt();
        return o == -1 ? int(l.size()) - (verb == "accessible" && rest.startsWith("delete") ? 1 : 0)
                       : o;
    };
    if (verb == "keys") {
        Play(w, rest);
    } else if (verb == "menu") {
        for (const QString& entry : rest.split(','))
            QVERIFY2(TriggerMenuEntry(edit, qPrintable(entry)), qPrintable(entry));
    } else if (verb == "drop") {
        QMimeData data;
        data.setText("X");
        const QPoint at(1, edit->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &move);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &drop);
        // Where it fell in the window: the field's left edge, its start.
        QCOMPARE(text->text().indexOf('X'), windowStart);
    } else if (door == "input method") {
        QInputMethodEvent commit;
        commit.setCommitString("X");
        QApplication::sendEvent(w, &commit);
    } else if (rest.startsWith("insert-padded")) {
        // As Qt's bridge pads a text to the length the caller gave.
        e->insertText(offset(rest.section(' ', 1, 1)), "X" + QString(100000, QChar(0)));
    } else if (rest.startsWith("insert")) {
        e->insertText(offset(rest.section(' ', 1, 1)), "X");
    } else if (rest.startsWith("delete")) {
        e->deleteText(offset(rest.section(' ', 1, 1)), offset(rest.section(' ', 2, 2)));
    } else if (rest.startsWith("replace")) {
        const int from = rest.section(' ', 1, 1).toInt();
        const int to = rest.section(' ', 2, 2).toInt();
        e->replaceText(from == -1 ? int(l.size()) : from, to == -1 ? int(l.size()) : to, "X");
    } else if (rest == "value") {
        a->setText(QAccessible::Value, "X");
    } else {
        QFAIL(qPrintable("no door " + door));
    }
    const QString expected = Expand(whole, l, windowStart);
    QCOMPARE(text->size(), expected.size());
    QCOMPARE(text->text(), expected);
    QCOMPARE(QString::fromStdString(in->text(id)), expected);
    // The field holds the whole text's window at its place.
    QCOMPARE(edit->text(), expected.mid(text->windowStart(), edit->text().size()));
    QVERIFY(edit->text().size() <= LongText::kWindowChars + LongText::kMarginChars);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied.isEmpty() ? QString("X") : Expand(copied, l, 0));
}

void TestLongText::undoKeepsAFewStatesOfHugeEdits() {
    // A million characters pasted, all selected and deleted, eight times:
    // each step holds a million characters, and only a few are kept.
    text_->setText("12");
    const QString t = Digits(1000000);
    QGuiApplication::clipboard()->setText(t);
    for (int cycle = 0; cycle < 8; ++cycle) {
        Play(edit_.get(), "<Paste><SelectAll><Backspace>");
        QCOMPARE(text_->size(), 0);
        QVERIFY2(text_->undoChars() <= LongText::kUndoBudgetChars,
                 qPrintable(QString("%1 characters kept to undo").arg(text_->undoChars())));
    }
    // The last states are still there to take back: the deletion, then
    // the paste before it.
    Play(edit_.get(), "<Undo>");
    QCOMPARE(text_->text(), t);
    Play(edit_.get(), "<Undo>");
    QCOMPARE(text_->size(), 0);
    Play(edit_.get(), "<Redo><Redo>");
    QCOMPARE(text_->size(), 0);
    // One edit larger than the whole budget is kept alone.
    const QString huge = Digits(LongText::kUndoBudgetChars + 10);
    QGuiApplication::clipboard()->setText(huge);
    Play(edit_.get(), "<Paste><SelectAll><Backspace>");
    QCOMPARE(text_->undoSteps(), std::size_t(1));
    Play(edit_.get(), "<Undo>");
    QCOMPARE(text_->size(), huge.size());
}

void TestLongText::manyEditsKeepABoundedUndo() {
    // Edits of a long text through the accessibility interface, each a step.
    text_->setText(Digits(3 * kWindow));
    QAccessibleEditableTextInterface* e =
        QAccessible::queryAccessibleInterface(edit_.get())->editableTextInterface();
    QVERIFY(e);
    for (int n = 0; n < 200; ++n) e->insertText(0, "x");
    QCOMPARE(text_->size(), 3 * kWindow + 200);
    QCOMPARE(text_->undoSteps(), LongText::kUndoSteps);
    Play(edit_.get(), QString("<Undo*%1>").arg(LongText::kUndoSteps + 5));
    QCOMPARE(text_->text(), QString(200 - int(LongText::kUndoSteps), 'x') + Digits(3 * kWindow));
}

void TestLongText::theLineEditsOwnUndoIsBounded() {
    // A short text edited again and again through the accessibility
    // interface, each edit the line edit's own step, each call from the
    // event loop as AT-SPI's come.
    text_->setText("12");
    QAccessibleEditableTextInterface* e =
        QAccessible::queryAccessibleInterface(edit_.get())->editableTextInterface();
    const int edits = 40000;
    for (int n = 0; n < edits; ++n) {
        if (n % 2 == 0)
            e->insertText(2, "3");
        else
            e->deleteText(2, 3);
        if (n % 100 == 99) QCoreApplication::processEvents();
    }
    QCOMPARE(text_->text(), QString("12"));
    // Undo takes back the last edits, not all of them.
    int undone = 0;
    while (edit_->isUndoAvailable() && undone < edits) {
        QTest::keyClick(edit_.get(), Qt::Key_Z, Qt::ControlModifier);
        ++undone;
    }
    QVERIFY(undone > 0);
    QVERIFY2(undone < edits / 2, qPrintable(QString("%1 edits undone").arg(undone)));
    QVERIFY(text_->text() == "12" || text_->text() == "123");
}

// This main makes a QApplication before the tests run, which widgets, the clipboard and sent
// events need.
QTEST_MAIN(TestLongText)
#include "test_long_text.moc"
