// The resistance panel (Frame1) and the knock-out panel (Frame2), driven on
// the main window as a person would: type, press, read the captions. Rolls
// come from a scripted list of draws; message boxes are recorded.
#include <QtTest>

#include <string>
#include <vector>

#include "app/model/control_model.h"
#include "app/shell/program.h"
#include "panels/input_errors.h"
#include "support/recording_dialogs.h"
#include "support/scripted_draws.h"
#include "support/window_snapshot.h"

namespace opposed {

// The enums live in a named namespace rather than the unnamed one below because the metatype macro
// has to name them from global scope.
enum class Panel { Resistance, KnockOut };
enum class Press { Announce, Roll };

}  // namespace opposed

// The macro specialises a Qt template, so it must stand outside any namespace and ahead of the
// first addColumn or QFETCH that uses the type. Without it the enums could not be table columns.
Q_DECLARE_METATYPE(opposed::Panel)
Q_DECLARE_METATYPE(opposed::Press)

using opposed::Panel;
using opposed::Press;
using velmorade::app::ControlId;
using velmorade::app::Program;
using velmorade::app::Property;
using velmorade::app::Window;
using velmorade::app::WindowObserver;
using velmorade::testing::Differences;
using velmorade::testing::RecordingDialogs;
using velmorade::testing::ScriptedDraws;
using velmorade::testing::Snapshot;

namespace {

// The controls of one panel, by name.
struct Names {
    // The input that raises the threshold: the active characteristic in the resistance panel, the
    // damage in the knock-out panel.
    const char* active;
    // The input that lowers the threshold: the passive characteristic, or the hit points in the
    // knock-out panel.
    const char* passive;
    const char* threshold;
    const char* result;
    // This is the label that shows the damage dealt, not the box it is typed into. Code shared by
    // both panels must test it for null before using it as a name.
    const char* damage;  // nullptr for the resistance panel
    const char* announce;
    // One button with two roles: it reads "Calculer" while it will roll, and "Réinitialise" after
    // a roll, when pressing it clears the panel.
    const char* roll;
    // The prompts as a message names them: a no-break space before the "?".
    const char* activeField;
    const char* passiveField;
};

// The tables are static, so the returned reference stays valid for the whole run and an observer
// may keep it.
const Names& NamesOf(Panel panel) {
    static const Names resistance{"Text1",    "Text2",    "Label5", "Label6", nullptr,
                                  "Command1", "Command2", "Car. Active\u00A0?",
                                  "Car. Passive\u00A0?"};
    static const Names knockOut{"Text3",    "Text4",    "Label11",    "Label12", "Label14",
                                "Command4", "Command5", "Dommages\u00A0?", "P.D.V.\u00A0?"};
    return panel == Panel::Resistance ? resistance : knockOut;
}

// One program with its scripted dice and recorded boxes, in its design state.
struct Rig {
    // The comma format is fixed here, so the expected captions, such as "52,5", do not depend on
    // the locale of the machine. The default argument scripts no roll at all, for rows that must
    // not draw.
    explicit Rig(ScriptedDraws scripted = {})
        : draws(std::move(scripted)), program(draws, velmorade::rules::NumberFormat{","}, dialogs),
          w(*program.mainWindow()) {}

    // Serves input boxes, labels and buttons alike; for a button it gives the caption.
    QString text(const char* name) const { return QString::fromStdString(w.text(w.id(name))); }
    bool shown(const char* name) const { return w.isVisible(w.id(name)); }
    void type(const char* name, const QString& text) {
        // A failed QVERIFY returns from this helper alone. The test is marked as failed, but its
        // caller goes on with the next statement.
        QVERIFY(w.type(w.id(name), text.toStdString()));
    }
    void press(const char* name) { QVERIFY(w.press(w.id(name))); }

    // Members are built in the order they are declared. The program is constructed from the draws
    // and the dialogs, and the window is taken from the program, so this order must be kept.
    ScriptedDraws draws;
    RecordingDialogs dialogs;
    Program program;
    Window& w;
};

// Records the text and visibility notifications of a window, in order, as
// "Text1 = ''" and "Command1 shown"; focus moves are left out.
struct Journal : WindowObserver {
    // The constructor does not subscribe. The caller does so when recording should start, and must
    // unsubscribe before the journal goes out of scope.
    explicit Journal(Window& window) : w(window) {}
    void controlChanged(ControlId id, Property property) override {
        const std::string& name = w.control(id).name;
        // The text is read back from the window at the moment of the notification, so an entry
        // holds the new value. Captions of labels and buttons arrive as Text changes too, which is
        // why "Command2 = 'Calculer'" appears in a journal.
        if (property == Property::Text)
            entries << QString::fromStdString(name + " = '" + w.text(id) + "'");
        else if (property == Property::Visible)
            entries << QString::fromStdString(name) + (w.isVisible(id) ? " shown" : " hidden");
    }
    Window& w;
    QStringList entries;
};

// Writes a round number too long for an ordinary literal: Digits('3', 307) is a 3 followed by 307
// zeros, that is 3e307, in 308 characters.
QString Digits(char lead, int zeros) { return QString(QChar(lead)) + QString(zeros, QChar('0')); }

}  // namespace

// QtTest runs each private slot as a test and calls the slot of the same name ending in _data
// first to fill its table. Each test builds a new Rig per row, so no window state passes from one
// row to the next.
class TestOpposedPanels : public QObject {
    Q_OBJECT

private slots:
    void resistanceFinalStates_data();
    void resistanceFinalStates();
    void knockOutFinalStates_data();
    void knockOutFinalStates();
    void announceEmptiesTheDamageOfTheLastRoll();
    void resetRightAfterARollClearsTheResults_data();
    void resetRightAfterARollClearsTheResults();
    void typingAfterARollBringsTheButtonsBack_data();
    void typingAfterARollBringsTheButtonsBack();
    void emptyingTheInputsRunsInputChangedInsideTheRoll_data();
    void emptyingTheInputsRunsInputChangedInsideTheRoll();
    void badInputIsRefusedAndChangesNothing_data();
    void badInputIsRefusedAndChangesNothing();
    void theQuestionMarkLeavesTheKnockOutPanelAsItIs();
    void messagesQuoteTypedTextsByCharacters_data();
    void messagesQuoteTypedTextsByCharacters();
};

// Columns shared by both final-state tables, up to the expected captions.
static void AddPressColumns() {
    // Values in a row are matched to columns by position, so the order here and in
    // AddButtonColumns must agree with each row of both final-state tables. The knock-out table
    // puts its damage column between the two groups.
    QTest::addColumn<QString>("active");
    QTest::addColumn<QString>("passive");
    QTest::addColumn<Press>("press");
    QTest::addColumn<int>("roll");  // the scripted roll, 0 for none
    // True when both boxes still hold the typed texts after the press, as after an announce with
    // two numbers. A roll, or a press with an empty input, leaves both boxes empty.
    QTest::addColumn<bool>("inputsKept");
    QTest::addColumn<QString>("threshold");
    QTest::addColumn<QString>("result");
}

static void AddButtonColumns() {
    QTest::addColumn<bool>("announceShown");
    QTest::addColumn<bool>("rollShown");
    QTest::addColumn<QString>("rollCaption");
}

// Types the row's inputs into the panel, presses its button, and checks the
// columns both tables share; the caller checks the panel's own.
static void RunPressRow(Rig& rig, Panel panel) {
    // QFETCH looks a column up by name in the current row, so it works in a helper as well as in
    // the test slot. The names and types must match those given to addColumn.
    QFETCH(QString, active);
    QFETCH(QString, passive);
    QFETCH(Press, press);
    QFETCH(int, roll);
    QFETCH(bool, inputsKept);
    QFETCH(QString, threshold);
    QFETCH(QString, result);
    QFETCH(bool, announceShown);
    QFETCH(bool, rollShown);
    QFETCH(QString, rollCaption);
    const Names& n = NamesOf(panel);

    // An empty column means the box is not touched at all, so the rows with both inputs empty
    // press the button on a window still in its design state.
    if (!active.isEmpty()) rig.type(n.active, active);
    if (!passive.isEmpty()) rig.type(n.passive, passive);
    rig.press(press == Press::Announce ? n.announce : n.roll);

    // Both boxes are kept or emptied together. Even a row that typed into one box alone expects
    // the two to end up empty.
    QCOMPARE(rig.text(n.active), inputsKept ? active : QString());
    QCOMPARE(rig.text(n.passive), inputsKept ? passive : QString());
    QCOMPARE(rig.text(n.threshold), threshold);
    QCOMPARE(rig.text(n.result), result);
    QCOMPARE(rig.shown(n.announce), announceShown);
    QCOMPARE(rig.shown(n.roll), rollShown);
    QCOMPARE(rig.text(n.roll), rollCaption);
    // One draw for each roll with filled inputs, automatic verdicts included;
    // none for an announce or an empty input.
    QCOMPARE(rig.draws.taken(), std::size_t(roll > 0 ? 1 : 0));
    QVERIFY(!rig.draws.exhausted);
    // An empty input is handled by clearing, never by a box.
    QVERIFY(rig.dialogs.boxes.empty());
}

// Zero can stand for "no roll" because a hundred-sided die starts at 1. Such a row gets an empty
// script, and RunPressRow then expects a draw count of zero.
static ScriptedDraws DrawsForRow(int roll) {
    return roll > 0 ? ScriptedDraws::D100({roll}) : ScriptedDraws{};
}

// The expected thresholds follow 50 plus five times the active value less the passive one: 9
// against 0 gives 50 + 45 = 95, and 0 against 9 gives 5. A roll succeeds when it is at or below
// the threshold.
void TestOpposedPanels::resistanceFinalStates_data() {
    AddPressColumns();
    AddButtonColumns();
    const QString C = "Calculer", R = "Réinitialise";
    const auto A = Press::Announce, P = Press::Roll;

    // active, passive, press, roll, inputs kept, Label5, Label6, Command1, Command2, its caption
    QTest::newRow("announce with both inputs empty hides both buttons")
        << "" << "" << A << 0 << false << "" << "" << false << false << C;
    QTest::newRow("announce with only the passive typed empties it and hides both buttons")
        << "" << "7" << A << 0 << false << "" << "" << false << false << C;
    // Emptiness is looked at before the texts are read as numbers. The blank would be refused
    // beside a filled input, as in the bad-input table, but here the empty passive makes the press
    // clear the panel first.
    QTest::newRow("announce with a blank active and an empty passive clears without a box")
        << " " << "" << A << 0 << false << "" << "" << false << false << C;
    QTest::newRow("announce of 10 against 10 shows 50 and keeps everything else")
        << "10" << "10" << A << 0 << true << "50" << "" << true << true << C;
    QTest::newRow("announce of 9 against 0 shows 95, which is not automatic")
        << "9" << "0" << A << 0 << true << "95" << "" << true << true << C;
    // 50 + 5 × 10 = 100 is beyond what a roll can miss, so the threshold label carries the verdict
    // and the result label "auto." instead of a number. The row above, at 95, still shows its
    // number.
    QTest::newRow("announce of 10 against 0 is an automatic success")
        << "10" << "0" << A << 0 << true << "Réussite" << "auto." << true << true << C;
    QTest::newRow("announce of 0 against 9 shows 5, which is not automatic")
        << "0" << "9" << A << 0 << true << "5" << "" << true << true << C;
    // The mirror case: 50 − 5 × 10 = 0, which no roll can reach.
    QTest::newRow("announce of 0 against 10 is an automatic failure")
        << "0" << "10" << A << 0 << true << "Echec" << "auto." << true << true << C;
    // 50 + 5 × 0,5 = 52,5. Fractions are kept in the threshold and written with the format's
    // comma.
    QTest::newRow("announce of 10,5 against 10 shows 52,5")
        << "10,5" << "10" << A << 0 << true << "52,5" << "" << true << true << C;
    QTest::newRow("announce reads a point typed under the comma format")
        << "10.5" << "10" << A << 0 << true << "52,5" << "" << true << true << C;
    // 50 − 5 × 0,0000001 = 49,9999995. The caption keeps the digits that the single-precision
    // comparison of a roll, tested further down, does not.
    QTest::newRow("announce of 9,9999999 against 10 shows 49,9999995")
        << "9,9999999" << "10" << A << 0 << true << "49,9999995" << "" << true << true << C;

    // The caption tells the two presses apart here: a roll with an empty input ends on
    // "Réinitialise", while an announce leaves "Calculer", although the button is hidden in both
    // cases.
    QTest::newRow("roll with both inputs empty hides both buttons and reads Réinitialise")
        << "" << "" << P << 0 << false << "" << "" << false << false << R;
    QTest::newRow("roll with only the active typed empties it and draws nothing")
        << "10" << "" << P << 0 << false << "" << "" << false << false << R;
    // These two rows fix the boundary: a roll equal to the threshold succeeds, one point more
    // fails.
    QTest::newRow("a roll of 50 succeeds at threshold 50")
        << "10" << "10" << P << 50 << false << "50" << "Réussite" << false << true << R;
    QTest::newRow("a roll of 51 fails at threshold 50")
        << "10" << "10" << P << 51 << false << "50" << "Echec" << false << true << R;
    QTest::newRow("a roll of 5 succeeds at threshold 5")
        << "0" << "9" << P << 5 << false << "5" << "Réussite" << false << true << R;
    QTest::newRow("a roll of 96 fails at threshold 95")
        << "9" << "0" << P << 96 << false << "95" << "Echec" << false << true << R;
    // The verdict needs no die, yet the draw count checked by RunPressRow is one. Skipping the
    // draw for automatic verdicts would shift the later rolls of a sequence.
    QTest::newRow("a roll of 100 against 10 and 0 is drawn and still an automatic success")
        << "10" << "0" << P << 100 << false << "Réussite" << "auto." << false << true << R;
    QTest::newRow("a roll of 1 against 0 and 10 is drawn and still an automatic failure")
        << "0" << "10" << P << 1 << false << "Echec" << "auto." << false << true << R;
    // Single-precision numbers just below 50 are about 0,000004 apart, so 49,9999995 rounds to 50
    // and the roll of 50 succeeds. Comparing in double precision would make it fail.
    QTest::newRow("a roll of 50 succeeds at 49,9999995, compared in single precision")
        << "9,9999999" << "10" << P << 50 << false << "49,9999995" << "Réussite" << false << true
        << R;
    // 50 − 5 × 0,00001 = 49,99995 lies 0,00005 below 50, several single-precision steps away, so
    // it stays below 50 and the roll fails.
    QTest::newRow("a roll of 50 fails at 49,99995, too far below for single precision")
        << "9,99999" << "10" << P << 50 << false << "49,99995" << "Echec" << false << true << R;
    QTest::newRow("a roll of 53 fails at threshold 52,5")
        << "10,5" << "10" << P << 53 << false << "52,5" << "Echec" << false << true << R;
}

void TestOpposedPanels::resistanceFinalStates() {
    QFETCH(int, roll);
    Rig rig(DrawsForRow(roll));
    RunPressRow(rig, Panel::Resistance);
}

// The threshold follows the same sum as in the resistance panel, with the damage as the active
// value and the hit points as the passive one: 7 against 10 gives 50 − 15 = 35. The extra column
// is the damage label: a third of the damage, rounded down, or the text as typed.
void TestOpposedPanels::knockOutFinalStates_data() {
    AddPressColumns();
    QTest::addColumn<QString>("damage");
    AddButtonColumns();
    const QString C = "Calculer", R = "Réinitialise";
    const auto A = Press::Announce, P = Press::Roll;

    // damage, hit points, press, roll, inputs kept, Label11, Label12, Label14,
    // Command4, Command5, its caption
    QTest::newRow("announce with both inputs empty hides both buttons")
        << "" << "" << A << 0 << false << "" << "" << "" << false << false << C;
    QTest::newRow("announce with only the damage typed empties it and hides both buttons")
        << "7" << "" << A << 0 << false << "" << "" << "" << false << false << C;
    QTest::newRow("announce of 7 against 10 shows 35 and keeps everything else")
        << "7" << "10" << A << 0 << true << "35" << "" << "" << true << true << C;
    QTest::newRow("announce of 20 against 10 is an automatic success")
        << "20" << "10" << A << 0 << true << "Réussite" << "auto." << "" << true << true << C;
    QTest::newRow("announce of 0 against 10 is an automatic failure")
        << "0" << "10" << A << 0 << true << "Echec" << "auto." << "" << true << true << C;
    // 50 + 5 × 9,5 = 97,5. This is below 100 but already automatic, so the automatic range does
    // not start at a certain success.
    QTest::newRow("announce of 9,5 against 0 is an automatic success at 97,5")
        << "9,5" << "0" << A << 0 << true << "Réussite" << "auto." << "" << true << true << C;

    QTest::newRow("roll with both inputs empty hides both buttons and reads Réinitialise")
        << "" << "" << P << 0 << false << "" << "" << "" << false << false << R;
    QTest::newRow("roll with only the hit points typed empties them and draws nothing")
        << "" << "10" << P << 0 << false << "" << "" << "" << false << false << R;
    QTest::newRow("roll with a blank damage and empty hit points clears without a box")
        << " " << "" << P << 0 << false << "" << "" << "" << false << false << R;
    // A roll of 35 meets the threshold of 35, so a third of the damage is dealt: 7 / 3 = 2,33,
    // rounded down to 2.
    QTest::newRow("a roll of 35 knocks out at 7 against 10 and deals 2")
        << "7" << "10" << P << 35 << false << "35" << "Assomé" << "2" << false << true << R;
    QTest::newRow("a roll of 36 fails at 7 against 10 and shows the damage 7")
        << "7" << "10" << P << 36 << false << "35" << "Echec" << "7" << false << true << R;
    // The failed roll copies the typed text and not the number read from it, so the leading zero
    // stays. The next row reads the same text as 7 and shows 2.
    QTest::newRow("a failed roll shows the damage 07 exactly as typed")
        << "07" << "10" << P << 36 << false << "35" << "Echec" << "07" << false << true << R;
    QTest::newRow("a knock-out with the damage 07 deals 2")
        << "07" << "10" << P << 35 << false << "35" << "Assomé" << "2" << false << true << R;
    QTest::newRow("a knock-out with the damage 6 deals 2")
        << "6" << "10" << P << 1 << false << "30" << "Assomé" << "2" << false << true << R;
    // 2 / 3 rounds down to 0, and the label shows "0" rather than staying empty.
    QTest::newRow("a knock-out with the damage 2 deals 0")
        << "2" << "10" << P << 1 << false << "10" << "Assomé" << "0" << false << true << R;
    // −1 / 3 is −0,33, and rounding down gives −1; cutting off the fraction would give 0. The hit
    // points of −10 are there to bring the threshold to 50 + 5 × 9 = 95, so that a roll of 1
    // succeeds without being automatic.
    QTest::newRow("a knock-out with the damage -1 deals -1, rounded down")
        << "-1" << "-10" << P << 1 << false << "95" << "Assomé" << "-1" << false << true << R;
    // The roll still decides the damage under an automatic verdict: 100 meets the threshold of 50
    // + 50 = 100, so 20 / 3 is rounded down to 6.
    QTest::newRow("a roll of 100 at 20 against 10 is drawn, automatic, and deals 6")
        << "20" << "10" << P << 100 << false << "Réussite" << "auto." << "6" << false << true << R;
    // The threshold is 0, so even a roll of 1 is above it and the damage is echoed as typed.
    QTest::newRow("a roll of 1 at 0 against 10 is drawn, automatic, and shows the damage 0")
        << "0" << "10" << P << 1 << false << "Echec" << "auto." << "0" << false << true << R;
    // With this row and the next, the threshold of 97,5 splits the damage although both verdicts
    // read "Réussite auto.": 97 is below it and deals 9,5 / 3 rounded down to 3, while 98 is above
    // it and echoes the typed 9,5.
    QTest::newRow("a roll of 97 at 9,5 against 0 is an automatic success dealing 3")
        << "9,5" << "0" << P << 97 << false << "Réussite" << "auto." << "3" << false << true << R;
    QTest::newRow("a roll of 98 at 9,5 against 0 is an automatic success showing 9,5")
        << "9,5" << "0" << P << 98 << false << "Réussite" << "auto." << "9,5" << false << true
        << R;
    // The roll of 98 is again above 97,5, so the text is echoed. The point is kept even though the
    // program writes its own numbers with a comma.
    QTest::newRow("a failed roll shows a damage typed with a point as typed")
        << "9.5" << "0" << P << 98 << false << "Réussite" << "auto." << "9.5" << false << true
        << R;
    // A damage of any length is read whole; its echo is cut as a quote is.
    const QString forty = QString(39, QChar('0')) + "7";
    // Thirty-nine zeros and a 7 make forty characters with the value 7, so the threshold is the 35
    // of the short rows.
    QTest::newRow("a failed roll echoes a damage of forty characters whole")
        << forty << "10" << P << 36 << false << "35" << "Echec" << forty << false << true << R;
    // With forty zeros the 7 is the forty-first character. It is missing from the echo but still
    // counts in the value, as the threshold of 35 shows; reading the cut text would give 0 and an
    // automatic failure.
    QTest::newRow("a failed roll echoes the first forty characters of a longer damage")
        << QString(40, QChar('0')) + "7" << "10" << P << 36 << false << "35" << "Echec"
        << QString(40, QChar('0')) + "\u2026" << false << true << R;
    QTest::newRow("a damage of ten million digits is read whole and echoed cut")
        << QString(9999999, QChar('0')) + "7" << "10" << P << 36 << false << "35" << "Echec"
        << QString(40, QChar('0')) + "\u2026" << false << true << R;
    // The third is taken from the number and not from the shortened echo: the value is still 7, so
    // 2 is dealt.
    QTest::newRow("a knock-out with a damage of ten million digits deals its third")
        << QString(9999999, QChar('0')) + "7" << "10" << P << 35 << false << "35" << "Assomé"
        << "2" << false << true << R;
}

// Runs the shared checks first, then the two that concern this panel alone: its damage label and
// its "?" button, which stays visible in every row.
void TestOpposedPanels::knockOutFinalStates() {
    QFETCH(int, roll);
    QFETCH(QString, damage);
    Rig rig(DrawsForRow(roll));
    RunPressRow(rig, Panel::KnockOut);
    // A failed check inside RunPressRow leaves that function but not this one, so the outcome has
    // to be asked for before going on.
    if (QTest::currentTestFailed()) return;
    QCOMPARE(rig.text("Label14"), damage);
    QVERIFY(rig.shown("Command3"));
}

// An announce has no damage to show, so it must empty the label filled by an earlier roll;
// otherwise the old 2 would stand beside the new threshold.
void TestOpposedPanels::announceEmptiesTheDamageOfTheLastRoll() {
    Rig rig(ScriptedDraws::D100({35}));
    rig.type("Text3", "7");
    rig.type("Text4", "10");
    rig.press("Command5");
    QCOMPARE(rig.text("Label14"), QString("2"));

    // The roll emptied both boxes and hid the announce button. Typing the values again refills the
    // boxes and brings the button back for the press below.
    rig.type("Text3", "7");
    rig.type("Text4", "10");
    rig.press("Command4");
    QCOMPARE(rig.text("Label11"), QString("35"));
    QCOMPARE(rig.text("Label12"), QString());
    QCOMPARE(rig.text("Label14"), QString());
    QCOMPARE(rig.draws.taken(), std::size_t(1));
}

void TestOpposedPanels::resetRightAfterARollClearsTheResults_data() {
    QTest::addColumn<Panel>("panel");
    QTest::addColumn<QString>("active");
    QTest::addColumn<QString>("passive");
    QTest::newRow("Réinitialise in the resistance panel clears its results")
        << Panel::Resistance << "10" << "10";
    QTest::newRow("Réinitialise in the knock-out panel clears its results and keeps ? shown")
        << Panel::KnockOut << "7" << "10";
}

// The single scripted 20 succeeds in both panels, against 50 for 10 and 10 and against 35 for 7
// and 10, so there are results to clear before the second press.
void TestOpposedPanels::resetRightAfterARollClearsTheResults() {
    QFETCH(Panel, panel);
    QFETCH(QString, active);
    QFETCH(QString, passive);
    const Names& n = NamesOf(panel);
    Rig rig(ScriptedDraws::D100({20}));
    rig.type(n.active, active);
    rig.type(n.passive, passive);
    rig.press(n.roll);
    QCOMPARE(rig.text(n.roll), QString("Réinitialise"));
    QVERIFY(!rig.text(n.result).isEmpty());

    // The same button is pressed again, now with the inputs emptied by the roll. It clears the
    // labels and hides both buttons, as a press on an empty panel does.
    rig.press(n.roll);
    QCOMPARE(rig.text(n.threshold), QString());
    QCOMPARE(rig.text(n.result), QString());
    if (n.damage) QCOMPARE(rig.text(n.damage), QString());
    QVERIFY(!rig.shown(n.announce));
    QVERIFY(!rig.shown(n.roll));
    QVERIFY(rig.shown("Command3"));
    QCOMPARE(rig.draws.taken(), std::size_t(1));  // a reset rolls nothing
}

void TestOpposedPanels::typingAfterARollBringsTheButtonsBack_data() {
    QTest::addColumn<Panel>("panel");
    QTest::addColumn<bool>("intoActive");
    QTest::newRow("typing a characteristic after a resistance roll")
        << Panel::Resistance << true;
    QTest::newRow("typing hit points after a knock-out roll") << Panel::KnockOut << false;
}

// The values 7 and 10 give a threshold of 35 in either panel, so the scripted 36 fails in both and
// one set of expected texts serves the two rows.
void TestOpposedPanels::typingAfterARollBringsTheButtonsBack() {
    QFETCH(Panel, panel);
    QFETCH(bool, intoActive);
    const Names& n = NamesOf(panel);
    Rig rig(ScriptedDraws::D100({36}));
    rig.type(n.active, "7");
    rig.type(n.passive, "10");
    rig.press(n.roll);
    const QString threshold = rig.text(n.threshold);
    const QString result = rig.text(n.result);
    QCOMPARE(threshold, QString("35"));
    QCOMPARE(result, QString("Echec"));

    // One box is filled while the other remains empty, which shows that a change in a single input
    // is enough to bring both buttons back.
    rig.type(intoActive ? n.active : n.passive, "1");
    QVERIFY(rig.shown(n.announce));
    QVERIFY(rig.shown(n.roll));
    QCOMPARE(rig.text(n.roll), QString("Calculer"));
    // The results of the last roll stay until the next press.
    QCOMPARE(rig.text(n.threshold), threshold);
    QCOMPARE(rig.text(n.result), result);
    // The roll failed, so the damage label holds the typed 7 and not a third of it.
    if (n.damage) QCOMPARE(rig.text(n.damage), QString("7"));
}

// The journals fix the order of the steps in a roll: results are written, each input is emptied,
// and the announce button is hidden last. Hiding it before the inputs are emptied would be undone
// by the nested handler, which shows it again. The panels differ in their labels: the knock-out
// roll writes its threshold after the verdict and the damage.
void TestOpposedPanels::emptyingTheInputsRunsInputChangedInsideTheRoll_data() {
    QTest::addColumn<Panel>("panel");
    QTest::addColumn<QString>("active");
    QTest::addColumn<QString>("passive");
    QTest::addColumn<int>("roll");
    QTest::addColumn<QStringList>("journal");
    QTest::newRow("the resistance roll shows Annonce as each input empties, then hides it")
        << Panel::Resistance << "10" << "10" << 50
        << QStringList{"Label6 = 'Réussite'",  "Label5 = '50'",          "Text1 = ''",
                       "Command1 shown",       "Command2 = 'Calculer'",  "Text2 = ''",
                       "Command1 shown",       "Command2 = 'Calculer'",  "Command1 hidden",
                       "Command2 = 'Réinitialise'"};
    QTest::newRow("the knock-out roll shows Annonce as each input empties, then hides it")
        << Panel::KnockOut << "7" << "10" << 35
        << QStringList{"Label12 = 'Assomé'",    "Label14 = '2'",         "Label11 = '35'",
                       "Text3 = ''",            "Command4 shown",        "Command5 = 'Calculer'",
                       "Text4 = ''",            "Command4 shown",        "Command5 = 'Calculer'",
                       "Command4 hidden",       "Command5 = 'Réinitialise'"};
}

// Each emptying of an input raises input changed at once. To see each one,
// the journal puts the buttons back to their after-roll look after every
// input notification, so that the nested handler has something to undo.
void TestOpposedPanels::emptyingTheInputsRunsInputChangedInsideTheRoll() {
    QFETCH(Panel, panel);
    QFETCH(QString, active);
    QFETCH(QString, passive);
    QFETCH(int, roll);
    QFETCH(QStringList, journal);
    const Names& n = NamesOf(panel);
    Rig rig(ScriptedDraws::D100({roll}));
    rig.type(n.active, active);
    rig.type(n.passive, passive);

    // Extends the journal so that it also acts on the window. It keeps a reference to the names,
    // which is valid because NamesOf returns static tables.
    struct Resetting : Journal {
        Resetting(Window& window, const Names& names) : Journal(window), n(names) {}
        void controlChanged(ControlId id, Property property) override {
            // The entry is made before the buttons are touched, so "Text1 = ''" comes ahead of
            // what the nested handler does in answer to it.
            Journal::controlChanged(id, property);
            const std::string& name = w.control(id).name;
            if (property == Property::Text && (name == n.active || name == n.passive)) {
                // The observer steps out while it changes the buttons itself; otherwise its own
                // hiding and caption change would be written into the journal. It does so from
                // inside a notification, so the window must allow its list of observers to change
                // at that point.
                w.unsubscribe(this);
                w.hide(w.id(n.announce));
                w.setCaption(w.id(n.roll), "Réinitialise");
                w.subscribe(this);
            }
        }
        const Names& n;
    } recorder(rig.w, n);
    // Subscribing after the inputs are typed keeps the notifications of that typing out of the
    // journal.
    rig.w.subscribe(&recorder);
    rig.press(n.roll);
    // The recorder is destroyed before the rig, so it is taken off the window while both still
    // exist.
    rig.w.unsubscribe(&recorder);

    QCOMPARE(recorder.entries, journal);
}

// Eleven kinds of bad input are crossed with two panels and two buttons, giving 44 rows. An
// announce and a roll must refuse the same text with the same message.
void TestOpposedPanels::badInputIsRefusedAndChangesNothing_data() {
    QTest::addColumn<Panel>("panel");
    QTest::addColumn<Press>("press");
    QTest::addColumn<QString>("active");
    QTest::addColumn<QString>("passive");
    QTest::addColumn<QString>("message");

    // The largest double is about 1.8e308. 1e308 fits but 5e308 does not, so this value is
    // readable and fails later, when it is weighted for the threshold.
    const QString huge = Digits('1', 308);     // finite, but five times it is not
    const QString tooLarge = Digits('1', 309);  // beyond the doubles
    // 5 × 3e307 = 1.5e308 still fits, so neither input can be blamed alone. Against its negative
    // the distance is 6e307, and five times that, 3e308, overflows; the message therefore names
    // both fields.
    const QString big = Digits('3', 307);       // five times it is still finite
    const QString minusBig = "-" + big;
    // Forty characters, one of them on two bytes, then more.
    const QString forty = QString::fromUtf8("é") + Digits('7', 37) + "x";
    const QString nb = QStringLiteral("\u00A0");
    const auto quoted = [nb](const QString& typed) { return "«" + nb + typed + nb + "»"; };
    const QString cut = quoted(forty + QString::fromUtf8("…"));

    for (Panel panel : {Panel::Resistance, Panel::KnockOut}) {
        const Names& n = NamesOf(panel);
        const QString a = QString::fromUtf8(n.activeField) + nb + ": ";
        const QString p = QString::fromUtf8(n.passiveField) + nb + ": ";
        const char* panelName = panel == Panel::Resistance ? "resistance" : "knock-out";
        for (Press press : {Press::Announce, Press::Roll}) {
            const char* pressName = press == Press::Announce ? "announce" : "roll";
            struct Row {
                const char* what;
                QString active, passive, message;
            };
            // The rows are built anew in each pass because their messages begin with the field
            // names of the current panel.
            const std::vector<Row> rows{
                {"letters in the first input", "abc", "10",
                 a + quoted("abc") + " n'est pas un nombre."},
                {"a lone blank in the second input", "10", " ",
                 p + quoted(" ") + " n'est pas un nombre."},
                {"an exponent in the first input", "1e5", "10",
                 a + quoted("1e5") + " n'est pas un nombre."},
                {"inf in the second input", "10", "inf",
                 p + quoted("inf") + " n'est pas un nombre."},
                {"two bad inputs, the first one named", "abc", "xyz",
                 a + quoted("abc") + " n'est pas un nombre."},
                {"a text of forty characters is quoted whole", forty, "10",
                 a + quoted(forty) + " n'est pas un nombre."},
                {"a longer text is quoted to its fortieth character", forty + "yz", "10",
                 a + cut + " n'est pas un nombre."},
                {"a first input beyond the doubles", tooLarge, "0",
                 a + quoted(tooLarge.left(40) + QString::fromUtf8("…")) +
                     " est hors des limites du calcul."},
                {"a first input whose weight overflows", huge, "0",
                 a + quoted(huge.left(40) + QString::fromUtf8("…")) +
                     " est hors des limites du calcul du seuil."},
                {"a second input whose weight overflows", "0", huge,
                 p + quoted(huge.left(40) + QString::fromUtf8("…")) +
                     " est hors des limites du calcul du seuil."},
                {"two inputs whose difference alone overflows, both cut", big, minusBig,
                 QString::fromUtf8(n.activeField) + " et " + p + "l'écart entre " +
                     quoted(big.left(40) + QString::fromUtf8("…")) + " et " +
                     quoted(minusBig.left(40) + QString::fromUtf8("…")) +
                     " est hors des limites du calcul du seuil."},
            };
            // The tag is put together from the panel, the button and the kind of input, so each of
            // the crossed rows has its own name in the test report.
            for (const Row& r : rows)
                QTest::addRow("the %s %s refuses %s", panelName, pressName, r.what)
                    << panel << press << r.active << r.passive << r.message;
        }
    }
}

// The refused press leaves every control of the window as it was, results of
// an earlier roll and the buttons included, draws nothing and says why.
void TestOpposedPanels::badInputIsRefusedAndChangesNothing() {
    QFETCH(Panel, panel);
    QFETCH(Press, press);
    QFETCH(QString, active);
    QFETCH(QString, passive);
    QFETCH(QString, message);
    const Names& n = NamesOf(panel);
    // The scripted 35 succeeds in both panels: against 50 for 10 and 10, and exactly at 35 for 7
    // and 10. It fills the labels that the refused press must then leave alone.
    Rig rig(ScriptedDraws::D100({35}));
    rig.type(n.active, panel == Panel::Resistance ? "10" : "7");
    rig.type(n.passive, "10");
    rig.press(n.roll);
    QVERIFY(!rig.text(n.threshold).isEmpty());
    QVERIFY(!rig.text(n.result).isEmpty());
    if (n.damage) QVERIFY(!rig.text(n.damage).isEmpty());
    // Besides setting the bad texts, typing brings back the buttons changed by the roll, so the
    // announce button can be pressed again.
    rig.type(n.active, active);
    rig.type(n.passive, passive);

    // Taken after the typing, so that the comparison covers the refused press and nothing else.
    const auto before = Snapshot(rig.w);
    rig.press(press == Press::Announce ? n.announce : n.roll);
    const auto after = Snapshot(rig.w);

    QVERIFY2(before == after, qPrintable("changed: " + QString::fromStdString(
                                                           Differences(rig.w, before, after))));
    QCOMPARE(rig.draws.taken(), std::size_t(1));  // only the earlier roll
    // Exactly one box is expected, also when both inputs are bad: the first one is named and the
    // second is not reported.
    QCOMPARE(rig.dialogs.boxes.size(), std::size_t(1));
    const auto& box = rig.dialogs.boxes.front();
    QCOMPARE(QString::fromStdString(box.kind), QString("warning"));
    QCOMPARE(QString::fromStdString(box.title), QString("Saisie incorrecte"));
    QCOMPARE(QString::fromStdString(box.message), message);
}

// Pressing "?" may open a box but must not touch the panel. The window is put in a mixed state
// first, with the results of a roll, one box filled and the other empty, so that a clearing or a
// recalculation would show up in the snapshots.
void TestOpposedPanels::theQuestionMarkLeavesTheKnockOutPanelAsItIs() {
    Rig rig(ScriptedDraws::D100({35}));
    rig.type("Text3", "7");
    rig.type("Text4", "10");
    rig.press("Command5");
    rig.type("Text3", "5");

    const auto before = Snapshot(rig.w);
    rig.press("Command3");
    QVERIFY2(before == Snapshot(rig.w),
             qPrintable(QString::fromStdString(Differences(rig.w, before, Snapshot(rig.w)))));
    QCOMPARE(rig.dialogs.boxes.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(rig.dialogs.boxes.front().kind), QString("information"));
    QCOMPARE(rig.draws.taken(), std::size_t(1));
}

// The columns hold bytes and not QString because some rows contain a NUL or bytes that are not
// valid UTF-8, which a conversion to QString could alter.
void TestOpposedPanels::messagesQuoteTypedTextsByCharacters_data() {
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<QByteArray>("quoted");

    const QByteArray open = "\u00AB\u00A0";  // « and a no-break space
    const QByteArray close = "\u00A0\u00BB";
    const QByteArray more = "\u2026";
    const auto times = [](const QByteArray& unit, int n) { return unit.repeated(n); };
    const QByteArray a40 = times("a", 40);
    const QByteArray euro40 = times("\u20AC", 40);  // three bytes each
    const QByteArray emoji = "\U0001F3B2";         // four bytes

    QTest::newRow("the empty text gives the marks alone") << QByteArray() << open + close;
    QTest::newRow("blanks are kept as typed") << QByteArray(" a  b ") << open + " a  b " + close;
    QTest::newRow("forty characters are quoted whole") << a40 << open + a40 + close;
    QTest::newRow("a forty-first character is cut") << a40 + "b" << open + a40 + more + close;
    QTest::newRow("forty characters of three bytes are quoted whole")
        << euro40 << open + euro40 + close;
    QTest::newRow("the cut counts characters, not bytes")
        << euro40 + "\u20AC" << open + euro40 + more + close;
    // Thirty-nine letters and the first emoji make forty characters in 43 bytes. The cut falls
    // after the whole emoji, not inside its four bytes.
    QTest::newRow("a four-byte fortieth character is kept whole")
        << times("a", 39) + emoji + emoji << open + times("a", 39) + emoji + more + close;
    QTest::newRow("a million characters are cut like forty-one")
        << times("z", 1000000) << open + times("z", 40) + more + close;
    QTest::newRow("a carriage return, a line feed and a tab are shown as symbols")
        << QByteArray("7\r\n8\t9") << open + "7\u240D\u240A8\u24099" + close;
    // The length of 6 is given because the NUL would otherwise end the text after "a". The literal
    // is split because a \x escape takes as many hexadecimal digits as follow, and would swallow
    // the "c".
    QTest::newRow("a NUL, an escape and DEL are shown as symbols")
        << QByteArray("a\0b\x1B" "c\x7F", 6) << open + "a\u2400b\u241Bc\u2421" + close;
    QTest::newRow("next-line and the line and paragraph separators are shown as new-line symbols")
        << QByteArray("a\u0085b\u2028c\u2029") << open + "a\u2424b\u2424c\u2424" + close;
    // U+0085 in the row above is also a C1 code but has a new-line symbol of its own; U+0090 has
    // none and falls back to U+FFFD.
    QTest::newRow("another C1 code is shown as the replacement character")
        << QByteArray("a\u0090b") << open + "a\uFFFDb" + close;
    // Forty-one carriage returns give forty symbols and the ellipsis. Each symbol takes three
    // bytes in the output, but the limit counts characters.
    QTest::newRow("a control character counts as one character of the cut")
        << times("\r", 41) << open + times("\u240D", 40) + more + close;
    // The "b" is the fortieth character and the two continuation bytes start no new one, so they
    // are kept with it unchanged. The "c" is the forty-first and is cut.
    QTest::newRow("a stray continuation byte goes with the character before it")
        << times("a", 39) + "b\x80\x80" "c" << open + times("a", 39) + "b\x80\x80" + more + close;
}

void TestOpposedPanels::messagesQuoteTypedTextsByCharacters() {
    QFETCH(QByteArray, typed);
    QFETCH(QByteArray, quoted);
    // Pointer and length are passed together so that a text with a NUL inside reaches the function
    // whole.
    const std::string got =
        velmorade::panels::QuoteTyped({typed.constData(), std::size_t(typed.size())});
    QCOMPARE(QByteArray::fromStdString(got), quoted);
}

// Runs the tests without creating an application object, so the code they reach must not depend on
// one.
QTEST_APPLESS_MAIN(TestOpposedPanels)
#include "test_opposed_panels.moc"
