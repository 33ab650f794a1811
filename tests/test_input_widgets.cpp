// The binding's input widgets on their own, each built alone in a bare window
// and driven by a person's keys, mouse and wheel: what counts as a pick in a
// drop-down list, and its narrow arrow; which keys click a push button and
// that Enter elsewhere clicks none; a one-pass button's single frame; an
// option button's arrows. The whole program drives them in test_binding_input.
#include <QtTest>

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QProxyStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

#include "app/qt/mirror/input_widgets.h"
#include "app/qt/mirror/one_pass_button.h"
#include "support/binding_test_main.h"
#include "support/typing.h"

using velmorade::app::DropDownList;
using velmorade::app::OnePassButton;
using velmorade::app::OptionButton;
using velmorade::app::PushButton;
using velmorade::testing::Play;
using velmorade::testing::Wheel;

namespace {

// A bare window that counts the wheel events its children pass on.
class Window : public QWidget {
public:
    int wheels = 0;

protected:
    void wheelEvent(QWheelEvent* event) override {
        ++wheels;
        event->accept();
    }
};

// A combo box whose style option can be read, as its style is asked for it.
template <typename Base>
class Probe : public Base {
public:
    using Base::Base;
    QStyleOptionComboBox option() const {
        QStyleOptionComboBox option;
        this->initStyleOption(&option);
        return option;
    }
};

// What a button looked like in one paint of it.
struct Frame {
    QString text;
    bool down = false;
};

const QStringList kItems = {"1", "2", "3", "4", "5"};

// Makes a list's combo box report its popup's highlighted item activated on
// Escape, as Qt 6.8 does, when `reporting`.
class EscapeReporter : public QObject {
public:
    EscapeReporter(QComboBox* list, bool reporting) : list_(list), reporting_(reporting) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (reporting_ && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            const int highlighted = list_->view()->currentIndex().row();
            emit list_->activated(highlighted);
        }
        return false;
    }

private:
    QComboBox* list_;
    bool reporting_;
};

}  // namespace

class TestInputWidgets : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void arrowKeysStepFromTheItemTheFieldShows_data();
    void arrowKeysStepFromTheItemTheFieldShows();
    void modifiedArrowsStepOnlyWhereTheFieldHasNoUseForThem_data();
    void modifiedArrowsStepOnlyWhereTheFieldHasNoUseForThem();
    void anItemChosenInThePopupIsAPick_data();
    void anItemChosenInThePopupIsAPick();
    void theWheelStepsOnlyAListThatHoldsTheFocus_data();
    void theWheelStepsOnlyAListThatHoldsTheFocus();
    void aListsArrowIsNarrowAndItsFieldRunsUpToIt_data();
    void aListsArrowIsNarrowAndItsFieldRunsUpToIt();
    void everyListDrawsWithOneStyleTheApplicationOwns();
    void keysThatClickAPushButton_data();
    void keysThatClickAPushButton();
    void enterElsewhereInADialogClicksNoPushButton();
    void aOnePassClickIsPaintedInOneFrame_data();
    void aOnePassClickIsPaintedInOneFrame();
    void aOnePassButtonLeavesPaintingThatWasOffOff_data();
    void aOnePassButtonLeavesPaintingThatWasOffOff();
    void anOptionButtonsArrowsStepItsGroup_data();
    void anOptionButtonsArrowsStepItsGroup();

private:
    // Shows the window and makes it the active one, so that focus works.
    void show() {
        window_->resize(300, 200);
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }
    // A list set up as the binding sets up its lists, holding kItems, its
    // field showing `shown` with item `current` current (-1: none), beside a
    // line edit that can hold the focus instead. Duplicates stay refused, so
    // that Enter on an item's text makes the combo box report that item
    // activated, which is no pick.
    DropDownList* makeList(const QString& shown, int current) {
        auto* list = new DropDownList(window_.get());
        list->setEditable(true);
        list->setInsertPolicy(QComboBox::NoInsert);
        list->setCompleter(nullptr);
        list->addItems(kItems);
        list->setGeometry(10, 10, 60, 24);
        list->setCurrentIndex(current);
        list->setEditText(shown);
        other_ = new QLineEdit(window_.get());
        other_->setGeometry(10, 60, 60, 24);
        return list;
    }
    // Records the field's text at each pick, to check that the field already
    // shows the item when the pick is reported.
    void watchPicks(DropDownList* list) {
        connect(list, &DropDownList::itemPicked, this,
                [this, list](int) { shownAtPicks_ << list->lineEdit()->text(); });
    }
    // The indexes of the picks `spy` heard.
    static QList<int> Picks(const QSignalSpy& spy) {
        QList<int> indexes;
        for (const QList<QVariant>& pick : spy) indexes << pick.at(0).toInt();
        return indexes;
    }
    // The items' texts at these indexes.
    static QStringList Texts(const QList<int>& indexes) {
        QStringList texts;
        for (int index : indexes) texts << kItems.value(index);
        return texts;
    }

    std::unique_ptr<Window> window_;
    QLineEdit* other_ = nullptr;
    QStringList shownAtPicks_;
};

void TestInputWidgets::init() {
    window_ = std::make_unique<Window>();
    other_ = nullptr;
    shownAtPicks_.clear();
}

void TestInputWidgets::cleanup() {
    window_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestInputWidgets::arrowKeysStepFromTheItemTheFieldShows_data() {
    QTest::addColumn<QString>("start");  // the field's text
    QTest::addColumn<int>("current");    // the current item, -1 for none
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QList<int>>("picked");
    QTest::newRow("Down from a text that is no item's shows the first item")
        << "0" << -1 << "<Down>" << "1" << QList<int>{0};
    QTest::newRow("Up from a text that is no item's changes nothing")
        << "0" << -1 << "<Up>" << "0" << QList<int>{};
    QTest::newRow("Down and Up step one item each")
        << "2" << 1 << "<Down><Down><Up>" << "3" << QList<int>{2, 3, 2};
    QTest::newRow("PageDown and PageUp step one item each, as Down and Up do")
        << "2" << 1 << "<PageDown><PageDown><PageUp>" << "3" << QList<int>{2, 3, 2};
    QTest::newRow("Down on the last item changes nothing and picks nothing")
        << "5" << 4 << "<Down><PageDown>" << "5" << QList<int>{};
    QTest::newRow("Up on the first item changes nothing and picks nothing")
        << "1" << 0 << "<Up><PageUp>" << "1" << QList<int>{};
    QTest::newRow("Down steps from an item's text typed in the field, not from the current item")
        << "2" << 1 << "<SelectAll>4<Down>" << "5" << QList<int>{4};
    QTest::newRow("Down onto the current item shows it again over the text typed")
        << "2" << 1 << "<SelectAll>1<Down>" << "2" << QList<int>{1};
    QTest::newRow("Down from a text that only starts like an item's shows the first item")
        << "2" << 1 << "<End>0<Down>" << "1" << QList<int>{0};
    QTest::newRow("Home and End move the field's caret, not the item")
        << "2" << 1 << "<Down><Home>9<End>8" << "938" << QList<int>{2};
}

void TestInputWidgets::arrowKeysStepFromTheItemTheFieldShows() {
    QFETCH(QString, start);
    QFETCH(int, current);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QList<int>, picked);
    DropDownList* list = makeList(start, current);
    show();
    list->setFocus();
    QTRY_VERIFY(list->hasFocus());
    watchPicks(list);
    QSignalSpy spy(list, &DropDownList::itemPicked);
    Play(keys);
    QCOMPARE(list->lineEdit()->text(), shown);
    QCOMPARE(Picks(spy), picked);
    QCOMPARE(shownAtPicks_, Texts(picked));
    if (!picked.isEmpty()) QCOMPARE(list->currentIndex(), picked.last());
    QVERIFY(!list->view()->isVisible());
}

void TestInputWidgets::modifiedArrowsStepOnlyWhereTheFieldHasNoUseForThem_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("shown");  // from "2", the second item
    QTest::addColumn<QList<int>>("picked");
    QTest::addColumn<bool>("popup");
    QTest::newRow("the keypad's Down steps as Down does")
        << Qt::Key_Down << Qt::KeyboardModifiers(Qt::KeypadModifier) << "3" << QList<int>{2}
        << false;
    QTest::newRow("the keypad's Up steps as Up does")
        << Qt::Key_Up << Qt::KeyboardModifiers(Qt::KeypadModifier) << "1" << QList<int>{0}
        << false;
    QTest::newRow("Ctrl+Down is the field's and picks nothing")
        << Qt::Key_Down << Qt::KeyboardModifiers(Qt::ControlModifier) << "2" << QList<int>{}
        << false;
    QTest::newRow("Ctrl+Up is the field's and picks nothing")
        << Qt::Key_Up << Qt::KeyboardModifiers(Qt::ControlModifier) << "2" << QList<int>{}
        << false;
    QTest::newRow("Alt+Down opens the popup and picks nothing")
        << Qt::Key_Down << Qt::KeyboardModifiers(Qt::AltModifier) << "2" << QList<int>{}
        << true;
}

void TestInputWidgets::modifiedArrowsStepOnlyWhereTheFieldHasNoUseForThem() {
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, shown);
    QFETCH(QList<int>, picked);
    QFETCH(bool, popup);
    DropDownList* list = makeList("2", 1);
    show();
    list->setFocus();
    QTRY_VERIFY(list->hasFocus());
    watchPicks(list);
    QSignalSpy spy(list, &DropDownList::itemPicked);
    QTest::keyClick(list, key, modifiers);
    QCOMPARE(list->lineEdit()->text(), shown);
    QCOMPARE(Picks(spy), picked);
    QCOMPARE(shownAtPicks_, Texts(picked));
    QCOMPARE(list->view()->isVisible(), popup);
    if (popup) list->hidePopup();
}

void TestInputWidgets::anItemChosenInThePopupIsAPick_data() {
    QTest::addColumn<QString>("how");  // "click <row>", or keys played in the popup
    QTest::addColumn<QString>("shown");  // from "2", the second item
    QTest::addColumn<QList<int>>("picked");
    QTest::newRow("a click on another item picks it") << "click 3" << "4" << QList<int>{3};
    QTest::newRow("a click on the item already shown picks it again")
        << "click 1" << "2" << QList<int>{1};
    QTest::newRow("Down and Return in the popup pick the next item")
        << "<Down><Return>" << "3" << QList<int>{2};
    QTest::newRow("Escape closes the popup and picks nothing") << "<Escape>" << "2" << QList<int>{};
    // What Qt 6.8 does: the combo box reports the highlighted item activated
    // as Escape closes the popup.
    QTest::newRow("Escape picks nothing where the toolkit reports an item activated")
        << "<Escape> reported" << "2" << QList<int>{};
    QTest::newRow("Escape after a move picks nothing where the toolkit reports it activated")
        << "<Down><Escape> reported" << "2" << QList<int>{};
}

void TestInputWidgets::anItemChosenInThePopupIsAPick() {
    QFETCH(QString, how);
    QFETCH(QString, shown);
    QFETCH(QList<int>, picked);
    DropDownList* list = makeList("2", 1);
    show();
    list->setFocus();
    QTRY_VERIFY(list->hasFocus());
    watchPicks(list);
    QSignalSpy spy(list, &DropDownList::itemPicked);
    QSignalSpy activated(list, &QComboBox::activated);
    list->showPopup();
    QAbstractItemView* view = list->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    if (how.startsWith("click ")) {
        const QModelIndex item = view->model()->index(how.section(' ', 1).toInt(), 0);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
    } else if (how.endsWith("<Escape>") || how.endsWith(" reported")) {
        const bool reported = how.endsWith(" reported");
        // The toolkit as some versions are: Escape reports the highlighted
        // item activated while the popup closes.
        EscapeReporter reporter(list, reported);
        view->installEventFilter(&reporter);
        Play(view, how.section(' ', 0, 0).chopped(QString("<Escape>").size()));
        QTest::keyClick(view, Qt::Key_Escape);
        // The emulation took effect (the toolkit itself may report one too).
        if (reported) QVERIFY(!activated.isEmpty());
    } else {
        Play(view, how);
    }
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(list->lineEdit()->text(), shown);
    QCOMPARE(Picks(spy), picked);
    QCOMPARE(shownAtPicks_, Texts(picked));

    // What the combo box reports afterwards is no pick: the person's next
    // keys come once the event loop has run, here the last item's text and
    // Return, which the combo box reports as that item activated.
    const qsizetype activatedBefore = activated.size();
    QTimer::singleShot(0, list, [list] { Play(list, "<SelectAll>5<Return>"); });
    QTRY_COMPARE(activated.size(), activatedBefore + 1);
    QCOMPARE(activated.last().at(0).toInt(), 4);
    QCOMPARE(spy.size(), picked.size());
}

void TestInputWidgets::theWheelStepsOnlyAListThatHoldsTheFocus_data() {
    QTest::addColumn<bool>("focused");  // else the line edit beside it holds the focus
    QTest::addColumn<QList<int>>("notches");  // one event each; positive away from the person
    QTest::addColumn<QString>("shown");       // from "2", the second item
    QTest::addColumn<QList<int>>("picked");
    QTest::newRow("a notch down over the focused list picks the next item")
        << true << QList<int>{-1} << "3" << QList<int>{2};
    QTest::newRow("a notch up picks the item before") << true << QList<int>{1} << "1"
                                                      << QList<int>{0};
    QTest::newRow("notches up past the first item stop at it")
        << true << QList<int>{1, 1, 1} << "1" << QList<int>{0};
    QTest::newRow("notches down past the last item stop at it")
        << true << QList<int>{-1, -1, -1, -1, -1} << "5" << QList<int>{2, 3, 4};
    QTest::newRow("notches over a list without the focus change nothing and go to the window")
        << false << QList<int>{-1, 1, -1} << "2" << QList<int>{};
}

void TestInputWidgets::theWheelStepsOnlyAListThatHoldsTheFocus() {
    QFETCH(bool, focused);
    QFETCH(QList<int>, notches);
    QFETCH(QString, shown);
    QFETCH(QList<int>, picked);
    DropDownList* list = makeList("2", 1);
    show();
    QWidget* holder = focused ? static_cast<QWidget*>(list) : other_;
    holder->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), holder);
    watchPicks(list);
    QSignalSpy spy(list, &DropDownList::itemPicked);
    for (int notch : notches) Wheel(list, notch);
    QCOMPARE(list->lineEdit()->text(), shown);
    QCOMPARE(Picks(spy), picked);
    QCOMPARE(shownAtPicks_, Texts(picked));
    // The wheel brings the focus nowhere, and what the list leaves goes on.
    QCOMPARE(QApplication::focusWidget(), holder);
    QCOMPARE(window_->wheels, focused ? 0 : int(notches.size()));
}

void TestInputWidgets::aListsArrowIsNarrowAndItsFieldRunsUpToIt_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("a list as high as a line of text, left to right")
        << QSize(41, 21) << Qt::LeftToRight;
    QTest::newRow("a list as high as a line of text, right to left")
        << QSize(41, 21) << Qt::RightToLeft;
    QTest::newRow("a list twice as high and wide") << QSize(82, 42) << Qt::LeftToRight;
    QTest::newRow("a list so high that a third of it is wider than the usual arrow")
        << QSize(200, 90) << Qt::LeftToRight;
}

void TestInputWidgets::aListsArrowIsNarrowAndItsFieldRunsUpToIt() {
    QFETCH(QSize, size);
    QFETCH(Qt::LayoutDirection, direction);
    // The same list drawn by the list's style and by the application's.
    auto* list = new Probe<DropDownList>(window_.get());
    auto* plain = new Probe<QComboBox>(window_.get());
    for (QComboBox* combo : {static_cast<QComboBox*>(list), static_cast<QComboBox*>(plain)}) {
        combo->setEditable(true);
        combo->setLayoutDirection(direction);
        combo->resize(size);
    }
    show();
    const auto rect = [](const auto* combo, QStyle::SubControl sub) {
        const QStyleOptionComboBox option = combo->option();
        return combo->style()->subControlRect(QStyle::CC_ComboBox, &option, sub, combo);
    };
    const QRect arrow = rect(list, QStyle::SC_ComboBoxArrow);
    const QRect field = rect(list, QStyle::SC_ComboBoxEditField);
    const QRect usualArrow = rect(plain, QStyle::SC_ComboBoxArrow);
    const QRect usualField = rect(plain, QStyle::SC_ComboBoxEditField);

    // The arrow keeps a third of the height, never more than the usual one,
    // at the same outer edge.
    QCOMPARE(arrow.width(), std::min(usualArrow.width(), size.height() / 3));
    QCOMPARE(arrow.top(), usualArrow.top());
    QCOMPARE(arrow.height(), usualArrow.height());
    if (direction == Qt::LeftToRight) {
        QCOMPARE(arrow.right(), usualArrow.right());
        QCOMPARE(field.right() + 1, arrow.left());
        QCOMPARE(field.left(), usualField.left());
    } else {
        QCOMPARE(arrow.left(), usualArrow.left());
        QCOMPARE(field.left(), arrow.right() + 1);
        QCOMPARE(field.right(), usualField.right());
    }
    // The field is given what the arrow gave up, and its line edit fills it.
    QCOMPARE(field.width() - usualField.width(), usualArrow.width() - arrow.width());
    QCOMPARE(field.top(), usualField.top());
    QCOMPARE(field.height(), usualField.height());
    QCOMPARE(list->lineEdit()->geometry(), field);
}

void TestInputWidgets::everyListDrawsWithOneStyleTheApplicationOwns() {
    auto first = std::make_unique<DropDownList>(nullptr);
    QStyle* style = first->style();
    QVERIFY(style != QApplication::style());
    QCOMPARE(style->parent(), QCoreApplication::instance());
    // Made of a style of the application's kind, not of the application's
    // style itself, which the application may replace and delete.
    auto* proxy = qobject_cast<QProxyStyle*>(style);
    QVERIFY(proxy);
    QVERIFY(proxy->baseStyle() != QApplication::style());
    QCOMPARE(proxy->baseStyle()->name(), QApplication::style()->name());
    const DropDownList second(window_.get());
    QCOMPARE(second.style(), style);
    // Not the first list's: it outlives it, for the lists made later.
    first.reset();
    const DropDownList third(window_.get());
    QCOMPARE(third.style(), style);
}

void TestInputWidgets::keysThatClickAPushButton_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("repeats");  // auto-repeated presses while it is held
    QTest::addColumn<int>("clicks");
    QTest::newRow("Return clicks it") << Qt::Key_Return << Qt::KeyboardModifiers() << 0 << 1;
    QTest::newRow("the keypad's Enter clicks it")
        << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier) << 0 << 1;
    QTest::newRow("Space clicks it") << Qt::Key_Space << Qt::KeyboardModifiers() << 0 << 1;
    QTest::newRow("a Return held down clicks it once")
        << Qt::Key_Return << Qt::KeyboardModifiers() << 3 << 1;
    QTest::newRow("a Space held down clicks it once")
        << Qt::Key_Space << Qt::KeyboardModifiers() << 3 << 1;
    QTest::newRow("Ctrl+Return clicks nothing")
        << Qt::Key_Return << Qt::KeyboardModifiers(Qt::ControlModifier) << 0 << 0;
    QTest::newRow("Shift and the keypad's Enter click nothing")
        << Qt::Key_Enter << (Qt::ShiftModifier | Qt::KeypadModifier) << 0 << 0;
}

void TestInputWidgets::keysThatClickAPushButton() {
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, repeats);
    QFETCH(int, clicks);
    auto* button = new PushButton("Calculer", window_.get());
    show();
    button->setFocus();
    QTRY_VERIFY(button->hasFocus());
    QSignalSpy clicked(button, &QPushButton::clicked);
    QTest::keyPress(button, key, modifiers);
    for (int i = 0; i < repeats; ++i) {
        QKeyEvent again(QEvent::KeyPress, key, modifiers, QString(), true);
        QApplication::sendEvent(button, &again);
    }
    QTest::keyRelease(button, key, modifiers);
    QCOMPARE(clicked.size(), clicks);
    QVERIFY(!button->isDown());
}

void TestInputWidgets::enterElsewhereInADialogClicksNoPushButton() {
    // A dialog makes its first push button the default one, which Return in
    // any of its fields would click, unless the button refuses.
    QDialog dialog;
    auto* button = new PushButton("Calculer", &dialog);
    auto* edit = new QLineEdit(&dialog);
    edit->move(0, 40);
    QSignalSpy clicked(button, &QPushButton::clicked);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) QTest::keyClick(edit, key);
    QVERIFY(!button->isDefault());
    QVERIFY(!button->autoDefault());
    QCOMPARE(clicked.size(), 0);
    QCOMPARE(accepted.size(), 0);
    QVERIFY(dialog.isVisible());
}

void TestInputWidgets::aOnePassClickIsPaintedInOneFrame_data() {
    QTest::addColumn<QString>("how");  // "mouse", "space" or "off the button"
    QTest::addColumn<int>("clicks");
    QTest::newRow("a click of the mouse") << "mouse" << 1;
    QTest::newRow("Space pressed and let go") << "space" << 1;
    QTest::newRow("a press let go off the button, which clicks nothing") << "off the button" << 0;
}

void TestInputWidgets::aOnePassClickIsPaintedInOneFrame() {
    QFETCH(QString, how);
    QFETCH(int, clicks);
    auto* button = new OnePassButton("Calculer", window_.get());
    button->setGeometry(10, 10, 100, 30);
    show();
    button->setFocus();
    QTRY_VERIFY(button->hasFocus());
    // Every paint of the button from the press on, and what the click's
    // handler found.
    std::vector<Frame> frames;
    int framesAtClick = -1;
    bool paintingAtClick = false;
    struct Painted : QObject {
        std::vector<Frame>* frames;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Paint) {
                auto* b = static_cast<QPushButton*>(o);
                frames->push_back({b->text(), b->isDown()});
            }
            return false;
        }
    } painted;
    painted.frames = &frames;
    button->installEventFilter(&painted);
    connect(button, &QPushButton::clicked, button, [&] {
        framesAtClick = int(frames.size());
        paintingAtClick = button->updatesEnabled();
        button->setText("Fait");
    });
    QSignalSpy clicked(button, &QPushButton::clicked);

    const QPoint inside = button->rect().center();
    if (how == "space") {
        QTest::keyPress(button, Qt::Key_Space);
        QVERIFY(button->isDown());
        frames.clear();
        QTest::keyRelease(button, Qt::Key_Space);
    } else {
        QTest::mousePress(button, Qt::LeftButton, {}, inside);
        QVERIFY(button->isDown());
        frames.clear();
        const QPoint at = how == "mouse" ? inside : QPoint(-20, -20);
        QTest::mouseRelease(button, Qt::LeftButton, {}, at);
    }
    QCOMPARE(clicked.size(), clicks);
    if (clicks) {
        // Nothing painted before the handler ran, and it found the button
        // painting again, for a modal box it may open.
        QCOMPARE(framesAtClick, 0);
        QVERIFY(paintingAtClick);
    }
    QVERIFY(button->updatesEnabled());
    // The next frame shows the button up and what the click changed.
    QTRY_VERIFY(!frames.empty());
    QCOMPARE(frames.front().down, false);
    QCOMPARE(frames.front().text, QString(clicks ? "Fait" : "Calculer"));
}

void TestInputWidgets::aOnePassButtonLeavesPaintingThatWasOffOff_data() {
    QTest::addColumn<bool>("ownPainting");  // else its parent's painting is off
    QTest::newRow("the button's own painting off") << true;
    QTest::newRow("its parent's painting off") << false;
}

void TestInputWidgets::aOnePassButtonLeavesPaintingThatWasOffOff() {
    QFETCH(bool, ownPainting);
    auto* panel = new QWidget(window_.get());
    panel->setGeometry(0, 0, 200, 100);
    auto* button = new OnePassButton("Calculer", panel);
    button->setGeometry(10, 10, 100, 30);
    show();
    QSignalSpy clicked(button, &QPushButton::clicked);
    QWidget* frozen = ownPainting ? static_cast<QWidget*>(button) : panel;
    frozen->setUpdatesEnabled(false);
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::keyClick(button, Qt::Key_Space);
    QCOMPARE(clicked.size(), 2);
    QVERIFY(!button->updatesEnabled());
    frozen->setUpdatesEnabled(true);
    QVERIFY(button->updatesEnabled());
}

void TestInputWidgets::anOptionButtonsArrowsStepItsGroup_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QList<bool>>("steps");  // forward or not, one a key
    QTest::addColumn<bool>("checked");        // the focused button, after
    const Qt::KeyboardModifiers none;
    QTest::newRow("Right steps forward") << Qt::Key_Right << none << QList<bool>{true} << false;
    QTest::newRow("Down steps forward") << Qt::Key_Down << none << QList<bool>{true} << false;
    QTest::newRow("Left steps back") << Qt::Key_Left << none << QList<bool>{false} << false;
    QTest::newRow("Up steps back") << Qt::Key_Up << none << QList<bool>{false} << false;
    QTest::newRow("the keypad's arrows step as the others do")
        << Qt::Key_Left << Qt::KeyboardModifiers(Qt::KeypadModifier) << QList<bool>{false}
        << false;
    QTest::newRow("an arrow with Shift is left to the button")
        << Qt::Key_Right << Qt::KeyboardModifiers(Qt::ShiftModifier) << QList<bool>{} << false;
    QTest::newRow("Space chooses the button itself and steps nowhere")
        << Qt::Key_Space << none << QList<bool>{} << true;
}

void TestInputWidgets::anOptionButtonsArrowsStepItsGroup() {
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QList<bool>, steps);
    QFETCH(bool, checked);
    // Three buttons in a row, the middle one focused, none chosen: Qt's own
    // arrows would move the focus to a neighbour.
    std::vector<OptionButton*> group;
    for (int i = 0; i < 3; ++i) {
        group.push_back(new OptionButton(window_.get()));
        group.back()->setAutoExclusive(true);
        group.back()->setGeometry(10 + 40 * i, 10, 30, 20);
    }
    show();
    OptionButton* middle = group[1];
    middle->setFocus();
    QTRY_VERIFY(middle->hasFocus());
    QSignalSpy stepped(middle, &OptionButton::stepped);
    QTest::keyClick(middle, key, modifiers);
    QList<bool> forward;
    for (const QList<QVariant>& step : stepped) forward << step.at(0).toBool();
    QCOMPARE(forward, steps);
    QCOMPARE(middle->isChecked(), checked);
    // A step moves and chooses nothing itself: which button is next is the
    // caller's to say.
    if (!steps.isEmpty()) {
        QCOMPARE(QApplication::focusWidget(), middle);
        for (OptionButton* option : group) QVERIFY(!option->isChecked());
    }
}

VELMORADE_BINDING_TEST_MAIN(TestInputWidgets)

#include "test_input_widgets.moc"
