// The burst-fire panel driven as a person drives it: choosing a mode, typing
// the skill, picking or typing bullets, leaving a list, pressing "Calculer"
// and "Réinitialisation". Every test builds its own program on scripted
// draws, under a comma as the decimal separator.
#include <QtTest>

#include <array>
#include <cstddef>
#include <vector>

#include "app/shell/program.h"
#include "panels/burst_fire_panel.h"
#include "support/recording_dialogs.h"
#include "support/scripted_draws.h"
#include "support/window_snapshot.h"

using velmorade::panels::BurstMode;
// QTest::addColumn and QFETCH carry values through Qt's meta-type system, so the mode has to be
// registered before a test table can hold it. The macro specialises a Qt template and must
// therefore stand at global scope, with the fully qualified name, ahead of the anonymous
// namespace.
Q_DECLARE_METATYPE(velmorade::panels::BurstMode)

namespace {

using namespace velmorade;
using app::ControlId;
using testing::ScriptedDraws;
using Snap = std::vector<testing::ControlSnapshot>;

// Signed, so that it compares directly with the int loop indices and fits beside the sizes of the
// Qt lists. It follows the panel's own table; the literal rows further down are written for eight
// targets and would have to be extended by hand if that table grew.
constexpr int kTargets = static_cast<int>(panels::kTargetColumns.size());

// One control of every target column, target 1 first, as the panel declares them.
constexpr std::array<const char*, kTargets> ColumnNames(
    const char* panels::TargetColumnDesign::*control) {
    // The array is value-initialised because a constexpr function may not leave a local
    // uninitialised before C++20. The pointer to member then selects which name is read from each
    // column, so one function serves headings, lists and hits labels.
    std::array<const char*, kTargets> names{};
    for (std::size_t k = 0; k < names.size(); ++k) names[k] = panels::kTargetColumns[k].*control;
    return names;
}
// The three arrays are parallel: index k stands for target k + 1 in each of them. The tests rely
// on this when they write bullets into kLists[k] and read the outcome from kHits[k].
constexpr auto kHeadings = ColumnNames(&panels::TargetColumnDesign::heading);
constexpr auto kLists = ColumnNames(&panels::TargetColumnDesign::list);
constexpr auto kHits = ColumnNames(&panels::TargetColumnDesign::hits);

// Shown when "Calculer" is pressed while the skill text is exactly "0". It depends on the text and
// not on the value: "00" gets past it, as the skillGuard rows show.
const QString kGuard = QStringLiteral("Veuillez entrer un pourcentage de compétence de tir");

// The switch has no default, so a compiler can warn when a mode is added without its option
// button. The return after it only serves a value outside the three enumerators.
const char* OptionOf(BurstMode mode) {
    switch (mode) {
    case BurstMode::SingleTarget:
        return "Option1";
    case BurstMode::SeparatedTargets:
        return "Option2";
    case BurstMode::GroupedTargets:
        return "Option3";
    }
    return "";
}

// A draw of 0.65 gives 7 hits out of 10 and 1 out of 0.
std::vector<float> PlentyOfDraws() { return std::vector<float>(40, 0.65f); }

// A fresh program and its main window, with the person's actions the tests use.
struct Bench {
    // Forty draws cover the longest use of the default script, two presses in a mode that draws
    // for eight targets, 16 in all. The comma given to NumberFormat is what makes texts such as
    // "2,5" readable as numbers in these tests.
    explicit Bench(std::vector<float> script = PlentyOfDraws())
        : draws(std::move(script)), program(draws, rules::NumberFormat{","}, dialogs) {}

    // The order of these members matters, since C++ initialises them as declared. The draws and
    // the dialogs must exist before the program that receives them, and the window reference can
    // be bound only once the program is built. Destruction runs the other way, so the program goes
    // while both are still alive.
    ScriptedDraws draws;
    testing::RecordingDialogs dialogs;
    app::Program program;
    app::Window& w = *program.mainWindow();

    ControlId id(const char* name) const { return w.id(name); }
    // fromStdString decodes UTF-8, so accents, guillemets and non-breaking spaces compare as
    // characters with the expected texts.
    QString text(const char* name) const { return QString::fromStdString(w.text(id(name))); }
    bool shown(const char* name) const { return w.isVisible(id(name)); }
    Snap snapshot() const { return testing::Snapshot(w); }
    // The names of the controls that differ from `before`, sorted.
    QStringList changedSince(const Snap& before) const {
        // SkipEmptyParts matters when nothing differs: splitting an empty text would otherwise
        // give a list holding one empty entry, which is not equal to QStringList(). Sorting lets a
        // test write the expected names in a fixed order.
        QStringList names = QString::fromStdString(testing::Differences(w, before, snapshot()))
                                .split(' ', Qt::SkipEmptyParts);
        names.sort();
        return names;
    }

    // Like the other actions here, this returns whether the window accepted it. The tests wrap
    // these calls in QVERIFY, so that a refused action stops the test at that step and not at a
    // later, misleading comparison.
    bool choose(BurstMode mode) { return w.choose(id(OptionOf(mode))); }
    // Typing the skill takes the focus, so a list that held it runs its LostFocus and is counted.
    // Several tests use this call to leave a list without calling leaveLists.
    bool typeSkill(const QString& skill) { return w.type(id("Text5"), skill.toStdString()); }
    // Types each text other than "0" into its target's list, target 1 first.
    // Moving from one list to the next runs the first one's LostFocus; the
    // last list keeps the focus.
    bool typeBullets(const QStringList& texts) {
        // A "0" means "leave this list alone", not "write 0": a list already holding 10 would keep
        // it. A test that needs a real 0 over an earlier count calls w.type itself. The texts may
        // not outnumber the targets, because k indexes kLists unchecked.
        for (int k = 0; k < texts.size(); ++k)
            if (texts[k] != "0" && !w.type(id(kLists[k]), texts[k].toStdString())) return false;
        return true;
    }
    // The skill box serves as the place to go: moving the focus there runs the LostFocus of the
    // list that had it, which counts the total and shows "Calculer".
    bool leaveLists() { return w.focus(id("Text5")); }
    bool press(const char* button) { return w.press(id(button)); }

    // A first resolution, so that bonus, hits and instruction line are no
    // longer as the mode left them: skill 40, target 1 at 10.
    bool resolveOnce(BurstMode mode) {
        // The order is needed: the mode comes first because changing it clears the entries, and
        // the list is left before the press because "Calculer" stays hidden until a list event.
        // With the default draws target 1 gets floor(10 x 0.65 + 1) = 7 hits, and the bonus is 40
        // in the single and grouped modes, as 40 is below 5 x 10. The && stops at the first action
        // refused.
        return choose(mode) && typeSkill("40") && typeBullets({"10"}) && leaveLists() &&
               press("Command7");
    }
};

// Tells the controls the layout test checks for visibility from those it requires to be unchanged.
// It looks at the direct container's name alone.
bool InPanel(const app::ControlRow& c) { return c.container == "Frame3"; }

// What a failure leaves beside its report: the bonus "0" and every hits
// label a hidden "0", but for target 1's, shown with "0" in SingleTarget.
void ExpectResultsCleared(Bench& b, BurstMode mode) {
    // QCOMPARE returns from the function it stands in, so a mismatch here is recorded as a failure
    // but the calling test goes on with its next statement. Callers therefore place this check
    // where nothing after it depends on its success.
    QCOMPARE(b.text("Label40"), QString("0"));
    for (int k = 0; k < kTargets; ++k) {
        QCOMPARE(b.text(kHits[k]), QString("0"));
        QCOMPARE(b.shown(kHits[k]), mode == BurstMode::SingleTarget && k == 0);
    }
}

// The caller must have added the BurstMode column first, and no other, since each row receives a
// single value. The three names are matched to the modes by position.
void AddModeRows(const char* single, const char* separated, const char* grouped) {
    QTest::newRow(single) << BurstMode::SingleTarget;
    QTest::newRow(separated) << BurstMode::SeparatedTargets;
    QTest::newRow(grouped) << BurstMode::GroupedTargets;
}

}  // namespace

// QtTest runs the private slots in declaration order. A slot with a "_data" partner runs once for
// each row of that partner's table, and the partner is not run as a test of its own. No slot
// leaves anything behind for the next: there are no members, and each run builds its own Bench.
class TestBurstFirePanel : public QObject {
    Q_OBJECT

private slots:
    void choosingAModeLaysThePanelOut_data();
    void choosingAModeLaysThePanelOut();
    void switchingModesClearsTheEntries_data();
    void switchingModesClearsTheEntries();
    void choosingTheCurrentModeAgainChangesNothing_data();
    void choosingTheCurrentModeAgainChangesNothing();

    void bulletTotal_data();
    void bulletTotal();
    void hiddenListsCountInTheTotal();
    void leavingAListShowsCalculer_data();
    void leavingAListShowsCalculer();
    void badBulletsShowAQuestionMark_data();
    void badBulletsShowAQuestionMark();
    void aCountedTotalEmptiesTheLineLeftByAnUncountedOne_data();
    void aCountedTotalEmptiesTheLineLeftByAnUncountedOne();

    void resolveCases_data();
    void resolveCases();
    void pressingAgainDrawsAfreshAndKeepsTheEntries();
    void hitsLabelsStayShownAcrossPresses();
    void aPressSeesTheTotalOfTheListItLeaves();
    void skillGuard_data();
    void skillGuard();
    void resolveRejectsWhatItCannotRead_data();
    void resolveRejectsWhatItCannotRead();
    void aFailureClearsTheResultsBesideIt_data();
    void aFailureClearsTheResultsBesideIt();
    void resolveChecksOnlyTheListsItDraws_data();
    void resolveChecksOnlyTheListsItDraws();

    void reset_data();
    void reset();
    void resetBeforeAnyModeDoesNothing();
};

// --- Modes --------------------------------------------------------------------

void TestBurstFirePanel::choosingAModeLaysThePanelOut_data() {
    QTest::addColumn<BurstMode>("mode");
    AddModeRows("a single target shows target 1's column alone, with its hits",
                "separated targets show all eight columns, hits hidden",
                "grouped targets show all eight columns, hits hidden");
}

void TestBurstFirePanel::choosingAModeLaysThePanelOut() {
    QFETCH(BurstMode, mode);
    const bool single = mode == BurstMode::SingleTarget;
    Bench b;
    // Taken before any mode is chosen, so that every control outside the panel can be compared
    // with its untouched state.
    const Snap before = b.snapshot();

    QVERIFY(b.choose(mode));

    // The names to be visible whatever the mode; the lines after it add the columns, and target
    // 1's hits label for a single target. Any panel control absent from the set must be hidden, so
    // a control newly shown by a mode has to be entered here.
    QSet<QString> shown = {"Frame3",  "Option1", "Option2", "Option3", "Label15", "Label16",
                           "Label17", "Label27", "Label41", "Label33", "Label19", "Text5",
                           "Label18", "Label20", "Label40", "Label21", "Label42", "Command8",
                           "Command9"};
    for (int k = 0; k < (single ? 1 : kTargets); ++k) shown << kHeadings[k] << kLists[k];
    if (single) shown << "Label31";
    const Snap after = b.snapshot();
    // Walks every control of the window and not just the expected names, so a control shown by
    // mistake is caught as well as one left hidden. Snapshots are indexed by control id. The name
    // passed to QVERIFY2 tells which control failed.
    for (ControlId id = 0; id < b.w.size(); ++id) {
        const app::ControlRow& c = b.w.control(id);
        const QString name = QString::fromStdString(c.name);
        if (InPanel(c))
            QVERIFY2(b.w.isVisible(id) == shown.contains(name), qPrintable(name));
        else
            QVERIFY2(after[id] == before[id], qPrintable(name));
    }
    // "Calculer" waits for a list event.
    QVERIFY(!b.shown("Command7"));
    // All three buttons are checked, since choosing one must also leave the other two unselected.
    for (BurstMode m : {BurstMode::SingleTarget, BurstMode::SeparatedTargets,
                        BurstMode::GroupedTargets})
        QCOMPARE(b.w.isSelected(b.id(OptionOf(m))), m == mode);
    QCOMPARE(b.text("Text5"), "0");
    QCOMPARE(b.text("Label40"), "0");
    QCOMPARE(b.text("Label41"), "0");
    QCOMPARE(b.text("Label42"), "");
    QCOMPARE(b.text("Label31"), "0");
    for (const char* list : kLists) QCOMPARE(b.text(list), "0");
}

void TestBurstFirePanel::switchingModesClearsTheEntries_data() {
    // The six rows are all the ordered pairs of two different modes, 3 x 2. Choosing the same mode
    // twice has other rules and its own test below.
    QTest::addColumn<BurstMode>("from");
    QTest::addColumn<BurstMode>("to");
    QTest::newRow("from a single target to separated targets")
        << BurstMode::SingleTarget << BurstMode::SeparatedTargets;
    QTest::newRow("from a single target to grouped targets")
        << BurstMode::SingleTarget << BurstMode::GroupedTargets;
    QTest::newRow("from separated targets to a single target")
        << BurstMode::SeparatedTargets << BurstMode::SingleTarget;
    QTest::newRow("from grouped targets to a single target")
        << BurstMode::GroupedTargets << BurstMode::SingleTarget;
    QTest::newRow("from grouped targets to separated targets")
        << BurstMode::GroupedTargets << BurstMode::SeparatedTargets;
    QTest::newRow("from separated targets to grouped targets")
        << BurstMode::SeparatedTargets << BurstMode::GroupedTargets;
}

void TestBurstFirePanel::switchingModesClearsTheEntries() {
    QFETCH(BurstMode, from);
    QFETCH(BurstMode, to);
    const bool single = to == BurstMode::SingleTarget;
    Bench b;
    // A full resolution first, so that skill, total, bonus and instruction line all hold something
    // for the switch to clear. The two checks that follow confirm this starting state; without
    // them the test could pass on a panel that was already empty.
    QVERIFY(b.resolveOnce(from));
    QVERIFY(b.shown("Command7"));
    QVERIFY(b.text("Label42") != "");
    QStringList hitsBefore;
    // Kept because a switch to a single target hides the labels of targets 2 to 8 but leaves their
    // texts. Coming from grouped targets they read "1", the result of drawing on an empty list,
    // and must still read "1" once hidden.
    for (const char* hits : kHits) hitsBefore << b.text(hits);
    const std::size_t drawn = b.draws.taken();

    QVERIFY(b.choose(to));

    QCOMPARE(b.text("Text5"), "0");
    QCOMPARE(b.text("Label40"), "0");
    QCOMPARE(b.text("Label41"), "0");
    QCOMPARE(b.text("Label42"), "");
    for (const char* list : kLists) QCOMPARE(b.text(list), "0");
    // A single target hides "Calculer"; the other modes leave it shown.
    QCOMPARE(b.shown("Command7"), !single);
    QCOMPARE(b.shown("Label31"), single);
    QCOMPARE(b.text("Label31"), "0");
    // Starts at target 2, because target 1's label follows another rule, checked just above: it is
    // always reset to "0" and is shown for a single target only.
    for (int k = 1; k < kTargets; ++k) {
        QVERIFY(!b.shown(kHits[k]));
        // A single target hides the other hits labels without writing them.
        QCOMPARE(b.text(kHits[k]), single ? hitsBefore[k] : QString("0"));
    }
    QCOMPARE(b.draws.taken(), drawn);
}

void TestBurstFirePanel::choosingTheCurrentModeAgainChangesNothing_data() {
    QTest::addColumn<BurstMode>("mode");
    AddModeRows("a single target chosen again", "separated targets chosen again",
                "grouped targets chosen again");
}

void TestBurstFirePanel::choosingTheCurrentModeAgainChangesNothing() {
    QFETCH(BurstMode, mode);
    Bench b;
    QVERIFY(b.resolveOnce(mode));
    // Typed after the press, so the skill differs from both the resolved 40 and the "0" that
    // laying out a mode writes. If choosing the current mode ran the layout again, Text5 would
    // fall back to "0" and the snapshots would differ.
    QVERIFY(b.typeSkill("55"));
    const Snap before = b.snapshot();

    QVERIFY(b.choose(mode));

    QCOMPARE(b.changedSince(before), QStringList());
}

// --- The bullet total ---------------------------------------------------------

void TestBurstFirePanel::bulletTotal_data() {
    QTest::addColumn<BurstMode>("mode");
    QTest::addColumn<QStringList>("bullets");
    // Says how the bullets get into the lists: true picks an item, which counts at once, false
    // types the text, which counts when the list is left.
    QTest::addColumn<bool>("picked");
    QTest::addColumn<QString>("total");

    const BurstMode grouped = BurstMode::GroupedTargets;
    QTest::newRow("picked items add up") << grouped << QStringList{"3", "0", "0", "0", "4"} << true
                                         << "7";
    QTest::newRow("a single target counts target 1 alone")
        << BurstMode::SingleTarget << QStringList{"3"} << true << "3";
    // This row and the next two fix the rounding of halves to the even neighbour: 2,5 gives 2, 3,5
    // gives 4 and -2,5 gives -2. Rounding halves away from zero would give 3, 4 and -3, so the 3,5
    // row alone could not tell the two apart.
    QTest::newRow("two and a half counts as 2") << grouped << QStringList{"2,5"} << false << "2";
    QTest::newRow("three and a half counts as 4") << grouped << QStringList{"3,5"} << false << "4";
    QTest::newRow("minus two and a half counts as -2")
        << grouped << QStringList{"-2,5"} << false << "-2";
    QTest::newRow("a typed negative lowers the total")
        << BurstMode::SeparatedTargets << QStringList{"5", "-2"} << false << "3";
    QTest::newRow("all eight targets count")
        << grouped << QStringList{"1", "2", "3", "4", "5", "6", "7", "8"} << false << "36";
    // 32000 + 767 is exactly 32767, and -32000 - 768 in the next row exactly -32768, so both ends
    // of the signed 16-bit range are accepted. The rows of badBulletsShowAQuestionMark take each
    // end one step further.
    QTest::newRow("the total may reach 32767")
        << grouped << QStringList{"32000", "0", "0", "0", "0", "0", "0", "767"} << false
        << "32767";
    QTest::newRow("the total may reach -32768")
        << grouped << QStringList{"-32000", "-768"} << false << "-32768";
}

void TestBurstFirePanel::bulletTotal() {
    QFETCH(BurstMode, mode);
    QFETCH(QStringList, bullets);
    QFETCH(bool, picked);
    QFETCH(QString, total);
    Bench b;
    QVERIFY(b.choose(mode));
    QVERIFY(b.typeSkill("40"));

    if (picked) {
        // The items of a list start at 1, so a count n sits at index n - 1. A "0" has to be
        // skipped: its index would be -1, which turns into a huge value as std::size_t. Nothing
        // leaves the list in this branch, since the pick by itself must update the total.
        for (int k = 0; k < bullets.size(); ++k)
            if (bullets[k] != "0")
                QVERIFY(b.w.pick(b.id(kLists[k]), static_cast<std::size_t>(bullets[k].toInt() - 1)));
    } else {
        QVERIFY(b.typeBullets(bullets));
        QVERIFY(b.leaveLists());
    }

    QCOMPARE(b.text("Label41"), total);
    QVERIFY(b.shown("Command7"));
    QCOMPARE(b.text("Label42"), "");
    // Counting bullets must take no draw; one taken here would shift the results of every later
    // press.
    QCOMPARE(b.draws.taken(), std::size_t{0});
}

void TestBurstFirePanel::hiddenListsCountInTheTotal() {
    Bench b;
    QVERIFY(b.choose(BurstMode::SingleTarget));
    // No person can type into a hidden list: the test puts a count there to
    // show that the total reads all eight lists.
    b.w.setText(b.id("Combo6"), "5");

    // Index 2 is the item "3". Added to the 5 in the hidden Combo6 it gives 8, where a total
    // reading only the visible list would give 3.
    QVERIFY(b.w.pick(b.id("Combo1"), 2));

    QCOMPARE(b.text("Label41"), "8");
}

void TestBurstFirePanel::leavingAListShowsCalculer_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("total");
    // The text typed is the one the list already holds, so this row shows that leaving a list is
    // enough and that no change is required. In the next row "Calculer" appears although the count
    // fails, which means it is shown before the texts are read.
    QTest::newRow("a list left unchanged shows Calculer and the total") << "0" << "0";
    QTest::newRow("a list left with letters still shows Calculer first") << "abc" << "?";
}

void TestBurstFirePanel::leavingAListShowsCalculer() {
    QFETCH(QString, typed);
    QFETCH(QString, total);
    Bench b;
    QVERIFY(b.choose(BurstMode::SingleTarget));
    QVERIFY(!b.shown("Command7"));

    // Calls the window directly because typeBullets would skip the "0" of the first row and the
    // list would never get the focus.
    QVERIFY(b.w.type(b.id("Combo1"), typed.toStdString()));
    QVERIFY(!b.shown("Command7"));  // typing runs nothing
    QVERIFY(b.leaveLists());

    QVERIFY(b.shown("Command7"));
    QCOMPARE(b.text("Label41"), total);
}

void TestBurstFirePanel::badBulletsShowAQuestionMark_data() {
    QTest::addColumn<QStringList>("bullets");
    QTest::addColumn<QString>("message");

    QTest::newRow("letters are not a number of bullets")
        << QStringList{"10", "0", "abc"}
        << "Cible 3\u00A0: «\u00A0abc\u00A0» n'est pas un nombre de balles.";
    // Fifty characters come back as forty and an ellipsis, which keeps the message line short
    // whatever is typed.
    QTest::newRow("a long text is quoted to its fortieth character")
        << QStringList{QString(50, 'x')}
        << "Cible 1\u00A0: «\u00A0" + QString(40, 'x') + "…\u00A0» n'est pas un nombre de balles.";
    QTest::newRow("the empty text is not a number of bullets")
        << QStringList{""} << "Cible 1\u00A0: «\u00A0\u00A0» n'est pas un nombre de balles.";
    QTest::newRow("a count above 32767 is out of bounds")
        << QStringList{"10", "40000"}
        << "Cible 2\u00A0: «\u00A040000\u00A0» est hors des limites (-32768 à 32767).";
    QTest::newRow("a count below -32768 is out of bounds")
        << QStringList{"10", "0", "0", "0", "0", "0", "0", "-32769"}
        << "Cible 8\u00A0: «\u00A0-32769\u00A0» est hors des limites (-32768 à 32767).";
    // The bounds apply after rounding: 32767,5 lies halfway and goes to the even 32768, one too
    // many. The message still quotes the text as typed.
    QTest::newRow("a count that rounds past 32767 is out of bounds")
        << QStringList{"32767,5"}
        << "Cible 1\u00A0: «\u00A032767,5\u00A0» est hors des limites (-32768 à 32767).";
    // 30000 + 2768 = 32768, the first sum past the limit. In the next row -30000 - 2769 = -32769
    // does the same at the lower end, and the lists left at 0 in between are passed over, so
    // target 4 is named.
    QTest::newRow("a total beyond 32767 names the target that took it there")
        << QStringList{"30000", "2768"}
        << "Le total des balles dépasse 32767 en ajoutant la cible 2.";
    QTest::newRow("a total below -32768 names the target that took it there")
        << QStringList{"-30000", "0", "0", "-2769"}
        << "Le total des balles passe sous -32768 en ajoutant la cible 4.";
    // The sum is checked after each target: it reaches 60000 at target 2 and fails there, although
    // the three together come to 30000.
    QTest::newRow("a partial sum out of bounds fails though the whole would fit")
        << QStringList{"30000", "30000", "-30000"}
        << "Le total des balles dépasse 32767 en ajoutant la cible 2.";
    QTest::newRow("the first bad target is the one named")
        << QStringList{"10", "x", "0", "0", "0", "y"}
        << "Cible 2\u00A0: «\u00A0x\u00A0» n'est pas un nombre de balles.";
    // Every text is read before the summing starts. The sum would already fail at target 2, yet
    // the letters in target 7 are reported.
    QTest::newRow("a bad text is named before a total out of bounds")
        << QStringList{"30000", "30000", "0", "0", "0", "0", "z"}
        << "Cible 7\u00A0: «\u00A0z\u00A0» n'est pas un nombre de balles.";
}

void TestBurstFirePanel::badBulletsShowAQuestionMark() {
    QFETCH(QStringList, bullets);
    QFETCH(QString, message);
    Bench b;
    // Gives the failure something to void: a bonus of "40", 7 hits for target 1 and an instruction
    // line. It also leaves 10 in target 1, so the first text of each row must be other than "0"
    // for the comparison of the lists below to hold.
    QVERIFY(b.resolveOnce(BurstMode::GroupedTargets));
    const std::size_t drawn = b.draws.taken();
    const Snap before = b.snapshot();

    QVERIFY(b.typeBullets(bullets));
    QVERIFY(b.leaveLists());

    QCOMPARE(b.text("Label41"), "?");
    QCOMPARE(b.text("Label42"), message);
    QVERIFY(b.shown("Command7"));
    // The lists must keep what was typed, bad texts included, so that the person can correct them.
    for (int k = 0; k < bullets.size(); ++k) QCOMPARE(b.text(kLists[k]), bullets[k]);
    // The first resolution's bonus and hits no longer follow from the lists.
    QStringList allowed = {"Label41", "Label42", "Label40"};
    // The skill, the mode, the layout and "Calculer" are absent from this list on purpose: a bad
    // count may not touch them.
    for (const char* list : kLists) allowed << list;
    for (const char* hits : kHits) allowed << hits;
    for (const QString& name : b.changedSince(before))
        QVERIFY2(allowed.contains(name), qPrintable(name));
    ExpectResultsCleared(b, BurstMode::GroupedTargets);
    QCOMPARE(b.draws.taken(), drawn);
    // Bad entries are reported on the panel's own line; none may open a message box.
    QVERIFY(b.dialogs.boxes.empty());
}

void TestBurstFirePanel::aCountedTotalEmptiesTheLineLeftByAnUncountedOne_data() {
    // Target 1 holds 10; `typed` goes into target 2 and is left, then
    // "Calculer" is pressed or not, then target 2 is corrected by picking 3.
    QTest::addColumn<QString>("skill");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<QString>("line");

    QTest::newRow("a corrected list empties its own message") << "30" << "abc" << false << "";
    QTest::newRow("a corrected list empties the message a press repeated")
        << "30" << "abc" << true << "";
    // 10 + 32767 = 32777 is out of bounds though each count alone is valid, so the message
    // concerns the total. Picking 3 brings it to 13 and the message goes.
    QTest::newRow("a corrected list empties a message about the total")
        << "30" << "32767" << false << "";
    // The line is emptied whenever the total was "?", whatever it held: the
    // guard comes back at the next press.
    QTest::newRow("a corrected list empties the guard shown meanwhile")
        << "0" << "abc" << true << "";
    // Here 10 + 4 was counted, so the total was never "?" and the line belongs to the press. A new
    // total leaves such a line alone, whether it reports a bad skill, as here, or gives the
    // instructions, as in the next row.
    QTest::newRow("a new total keeps the message about the skill")
        << "abc" << "4" << true << "Compétence\u00A0?\u00A0: «\u00A0abc\u00A0» n'est pas un nombre.";
    QTest::newRow("a new total keeps the instruction line")
        << "30" << "4" << true << "Faire les tests ci-dessus à +30% en tir";
}

void TestBurstFirePanel::aCountedTotalEmptiesTheLineLeftByAnUncountedOne() {
    QFETCH(QString, skill);
    QFETCH(QString, typed);
    QFETCH(bool, pressed);
    QFETCH(QString, line);
    Bench b;
    QVERIFY(b.choose(BurstMode::GroupedTargets));
    // The second text is still in a focused list at this point and has not been counted. Typing
    // the skill next is what counts it, so these two steps cannot be swapped.
    QVERIFY(b.typeBullets({"10", typed}));
    QVERIFY(b.typeSkill(skill));  // leaves target 2
    if (pressed) QVERIFY(b.press("Command7"));

    // Index 2 is the item "3", hence the total of 10 + 3 = 13 in every row.
    QVERIFY(b.w.pick(b.id("Combo2"), 2));

    QCOMPARE(b.text("Label41"), "13");
    QCOMPARE(b.text("Label42"), line);
}

// --- Resolution ---------------------------------------------------------------

void TestBurstFirePanel::resolveCases_data() {
    QTest::addColumn<BurstMode>("mode");
    QTest::addColumn<QString>("skill");
    QTest::addColumn<QStringList>("bullets");
    QTest::addColumn<QList<float>>("draws");
    QTest::addColumn<QString>("bonus");
    QTest::addColumn<QStringList>("hits");
    QTest::addColumn<QList<bool>>("hitsShown");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("drawn");

    const BurstMode single = BurstMode::SingleTarget;
    const BurstMode grouped = BurstMode::GroupedTargets;
    // A draw r on n bullets gives floor(n x r + 1) hits. ForUpTo supplies the draw for a wanted
    // result, here 7 out of 10, so the rows can speak of hits instead of fractions.
    const float seven = ScriptedDraws::ForUpTo(10, 7);
    const QStringList singleHits = {"7", "0", "0", "0", "0", "0", "0", "0"};
    const QList<bool> firstShown = {true, false, false, false, false, false, false, false};
    // Eight draws, one for each target, even those without bullets: on an empty list 0.5 gives
    // floor(0 x 0.5 + 1) = 1. Hence the six "1" in the hits that follow, whose labels nevertheless
    // stay hidden because their lists hold 0.
    const QList<float> twoAndThree = {ScriptedDraws::ForUpTo(2, 2), ScriptedDraws::ForUpTo(4, 3),
                                      0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    const QStringList twoAndThreeHits = {"2", "3", "1", "1", "1", "1", "1", "1"};
    const QList<bool> firstTwoShown = {true, true, false, false, false, false, false, false};

    QTest::newRow("a single target at most five times the total shows the skill")
        << single << "40" << QStringList{"10"} << QList<float>{seven} << "40" << singleHits
        << firstShown << "Faire 7 Test(s) pour toucher à +40% en tir" << 1;
    // The limit is five times the total, 5 x 10 = 50, and a skill of 60 is cut down to it. The
    // blank after the plus belongs to the capped line of a single target; the grouped rows below
    // have none, capped or not.
    QTest::newRow("a single target above five times the total is capped, a blank after the plus")
        << single << "60" << QStringList{"10"} << QList<float>{seven} << "50" << singleHits
        << firstShown << "Faire 7 Test(s) pour toucher à + 50% en tir" << 1;
    // 50,0 equals the limit of 50, and on a tie the typed text is shown instead of the computed
    // number. Only a text such as "50,0" can reveal which of the two was used.
    QTest::newRow("a tie takes the skill text as typed")
        << single << "50,0" << QStringList{"10"} << QList<float>{seven} << "50,0" << singleHits
        << firstShown << "Faire 7 Test(s) pour toucher à +50,0% en tir" << 1;
    // With no bullets the limit is 5 x 0 = 0, so the skill of 30 is capped to 0. Even a draw of
    // 0.99 gives floor(0 x 0.99 + 1) = 1 hit, and target 1's label is shown despite its empty
    // list.
    QTest::newRow("target 1 left at 0 is hit once")
        << single << "30" << QStringList{"0"} << QList<float>{0.99f} << "0"
        << QStringList{"1", "0", "0", "0", "0", "0", "0", "0"} << firstShown
        << "Faire 1 Test(s) pour toucher à + 0% en tir" << 1;
    // The limit would be 5 x 6 = 30, but separated targets do not use it: the bonus is 0 even with
    // a skill of 90. Hits are drawn as for grouped targets.
    QTest::newRow("separated targets give no bonus whatever the skill")
        << BurstMode::SeparatedTargets << "90" << QStringList{"2", "4"} << twoAndThree << "0"
        << twoAndThreeHits << firstTwoShown << "Faire les tests ci-dessus à +0% en tir" << 8;
    QTest::newRow("grouped targets at a tie take the skill as typed")
        << grouped << "30" << QStringList{"2", "4"} << twoAndThree << "30" << twoAndThreeHits
        << firstTwoShown << "Faire les tests ci-dessus à +30% en tir" << 8;
    QTest::newRow("grouped targets above five times the total are capped")
        << grouped << "45" << QStringList{"2", "4"} << twoAndThree << "30" << twoAndThreeHits
        << firstTwoShown << "Faire les tests ci-dessus à +30% en tir" << 8;
    // Each target gets a different result, 1 for target 1 up to 8 for target 8, so a draw handed
    // out in another order would show up at once. The total of 80 puts the limit at 400, far above
    // the skill of 50.
    QList<float> inOrder;
    for (int hits = 1; hits <= kTargets; ++hits) inOrder << ScriptedDraws::ForUpTo(10, hits);
    QTest::newRow("the draws go to the targets in order, target 1 first")
        << grouped << "50" << QStringList{"10", "10", "10", "10", "10", "10", "10", "10"}
        << inOrder << "50" << QStringList{"1", "2", "3", "4", "5", "6", "7", "8"}
        << QList<bool>{true, true, true, true, true, true, true, true}
        << "Faire les tests ci-dessus à +50% en tir" << 8;
    // floor(-2 x 0.75 + 1) = -1; five times the total is -10.
    QTest::newRow("a negative count is drawn as typed and shows its label")
        << grouped << "30" << QStringList{"0", "0", "-2"}
        << QList<float>{0.5f, 0.5f, 0.75f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f} << "-10"
        << QStringList{"1", "1", "-1", "1", "1", "1", "1", "1"}
        << QList<bool>{false, false, true, false, false, false, false, false}
        << "Faire les tests ci-dessus à +-10% en tir" << 8;
}

void TestBurstFirePanel::resolveCases() {
    QFETCH(BurstMode, mode);
    QFETCH(QString, skill);
    QFETCH(QStringList, bullets);
    QFETCH(QList<float>, draws);
    QFETCH(QString, bonus);
    QFETCH(QStringList, hits);
    QFETCH(QList<bool>, hitsShown);
    QFETCH(QString, line);
    QFETCH(int, drawn);
    // Two spare draws show a press that takes more than its share.
    std::vector<float> script(draws.begin(), draws.end());
    script.insert(script.end(), {0.0f, 0.0f});
    Bench b(script);
    QVERIFY(b.choose(mode));
    QVERIFY(b.typeSkill(skill));
    // Needed for the row whose only bullet text is "0": typeBullets types nothing there, so
    // without this focus no list would be left and "Calculer" would stay hidden, making the press
    // fail.
    QVERIFY(b.w.focus(b.id("Combo1")));
    QVERIFY(b.typeBullets(bullets));
    QVERIFY(b.leaveLists());
    // Read before the press and compared afterwards, as a resolution may show results but not
    // recount or rewrite the total.
    const QString total = b.text("Label41");

    QVERIFY(b.press("Command7"));

    QCOMPARE(b.text("Label40"), bonus);
    for (int k = 0; k < kTargets; ++k) {
        QCOMPARE(b.text(kHits[k]), hits[k]);
        QCOMPARE(b.shown(kHits[k]), hitsShown[k]);
    }
    QCOMPARE(b.text("Label42"), line);
    QCOMPARE(b.draws.taken(), static_cast<std::size_t>(drawn));
    // The entries and the total stay as they were.
    QCOMPARE(b.text("Text5"), skill);
    QCOMPARE(b.text("Label41"), total);
    for (int k = 0; k < bullets.size(); ++k) QCOMPARE(b.text(kLists[k]), bullets[k]);
    QVERIFY(b.shown("Command7"));
}

void TestBurstFirePanel::pressingAgainDrawsAfreshAndKeepsTheEntries() {
    // Two different results, 7 then 3, so the second press cannot pass by repeating the first
    // one's hits.
    Bench b({ScriptedDraws::ForUpTo(10, 7), ScriptedDraws::ForUpTo(10, 3)});
    QVERIFY(b.choose(BurstMode::SingleTarget));
    QVERIFY(b.typeSkill("40"));
    QVERIFY(b.typeBullets({"10"}));
    QVERIFY(b.leaveLists());
    QVERIFY(b.press("Command7"));
    QCOMPARE(b.text("Label42"), "Faire 7 Test(s) pour toucher à +40% en tir");
    const Snap before = b.snapshot();

    QVERIFY(b.press("Command7"));

    QCOMPARE(b.text("Label31"), "3");
    QCOMPARE(b.text("Label42"), "Faire 3 Test(s) pour toucher à +40% en tir");
    // The bonus is missing from the list because skill and total are the same, so it is rewritten
    // with an equal text or not at all. Only the hits and the line that quotes them differ.
    QCOMPARE(b.changedSince(before), (QStringList{"Label31", "Label42"}));
    QCOMPARE(b.draws.taken(), std::size_t{2});
}

void TestBurstFirePanel::hitsLabelsStayShownAcrossPresses() {
    Bench b;
    QVERIFY(b.choose(BurstMode::GroupedTargets));
    QVERIFY(b.typeSkill("30"));
    QVERIFY(b.typeBullets({"0", "4"}));
    QVERIFY(b.leaveLists());
    QVERIFY(b.press("Command7"));
    QVERIFY(b.shown("Label32"));

    // Target 2 typed back to 0, then "Calculer" at once.
    QVERIFY(b.w.type(b.id("Combo2"), "0"));
    QVERIFY(b.press("Command7"));

    QCOMPARE(b.text("Label41"), "0");
    // A press shows the labels of lists that are not 0 but hides none, so target 2's label stays
    // from the first press and now reads 1, the result on an empty list. Target 1 has been at 0
    // throughout and its label has never been shown. The 16 draws are two presses of eight.
    QVERIFY(b.shown("Label32"));
    QCOMPARE(b.text("Label32"), "1");
    QVERIFY(!b.shown("Label31"));
    QCOMPARE(b.draws.taken(), std::size_t{16});
}

void TestBurstFirePanel::aPressSeesTheTotalOfTheListItLeaves() {
    // A single draw, scaled for 20 bullets, matches the count typed last and not the 10 counted
    // before it.
    Bench b({ScriptedDraws::ForUpTo(20, 13)});
    QVERIFY(b.choose(BurstMode::SingleTarget));
    QVERIFY(b.typeSkill("60"));
    QVERIFY(b.typeBullets({"10"}));
    QVERIFY(b.leaveLists());
    // 20 typed and not left: the press's LostFocus counts it first, so five
    // times the total is 100 and the skill is shown as typed.
    QVERIFY(b.w.type(b.id("Combo1"), "20"));

    QVERIFY(b.press("Command7"));

    QCOMPARE(b.text("Label41"), "20");
    // With the earlier total of 10 the limit would be 50 and the bonus "50". Seeing "60" proves
    // that the list was counted before the press did its work.
    QCOMPARE(b.text("Label40"), "60");
    QCOMPARE(b.text("Label42"), "Faire 13 Test(s) pour toucher à +60% en tir");
}

void TestBurstFirePanel::skillGuard_data() {
    QTest::addColumn<BurstMode>("mode");
    QTest::addColumn<QString>("skill");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("drawn");

    QTest::newRow("a skill of 0 stops a single target")
        << BurstMode::SingleTarget << "0" << kGuard << 0;
    QTest::newRow("a skill of 0 stops separated targets, which do not use it")
        << BurstMode::SeparatedTargets << "0" << kGuard << 0;
    QTest::newRow("a skill of 0 stops grouped targets")
        << BurstMode::GroupedTargets << "0" << kGuard << 0;
    // The value is 0 but the text is not "0", so the guard lets it through. As 0 is below the
    // limit of 50, the text appears as typed, "+00%", whereas separated targets, in the next row,
    // write their fixed "+0%".
    QTest::newRow("a skill of 00 passes in a single target and counts as 0")
        << BurstMode::SingleTarget << "00" << "Faire 7 Test(s) pour toucher à +00% en tir" << 1;
    QTest::newRow("a skill of 00 passes with separated targets")
        << BurstMode::SeparatedTargets << "00" << "Faire les tests ci-dessus à +0% en tir" << 8;
    QTest::newRow("a skill of 00 passes with grouped targets")
        << BurstMode::GroupedTargets << "00" << "Faire les tests ci-dessus à +00% en tir" << 8;
}

void TestBurstFirePanel::skillGuard() {
    QFETCH(BurstMode, mode);
    QFETCH(QString, skill);
    QFETCH(QString, line);
    QFETCH(int, drawn);
    Bench b;
    QVERIFY(b.resolveOnce(mode));
    QVERIFY(b.typeSkill(skill));
    // Taken after the skill is typed, so that the comparison shows the effect of the press alone.
    const Snap before = b.snapshot();
    const std::size_t drawnBefore = b.draws.taken();

    QVERIFY(b.press("Command7"));

    QCOMPARE(b.text("Label42"), line);
    // The first resolution has already used one draw or eight depending on the mode, so the count
    // is taken as a difference.
    QCOMPARE(b.draws.taken() - drawnBefore, static_cast<std::size_t>(drawn));
    // The guard is no failure: the results stay.
    if (drawn == 0) QCOMPARE(b.changedSince(before), QStringList{"Label42"});
}

void TestBurstFirePanel::resolveRejectsWhatItCannotRead_data() {
    // After a first resolution `bullets` are typed and left, then `skill`.
    QTest::addColumn<BurstMode>("mode");
    QTest::addColumn<QString>("skill");
    QTest::addColumn<QStringList>("bullets");
    QTest::addColumn<QString>("message");

    // An empty bullet list in these rows leaves target 1 at the 10 of the first resolution, so the
    // skill is the only thing wrong.
    QTest::newRow("a skill that is not a number")
        << BurstMode::SingleTarget << "abc" << QStringList{}
        << "Compétence\u00A0?\u00A0: «\u00A0abc\u00A0» n'est pas un nombre.";
    QTest::newRow("an empty skill")
        << BurstMode::GroupedTargets << "" << QStringList{}
        << "Compétence\u00A0?\u00A0: «\u00A0\u00A0» n'est pas un nombre.";
    // The four repeats make exactly forty characters; the five after them are cut and replaced by
    // the ellipsis, as for a bullet text.
    QTest::newRow("a long skill is quoted to its fortieth character")
        << BurstMode::GroupedTargets << QString("abcdefghij").repeated(4) + "klmno" << QStringList{}
        << "Compétence\u00A0?\u00A0: «\u00A0" + QString("abcdefghij").repeated(4) +
               "…\u00A0» n'est pas un nombre.";
    // Separated targets give no bonus from the skill, yet a text that is not a number still stops
    // them.
    QTest::newRow("separated targets check the skill as well")
        << BurstMode::SeparatedTargets << "12a" << QStringList{}
        << "Compétence\u00A0?\u00A0: «\u00A012a\u00A0» n'est pas un nombre.";
    QTest::newRow("a total of ? names the target behind it")
        << BurstMode::GroupedTargets << "30" << QStringList{"10", "2", "abc"}
        << "Cible 3\u00A0: «\u00A0abc\u00A0» n'est pas un nombre de balles.";
    // The comma is the decimal separator, so a second one makes the text unreadable as a number.
    QTest::newRow("a single target's list that is not a number")
        << BurstMode::SingleTarget << "30" << QStringList{"1,5,5"}
        << "Cible 1\u00A0: «\u00A01,5,5\u00A0» n'est pas un nombre de balles.";
    QTest::newRow("an emptied list with separated targets")
        << BurstMode::SeparatedTargets << "30" << QStringList{""}
        << "Cible 1\u00A0: «\u00A0\u00A0» n'est pas un nombre de balles.";
    QTest::newRow("a count out of bounds")
        << BurstMode::GroupedTargets << "30" << QStringList{"10", "0", "0", "0", "40000"}
        << "Cible 5\u00A0: «\u00A040000\u00A0» est hors des limites (-32768 à 32767).";
    QTest::newRow("a total beyond 32767")
        << BurstMode::SeparatedTargets << "30" << QStringList{"30000", "3000"}
        << "Le total des balles dépasse 32767 en ajoutant la cible 2.";
    // Both entries are bad and only one message fits the line: the one about the bullets wins.
    QTest::newRow("the total is checked before the skill")
        << BurstMode::GroupedTargets << "abc" << QStringList{"10", "x"}
        << "Cible 2\u00A0: «\u00A0x\u00A0» n'est pas un nombre de balles.";
}

void TestBurstFirePanel::resolveRejectsWhatItCannotRead() {
    QFETCH(BurstMode, mode);
    QFETCH(QString, skill);
    QFETCH(QStringList, bullets);
    QFETCH(QString, message);
    Bench b;
    QVERIFY(b.resolveOnce(mode));
    QVERIFY(b.typeBullets(bullets));
    QVERIFY(b.leaveLists());
    // The guard's message first, so that the press must write its own.
    QVERIFY(b.typeSkill("0"));
    // In the rows with bad bullets the total already reads "?" here, and the guard is still the
    // message shown, so the skill of "0" is looked at before the total. It also replaces the
    // message that leaving the list wrote, which the next press must then write again.
    QVERIFY(b.press("Command7"));
    QCOMPARE(b.text("Label42"), kGuard);
    QVERIFY(b.typeSkill(skill));
    const Snap before = b.snapshot();
    const std::size_t drawn = b.draws.taken();

    QVERIFY(b.press("Command7"));

    QCOMPARE(b.text("Label42"), message);
    // Only the report and the results it voids change.
    QStringList allowed = {"Label42", "Label40"};
    // The total's label is left out: the press may not touch it, even when it reads "?".
    for (const char* hits : kHits) allowed << hits;
    for (const QString& name : b.changedSince(before))
        QVERIFY2(allowed.contains(name), qPrintable(name));
    ExpectResultsCleared(b, mode);
    QCOMPARE(b.draws.taken(), drawn);
    QVERIFY(b.dialogs.boxes.empty());
}

void TestBurstFirePanel::aFailureClearsTheResultsBesideIt_data() {
    // A first resolution of grouped targets (skill 30, lists 2 and 4) shows a
    // bonus and hits; then `skill` and `bullets` are typed and "Calculer"
    // pressed, the lists left first.
    QTest::addColumn<QString>("skill");
    QTest::addColumn<QStringList>("bullets");
    QTest::newRow("letters in a list, left then pressed") << "30" << QStringList{"2", "4", "0", "0", "abc"};
    // A skill of 51 characters, with lists that are typed again unchanged, so the failure comes
    // from the skill alone.
    QTest::newRow("a long skill that is no number")
        << QString("1234567890").repeated(5) + "x" << QStringList{"2", "4"};
    QTest::newRow("a total out of bounds") << "30" << QStringList{"30000", "3000"};
}

void TestBurstFirePanel::aFailureClearsTheResultsBesideIt() {
    QFETCH(QString, skill);
    QFETCH(QStringList, bullets);
    Bench b;
    QVERIFY(b.choose(BurstMode::GroupedTargets));
    QVERIFY(b.typeSkill("30"));
    QVERIFY(b.typeBullets({"2", "4"}));
    QVERIFY(b.leaveLists());
    QVERIFY(b.press("Command7"));
    // 5 x 6 bullets = 30 equals the skill, so the bonus is "30". Together with two visible hits
    // labels this gives the failure results that can be seen to disappear.
    QCOMPARE(b.text("Label40"), QString("30"));
    QVERIFY(b.shown("Label31") && b.shown("Label32"));

    QVERIFY(b.typeBullets(bullets));
    QVERIFY(b.leaveLists());
    QVERIFY(b.typeSkill(skill));
    QVERIFY(b.press("Command7"));
    QVERIFY(!b.text("Label42").isEmpty());
    // Only the kind of line is checked: any report will do, as long as it is not the "Faire ..."
    // instruction left by the first press. The exact messages are compared in the tests above.
    QVERIFY(!b.text("Label42").startsWith("Faire"));
    ExpectResultsCleared(b, BurstMode::GroupedTargets);
}

void TestBurstFirePanel::resolveChecksOnlyTheListsItDraws_data() {
    // A list text changed without a focus move, so that no LostFocus has
    // counted it and the total still reads 10.
    QTest::addColumn<BurstMode>("mode");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("drawn");
    QTest::newRow("grouped targets check a list the total has not counted")
        << BurstMode::GroupedTargets << "Combo3"
        << "Cible 3\u00A0: «\u00A0abc\u00A0» n'est pas un nombre de balles." << 0;
    // Target 2's list holds "abc", but a single target draws for target 1 only and must not look
    // at it. The hits and the bonus come out as with a clean list: 7 out of 10, skill 40.
    QTest::newRow("a single target reads target 1 alone")
        << BurstMode::SingleTarget << "Combo2" << "Faire 7 Test(s) pour toucher à +40% en tir" << 1;
}

void TestBurstFirePanel::resolveChecksOnlyTheListsItDraws() {
    QFETCH(BurstMode, mode);
    QFETCH(QString, list);
    QFETCH(QString, line);
    QFETCH(int, drawn);
    Bench b;
    QVERIFY(b.resolveOnce(mode));
    QVERIFY(b.typeSkill("0"));
    QVERIFY(b.press("Command7"));  // the guard's message, so that the press writes its own
    QVERIFY(b.typeSkill("40"));
    // The focus is on the skill box at this point, so the coming press leaves no list and nothing
    // recounts the total. The temporary std::string lives until the end of the full expression,
    // long enough for the name to be looked up.
    b.w.setText(b.id(list.toStdString().c_str()), "abc");
    const Snap before = b.snapshot();
    const std::size_t drawnBefore = b.draws.taken();

    QVERIFY(b.press("Command7"));

    // Still the old count, which shows that the bad text was found by the press reading the lists
    // and not through a total of "?".
    QCOMPARE(b.text("Label41"), "10");
    QCOMPARE(b.text("Label42"), line);
    QCOMPARE(b.draws.taken() - drawnBefore, static_cast<std::size_t>(drawn));
    if (drawn == 0) {
        // The report, and the earlier results it voids.
        QStringList allowed = {"Label42", "Label40"};
        for (const char* hits : kHits) allowed << hits;
        for (const QString& name : b.changedSince(before))
            QVERIFY2(allowed.contains(name), qPrintable(name));
        ExpectResultsCleared(b, mode);
    }
}

// --- Reset --------------------------------------------------------------------

void TestBurstFirePanel::reset_data() {
    QTest::addColumn<BurstMode>("mode");
    QTest::addColumn<bool>("resolved");
    QTest::newRow("a single target after a resolution keeps Calculer shown")
        << BurstMode::SingleTarget << true;
    // Without a list event "Calculer" has never been shown, and the reset must not show it either.
    // The other rows check the opposite, that a reset does not hide it.
    QTest::newRow("a single target before any list event keeps Calculer hidden")
        << BurstMode::SingleTarget << false;
    QTest::newRow("separated targets after a resolution") << BurstMode::SeparatedTargets << true;
    QTest::newRow("grouped targets after a resolution") << BurstMode::GroupedTargets << true;
}

void TestBurstFirePanel::reset() {
    QFETCH(BurstMode, mode);
    QFETCH(bool, resolved);
    Bench b;
    if (resolved) {
        // A resolution in any mode shows target 1's label, because its list holds 10, so the reset
        // has at least one hits label to hide.
        QVERIFY(b.resolveOnce(mode));
        QVERIFY(b.shown("Label31"));
        // Typed, not left: the press's LostFocus counts them before the reset.
        QVERIFY(b.typeBullets(mode == BurstMode::SingleTarget ? QStringList{"20"}
                                                              : QStringList{"20", "3"}));
    } else {
        // No list touched, so nothing has shown "Calculer".
        QVERIFY(b.choose(mode));
        QVERIFY(b.typeSkill("40"));
    }
    const Snap before = b.snapshot();
    const std::size_t drawn = b.draws.taken();

    QVERIFY(b.press("Command8"));

    QCOMPARE(b.text("Text5"), "0");
    QCOMPARE(b.text("Label40"), "0");
    QCOMPARE(b.text("Label41"), "0");
    QCOMPARE(b.text("Label42"), "");
    for (const char* list : kLists) QCOMPARE(b.text(list), "0");
    for (const char* hits : kHits) {
        // ExpectResultsCleared does not fit here: a failure keeps target 1's label shown for a
        // single target, whereas a reset hides all eight.
        QVERIFY2(!b.shown(hits), hits);
        QCOMPARE(b.text(hits), "0");
    }
    // Everything else, mode, columns and "Calculer" included, stays.
    QStringList written = {"Text5", "Label40", "Label41", "Label42"};
    for (int k = 0; k < kTargets; ++k) written << kLists[k] << kHits[k];
    for (const QString& name : b.changedSince(before))
        QVERIFY2(written.contains(name), qPrintable(name));
    // Equal to `resolved`, since only the resolved rows went through a list event before the
    // press.
    QCOMPARE(b.shown("Command7"), resolved);
    QVERIFY(b.w.isSelected(b.id(OptionOf(mode))));
    QCOMPARE(b.draws.taken(), drawn);
}

void TestBurstFirePanel::resetBeforeAnyModeDoesNothing() {
    Bench b;
    const Snap start = b.snapshot();
    // The window refuses to press a hidden button and reports it by returning false, so the
    // handler does not run.
    QVERIFY(!b.press("Command8"));  // hidden before a mode is chosen
    QCOMPARE(b.changedSince(start), QStringList());

    // Shown by hand, to reach the handler itself.
    b.w.show(b.id("Command8"));
    const Snap before = b.snapshot();
    // The press is now accepted and the handler runs with no mode chosen. It must leave every
    // control as it was, including those a reset would otherwise write.
    QVERIFY(b.press("Command8"));

    QCOMPARE(b.changedSince(before), QStringList());
}

// Supplies a main() without creating an application object. The class is declared in this source
// and not in a header, so the moc output for its Q_OBJECT has to be included after it, on the line
// below.
QTEST_APPLESS_MAIN(TestBurstFirePanel)
#include "test_burst_fire_panel.moc"
