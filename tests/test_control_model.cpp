// The control model's rules of delivery, each on a small window a reader can
// see whole.
#include <QtTest>

#include <string>
#include <vector>

#include "app/model/control_model.h"

using velmorade::app::ControlKind;
using velmorade::app::ControlRow;
using velmorade::app::Event;
using velmorade::app::Property;
using velmorade::app::Window;
using velmorade::app::WindowObserver;
using velmorade::app::WindowTable;

namespace {

// Two text boxes, a list, two buttons (one hidden), two option buttons in a
// frame and one outside it, and a label.
WindowTable Fixture() {
    using K = ControlKind;
    // Each row gives the name, kind, container, position and size, initial text or caption,
    // visibility, tab position and, for a list, its items. Frame1 must come before the options it
    // contains. The order of the rows matters to badTablesAreRefused, which changes rows 1 and 6
    // by index, counting from 0: Text2 and Option1.
    return WindowTable{
        "Fixture", "Fixture", 1200, 1200, 0, 0,
        {
            {"Text1", K::TextBox, "", 0, 0, 100, 100, "", true, 1},
            {"Text2", K::TextBox, "", 0, 0, 100, 100, "start", true, 2},
            {"Combo1", K::DropDownList, "", 0, 0, 100, 100, "0", true, 3, {"1", "2"}},
            {"Command1", K::PushButton, "", 0, 0, 100, 100, "Go", true, 4},
            {"Command2", K::PushButton, "", 0, 0, 100, 100, "Hidden", false, 5},
            {"Frame1", K::Frame, "", 0, 0, 600, 600, "Frame", true, 0},
            {"Option1", K::OptionButton, "Frame1", 0, 0, 100, 100, "", true, 6},
            {"Option2", K::OptionButton, "Frame1", 0, 0, 100, 100, "", true, 7},
            {"Option3", K::OptionButton, "", 0, 0, 100, 100, "", true, 8},
            {"Label1", K::Label, "", 0, 0, 100, 100, "label", true, 9},
        }};
}

// Three panels: an input then a button; a button, an input and a button;
// a button alone.
WindowTable PanelsFixture() {
    using K = ControlKind;
    // Tab positions run from 0 to 8 across the panels. ButtonB1 stands before TextB so that
    // looking for a panel's input gives another answer than taking its first control that can have
    // the focus.
    return WindowTable{
        "Panels", "Panels", 1200, 1200, 0, 0,
        {
            {"FrameA", K::Frame, "", 0, 0, 400, 400, "A", true, 0},
            {"TextA", K::TextBox, "FrameA", 0, 0, 100, 100, "", true, 1},
            {"ButtonA", K::PushButton, "FrameA", 0, 0, 100, 100, "", true, 2},
            {"FrameB", K::Frame, "", 400, 0, 400, 400, "B", true, 3},
            {"ButtonB1", K::PushButton, "FrameB", 0, 0, 100, 100, "", true, 4},
            {"TextB", K::TextBox, "FrameB", 0, 0, 100, 100, "", true, 5},
            {"ButtonB2", K::PushButton, "FrameB", 0, 0, 100, 100, "", true, 6},
            {"FrameC", K::Frame, "", 800, 0, 400, 400, "C", true, 7},
            {"ButtonC", K::PushButton, "FrameC", 0, 0, 100, 100, "", true, 8},
        }};
}

// Records, in order, what the handlers saw: "Change Text1", "Click Command1".
struct Journal {
    std::vector<std::string> entries;
    void record(const std::string& entry) { entries.push_back(entry); }
};

// Registers a recording handler for the events the tests watch. The handlers hold the journal by
// reference, so it must live as long as events can run; name is copied, and points at a string
// literal. A test that later registers its own handler for the same control and event replaces the
// one set here.
void Listen(Window& w, Journal& journal) {
    for (const char* name : {"Text1", "Text2"})
        w.on(w.id(name), Event::Change, [&journal, name] { journal.record(std::string("Change ") + name); });
    for (const char* name : {"Command1", "Command2", "Option1", "Option2", "Option3", "Combo1"})
        w.on(w.id(name), Event::Click, [&journal, name] { journal.record(std::string("Click ") + name); });
    w.on(w.id("Combo1"), Event::LostFocus, [&journal] { journal.record("LostFocus Combo1"); });
}

// Keeps the notifications as (id, property) pairs in order of arrival, so a test can compare the
// whole sequence or just the last one.
struct Notifications : WindowObserver {
    std::vector<std::pair<std::size_t, Property>> seen;
    void controlChanged(std::size_t id, Property p) override { seen.emplace_back(id, p); }
};

using Entries = std::vector<std::string>;

}  // namespace

// Each test builds its own Window, so no state passes from one to the next. The tests separate
// what code does (setText, select, show, hide) from what a person does (type, press, choose, pick,
// focus), where the boolean result tells whether the control accepted the action.
class TestControlModel : public QObject {
    Q_OBJECT

private slots:
    void designState();
    void setTextRunsChangeOnlyWhenTheTextDiffers();
    void aNestedChangeRunsBeforeTheSettersNextStep();
    void typingIntoAListRunsNothing();
    void selectRunsClickOnlyForANewSelection();
    void aPressMovesTheFocusFirst();
    void aHiddenControlCannotBePressedOrFocused();
    void hidingTheFocusedControlMovesTheFocusSilently_data();
    void hidingTheFocusedControlMovesTheFocusSilently();
    void hidingTheFocusedListRunsNoLostFocus();
    void pickPutsTheItemInTheFieldBeforeClick();
    void tabFollowsTheTabPositionsAndSkipsHiddenControls();
    void observersHearEveryChange();
    void badTablesAreRefused_data();
    void badTablesAreRefused();
};

void TestControlModel::designState() {
    Window w(Fixture());
    QCOMPARE(w.text(w.id("Text2")), std::string("start"));
    QCOMPARE(w.caption(w.id("Label1")), std::string("label"));
    QVERIFY(!w.isVisible(w.id("Command2")));
    QVERIFY(!w.isSelected(w.id("Option1")));
    // The frame (tab 0) takes no focus: the first control that can is Text1.
    QCOMPARE(w.focused(), std::optional<std::size_t>(w.id("Text1")));
    // Names are resolved to ids by lookup, and an unknown one throws, so a misspelt name cannot
    // pass for another control.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, w.id("Nothing"));
}

void TestControlModel::setTextRunsChangeOnlyWhenTheTextDiffers() {
    Window w(Fixture());
    Journal journal;
    Listen(w, journal);
    w.setText(w.id("Text2"), "start");
    QCOMPARE(journal.entries, Entries{});
    w.setText(w.id("Text2"), "other");
    // The text is already "other" by now, so this call adds nothing and a single entry is
    // expected.
    w.setText(w.id("Text2"), "other");
    QCOMPARE(journal.entries, Entries{"Change Text2"});
    // Text1 starts empty in the table, so setting it to an empty text is no change either.
    w.setText(w.id("Text1"), "");
    QCOMPARE(journal.entries, Entries{"Change Text2"});
}

void TestControlModel::aNestedChangeRunsBeforeTheSettersNextStep() {
    Window w(Fixture());
    Journal journal;
    Listen(w, journal);
    const auto text1 = w.id("Text1");
    // This handler takes the place of the one from Listen, which is why the expected entries hold
    // no "Click Command1".
    w.on(w.id("Command1"), Event::Click, [&] {
        journal.record("step 1");
        // The setter runs Text1's Change before it returns, so its entry falls between step 1 and
        // step 2. Code that sets a control must expect other handlers to have run by the next
        // line.
        w.setText(text1, "typed");
        journal.record("step 2");
        // Option2 is not selected yet, so its Click runs inside this call in the same way.
        w.select(w.id("Option2"));
        journal.record("step 3");
    });
    QVERIFY(w.press(w.id("Command1")));
    QCOMPARE(journal.entries,
             (Entries{"step 1", "Change Text1", "step 2", "Click Option2", "step 3"}));
}

void TestControlModel::typingIntoAListRunsNothing() {
    Window w(Fixture());
    Journal journal;
    Listen(w, journal);
    // Typing changes the list's text and gives it the focus without running its Click.
    QVERIFY(w.type(w.id("Combo1"), "abc"));
    QCOMPARE(w.text(w.id("Combo1")), std::string("abc"));
    QCOMPARE(journal.entries, Entries{});
    // Typing into a text box runs its Change; it moved the focus off the
    // list first.
    QVERIFY(w.type(w.id("Text1"), "x"));
    QCOMPARE(journal.entries, (Entries{"LostFocus Combo1", "Change Text1"}));
}

void TestControlModel::selectRunsClickOnlyForANewSelection() {
    Window w(Fixture());
    Journal journal;
    Listen(w, journal);
    const auto o1 = w.id("Option1"), o2 = w.id("Option2"), o3 = w.id("Option3");
    w.select(o1);
    w.select(o1);
    // choose reports success although Option1 is already selected; success means that the action
    // was accepted, not that Click ran.
    QVERIFY(w.choose(o1));
    QCOMPARE(journal.entries, Entries{"Click Option1"});
    // Option3 is in another container: selecting it leaves Option1 alone.
    w.select(o3);
    QVERIFY(w.isSelected(o1));
    // Option2 shares Frame1 with Option1, so selecting it clears Option1.
    w.select(o2);
    QVERIFY(!w.isSelected(o1));
    QVERIFY(w.isSelected(o2));
    // Deselecting leaves the option off and runs no Click: the final list holds one entry for each
    // of the three new selections.
    w.deselect(o2);
    QVERIFY(!w.isSelected(o2));
    QCOMPARE(journal.entries, (Entries{"Click Option1", "Click Option3", "Click Option2"}));
}

void TestControlModel::aPressMovesTheFocusFirst() {
    Window w(Fixture());
    Journal journal;
    Listen(w, journal);
    const auto combo = w.id("Combo1");
    // Replaces Listen's handler with one that also reads the field, to show that the typed text is
    // already in place when LostFocus runs.
    w.on(combo, Event::LostFocus, [&] {
        journal.record("LostFocus Combo1 sees " + w.text(combo));
    });
    QVERIFY(w.type(combo, "7"));
    // The press first takes the focus from the list, which runs LostFocus, and then runs Click;
    // the focus stays on the button.
    QVERIFY(w.press(w.id("Command1")));
    QCOMPARE(journal.entries, (Entries{"LostFocus Combo1 sees 7", "Click Command1"}));
    QCOMPARE(w.focused(), std::optional<std::size_t>(w.id("Command1")));
    // Moving the focus from a control that is not a list raises nothing.
    journal.entries.clear();
    QVERIFY(w.focus(w.id("Text1")));
    QCOMPARE(journal.entries, Entries{});
}

void TestControlModel::aHiddenControlCannotBePressedOrFocused() {
    Window w(Fixture());
    Journal journal;
    Listen(w, journal);
    const auto hidden = w.id("Command2");
    QVERIFY(!w.press(hidden));
    QVERIFY(!w.focus(hidden));
    // Listen gave Command2 a Click handler, so an empty journal shows that the refused press did
    // not reach it.
    QCOMPARE(journal.entries, Entries{});
    QCOMPARE(w.focused(), std::optional<std::size_t>(w.id("Text1")));
    // A label is never a target of a person's actions.
    QVERIFY(!w.focus(w.id("Label1")));
    QVERIFY(!w.type(w.id("Label1"), "x"));
    w.show(hidden);
    QVERIFY(w.press(hidden));
    QCOMPARE(journal.entries, Entries{"Click Command2"});
}

void TestControlModel::hidingTheFocusedControlMovesTheFocusSilently_data() {
    QTest::addColumn<QString>("hiddenBefore");  // "" for none
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("expected");
    // ButtonB1, at tab position 4, is the next button after ButtonA, at 2. TextA, at 1, is still
    // chosen because it is the input of the same panel.
    QTest::newRow("a hidden button hands the focus to its panel's input, not the next panel's")
        << "" << "ButtonA" << "TextA";
    // Both ButtonB1 (4) and TextB (5) could take the focus from ButtonB2 (6); the input wins over
    // the earlier button.
    QTest::newRow("the panel's input even when a button comes before it in tab order")
        << "" << "ButtonB2" << "TextB";
    // FrameC holds no input and ButtonC has the last position, 8, so the search wraps round.
    // FrameA, at 0, takes no focus, which leaves TextA at 1.
    QTest::newRow("a panel without an input hands the focus on in tab order")
        << "" << "ButtonC" << "TextA";
    // With TextB hidden, the panel has no input to offer. The search goes on from position 6,
    // passes FrameC at 7 and stops at ButtonC at 8; it does not go back to ButtonB1.
    QTest::newRow("a hidden input of the panel is passed over") << "TextB" << "ButtonB2"
                                                                << "ButtonC";
}

void TestControlModel::hidingTheFocusedControlMovesTheFocusSilently() {
    QFETCH(QString, hiddenBefore);
    QFETCH(QString, focused);
    QFETCH(QString, expected);
    Window w(PanelsFixture());
    // The focus is still on TextA here, so hiding TextB does not move it.
    if (!hiddenBefore.isEmpty()) w.hide(w.id(hiddenBefore.toStdString()));
    QVERIFY(w.focus(w.id(focused.toStdString())));
    Notifications notes;
    // Subscribing after the set-up keeps the earlier hide and focus out of the notes, which then
    // hold only what the hide below causes.
    w.subscribe(&notes);
    w.hide(w.id(focused.toStdString()));
    QCOMPARE(w.focused(), std::optional<std::size_t>(w.id(expected.toStdString())));
    // The window says where the focus went; no handler ran for it.
    QVERIFY(!notes.seen.empty());
    // Only the last notification is fixed: the one about the focus comes after whatever else
    // hiding reports.
    QCOMPARE(notes.seen.back(), std::make_pair(w.id(expected.toStdString()), Property::Focus));
}

void TestControlModel::hidingTheFocusedListRunsNoLostFocus() {
    Window w(Fixture());
    Journal journal;
    Listen(w, journal);
    const auto combo = w.id("Combo1");
    QVERIFY(w.focus(combo));
    // Unlike a press elsewhere, hiding the list takes its focus without running LostFocus. The
    // focus goes to Text1, an input outside the frame like the list, rather than to Command1, next
    // in tab order.
    w.hide(combo);
    QCOMPARE(w.focused(), std::optional<std::size_t>(w.id("Text1")));
    QCOMPARE(journal.entries, Entries{});
}

void TestControlModel::pickPutsTheItemInTheFieldBeforeClick() {
    Window w(Fixture());
    const auto combo = w.id("Combo1");
    std::vector<std::string> seen;
    // Reading the field inside the handler shows that the picked item was put there before Click
    // ran.
    w.on(combo, Event::Click, [&] { seen.push_back(w.text(combo)); });
    QVERIFY(w.pick(combo, 1));
    // Picking the item already shown runs Click again, whereas selecting an option already
    // selected runs nothing.
    QVERIFY(w.pick(combo, 1));
    // The items "1" and "2" have indexes 0 and 1, so 2 is past the end: it is refused and no Click
    // runs.
    QVERIFY(!w.pick(combo, 2));
    QCOMPARE(seen, (std::vector<std::string>{"2", "2"}));
}

void TestControlModel::tabFollowsTheTabPositionsAndSkipsHiddenControls() {
    Window w(Fixture());
    std::vector<std::string> visited;
    // Seven controls can take the focus: the frame, the hidden Command2 and the label are skipped.
    // Eight steps from Text1 therefore go through the wrap from Option3 back to Text1 and end on
    // Text2.
    for (int i = 0; i < 8; ++i) {
        w.tab();
        visited.push_back(w.control(*w.focused()).name);
    }
    QCOMPARE(visited, (std::vector<std::string>{"Text2", "Combo1", "Command1", "Option1",
                                                "Option2", "Option3", "Text1", "Text2"}));
    // Going backwards wraps too: from Text2 to Text1, then to Option3.
    w.tab(false);
    w.tab(false);
    QCOMPARE(w.control(*w.focused()).name, std::string("Option3"));
    // Tab onto an option button does not select it.
    QVERIFY(!w.isSelected(w.id("Option3")));
}

void TestControlModel::observersHearEveryChange() {
    Window w(Fixture());
    Notifications n;
    w.subscribe(&n);
    w.setCaption(w.id("Label1"), "new");
    // The caption is already "new", so the observer hears nothing of this second call.
    w.setCaption(w.id("Label1"), "new");
    w.hide(w.id("Label1"));
    w.select(w.id("Option1"));
    // Moving the focus gives one notification, for the control that gains it; Text1, which loses
    // it, is not reported.
    QVERIFY(w.focus(w.id("Combo1")));
    w.unsubscribe(&n);
    // This change comes after unsubscribe, so it must be missing from the expected list.
    w.show(w.id("Label1"));
    const decltype(n.seen) expected = {{w.id("Label1"), Property::Text},
                                       {w.id("Label1"), Property::Visible},
                                       {w.id("Option1"), Property::Selected},
                                       {w.id("Combo1"), Property::Focus}};
    QCOMPARE(n.seen, expected);
}

void TestControlModel::badTablesAreRefused_data() {
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("a name used twice") << 0 << "control named twice: Text1";
    // Position 1 belongs to Text1; the complaint names the later control that repeats it.
    QTest::newRow("a tab position used twice") << 1 << "tab position repeated by Text2";
    QTest::newRow("a container that is no frame") << 2 << "Option1 is not inside an earlier frame";
}

void TestControlModel::badTablesAreRefused() {
    QFETCH(int, fault);
    QFETCH(QString, message);
    // Each row spoils one cell of a fresh copy of the sound fixture, so the message can only come
    // from that fault.
    WindowTable table = Fixture();
    switch (fault) {
    case 0: table.controls[1].name = "Text1"; break;
    case 1: table.controls[1].tabPosition = 1; break;
    case 2: table.controls[6].container = "Label1"; break;
    }
    try {
        Window w(table);
        // Reached only if the constructor did not throw. An exception of another type than
        // invalid_argument is not caught here and also fails the test.
        QFAIL("the table was accepted");
    } catch (const std::invalid_argument& e) {
        QCOMPARE(QString::fromUtf8(e.what()), message);
    }
}

QTEST_APPLESS_MAIN(TestControlModel)
#include "test_control_model.moc"
