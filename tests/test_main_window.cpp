// The main window's table, the shell's own handlers and the program's
// lifecycle, on the model alone.
#include <QtTest>

#include <string>
#include <vector>

#include "app/shell/main_window.h"
#include "app/shell/program.h"
#include "panels/burst_fire_panel.h"
#include "panels/knock_out_panel.h"
#include "panels/panel_rows.h"
#include "panels/resistance_panel.h"
#include "support/recording_dialogs.h"
#include "support/scripted_draws.h"
#include "support/window_snapshot.h"

using velmorade::app::ControlKind;
using velmorade::app::ControlRow;
using velmorade::panels::PanelRows;
using velmorade::app::Program;
using velmorade::app::Window;
using velmorade::rules::NumberFormat;
using velmorade::testing::RecordingDialogs;
using velmorade::testing::ScriptedDraws;
using velmorade::testing::Snapshot;
using velmorade::testing::Differences;

// QTest stores each data cell in a QVariant, so this type must be known to Qt's metatype system
// before addColumn and QFETCH can carry it. The macro has to stand at global scope, outside the
// anonymous namespace.
Q_DECLARE_METATYPE(velmorade::panels::PanelRows)

namespace {

// Each test builds its own, so no state leaks between tests or data rows. Member order matters:
// the draws and dialogs are handed to the program, so they are declared before it and are
// destroyed after it.
struct Fixture {
    ScriptedDraws draws;
    RecordingDialogs dialogs;
    Program program{draws, NumberFormat{","}, dialogs};
    // Bound once, at construction, so the program must already have its main window by then. Once
    // that window is closed, mainWindow() gives null and this reference must not be used again.
    Window& w = *program.mainWindow();
};

// Starts with one empty part and opens another at each separator, so n separators give n + 1
// parts. Empty parts are kept: "a\r\rb" gives "a", "" and "b", and an empty text gives one empty
// part.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

std::vector<std::string> NamesOf(const std::vector<ControlRow>& rows) {
    std::vector<std::string> names;
    for (const ControlRow& row : rows) names.push_back(row.name);
    return names;
}

// The index of the first non-blank character equals the number of blanks before it. The text must
// hold such a character, since npos does not convert to a meaningful count.
int LeadingBlanks(const std::string& s) {
    return static_cast<int>(s.find_first_not_of(' '));
}

// Counts what lies after the last non-blank character: for "ab  " the size is 4 and the last such
// index is 1, so 4 - 1 - 1 = 2.
int TrailingBlanks(const std::string& s) {
    return static_cast<int>(s.size() - 1 - s.find_last_not_of(' '));
}

}  // namespace

// QTest runs every private slot as a test, except that a slot ending in _data fills the table for
// the slot of the same name, which then runs once per row. Renaming one of a pair without the
// other breaks the link.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void designState_data();
    void designState();
    void everyBulletsListOffersTheTenItems();
    void resultLabelsCarryTheirHeadings_data();
    void resultLabelsCarryTheirHeadings();
    void eachPanelsRowsComeWholeIntoItsFrame_data();
    void eachPanelsRowsComeWholeIntoItsFrame();
    void theWindowsOwnControlsStackInFrontOfTheFrames();
    void tabAtStartVisitsTheVisibleControls();
    void aboutBoxHasFourLinesWithTheirBlanks();
    void aboutBoxChangesNoControl();
    void closingTheMainWindowEndsTheProgram();
};

// An empty container means the window itself. Places are left, top, width and height, measured
// from the container: Combo3 has top 840 although its frame begins at 1560 in the window.
void TestMainWindow::designState_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("tab");
    QTest::newRow("the resistance frame") << "Frame1" << "" << QRect(0, 0, 3492, 1572)
                                          << "Jet de Résistance" << true << 0;
    QTest::newRow("the active characteristic starts empty")
        << "Text1" << "Frame1" << QRect(1200, 240, 372, 288) << "" << true << 3;
    QTest::newRow("the knock-out announce sits in its frame, where it lay over it")
        << "Command4" << "Frame2" << QRect(120, 1200, 852, 252) << "Annonce" << true << 14;
    QTest::newRow("the about button sits in the knock-out frame")
        << "Command3" << "Frame2" << QRect(3000, 1200, 252, 252) << "?" << true << 68;
    // Top 1560 plus height 2052 gives 3612, the client height checked in designState, and the
    // width 6972 is the full client width.
    QTest::newRow("the burst frame reaches the bottom")
        << "Frame3" << "" << QRect(0, 1560, 6972, 2052) << "Tir en Rafales" << true << 24;
    QTest::newRow("the third list sits in the frame, in line with the others")
        << "Combo3" << "Frame3" << QRect(3960, 840, 492, 288) << "0" << false << 47;
    QTest::newRow("the fourth list sits in the frame")
        << "Combo4" << "Frame3" << QRect(4440, 840, 492, 288) << "0" << false << 48;
    // The lists stand 480 apart, so the eighth is five steps after the third: 3960 + 5 * 480 =
    // 6360. Their tab positions run the same way, 47 + 5 = 52.
    QTest::newRow("the eighth list is in the frame")
        << "Combo8" << "Frame3" << QRect(6360, 840, 492, 288) << "0" << false << 52;
    // Headings and hit labels sit 120 to the right of their list's left edge: 6360 + 120 = 6480
    // here, and 3960 + 120 = 4080 for target three.
    QTest::newRow("the eighth heading") << "Label30" << "Frame3" << QRect(6480, 600, 132, 252)
                                        << "8" << false << 60;
    QTest::newRow("the hits of target three")
        << "Label34" << "Frame3" << QRect(4080, 1320, 252, 252) << "0" << false << 54;
    QTest::newRow("the instruction line is shown empty")
        << "Label42" << "Frame3" << QRect(3120, 1560, 3612, 372) << "" << true << 66;
    QTest::newRow("the bonus title spans two lines")
        << "Label20" << "Frame3" << QRect(120, 1200, 852, 492) << "Bonus Tir par Balle :" << false
        << 36;
    QTest::newRow("the reset button") << "Command8" << "Frame3" << QRect(1080, 1680, 1212, 252)
                                      << "Réinitialisation" << false << 64;
    QTest::newRow("the location button") << "Command9" << "Frame3"
                                         << QRect(2400, 1680, 492, 252) << "Loc." << true << 67;
    // With no container, the left edge is in window coordinates: 3600 + 2160 = 5760.
    QTest::newRow("the journal button sits beside the about button, the window's own")
        << "Command10" << "" << QRect(3600 + 2160, 1200, 732, 252) << "Journal" << true << 69;
    QTest::newRow("the grouped-targets label")
        << "Label17" << "Frame3" << QRect(5040, 240, 1572, 252) << "Plus. cibles groupées" << true
        << 30;
}

// Place, container and tab position come from the control's row, while text and visibility are
// asked of the window, so the state at start is covered as well as the table. The caption and
// client size do not depend on the row and are simply checked again each time.
void TestMainWindow::designState() {
    QFETCH(QString, name);
    QFETCH(QString, container);
    QFETCH(QRect, place);
    QFETCH(QString, text);
    QFETCH(bool, visible);
    QFETCH(int, tab);
    Fixture f;
    const auto id = f.w.id(name.toStdString());
    const auto& c = f.w.control(id);
    QCOMPARE(QString::fromStdString(c.container), container);
    QCOMPARE(QRect(c.left, c.top, c.width, c.height), place);
    QCOMPARE(QString::fromStdString(f.w.text(id)), text);
    QCOMPARE(f.w.isVisible(id), visible);
    QCOMPARE(c.tabPosition, tab);
    QCOMPARE(f.w.table().caption, std::string("Velmorade"));
    QCOMPARE(f.w.table().clientWidth, 6972);
    QCOMPARE(f.w.table().clientHeight, 3612);
}

// The lists show "0" at start, which is not among their items "1" to "10", so the shown text
// cannot be deduced from the list.
void TestMainWindow::everyBulletsListOffersTheTenItems() {
    Fixture f;
    const std::vector<std::string> items = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    int lists = 0;
    // Ids run from 0 to size() - 1, so this walks every control and picks the lists by kind rather
    // than by name.
    for (std::size_t id = 0; id < f.w.size(); ++id) {
        if (f.w.control(id).kind != ControlKind::DropDownList) continue;
        ++lists;
        QCOMPARE(f.w.control(id).items, items);
        QCOMPARE(f.w.text(id), std::string("0"));
    }
    // Without this count the loop would pass even if it met no list at all.
    QCOMPARE(lists, 8);
    for (const char* option : {"Option1", "Option2", "Option3"})
        QVERIFY(!f.w.isSelected(f.w.id(option)));
}

// The heading is a separate field of the row, not the text on screen. Result labels must have one,
// while captions, target headings and inputs must leave it empty, and those cases are listed too.
void TestMainWindow::resultLabelsCarryTheirHeadings_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("heading");
    QTest::newRow("the resistance threshold") << "Label5" << "Seuil :";
    QTest::newRow("the resistance result") << "Label6" << "Résultat :";
    QTest::newRow("the knock-out threshold") << "Label11" << "Seuil :";
    QTest::newRow("the knock-out result") << "Label12" << "Résultat :";
    QTest::newRow("the knock-out damage") << "Label14" << "Dommages :";
    QTest::newRow("the bullet total takes a colon its title lacks")
        << "Label41" << "Nbr. Balles :";
    QTest::newRow("the bonus per bullet") << "Label40" << "Bonus Tir par Balle :";
    QTest::newRow("the instruction line, with no heading on screen")
        << "Label42" << "Consigne :";
    QTest::newRow("the hits of target three name their target")
        << "Label34" << "Balles au but cible 3 :";
    QTest::newRow("the hits of the eighth target") << "Label39" << "Balles au but cible 8 :";
    QTest::newRow("a caption beside a result has none") << "Label3" << "";
    QTest::newRow("a target's heading has none") << "Label22" << "";
    QTest::newRow("an input has none") << "Text5" << "";
}

void TestMainWindow::resultLabelsCarryTheirHeadings() {
    QFETCH(QString, name);
    QFETCH(QString, heading);
    Fixture f;
    QCOMPARE(QString::fromStdString(f.w.control(f.w.id(name.toStdString())).heading), heading);
}

// Each row gives a panel's own declaration, the name of its frame, and the shell's buttons
// expected between the two layers. The resistance panel has none, so its back and front layers
// must follow each other directly.
void TestMainWindow::eachPanelsRowsComeWholeIntoItsFrame_data() {
    QTest::addColumn<PanelRows>("panel");
    QTest::addColumn<QString>("frame");
    // The shell's buttons stacked in the frame, between the panel's layers.
    QTest::addColumn<QStringList>("shells");
    QTest::newRow("the resistance panel, with none of the shell's")
        << velmorade::panels::ResistancePanelRows() << "Frame1" << QStringList{};
    QTest::newRow("the knock-out panel, with the about button")
        << velmorade::panels::KnockOutPanelRows() << "Frame2" << QStringList{"Command3"};
    QTest::newRow("the burst-fire panel, with the location button")
        << velmorade::panels::BurstFirePanelRows() << "Frame3" << QStringList{"Command9"};
}

void TestMainWindow::eachPanelsRowsComeWholeIntoItsFrame() {
    QFETCH(PanelRows, panel);
    QFETCH(QString, frame);
    QFETCH(QStringList, shells);
    Fixture f;
    // Guards the front() calls below, which are undefined on an empty vector; a failed check
    // leaves the test at once.
    QVERIFY(!panel.back.empty());
    QCOMPARE(QString::fromStdString(panel.back.front().name), frame);
    QCOMPARE(panel.back.front().kind, ControlKind::Frame);
    QVERIFY(panel.back.front().container.empty());
    std::vector<ControlRow> declared = panel.back;
    declared.insert(declared.end(), panel.front.begin(), panel.front.end());
    // Starts at 1 because row 0 is the frame itself, which has no container.
    for (std::size_t i = 1; i < declared.size(); ++i)
        QCOMPARE(QString::fromStdString(declared[i].container), frame);
    // Every row as the panel declares it, and the frame's controls back to
    // front: the panel's back layer, the shell's buttons, the front layer.
    std::vector<std::string> expected = NamesOf(panel.back);
    for (const QString& name : shells) expected.push_back(name.toStdString());
    for (const std::string& name : NamesOf(panel.front)) expected.push_back(name);
    std::vector<std::string> inFrame;
    // Picks the frame by its name and its contents by their container, keeping table order.
    // Comparing whole lists then catches a row that is missing, added, repeated or out of order.
    for (const ControlRow& row : f.w.table().controls)
        if (row.name == frame.toStdString() || row.container == frame.toStdString())
            inFrame.push_back(row.name);
    QCOMPARE(inFrame, expected);
    // The names only prove presence and order; this compares the complete rows, so a panel's
    // declaration must reach the window unchanged.
    for (const ControlRow& row : declared) QVERIFY(f.w.control(f.w.id(row.name)) == row);
}

void TestMainWindow::theWindowsOwnControlsStackInFrontOfTheFrames() {
    Fixture f;
    // Rows run back to front: the window holds the three frames and the
    // journal button, which belongs to no panel and is drawn in front of the
    // knock-out frame; every other control sits in the frame of its panel.
    std::vector<std::string> windowLevel;
    for (const auto& c : f.w.table().controls)
        if (c.container.empty()) windowLevel.push_back(c.name);
    QCOMPARE(windowLevel, (std::vector<std::string>{"Frame1", "Frame2", "Command10", "Frame3"}));
    // The announce button comes after the knock-out frame's other controls,
    // in front of them.
    QCOMPARE(f.w.table().controls[f.w.id("Command4")].container, std::string("Frame2"));
    QVERIFY(f.w.id("Command4") > f.w.id("Command3"));
}

// There are 14 stops counting Text1, where focus starts. The fourteenth tab therefore returns to
// Text1, and the last two show that the cycle begins again the same way. Labels and frames are
// passed over though visible, and so are the hidden lists and Command8.
void TestMainWindow::tabAtStartVisitsTheVisibleControls() {
    Fixture f;
    QCOMPARE(f.w.focused(), std::optional<std::size_t>(f.w.id("Text1")));
    std::vector<std::string> visited;
    for (int i = 0; i < 16; ++i) {
        f.w.tab();
        visited.push_back(f.w.control(*f.w.focused()).name);
    }
    QCOMPARE(visited, (std::vector<std::string>{"Text2", "Command1", "Command2", "Command4",
                                                "Command5", "Text3", "Text4", "Option1",
                                                "Option2", "Option3", "Command9", "Command3",
                                                "Command10", "Text1", "Text2", "Command1"}));
}

void TestMainWindow::aboutBoxHasFourLinesWithTheirBlanks() {
    Fixture f;
    QVERIFY(f.w.press(f.w.id("Command3")));
    QCOMPARE(f.dialogs.boxes.size(), std::size_t(1));
    const auto& box = f.dialogs.boxes.front();
    QCOMPARE(box.kind, std::string("information"));
    QCOMPARE(box.title, std::string("A propos..."));
    // Lines are parted by a carriage return alone, so a line feed anywhere would mean a different
    // separator and would spoil the split below.
    QVERIFY(box.message.find('\n') == std::string::npos);
    const auto lines = Split(box.message, '\r');
    // The four lines of the design, then the way to the help.
    QCOMPARE(lines.size(), std::size_t(5));
    QCOMPARE(lines[4], std::string(velmorade::app::kAboutHelpLine));
    QVERIFY(lines[4].find("F1") != std::string::npos);
    // Expected blanks at the start and end of each of the first four lines, by line index. The
    // fifth line is left out, being compared whole above.
    const int before[4] = {3, 6, 0, 4};
    const int after[4] = {0, 1, 3, 1};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(LeadingBlanks(lines[i]), before[i]);
        QCOMPARE(TrailingBlanks(lines[i]), after[i]);
    }
    // Follows from the counts for this line: six leading blanks put the opening bracket at index
    // 6, and one trailing blank puts the closing one at size - 2.
    QVERIFY(lines[1].front() != '(' && lines[1][6] == '(' && lines[1][lines[1].size() - 2] == ')');
    // The address and the page are the project's own, as the package gives them.
    QCOMPARE(lines[1], std::string("      (Courriel : ") + VELMORADE_CONTACT + ") ");
    QCOMPARE(lines[2], std::string(VELMORADE_HOMEPAGE) + "   ");
}

void TestMainWindow::aboutBoxChangesNoControl() {
    Fixture f;
    // Typing first moves the window away from its starting state, so a handler that put controls
    // back to their defaults would show up in the comparison.
    QVERIFY(f.w.type(f.w.id("Text1"), "12"));
    const auto before = Snapshot(f.w);
    QVERIFY(f.w.press(f.w.id("Command3")));
    QVERIFY2(Snapshot(f.w) == before, Differences(f.w, before, Snapshot(f.w)).c_str());
    // Opening the box must not consume a draw either, which a snapshot of the controls would not
    // reveal.
    QCOMPARE(f.draws.taken(), std::size_t(0));
}

// Checks that the program runs first, so that the later result is a real change. No location
// window is open, so this covers closing the main window on its own. The window reference is not
// touched after close().
void TestMainWindow::closingTheMainWindowEndsTheProgram() {
    Fixture f;
    QVERIFY(f.program.running());
    QVERIFY(f.program.locationWindow() == nullptr);
    f.program.close(f.w);
    QVERIFY(f.program.mainWindow() == nullptr);
    QVERIFY(!f.program.running());
}

// Generates a main() without an application object, which is enough because the tests work on the
// model and open no real window. The moc output is included after it because the Q_OBJECT class is
// defined in a source file rather than a header.
QTEST_APPLESS_MAIN(TestMainWindow)
#include "test_main_window.moc"
