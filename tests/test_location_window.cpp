// The hit-location window on the control model, opened through the program
// as "Loc." opens it, with scripted draws.
#include <QtTest>

#include <string>
#include <vector>

#include "app/shell/program.h"
#include "location/location_window.h"
#include "support/recording_dialogs.h"
#include "support/scripted_draws.h"
#include "support/window_snapshot.h"

using velmorade::app::ControlId;
using velmorade::app::ControlKind;
using velmorade::app::Program;
using velmorade::app::ProgramObserver;
using velmorade::app::Window;
using velmorade::testing::RecordingDialogs;
using velmorade::testing::ScriptedDraws;
using velmorade::testing::Snapshot;

namespace {

// A program with its own draws and dialogs, under French number settings.
struct Fixture {
    // With no argument the script is empty, which suits the tests that expect no draw at all.
    explicit Fixture(ScriptedDraws scripted = {}) : draws(std::move(scripted)) {}

    // Presses "Loc." in the main window; the location window, or null.
    Window* pressLoc() {
        Window* main = program.mainWindow();
        // Null comes back when the main window has been closed or when the press is not accepted,
        // so callers check the result before using it.
        if (!main || !main->press(main->id("Command9"))) return nullptr;
        return program.locationWindow();
    }

    // Members are built in the order they are declared and destroyed in reverse. The draws and
    // dialogs must stay ahead of the program, which receives them in its constructor and is
    // watched through them afterwards.
    ScriptedDraws draws;
    RecordingDialogs dialogs;
    Program program{draws, velmorade::rules::NumberFormat{","}, dialogs};
};

// Keeps the window events in the order they arrive, so a test can compare the whole sequence and
// notice an extra event as well as a missing one.
struct RecordingObserver : ProgramObserver {
    struct Call {
        std::string what;
        // Compared as an address only, which lets a test match the event of a window that has
        // since been closed.
        Window* window;
        bool operator==(const Call&) const = default;
    };
    void windowOpened(Window& w) override { calls.push_back({"opened", &w}); }
    void windowRaised(Window& w) override { calls.push_back({"raised", &w}); }
    void windowClosing(Window& w) override { calls.push_back({"closing", &w}); }
    std::vector<Call> calls;
};

// Both helpers find the control by its name and pass on whether the window accepted the action, so
// tests wrap them in QVERIFY.
bool Press(Window& w, const char* button) { return w.press(w.id(button)); }
bool Type(Window& w, const std::string& text) { return w.type(w.id("Text2"), text); }

// The names of the location pictures (Image2 to Image34) that are shown.
QStringList ShownLocations(const Window& w) {
    // The names come out in ascending number, and Image1 is left out because the base chart is
    // expected to be visible beside any location.
    QStringList shown;
    for (int n = 2; n <= 34; ++n) {
        const std::string name = "Image" + std::to_string(n);
        if (w.isVisible(w.id(name))) shown << QString::fromStdString(name);
    }
    return shown;
}

// An empty name has to become an empty list. A list holding one empty string has size 1 and would
// not equal what ShownLocations gives for the bare chart.
QStringList Expected(const QString& picture) {
    return picture.isEmpty() ? QStringList() : QStringList{picture};
}

// What breaks the window's invariants, or nothing: the base chart shown, at
// most one location picture over it, the used roll never shown.
QString InvariantBreach(const Window& w) {
    // Gathers every breach before joining them, so one failure message can report several at once;
    // an empty result means the invariants hold.
    QStringList breaches;
    if (!w.isVisible(w.id("Image1"))) breaches << "the base chart is hidden";
    if (ShownLocations(w).size() > 1) breaches << "shown: " + ShownLocations(w).join(' ');
    if (w.isVisible(w.id("Text1"))) breaches << "Text1 is shown";
    return breaches.join("; ");
}

// Converts to QString so that the text can be compared with the QString columns and literals of
// the tests.
QString Text(const Window& w, const char* name) {
    return QString::fromStdString(w.text(w.id(name)));
}

}  // namespace

// Each test builds its own Fixture and reaches the window through pressLoc, so no state passes
// from one test to the next. Command2 ("Calcule") takes the roll in Text2, or draws one when that
// is exactly "0", stores the roll used in the hidden Text1 and shows its picture. Command1
// ("Annonce") returns to the bare chart but leaves Text1 alone. Both set Text2 back to "0".
class TestLocationWindow : public QObject {
    Q_OBJECT

private slots:
    void aNewWindowIsInItsDesignState();
    void controlsStandWhereTheDesignPutsThem_data();
    void controlsStandWhereTheDesignPutsThem();
    void aDrawnRollShowsItsPicture_data();
    void aDrawnRollShowsItsPicture();
    void aTypedRollIsLookedUpAsTyped_data();
    void aTypedRollIsLookedUpAsTyped();
    void eachPressDrawsAnewAndHidesThePreviousPicture();
    void annonceGoesBackToTheChartAndKeepsTheUsedRoll();
    void locOnAnOpenWindowKeepsItsState();
    void closingAndReopeningRestoresTheDesignState();
    void closingTheMainWindowLeavesTheLocationWindowRunning();
    void closingTheMainWindowAloneEndsTheProgram();
    void locChangesNothingInTheMainWindow();
    void aLongSessionKeepsTheInvariants();
};

void TestLocationWindow::aNewWindowIsInItsDesignState() {
    Fixture f;
    RecordingObserver observer;
    // Subscribed before the press, otherwise the "opened" event would be missed.
    f.program.subscribe(&observer);
    QVERIFY(!f.program.locationWindow());
    Window* w = f.pressLoc();
    QVERIFY(w);
    // Compares the full list, so a second event such as "raised" on first opening fails too.
    QCOMPARE(observer.calls, (std::vector<RecordingObserver::Call>{{"opened", w}}));

    // These are the values of the window's design table, including where it is placed, not
    // measurements of a window on screen.
    const auto& table = w->table();
    QCOMPARE(table.name, std::string("Localisation"));
    QCOMPARE(table.caption, std::string("Localisation"));
    QCOMPARE(table.clientWidth, 3000);
    QCOMPARE(table.clientHeight, 3732);
    QCOMPARE(table.left, 6600);
    QCOMPARE(table.top, 408);

    QVERIFY(w->isVisible(w->id("Image1")));
    QCOMPARE(ShownLocations(*w), QStringList());
    QCOMPARE(Text(*w, "Text2"), QString("0"));
    QCOMPARE(Text(*w, "Text1"), QString("0"));
    QVERIFY(!w->isVisible(w->id("Text1")));
    QCOMPARE(w->focused(), std::optional<ControlId>(w->id("Command1")));
    // Tab runs "Annonce", "Calcule", the roll input; the hidden Text1 and
    // the pictures are never reached.
    QCOMPARE(w->tabOrder(),
             (std::vector<ControlId>{w->id("Command1"), w->id("Command2"), w->id("Text2")}));
    // Opening the window must not use up a roll; the first draw belongs to the first "Calcule".
    QCOMPARE(f.draws.taken(), std::size_t(0));
}

void TestLocationWindow::controlsStandWhereTheDesignPutsThem_data() {
    QTest::addColumn<QString>("name");
    // The kind travels as an int, so the test casts the control's own kind before comparing.
    QTest::addColumn<int>("kind");
    // Each box is given as left, top, width and height, in the units of the design table.
    QTest::addColumn<QRect>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("visible");
    const int button = int(ControlKind::PushButton), box = int(ControlKind::TextBox);
    QTest::newRow("Calcule is first in the row under the pictures")
        << "Command2" << button << QRect(0, 3480, 852, 252) << "Calcule" << true;
    QTest::newRow("the label names the roll input")
        << "Label1" << int(ControlKind::Label) << QRect(960, 3480, 612, 252) << "D 100 :" << true;
    QTest::newRow("the roll input starts at zero")
        << "Text2" << box << QRect(1560, 3480, 372, 288) << "0" << true;
    QTest::newRow("Annonce closes the row")
        << "Command1" << button << QRect(2040, 3480, 852, 252) << "Annonce" << true;
    // This box lies inside the one the pictures share: its right edge is 2760 + 168 = 2928, within
    // their width of 2988. Made visible, it would share space with the chart.
    QTest::newRow("the used roll starts at zero and hidden")
        << "Text1" << box << QRect(2760, 240, 168, 288) << "0" << false;
}

void TestLocationWindow::controlsStandWhereTheDesignPutsThem() {
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(QRect, box);
    QFETCH(QString, text);
    QFETCH(bool, visible);
    Fixture f;
    Window* w = f.pressLoc();
    QVERIFY(w);
    const auto& c = w->control(w->id(name.toStdString()));
    QCOMPARE(int(c.kind), kind);
    QCOMPARE(c.container, std::string());
    QCOMPARE(QRect(c.left, c.top, c.width, c.height), box);
    QCOMPARE(QString::fromStdString(c.text), text);
    QCOMPARE(c.visible, visible);
    // Only the roll input is checked for an accessible name, which repeats the text of Label1
    // beside it.
    if (name == "Text2") QCOMPARE(c.accessibleName, std::string("D 100 :"));

    // The 34 pictures share one box; the base chart lies beneath the others.
    const ControlId chart = w->id("Image1");
    for (int n = 1; n <= 34; ++n) {
        const std::string picture = "Image" + std::to_string(n);
        const auto& p = w->control(w->id(picture));
        QCOMPARE(p.kind, ControlKind::Picture);
        QCOMPARE(QRect(p.left, p.top, p.width, p.height), QRect(0, 0, 2988, 3468));
        QCOMPARE(p.text, ":/assets/" + picture + ".gif");
        // In the design state the chart is the one visible picture, the other 33 being hidden
        // until a roll picks one.
        QCOMPARE(p.visible, n == 1);
        if (n > 1) QVERIFY(w->id(picture) > chart);
    }
}

// The rows take rolls from single-roll ranges (1 and 71), from inside a range (42 in 42 to 48) and
// from the upper end of one (50 and 100).
void TestLocationWindow::aDrawnRollShowsItsPicture_data() {
    QTest::addColumn<int>("roll");
    QTest::addColumn<QString>("picture");
    QTest::newRow("a drawn 42 shows the left lung and heart") << 42 << "Image33";
    QTest::newRow("a drawn 1 shows the mouth") << 1 << "Image6";
    QTest::newRow("a drawn 50 shows the sternum") << 50 << "Image34";
    QTest::newRow("a drawn 71 shows the right ankle") << 71 << "Image9";
    QTest::newRow("a drawn 100 shows the left foot") << 100 << "Image31";
}

// "0" in the input: one roll is drawn, its text is the roll used, and its
// picture alone lies over the chart.
void TestLocationWindow::aDrawnRollShowsItsPicture() {
    QFETCH(int, roll);
    QFETCH(QString, picture);
    // The script holds exactly the one roll this test expects to be drawn.
    Fixture f(ScriptedDraws::D100({roll}));
    Window* w = f.pressLoc();
    QVERIFY(w);
    QVERIFY(Press(*w, "Command2"));
    QCOMPARE(f.draws.taken(), std::size_t(1));
    QCOMPARE(ShownLocations(*w), QStringList{picture});
    QCOMPARE(Text(*w, "Text1"), QString::number(roll));
    // The drawn roll goes to Text1 and not into the input, so the input still reads "0" and a
    // further press would draw again.
    QCOMPARE(Text(*w, "Text2"), QString("0"));
    QCOMPARE(InvariantBreach(*w), QString());
    QVERIFY(f.dialogs.boxes.empty());
}

void TestLocationWindow::aTypedRollIsLookedUpAsTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("picture");  // empty: the chart alone
    QTest::newRow("a typed 42 shows the left lung and heart") << "42" << "Image33";
    QTest::newRow("a typed 1 shows the mouth") << "1" << "Image6";
    QTest::newRow("a typed 100 shows the left foot") << "100" << "Image31";
    // This row and the next two look like zero but are not exactly "0", so they must be looked up
    // as typed and find no picture instead of starting a draw.
    QTest::newRow("a double zero draws nothing") << "00" << "";
    QTest::newRow("a zero after a blank draws nothing") << " 0" << "";
    QTest::newRow("a zero before a blank draws nothing") << "0 " << "";
    QTest::newRow("a roll with a leading zero is no key") << "05" << "";
    QTest::newRow("one past the last roll is no key") << "101" << "";
    QTest::newRow("the empty input is no key") << "" << "";
    QTest::newRow("a word is no key") << "abc" << "";
    QTest::newRow("a roll with a decimal part is no key") << "42,0" << "";
}

// Anything but exactly "0" is used as typed, with no draw; it first hides
// the location shown before.
void TestLocationWindow::aTypedRollIsLookedUpAsTyped() {
    QFETCH(QString, typed);
    QFETCH(QString, picture);
    Fixture f;
    Window* w = f.pressLoc();
    QVERIFY(w);
    // Puts Image11 on the chart first. Without a picture to hide, the rows that expect the bare
    // chart would pass even if a failed lookup left the old location in place.
    QVERIFY(Type(*w, "26"));
    QVERIFY(Press(*w, "Command2"));
    QCOMPARE(ShownLocations(*w), QStringList{"Image11"});

    QVERIFY(Type(*w, typed.toStdString()));
    QVERIFY(Press(*w, "Command2"));
    // Neither the 26 nor the row's text may cause a draw.
    QCOMPARE(f.draws.taken(), std::size_t(0));
    QCOMPARE(ShownLocations(*w), Expected(picture));
    // The text is kept character for character even when it is no key, so " 0" keeps its blank and
    // "05" its zero.
    QCOMPARE(Text(*w, "Text1"), typed);
    // The press sets the input back to "0", so a typed roll serves once and the next press draws.
    QCOMPARE(Text(*w, "Text2"), QString("0"));
    QCOMPARE(InvariantBreach(*w), QString());
    QVERIFY(f.dialogs.boxes.empty());
}

void TestLocationWindow::eachPressDrawsAnewAndHidesThePreviousPicture() {
    // Rolls 42 and 48 share Image33, so the second press must leave that picture shown; code that
    // merely toggled it would hide it. The later rolls each change the picture. The list must
    // match the script below, roll for roll.
    const std::vector<std::pair<int, QString>> rolls = {
        {42, "Image33"}, {48, "Image33"}, {2, "Image27"}, {99, "Image31"}, {61, "Image3"}};
    Fixture f(ScriptedDraws::D100({42, 48, 2, 99, 61}));
    Window* w = f.pressLoc();
    QVERIFY(w);
    for (std::size_t i = 0; i < rolls.size(); ++i) {
        QVERIFY(Press(*w, "Command2"));
        // Counts one draw per press, including the press that leads to the same picture again.
        QCOMPARE(f.draws.taken(), i + 1);
        QCOMPARE(ShownLocations(*w), QStringList{rolls[i].second});
        QCOMPARE(Text(*w, "Text1"), QString::number(rolls[i].first));
        QCOMPARE(InvariantBreach(*w), QString());
    }
    // All five scripted rolls are taken by now, and the flag must still be unset.
    QVERIFY(!f.draws.exhausted);
}

void TestLocationWindow::annonceGoesBackToTheChartAndKeepsTheUsedRoll() {
    Fixture f;
    Window* w = f.pressLoc();
    QVERIFY(w);
    QVERIFY(Type(*w, "42"));
    QVERIFY(Press(*w, "Command2"));
    QCOMPARE(ShownLocations(*w), QStringList{"Image33"});

    // The 7 is typed but not calculated. "Annonce" must discard it from Text2 without treating it
    // as the roll used, so Text1 still reads 42 from the earlier press.
    QVERIFY(Type(*w, "7"));
    QVERIFY(Press(*w, "Command1"));
    QCOMPARE(ShownLocations(*w), QStringList());
    QVERIFY(w->isVisible(w->id("Image1")));
    QCOMPARE(Text(*w, "Text2"), QString("0"));
    QCOMPARE(Text(*w, "Text1"), QString("42"));

    // Once more on the chart alone: still nothing shown, and no draw at all.
    QVERIFY(Press(*w, "Command1"));
    QCOMPARE(ShownLocations(*w), QStringList());
    QCOMPARE(Text(*w, "Text1"), QString("42"));
    QCOMPARE(f.draws.taken(), std::size_t(0));
}

void TestLocationWindow::locOnAnOpenWindowKeepsItsState() {
    Fixture f;
    RecordingObserver observer;
    f.program.subscribe(&observer);
    Window* w = f.pressLoc();
    QVERIFY(w);
    QVERIFY(Type(*w, "42"));
    QVERIFY(Press(*w, "Command2"));
    // Leaves a roll waiting in the input, so that the shown picture, the used roll 42 and the
    // pending 7 are all there to be lost if the window were rebuilt.
    QVERIFY(Type(*w, "7"));
    const auto before = Snapshot(*w);
    const auto focus = w->focused();

    // The same pointer must come back. Together with the events below, one "opened" and then one
    // "raised", this shows that the second press reuses the window.
    QCOMPARE(f.pressLoc(), w);
    QCOMPARE(Snapshot(*w), before);
    QCOMPARE(w->focused(), focus);
    QCOMPARE(ShownLocations(*w), QStringList{"Image33"});
    QCOMPARE(Text(*w, "Text2"), QString("7"));
    QCOMPARE(observer.calls,
             (std::vector<RecordingObserver::Call>{{"opened", w}, {"raised", w}}));
}

void TestLocationWindow::closingAndReopeningRestoresTheDesignState() {
    // One roll is enough: the first window draws it, and the reopened one works with a typed roll.
    Fixture f(ScriptedDraws::D100({42}));
    RecordingObserver observer;
    f.program.subscribe(&observer);
    Window* w = f.pressLoc();
    QVERIFY(w);
    QVERIFY(Press(*w, "Command2"));
    // Changes the input as well as the picture and the used roll, so the reopened window differs
    // from this one in each of them.
    QVERIFY(Type(*w, "12"));
    QCOMPARE(ShownLocations(*w), QStringList{"Image33"});

    f.program.close(*w);
    QVERIFY(!f.program.locationWindow());
    QVERIFY(f.program.mainWindow());
    QVERIFY(f.program.running());
    // After the close, w serves only as an address to compare and must not be dereferenced.
    QCOMPARE(observer.calls.back(), (RecordingObserver::Call{"closing", w}));

    Window* again = f.pressLoc();
    QVERIFY(again);
    // Checks only the kind of event, after pressLoc has returned the new window.
    QCOMPARE(observer.calls.back().what, std::string("opened"));
    // A window built straight from the design table is the reference, so the comparison follows
    // the table when its contents change.
    const Window design(velmorade::location::LocationWindowTable());
    QCOMPARE(Snapshot(*again), Snapshot(design));
    QCOMPARE(ShownLocations(*again), QStringList());
    QCOMPARE(Text(*again, "Text1"), QString("0"));
    QCOMPARE(Text(*again, "Text2"), QString("0"));
    QCOMPARE(again->focused(), std::optional<ControlId>(again->id("Command1")));
    // The new window's buttons work as the first one's did.
    QVERIFY(Type(*again, "2"));
    QVERIFY(Press(*again, "Command2"));
    QCOMPARE(ShownLocations(*again), QStringList{"Image27"});
    // The count stays at 1 from the first window's draw, because the typed 2 is looked up without
    // drawing.
    QCOMPARE(f.draws.taken(), std::size_t(1));
}

void TestLocationWindow::closingTheMainWindowLeavesTheLocationWindowRunning() {
    Fixture f(ScriptedDraws::D100({83}));
    Window* w = f.pressLoc();
    QVERIFY(w);
    // From here on pressLoc would return null, since it needs the main window; the test goes on
    // with the pointer it already holds.
    f.program.close(*f.program.mainWindow());
    QVERIFY(!f.program.mainWindow());
    // The program runs as long as one of the two windows is open, so it ends only with the second
    // close, further down.
    QVERIFY(f.program.running());
    QCOMPARE(f.program.locationWindow(), w);

    // Alone, the window still draws and shows.
    QVERIFY(Press(*w, "Command2"));
    QCOMPARE(ShownLocations(*w), QStringList{"Image19"});

    f.program.close(*w);
    QVERIFY(!f.program.locationWindow());
    QVERIFY(!f.program.running());
}

void TestLocationWindow::closingTheMainWindowAloneEndsTheProgram() {
    Fixture f;
    QVERIFY(f.program.running());
    // The counterpart of the test above: with no location window open, the same close ends the
    // program at once.
    f.program.close(*f.program.mainWindow());
    QVERIFY(!f.program.running());
    QVERIFY(!f.program.locationWindow());
}

void TestLocationWindow::locChangesNothingInTheMainWindow() {
    Fixture f;
    Window* main = f.program.mainWindow();
    // Gives the main window a state of its own, so that a reset to its starting values would show
    // up in the snapshot.
    QVERIFY(main->type(main->id("Text1"), "12"));
    const auto before = Snapshot(*main);

    // The first press opens the window and the second finds it already open; neither path may
    // touch the main window, raise a dialog or draw.
    QVERIFY(f.pressLoc());
    QCOMPARE(Snapshot(*main), before);
    QVERIFY(f.pressLoc());
    QCOMPARE(Snapshot(*main), before);
    QVERIFY(f.dialogs.boxes.empty());
    QCOMPARE(f.draws.taken(), std::size_t(0));
}

// A session of typed and drawn rolls, "Annonce", "Loc." and Tab; the
// invariants hold after every step.
void TestLocationWindow::aLongSessionKeepsTheInvariants() {
    // One step is an action with the state expected right after it. The text matters only for
    // "type"; the other actions leave it empty.
    struct Step {
        const char* action;   // "type", "Calcule", "Annonce", "Loc.", "Tab"
        const char* text;     // what is typed
        const char* picture;  // the location shown afterwards, "" for none
        const char* used;     // Text1 afterwards
    };
    // Each row carries on from the state the row before left. After "0 " is typed, "Calcule" uses
    // it as it stands and finds no picture, but also sets the input back to "0", so the next
    // "Calcule" draws 100. Inserting or moving a row can therefore change what later rows expect.
    const Step steps[] = {
        {"Calcule", "", "Image33", "42"},  // drawn 42
        {"Calcule", "", "Image6", "1"},    // drawn 1
        {"type", "71", "Image6", "1"},
        {"Calcule", "", "Image9", "71"},
        {"Annonce", "", "", "71"},
        {"Annonce", "", "", "71"},
        {"type", "0 ", "", "71"},
        {"Calcule", "", "", "0 "},
        {"Loc.", "", "", "0 "},
        {"Calcule", "", "Image31", "100"},  // drawn 100
        {"type", "72", "Image31", "100"},
        {"Loc.", "", "Image31", "100"},
        {"Calcule", "", "Image10", "72"},
        {"Tab", "", "Image10", "72"},
        {"Tab", "", "Image10", "72"},
        {"type", "0", "Image10", "72"},
        {"Calcule", "", "Image5", "7"},  // drawn 7
        {"type", "101", "Image5", "7"},
        {"Calcule", "", "", "101"},
        {"type", "abc", "", "101"},
        {"Annonce", "", "", "101"},
    };
    // The script must list the rolls in the order of the rows marked as drawn.
    Fixture f(ScriptedDraws::D100({42, 1, 100, 7}));
    Window* w = f.pressLoc();
    QVERIFY(w);
    for (const Step& step : steps) {
        const std::string action = step.action;
        // Names the step in failure messages by its action and its text in quotes, which keeps the
        // trailing blank of "0 " visible.
        const QByteArray where = QByteArray(step.action) + " \"" + step.text + "\"";
        if (action == "type") QVERIFY2(Type(*w, step.text), where.constData());
        else if (action == "Calcule") QVERIFY2(Press(*w, "Command2"), where.constData());
        else if (action == "Annonce") QVERIFY2(Press(*w, "Command1"), where.constData());
        else if (action == "Loc.") QCOMPARE(f.pressLoc(), w);
        else w->tab();
        QVERIFY2(InvariantBreach(*w).isEmpty(), (where + ": " + InvariantBreach(*w).toUtf8()).constData());
        QCOMPARE(ShownLocations(*w), Expected(step.picture));
        QCOMPARE(Text(*w, "Text1"), QString(step.used));
        // Only the two buttons reset the input. After "type" it holds the typed text, and "Loc."
        // and Tab leave it as it was, so those steps are not checked here.
        if (action == "Calcule" || action == "Annonce") QCOMPARE(Text(*w, "Text2"), QString("0"));
    }
    // "Calcule" is pressed eight times: four presses find "0" and draw 42, 1, 100 and 7, while the
    // other four use the typed 71, "0 ", 72 and 101.
    QCOMPARE(f.draws.taken(), std::size_t(4));
    QVERIFY(!f.draws.exhausted);
    QVERIFY(f.dialogs.boxes.empty());
}

// The tests drive the control model directly, so the generated main sets up no application object.
// The moc include must follow the class it describes.
QTEST_APPLESS_MAIN(TestLocationWindow)
#include "test_location_window.moc"
