// The session's journal, without a toolkit: the entry each resolution of
// each panel writes (the dice as the scripted draws gave them, the time as
// a set clock gave it) beside what the panel's screen shows for it, what was
// typed kept on its one line, the presses that write none, the die each
// verdict shows beside its caption, and the journal's own bound, copy text,
// clearing and undo.
//
// A row's script is a list of a person's actions, one a line:
//   "type Text1 12"  "press Command2"  "pick Combo1 9" (the item's index)
// and the same with "loc." before a control of the hit-location window
// ("press Command9" opens it first).
#include <QtTest>

#include <cmath>
#include <string>
#include <vector>

#include "app/model/control_model.h"
#include "app/shell/program.h"
#include "app/shell/session_journal.h"
#include "support/fixed_clock.h"
#include "support/recording_dialogs.h"
#include "support/scripted_draws.h"

using velmorade::app::JournalEntry;
using velmorade::app::JournalEntryWriter;
using velmorade::app::JournalObserver;
using velmorade::app::Program;
using velmorade::app::SessionJournal;
using velmorade::app::Window;
using velmorade::testing::FixedClock;
using velmorade::testing::RecordingDialogs;
using velmorade::testing::ScriptedDraws;

namespace {

// Drives a whole Program through its windows with the draws, dialogs and clock under the test's
// control, so a row can state exactly what a press must give. Each row builds its own Rig, and no
// journal entry, shown caption or unused draw passes from one row to the next.
struct Rig {
    // The parameter hides the member of the same name and has been moved from by the time program
    // is built, so program must be given this->draws; a plain draws there would name the emptied
    // parameter.
    explicit Rig(std::vector<float> draws)
        : draws(std::move(draws)),
          program(this->draws, velmorade::rules::NumberFormat{","}, dialogs, &clock) {}

    // Runs one line of a script; false when the control refused the action.
    bool run(const QString& line) {
        // Splitting serves only the verb and the control name. value() gives an empty string for a
        // word that is absent, so a short line ends in a refused action instead of an index out of
        // range.
        const QStringList words = line.split(' ');
        const QString verb = words.value(0);
        QString name = words.value(1);
        Window* w = program.mainWindow();
        if (name.startsWith("loc.")) {
            name = name.mid(4);
            w = program.locationWindow();
        }
        // The location window does not exist until Command9 has been pressed, so a "loc." action
        // placed before that press is refused and fails the row.
        if (!w) return false;
        const auto id = w->id(name.toStdString());
        // Takes everything after the second space untouched, so blanks, line breaks and further
        // spaces in the typed text survive. "type Text2  10" with two spaces gives " 10", and
        // "type loc.Text2 " gives an empty text, which still counts as typing.
        const QString rest = line.section(' ', 2);
        if (verb == "type") return w->type(id, rest.toStdString());
        if (verb == "press") return w->press(id);
        // toUInt() gives 0 for text that is no number, so a pick with its index left out would
        // choose the first item and not be refused.
        if (verb == "pick") return w->pick(id, rest.toUInt());
        if (verb == "choose") return w->choose(id);
        return false;
    }

    // The controls a screen list names: "Label6=Réussite" is Label6 shown
    // with that caption, "loc.Image33" the picture shown; a control's name
    // with "loc." before it is the hit-location window's. Gives what
    // differs, empty when the screen is as listed.
    QString differs(const QStringList& screen) {
        // Differences are gathered over the whole list instead of stopping at the first, so one
        // failure message tells the full state of the panel.
        QString differences;
        for (const QString& item : screen) {
            QString name = item.section('=', 0, 0);
            // An item without "=" asks only that the control be visible, while "Label6=" also asks
            // that its caption be empty. The two must be told apart here, since both give an empty
            // caption below.
            const bool hasCaption = item.contains('=');
            // Section 1 runs to the end of the item, so a caption that itself holds "=" is
            // compared whole.
            const QString caption = item.section('=', 1);
            Window* w = program.mainWindow();
            if (name.startsWith("loc.")) {
                name = name.mid(4);
                w = program.locationWindow();
            }
            if (!w) return "no window for " + item;
            const auto id = w->id(name.toStdString());
            const QString shown = QString::fromStdString(w->caption(id));
            // Visibility is asked of each listed control, even one expected to have an empty
            // caption; a right caption on a hidden label is still a difference.
            if (!w->isVisible(id)) differences += name + " hidden; ";
            if (hasCaption && shown != caption)
                differences += name + " shows \"" + shown + "\"; ";
        }
        return differences;
    }

    // These members are declared before program because members are built in the order of
    // declaration: program's constructor is handed the draws, the dialogs and the clock, which
    // must exist by then. Destruction runs the other way, so program goes first.
    ScriptedDraws draws;
    RecordingDialogs dialogs;
    // Stands at the time written in kAt until a test assigns clock.time. Program is given its
    // address, so a time set between two presses applies to the later one.
    FixedClock clock;
    Program program;
};

// Every entry the rig's clock stamps begins with its time.
const QString kAt = "21:04:37 ";

// The scripted draw that makes a hundred-sided die show the given roll, so that rows can be
// written in dice and not in fractions.
float D100(int roll) { return ScriptedDraws::ForD100(roll); }
// The draw that makes a roll among n bullets give the stated number of hits: UpTo(10, 7) is seven
// hits out of ten.
float UpTo(int n, int hits) { return ScriptedDraws::ForUpTo(n, hits); }

// Gives the entries as written lines, oldest first, so that a failed comparison shows the text of
// the entries and not just how many there were.
QStringList Lines(const SessionJournal& journal) {
    QStringList lines;
    for (const JournalEntry& e : journal.entries()) lines << QString::fromStdString(e.line());
    return lines;
}

// An entry for the tests that use a journal without a Program. Its number is both in the facts and
// the only die, so dice() is enough to tell which entries a bound has kept. No time is given, and
// the line then begins with 00:00:00.
JournalEntry Entry(int n) { return {"Panneau", "valeur " + std::to_string(n), "issue", {n}}; }

// Counts what the journal tells its observers.
struct Listener : JournalObserver {
    // Keeps the count handed over with each entry, in order, so a test can check both how many
    // notices came and which of them reported a drop.
    void entryAdded(std::size_t dropped) override { added.push_back(dropped); }
    void entriesReset() override { ++resets; }
    std::vector<std::size_t> added;
    int resets = 0;
};

}  // namespace

// Qt Test runs each private slot as a test, and calls a slot named with _data first to fill the
// table from which its namesake fetches one row at a time. The names must therefore stay paired.
// The class is declared in a .cpp file, so the generated .moc must be included at the end of it.
class TestJournal : public QObject {
    Q_OBJECT

private slots:
    void everyResolutionWritesItsEntry_data();
    void everyResolutionWritesItsEntry();
    void pressesThatResolveNothingWriteNothing_data();
    void pressesThatResolveNothingWriteNothing();
    void theDieStandsBesideTheValueItDecided_data();
    void theDieStandsBesideTheValueItDecided();
    void whatWasTypedStaysOnItsLine_data();
    void whatWasTypedStaysOnItsLine();
    void everyEntryCarriesTheTimeOfItsPress();
    void entriesFollowTheOrderOfThePresses();
    void aLongPasteIsCutInTheEntry();
    void anEntryWrittenInPlaceHasTheThreeParts_data();
    void anEntryWrittenInPlaceHasTheThreeParts();
    void countsAreWrittenAsTheRulesWriteThem_data();
    void countsAreWrittenAsTheRulesWriteThem();
    void aSkillPastedWholeIsCutOnTheInstructionLine();
    void theBoundDropsTheOldestAndCountsThem();
    void theTextOfPositionsFollowsTheJournalsOrder();
    void clearingCanBeUndoneUntilForgotten();
    void undoKeepsTheBoundAndTheLaterEntries();
};

// Each row gives a script, the draws it must use up, and then the same resolution seen twice: as
// the journal writes it and as the panel shows it. The two texts are listed apart because they
// differ in places, such as an instruction line worded otherwise or a verdict split over two
// labels.
void TestJournal::everyResolutionWritesItsEntry_data() {
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QList<float>>("draws");
    QTest::addColumn<QString>("line");  // the last entry, after its time
    QTest::addColumn<QList<int>>("dice");
    QTest::addColumn<QStringList>("screen");  // what the panel shows for it

    // The thresholds of the resistance and knock-out rows all fit 50 + 5 x (first value - second
    // value). Here that is 50 + 5 x (12 - 10) = 60, so a roll of 37 succeeds and 61, just above
    // it, fails.
    const QStringList resistance{"type Text1 12", "type Text2 10", "press Command2"};
    QTest::newRow("a resistance roll under an open threshold succeeds")
        << resistance << QList<float>{D100(37)}
        << "Jet de Résistance : active 12, passive 10, seuil 60, jet 37 : Réussite"
        << QList<int>{37} << QStringList{"Label5=60", "Label6=Réussite"};
    QTest::newRow("a resistance roll above the threshold fails")
        << resistance << QList<float>{D100(61)}
        << "Jet de Résistance : active 12, passive 10, seuil 60, jet 61 : Echec" << QList<int>{61}
        << QStringList{"Label5=60", "Label6=Echec"};
    // The threshold is 50 + 5 x (10 - 0) = 100 and the verdict is automatic, yet the press still
    // draws a die. The screen splits the verdict over Label5 and Label6 and shows no number; the
    // entry alone keeps the threshold and the 99.
    QTest::newRow("an automatic success says so with the die drawn")
        << QStringList{"type Text1 10", "type Text2 0", "press Command2"} << QList<float>{D100(99)}
        << "Jet de Résistance : active 10, passive 0, seuil 100, jet 99 : Réussite auto."
        << QList<int>{99} << QStringList{"Label5=Réussite", "Label6=auto."};
    QTest::newRow("an automatic failure says so with the die drawn")
        << QStringList{"type Text1 0", "type Text2 10", "press Command2"} << QList<float>{D100(1)}
        << "Jet de Résistance : active 0, passive 10, seuil 0, jet 1 : Echec auto."
        << QList<int>{1} << QStringList{"Label5=Echec", "Label6=auto."};
    // The threshold comes to 50 + 5 x (9,9999999 - 10) = 49,9999995 and is written unrounded,
    // while a roll of 50 is still a success. A change to how the roll is compared or the threshold
    // is printed would show in this row.
    QTest::newRow("a decimal threshold is written with the regional separator")
        << QStringList{"type Text1 9,9999999", "type Text2 10", "press Command2"}
        << QList<float>{D100(50)}
        << "Jet de Résistance : active 9,9999999, passive 10, seuil 49,9999995, jet 50 : Réussite"
        << QList<int>{50} << QStringList{"Label5=49,9999995", "Label6=Réussite"};
    // The script has two spaces after Text2, so the typed value is a blank and 10. It counts as
    // 10, giving the same threshold of 60, but the entry puts it in quotes so that the blank can
    // be seen; "012" needs no quotes and keeps its zero.
    QTest::newRow("values are written as typed, a blank shown by the quote")
        << QStringList{"type Text1 012", "type Text2  10", "press Command2"}
        << QList<float>{D100(37)}
        << "Jet de Résistance : active 012, passive «\u00A0 10\u00A0», seuil 60, jet 37 : "
           "Réussite"
        << QList<int>{37} << QStringList{"Label5=60", "Label6=Réussite"};
    // An announce is Command1 where the roll is Command2. The empty list of draws matters as much
    // as the line: the test fails if the announce uses up a draw.
    QTest::newRow("a resistance announce shows the threshold and draws nothing")
        << QStringList{"type Text1 10,5", "type Text2 10", "press Command1"} << QList<float>{}
        << "Jet de Résistance, annonce : active 10,5, passive 10 : seuil 52,5" << QList<int>{}
        << QStringList{"Label5=52,5", "Label6="};
    QTest::newRow("an automatic announce gives the verdict and the threshold")
        << QStringList{"type Text1 10", "type Text2 0", "press Command1"} << QList<float>{}
        << "Jet de Résistance, annonce : active 10, passive 0, seuil 100 : Réussite auto."
        << QList<int>{} << QStringList{"Label5=Réussite", "Label6=auto."};

    // The threshold is 50 + 5 x (7 - 10) = 35, so 52 fails and the damage is dealt in full. It is
    // repeated as the text typed, "07", and not as the number 7.
    QTest::newRow("a failed knock-out deals the damage as typed, in the facts too")
        << QStringList{"type Text3 07", "type Text4 10", "press Command5"} << QList<float>{D100(52)}
        << "Assomer : dommages 07, P.D.V. 10, seuil 35, jet 52 : Echec, dommages infligés 07"
        << QList<int>{52} << QStringList{"Label11=35", "Label12=Echec", "Label14=07"};
    // A roll equal to the threshold succeeds: 35 against 35. The damage dealt is then 7 / 3 =
    // 2,33, brought down to 2.
    QTest::newRow("a knock-out deals a third of the damage, rounded down")
        << QStringList{"type Text3 7", "type Text4 10", "press Command5"} << QList<float>{D100(35)}
        << "Assomer : dommages 7, P.D.V. 10, seuil 35, jet 35 : Assomé, dommages infligés 2"
        << QList<int>{35} << QStringList{"Label11=35", "Label12=Assomé", "Label14=2"};
    QTest::newRow("an automatic knock-out says the victim is knocked out")
        << QStringList{"type Text3 20", "type Text4 10", "press Command5"} << QList<float>{D100(64)}
        << "Assomer : dommages 20, P.D.V. 10, seuil 100, jet 64 : Assomé auto., dommages "
           "infligés 6"
        << QList<int>{64} << QStringList{"Label11=Réussite", "Label12=auto.", "Label14=6"};
    // The verdict and the damage are decided apart. A second value of 0 makes the verdict
    // automatic, but the die of 98 is above 50 + 5 x 9,5 = 97,5, so the damage is the full 9,5 and
    // not a third of it.
    QTest::newRow("an automatic knock-out whose die fails deals the damage the die decided")
        << QStringList{"type Text3 9,5", "type Text4 0", "press Command5"} << QList<float>{D100(98)}
        << "Assomer : dommages 9,5, P.D.V. 0, seuil 97,5, jet 98 : Assomé auto., dommages "
           "infligés 9,5"
        << QList<int>{98} << QStringList{"Label11=Réussite", "Label12=auto.", "Label14=9,5"};
    QTest::newRow("an automatic knock-out failure deals the damage as typed")
        << QStringList{"type Text3 0", "type Text4 10", "press Command5"} << QList<float>{D100(20)}
        << "Assomer : dommages 0, P.D.V. 10, seuil 0, jet 20 : Echec auto., dommages infligés 0"
        << QList<int>{20} << QStringList{"Label11=Echec", "Label12=auto.", "Label14=0"};
    QTest::newRow("a knock-out announce shows the threshold")
        << QStringList{"type Text3 7", "type Text4 10", "press Command4"} << QList<float>{}
        << "Assomer, annonce : dommages 7, P.D.V. 10 : seuil 35" << QList<int>{}
        << QStringList{"Label11=35", "Label12=", "Label14="};
    QTest::newRow("an automatic knock-out announce gives the verdict")
        << QStringList{"type Text3 0", "type Text4 10", "press Command4"} << QList<float>{}
        << "Assomer, annonce : dommages 0, P.D.V. 10, seuil 0 : Echec auto." << QList<int>{}
        << QStringList{"Label11=Echec", "Label12=auto."};

    const QString guard = "Veuillez entrer un pourcentage de compétence de tir";
    // The skill is never typed, so the input still holds its 0. The press stops at the guard line
    // before any draw, yet it does write an entry, unlike a skill that is no number.
    QTest::newRow("a skill of 0 writes the guard line and draws nothing")
        << QStringList{"choose Option1", "pick Combo1 4", "press Command7"} << QList<float>{}
        << "Tir en Rafales, une cible : compétence 0 : aucun tir ; " + guard << QList<int>{}
        << QStringList{"Label42=" + guard};
    // Picking index 9 gives ten bullets, as the list starts at 1. The bonus is the skill as long
    // as it is within five times the total: 40 is under 5 x 10 = 50, so it stays 40.
    QTest::newRow("one target within the skill gives the skill as the bonus")
        << QStringList{"choose Option1", "pick Combo1 9", "type Text5 40", "press Command7"}
        << QList<float>{UpTo(10, 7)}
        << "Tir en Rafales, une cible : compétence 40, 10 balles, bonus 40 : si le jet réussit, "
           "7 balles au but ; Faire 7 Test(s) pour toucher à +40% en tir"
        << QList<int>{7}
        << QStringList{"Label40=40", "Label31=7",
                       "Label42=Faire 7 Test(s) pour toucher à +40% en tir"};
    // A skill of 60 is above 5 x 10 = 50, so the bonus is 50. The capped bonus is written "+ 50%"
    // with a space where the skill used as it is gives "+40%"; both the screen and the entry keep
    // that difference.
    QTest::newRow("one target above five times the total is capped")
        << QStringList{"choose Option1", "pick Combo1 9", "type Text5 60", "press Command7"}
        << QList<float>{UpTo(10, 7)}
        << "Tir en Rafales, une cible : compétence 60, 10 balles, bonus 50 : si le jet réussit, "
           "7 balles au but ; Faire 7 Test(s) pour toucher à + 50% en tir"
        << QList<int>{7}
        << QStringList{"Label40=50", "Label31=7",
                       "Label42=Faire 7 Test(s) pour toucher à + 50% en tir"};
    QTest::newRow("a skill typed 00 is repeated as typed")
        << QStringList{"choose Option1", "pick Combo1 9", "type Text5 00", "press Command7"}
        << QList<float>{UpTo(10, 7)}
        << "Tir en Rafales, une cible : compétence 00, 10 balles, bonus 00 : si le jet réussit, "
           "7 balles au but ; Faire 7 Test(s) pour toucher à +00% en tir"
        << QList<int>{7}
        << QStringList{"Label40=00", "Label42=Faire 7 Test(s) pour toucher à +00% en tir"};
    // The list has no item for 0, so the count is picked and then typed over. With no bullets the
    // bonus is capped at 5 x 0 = 0, but one die is still drawn and one hit is shown.
    QTest::newRow("one target left at 0 still has its one bullet")
        << QStringList{"choose Option1", "pick Combo1 0", "type Combo1 0", "type Text5 10",
                       "press Command7"}
        << QList<float>{0.5f}
        << "Tir en Rafales, une cible : compétence 10, 0 balle, bonus 0 : si le jet réussit, "
           "1 balle au but ; Faire 1 Test(s) pour toucher à + 0% en tir"
        << QList<int>{1}
        << QStringList{"Label40=0", "Label31=1",
                       "Label42=Faire 1 Test(s) pour toucher à + 0% en tir"};
    // The modes with several targets draw one die for each of the eight targets, in target order,
    // even for those at 0. The six draws of 0.5 belong to targets 3 to 8 and give 1 each; they
    // stay in dice() though the line names only targets 1 and 2. The bonus is min(30, 5 x 6) = 30.
    QTest::newRow("grouped targets are named by their numbers and keep all eight dice")
        << QStringList{"choose Option3", "pick Combo1 1", "pick Combo2 3", "type Text5 30",
                       "press Command7"}
        << QList<float>{UpTo(2, 1), UpTo(4, 3), 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}
        << "Tir en Rafales, plusieurs cibles groupées : compétence 30, 2 balles sur la cible 1 "
           "et 4 sur la cible 2, total 6, bonus 30 : si le jet réussit, 1 balle au but sur la "
           "cible 1 et 3 sur la cible 2 ; Faire autant de Test(s) pour toucher à +30% en tir"
        << QList<int>{1, 3, 1, 1, 1, 1, 1, 1}
        << QStringList{"Label40=30", "Label31=1", "Label32=3",
                       "Label42=Faire les tests ci-dessus à +30% en tir"};
    // Two presses use sixteen draws, and only the second one's entry is compared. Target 2 now has
    // 0 bullets, but its hits label is still shown from the first press, so the entry goes on
    // naming it, with the 1 that its die gave. The bonus falls to 5 x 2 = 10.
    QTest::newRow("a target typed back to 0 after a press keeps its shown hits")
        << QStringList{"choose Option3", "pick Combo1 1", "pick Combo2 3", "type Text5 30",
                       "press Command7", "type Combo2 0", "press Command7"}
        << QList<float>{UpTo(2, 1), UpTo(4, 3), 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f,
                        UpTo(2, 2), 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}
        << "Tir en Rafales, plusieurs cibles groupées : compétence 30, 2 balles sur la cible 1 "
           "et 0 sur la cible 2, total 2, bonus 10 : si le jet réussit, 2 balles au but sur la "
           "cible 1 et 1 sur la cible 2 ; Faire autant de Test(s) pour toucher à +10% en tir"
        << QList<int>{2, 1, 1, 1, 1, 1, 1, 1}
        << QStringList{"Label40=10", "Label31=2", "Label32=1"};
    // Draws stand at the place of their target, so those for targets 1, 5 and 8 are the first,
    // fifth and eighth. Their hits appear in Label31, Label36 and Label39, which is 30 plus the
    // target's number, plus... the same numbering as the rows above for targets 1 and 2.
    QTest::newRow("separated targets have no bonus, whatever the skill")
        << QStringList{"choose Option2", "pick Combo1 2", "pick Combo5 0",
                       "pick Combo8 1",  "type Text5 50", "press Command7"}
        << QList<float>{UpTo(3, 2), 0.5f, 0.5f, 0.5f, UpTo(1, 1), 0.5f, 0.5f, UpTo(2, 2)}
        << "Tir en Rafales, plusieurs cibles séparées : compétence 50, 3 balles sur la cible 1, "
           "1 sur la cible 5 et 2 sur la cible 8, total 6, bonus 0 : si le jet réussit, 2 balles "
           "au but sur la cible 1, 1 sur la cible 5 et 2 sur la cible 8 ; Faire autant de "
           "Test(s) pour toucher à +0% en tir"
        << QList<int>{2, 1, 1, 1, 1, 1, 1, 2}
        << QStringList{"Label40=0", "Label31=2", "Label36=1", "Label39=2",
                       "Label42=Faire les tests ci-dessus à +0% en tir"};
    // The text 2,5 counts as 2 bullets. The entry gives the count used and, in brackets, what was
    // typed, so the reader can see why the total is 2.
    QTest::newRow("a count typed otherwise than it counts is repeated as typed")
        << QStringList{"choose Option2", "type Combo1 2,5", "type Text5 50", "press Command7"}
        << QList<float>{UpTo(2, 1), 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}
        << "Tir en Rafales, plusieurs cibles séparées : compétence 50, 2 balles (saisi 2,5) sur "
           "la cible 1, total 2, bonus 0 : si le jet réussit, 1 balle au but sur la cible 1 ; "
           "Faire autant de Test(s) pour toucher à +0% en tir"
        << QList<int>{1, 1, 1, 1, 1, 1, 1, 1} << QStringList{"Label41=2", "Label31=1"};
    // Eight dice are drawn here as well, each giving 1, but no target is shown, so the entry says
    // that no bullet hits and that there is no test to make. The screen keeps its usual
    // instruction with +0%.
    QTest::newRow("several targets all at 0 name none")
        << QStringList{"choose Option3", "pick Combo1 0", "type Combo1 0", "type Text5 10",
                       "press Command7"}
        << QList<float>{0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}
        << "Tir en Rafales, plusieurs cibles groupées : compétence 10, aucune cible visée, total "
           "0, bonus 0 : aucune balle au but ; aucun test pour toucher à faire"
        << QList<int>{1, 1, 1, 1, 1, 1, 1, 1}
        << QStringList{"Label40=0", "Label42=Faire les tests ci-dessus à +0% en tir"};

    // A roll the person typed uses no draw and is not a die of the entry, so dice() stays empty;
    // the line marks it "saisi" where a drawn one is "tiré".
    QTest::newRow("a typed location roll is looked up as typed")
        << QStringList{"press Command9", "type loc.Text2 42", "press loc.Command2"}
        << QList<float>{} << "Localisation : jet 42 (saisi) : Poumon gauche et coeur"
        << QList<int>{} << QStringList{"loc.Image33"};
    // Nothing is typed, so the input still holds its 0, and that is what asks for a draw. An input
    // emptied by hand is not the same: it is looked up as typed and finds nothing.
    QTest::newRow("an input of 0 draws the location roll")
        << QStringList{"press Command9", "press loc.Command2"} << QList<float>{D100(42)}
        << "Localisation : jet 42 (tiré) : Poumon gauche et coeur" << QList<int>{42}
        << QStringList{"loc.Image33"};
    // The lookup goes by the text and not by its value: "05" finds no location, while a drawn 5
    // gives Front in the tests below.
    QTest::newRow("a typed roll that is no key shows no location")
        << QStringList{"press Command9", "type loc.Text2 05", "press loc.Command2"}
        << QList<float>{} << "Localisation : jet 05 (saisi) : aucune localisation"
        << QList<int>{} << QStringList{"loc.Image1"};
    QTest::newRow("a typed roll past the hundred shows no location")
        << QStringList{"press Command9", "type loc.Text2 101", "press loc.Command2"}
        << QList<float>{} << "Localisation : jet 101 (saisi) : aucune localisation"
        << QList<int>{} << QStringList{"loc.Image1"};
}

void TestJournal::everyResolutionWritesItsEntry() {
    QFETCH(QStringList, script);
    QFETCH(QList<float>, draws);
    QFETCH(QString, line);
    QFETCH(QList<int>, dice);
    QFETCH(QStringList, screen);

    // The fetched list is a Qt container and the scripted draws take a std::vector, hence the copy
    // from its iterators.
    Rig rig(std::vector<float>(draws.begin(), draws.end()));
    for (const QString& action : script) QVERIFY2(rig.run(action), qPrintable(action));
    QVERIFY(!rig.draws.exhausted);
    // Checked beside exhausted so that the script and its draws match exactly: a draw listed but
    // never used would otherwise go unnoticed and the row would prove less than it says.
    QCOMPARE(rig.draws.taken(), std::size_t(draws.size()));

    const SessionJournal& journal = rig.program.journal();
    // One resolution makes one entry. Only the row that presses Command7 twice expects two, and
    // count() matches whole actions, so a press on another control is not counted. A new row with
    // two other resolving presses would need this line changed.
    QCOMPARE(journal.size(), std::size_t(script.count("press Command7") > 1 ? 2 : 1));
    QCOMPARE(QString::fromStdString(journal.entries().back().line()), kAt + line);
    QCOMPARE(journal.entries().back().dice(), std::vector<int>(dice.begin(), dice.end()));
    const QString differences = rig.differs(screen);
    QVERIFY2(differences.isEmpty(), qPrintable(differences));
}

// Whatever is pasted into the roll input, which takes any text, the entry is
// one line: a control character is shown as the warnings show it, so no
// paste can forge a line of the journal.
void TestJournal::whatWasTypedStaysOnItsLine_data() {
    // The quoted column holds what the entry must show: a visible sign in place of each control
    // character (U+240A for a line feed, U+240D for a carriage return, U+2409 for a tab) between
    // French quotes with no-break spaces.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("quoted");
    QTest::newRow("a pasted line that reads as an entry")
        << "x\nLocalisation : jet 42 (tiré) : Abdos\n"
        << "«\u00A0x\u240ALocalisation : jet 42 (tiré) : Abdos\u240A\u00A0»";
    QTest::newRow("a carriage return and a tab")
        << "4\r\t2" << "«\u00A04\u240D\u24092\u00A0»";
    QTest::newRow("the line and paragraph separators and the next-line code")
        << "4\u2028\u2029\u00852" << "«\u00A04\u2424\u2424\u24242\u00A0»";
    QTest::newRow("letters are quoted") << "abc" << "«\u00A0abc\u00A0»";
    QTest::newRow("an empty input") << "" << "«\u00A0\u00A0»";
}

void TestJournal::whatWasTypedStaysOnItsLine() {
    QFETCH(QString, typed);
    QFETCH(QString, quoted);
    // No draws are scripted, since each of these texts, the empty one included, is looked up as
    // typed and none asks for a die.
    Rig rig({});
    QVERIFY(rig.run("press Command9"));
    QVERIFY(rig.run("type loc.Text2 " + typed));
    QVERIFY(rig.run("press loc.Command2"));
    // The text of the whole journal is read and not one entry's line, because that is where a line
    // break let through would look like a second entry. With a single entry, text() adds no break
    // of its own.
    const QString text = QString::fromStdString(rig.program.journal().text());
    QCOMPARE(text, kAt + "Localisation : jet " + quoted + " (saisi) : aucune localisation");
    // The category Other_Control takes in the next-line code U+0085 as well as the ASCII controls.
    // U+2028 and U+2029 belong to the separator categories, so they have to be named apart.
    for (const QChar c : text)
        QVERIFY2(c.category() != QChar::Other_Control && c != QChar(0x2028) &&
                     c != QChar(0x2029),
                 qPrintable(QString::number(c.unicode(), 16)));
}

void TestJournal::everyEntryCarriesTheTimeOfItsPress() {
    Rig rig({D100(37), D100(5)});
    // One-digit parts are chosen so that the padding shows: 9, 5, 3 must be written 09:05:03.
    rig.clock.time = {9, 5, 3};
    for (const char* action : {"type Text1 12", "type Text2 10", "press Command2"})
        QVERIFY2(rig.run(action), action);
    // Moved after the first entry was written and before the next press. The first line must keep
    // 09:05:03, which shows that the time is taken when the entry is made and not when it is read.
    rig.clock.time = {23, 59, 59};
    for (const char* action : {"press Command9", "press loc.Command2"})
        QVERIFY2(rig.run(action), action);
    QCOMPARE(Lines(rig.program.journal()),
             (QStringList{"09:05:03 Jet de Résistance : active 12, passive 10, seuil 60, jet 37 "
                          ": Réussite",
                          "23:59:59 Localisation : jet 5 (tiré) : Front"}));
    QCOMPARE(rig.program.journal().entries().front().time(), std::string_view("09:05:03"));
    QCOMPARE(rig.program.journal().entries().front().heading(),
             std::string_view("Jet de Résistance"));

    // A time out of its range is written as its nearest bound; a leap
    // second stands.
    QCOMPARE(JournalEntry("P", "f", "o", {}, {24, -1, 60}).line(),
             std::string("23:00:60 P : f : o"));
    // The system's clock gives a time of day.
    const velmorade::app::JournalTime now = velmorade::app::LocalJournalClock().now();
    // The real time cannot be foretold, so only its ranges are checked. Seconds may reach 60, as
    // the leap second allowed above.
    QVERIFY(now.hours >= 0 && now.hours <= 23 && now.minutes >= 0 && now.minutes <= 59 &&
            now.seconds >= 0 && now.seconds <= 60);
}

void TestJournal::pressesThatResolveNothingWriteNothing_data() {
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<int>("warnings");

    QTest::newRow("a filled input that holds no number is warned about")
        << QStringList{"type Text1 douze", "type Text2 10", "press Command2"} << 1;
    // The input is 1 followed by 308 zeros, 1e308, which a double still holds. Five times that is
    // past the largest double, about 1.8e308, so the number is read well and it is the threshold
    // that overflows.
    QTest::newRow("an overflowing threshold is warned about on announce")
        << QStringList{"type Text3 1" + QString(308, '0'), "type Text4 0", "press Command4"} << 1;
    // An empty input is no error: the panel is cleared without a dialog, where text that is no
    // number is warned about. The warnings column keeps the two cases apart.
    QTest::newRow("an announce with an empty input clears the panel")
        << QStringList{"type Text1 12", "press Command1"} << 0;
    QTest::newRow("a roll with an empty input clears the panel")
        << QStringList{"type Text3 7", "press Command5"} << 0;
    // The burst panel tells its reason on its own line and opens no dialog, so a refused press
    // here expects 0 warnings.
    QTest::newRow("a bullets list that cannot be counted leaves its reason on the line")
        << QStringList{"choose Option2", "type Combo3 trois", "type Text5 30", "press Command7"}
        << 0;
    QTest::newRow("a skill that is no number leaves its reason on the line")
        << QStringList{"choose Option1", "pick Combo1 2", "type Text5 abc", "press Command7"} << 0;
    QTest::newRow("choosing a mode, counting and resetting resolve nothing")
        << QStringList{"choose Option3", "pick Combo4 5", "press Command8", "choose Option1"} << 0;
    QTest::newRow("the location window's Annonce goes back to the chart")
        << QStringList{"press Command9", "type loc.Text2 12", "press loc.Command1"} << 0;
}

void TestJournal::pressesThatResolveNothingWriteNothing() {
    QFETCH(QStringList, script);
    QFETCH(int, warnings);
    Rig rig({});
    for (const QString& action : script) QVERIFY2(rig.run(action), qPrintable(action));
    // Refusals must come before the die. A draw taken for a press that writes nothing would shift
    // every later roll of the session.
    QCOMPARE(rig.draws.taken(), std::size_t(0));
    QCOMPARE(int(rig.dialogs.boxes.size()), warnings);
    QCOMPARE(Lines(rig.program.journal()), QStringList());
}

void TestJournal::theDieStandsBesideTheValueItDecided_data() {
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QList<float>>("draws");
    QTest::addColumn<QString>("control");  // "loc." for the hit-location window
    QTest::addColumn<QString>("detail");

    // Shared by the rows that go on from a finished roll. The rows that add to it rely on what
    // Command2 does next: pressed again at once it resets the panel and draws nothing, and after
    // both values are typed again it rolls anew.
    const QStringList resistanceRoll{"type Text1 12", "type Text2 10", "press Command2"};
    QTest::newRow("a verdict carries its die")
        << resistanceRoll << QList<float>{D100(37)} << "Label6"
        << "Jet : 37";
    QTest::newRow("the threshold carries none")
        << resistanceRoll << QList<float>{D100(37)} << "Label5"
        << "";
    QTest::newRow("Réinitialise takes the die away with the verdict")
        << (resistanceRoll + QStringList{"press Command2"}) << QList<float>{D100(37)} << "Label6"
        << "";
    QTest::newRow("typing again keeps the die with the verdict still shown")
        << (resistanceRoll + QStringList{"type Text1 3"}) << QList<float>{D100(37)} << "Label6"
        << "Jet : 37";
    // The draw of 37 is taken here too, but it did not decide the verdict, so Label6 shows no die
    // for it. The journal does keep that die, as the rows on automatic verdicts above show.
    QTest::newRow("an automatic verdict carries no die")
        << QStringList{"type Text1 10", "type Text2 0", "press Command2"} << QList<float>{D100(37)}
        << "Label6"
        << "";
    QTest::newRow("the next roll's die replaces the last one's on the same word")
        << (resistanceRoll + QStringList{"type Text1 12", "type Text2 10", "press Command2"})
        << QList<float>{D100(37), D100(12)} << "Label6"
        << "Jet : 12";
    // The verdict here is automatic, with a threshold of 50 + 5 x (20 - 10) = 100, but the die
    // still chooses between the full damage and a third of it. The detail therefore goes with the
    // damage in Label14.
    QTest::newRow("the knock-out damage carries the die that decided it, automatic or not")
        << QStringList{"type Text3 20", "type Text4 10", "press Command5"} << QList<float>{D100(64)}
        << "Label14"
        << "Jet : 64";
    // The draw of 64 is above the threshold of 35, so the first press leaves damage and its die on
    // Label14. The announce must clear both, or the old die would stand beside a new threshold.
    QTest::newRow("an announce takes the damage and its die away")
        << QStringList{"type Text3 7", "type Text4 10", "press Command5",
                       "type Text3 7", "type Text4 10", "press Command4"}
        << QList<float>{D100(64)} << "Label14"
        << "";
    QTest::newRow("a drawn location carries its roll")
        << QStringList{"press Command9", "press loc.Command2"} << QList<float>{D100(42)}
        << "loc.Image33"
        << "Jet : 42 (tiré)";
    QTest::newRow("a typed location carries the roll as typed")
        << QStringList{"press Command9", "type loc.Text2 55", "press loc.Command2"}
        << QList<float>{} << "loc.Image2"
        << "Jet : 55 (saisi)";
    QTest::newRow("Annonce hides the location and its roll")
        << QStringList{"press Command9", "type loc.Text2 55", "press loc.Command2",
                       "press loc.Command1"}
        << QList<float>{} << "loc.Image2"
        << "";
}

void TestJournal::theDieStandsBesideTheValueItDecided() {
    QFETCH(QStringList, script);
    QFETCH(QList<float>, draws);
    QFETCH(QString, control);
    QFETCH(QString, detail);
    Rig rig(std::vector<float>(draws.begin(), draws.end()));
    for (const QString& action : script) QVERIFY2(rig.run(action), qPrintable(action));
    QVERIFY(!rig.draws.exhausted);
    // The location window is dereferenced without a check, so a row whose control begins with
    // "loc." must have "press Command9" in its script.
    Window& w =
        control.startsWith("loc.") ? *rig.program.locationWindow() : *rig.program.mainWindow();
    const std::string name =
        control.startsWith("loc.") ? control.mid(4).toStdString() : control.toStdString();
    QCOMPARE(QString::fromStdString(w.detail(w.id(name))), detail);
}

void TestJournal::entriesFollowTheOrderOfThePresses() {
    // Three draws for four entries: the announce takes none, and the others take 20, 80 and 5 in
    // the order of the presses. Opening the location window first, then rolling on the main one,
    // shows that both write to one journal.
    Rig rig({D100(20), D100(80), D100(5)});
    for (const char* action :
         {"type Text1 12", "type Text2 10", "press Command1", "press Command2", "press Command9",
          "type Text3 7", "type Text4 10", "press Command5", "press loc.Command2"})
        QVERIFY2(rig.run(action), action);
    QCOMPARE(Lines(rig.program.journal()),
             (QStringList{kAt + "Jet de Résistance, annonce : active 12, passive 10 : seuil 60",
                          kAt + "Jet de Résistance : active 12, passive 10, seuil 60, jet 20 : "
                                "Réussite",
                          kAt + "Assomer : dommages 7, P.D.V. 10, seuil 35, jet 80 : Echec, "
                                "dommages infligés 7",
                          kAt + "Localisation : jet 5 (tiré) : Front"}));
}

void TestJournal::aLongPasteIsCutInTheEntry() {
    // Forty-one characters of which the first is two bytes: the cut keeps
    // forty characters, whole.
    const QString typed = "é" + QString(40, '7');
    Rig rig({});
    QVERIFY(rig.run("press Command9"));
    QVERIFY(rig.run("type loc.Text2 " + typed));
    QVERIFY(rig.run("press loc.Command2"));
    // What is kept is "é" and 39 sevens, forty characters but forty-one bytes in UTF-8. A cut at
    // forty bytes would lose a seven, and this comparison would fail. The ellipsis marks the cut
    // and stands inside the quotes.
    QCOMPARE(Lines(rig.program.journal()),
             QStringList{kAt + "Localisation : jet «\u00A0é" + QString(39, '7') +
                         "\u2026\u00A0» (saisi) : aucune localisation"});
}

void TestJournal::anEntryWrittenInPlaceHasTheThreeParts_data() {
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("facts");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<bool>("outcomeWritten");
    QTest::newRow("three parts") << "Jet de Résistance" << "active 12, passive 10" << "Réussite"
                                 << true;
    QTest::newRow("empty facts") << "Tir en Rafales" << "" << "Veuillez" << true;
    QTest::newRow("an outcome never begun is empty") << "Localisation" << "jet 5" << ""
                                                      << false;
    // The writer below reserves 16, and this row writes 800 characters into it, so the text must
    // grow well past the reserve and the parts must still be found where they belong.
    QTest::newRow("a line far past the room reserved")
        << "Assomer" << QString(500, '7') << QString(300, '8') << true;
}

void TestJournal::anEntryWrittenInPlaceHasTheThreeParts() {
    QFETCH(QString, heading);
    QFETCH(QString, facts);
    QFETCH(QString, outcome);
    QFETCH(bool, outcomeWritten);
    // The time and heading are given at once, then the facts are written and then the outcome.
    // Keep that order when adding rows: this is the only one tried here.
    JournalEntryWriter writer({12, 3, 9}, heading.toStdString(), 16);
    writer.facts() += facts.toStdString();
    if (outcomeWritten) writer.outcome() += outcome.toStdString();
    // entry() is called on the writer as an rvalue, which gives the text up to the entry; the
    // writer is not to be used after it.
    const JournalEntry written = std::move(writer).entry({4, 2});
    // The same entry made from its finished parts, as the standard to compare with. Comparing the
    // line alone would not show a wrong border between two parts, so each part is read back as
    // well.
    const JournalEntry whole(heading.toStdString(), facts.toStdString(), outcome.toStdString(),
                             {4, 2}, {12, 3, 9});
    QCOMPARE(written.line(), whole.line());
    QCOMPARE(written.time(), std::string_view("12:03:09"));
    QCOMPARE(written.heading(), heading.toStdString());
    QCOMPARE(written.facts(), facts.toStdString());
    QCOMPARE(written.outcome(), outcome.toStdString());
    QCOMPARE(written.dice(), (std::vector<int>{4, 2}));
    QVERIFY(written == whole);
}

void TestJournal::countsAreWrittenAsTheRulesWriteThem_data() {
    QTest::addColumn<int>("count");
    QTest::newRow("none") << 0;
    QTest::newRow("one digit") << 7;
    // The two ends of a signed 16-bit integer. The smallest is the telling one, since its sign
    // cannot be dropped within 16 bits: 32768 does not fit.
    QTest::newRow("the largest total") << 32767;
    QTest::newRow("the smallest total") << -32768;
}

void TestJournal::countsAreWrittenAsTheRulesWriteThem() {
    QFETCH(int, count);
    // Starts with text already in it, so the test also shows that the count is added at the end
    // and replaces nothing.
    std::string text = "balles ";
    velmorade::app::AppendWholeForJournal(text, count);
    QCOMPARE(text, "balles " + velmorade::rules::FormatNumber(count, {","}));
}

void TestJournal::aSkillPastedWholeIsCutOnTheInstructionLine() {
    // A skill of a thousand zeros and 40 is 40, within five times the total:
    // the bonus and the instruction line repeat it as typed, and the entry
    // quotes it cut, as a warning would.
    const QString skill = QString(1000, '0') + "40";
    Rig rig({UpTo(10, 7)});
    for (const QString& action : {QString("choose Option1"), QString("pick Combo1 9"),
                                  "type Text5 " + skill, QString("press Command7")})
        QVERIFY2(rig.run(action), qPrintable(action));
    // The first forty characters of the skill are all zeros, so the 40 that gives it its value is
    // lost in the cut. The same quoted text is expected three times, as skill, as bonus and in the
    // instruction.
    const QString quoted = "«\u00A0" + QString(40, '0') + "…\u00A0»";
    QCOMPARE(Lines(rig.program.journal()),
             QStringList{kAt + "Tir en Rafales, une cible : compétence " + quoted +
                         ", 10 balles, bonus " + quoted +
                         " : si le jet réussit, 7 balles au but ; Faire 7 Test(s) pour toucher à "
                         "+" + quoted + "% en tir"});
}

void TestJournal::theBoundDropsTheOldestAndCountsThem() {
    QCOMPARE(SessionJournal().capacity(), std::size_t(10000));
    SessionJournal journal(3);
    Listener listener;
    journal.subscribe(&listener);
    // With room for three, entries 4 and 5 each push out one: 1, then 2. The listener hears 0
    // three times and then 1 twice, the count for that one entry, while dropped() holds the
    // running total of 2.
    for (int n = 1; n <= 5; ++n) journal.record(Entry(n));
    QCOMPARE(journal.size(), std::size_t(3));
    QCOMPARE(journal.dropped(), std::size_t(2));
    QCOMPARE(journal.entries().front().dice(), std::vector<int>{3});
    QCOMPARE(journal.entries().back().dice(), std::vector<int>{5});
    QCOMPARE(listener.added, (std::vector<std::size_t>{0, 0, 0, 1, 1}));
    journal.unsubscribe(&listener);
    // A sixth entry after unsubscribing must leave the listener's list at five.
    journal.record(Entry(6));
    QCOMPARE(listener.added.size(), std::size_t(5));
}

// Checks that lines are joined by a break with none after the last, and that a list of positions
// is taken as a set: {2, 0, 2, 7} over three entries gives positions 0 and 2, each once, oldest
// first, and passes over 7.
void TestJournal::theTextOfPositionsFollowsTheJournalsOrder() {
    SessionJournal journal;
    QCOMPARE(journal.text(), std::string());
    for (int n = 1; n <= 3; ++n) journal.record(Entry(n));
    QCOMPARE(journal.text(), std::string("00:00:00 Panneau : valeur 1 : issue\n"
                                         "00:00:00 Panneau : valeur 2 : issue\n"
                                         "00:00:00 Panneau : valeur 3 : issue"));
    // Positions in any order, repeated or past the end.
    QCOMPARE(journal.text({2, 0, 2, 7}), std::string("00:00:00 Panneau : valeur 1 : issue\n"
                                                     "00:00:00 Panneau : valeur 3 : issue"));
}

void TestJournal::clearingCanBeUndoneUntilForgotten() {
    SessionJournal journal;
    Listener listener;
    journal.subscribe(&listener);
    QVERIFY(!journal.canUndoClear());
    journal.record(Entry(1));
    journal.record(Entry(2));
    journal.clear();
    QCOMPARE(journal.size(), std::size_t(0));
    QVERIFY(journal.canUndoClear());
    // Recording after a clear does not end the chance to undo it; only undoClear() or
    // forgetClear() does so in this test.
    journal.record(Entry(3));
    // A second clear adds what came since to what the first took.
    journal.clear();
    journal.record(Entry(4));
    // What was cleared goes back in front of what came since: 1 and 2 from the first clear, 3 from
    // the second, then 4, which was never cleared.
    journal.undoClear();
    QCOMPARE(journal.text(), std::string("00:00:00 Panneau : valeur 1 : issue\n"
                                         "00:00:00 Panneau : valeur 2 : issue\n"
                                         "00:00:00 Panneau : valeur 3 : issue\n"
                                         "00:00:00 Panneau : valeur 4 : issue"));
    QVERIFY(!journal.canUndoClear());
    // Two clears and one undo, each told once as a reset.
    QCOMPARE(listener.resets, 3);

    journal.clear();
    journal.forgetClear();
    QVERIFY(!journal.canUndoClear());
    // With nothing left to bring back, the undo changes nothing and sends no notice. The count of
    // 4 at the end is the earlier 3 and the one clear of entry 4's journal.
    journal.undoClear();
    QCOMPARE(journal.size(), std::size_t(0));
    // Clearing an empty journal takes nothing and tells nobody.
    journal.clear();
    QCOMPARE(listener.resets, 4);
}

// After four entries the journal holds 2, 3, 4 with one dropped. The undo makes the row 2, 3, 4,
// 5, 6, from which 2 and 3 go. The count is then 3: the 1 that the clear had set aside comes back,
// and 2 are added.
void TestJournal::undoKeepsTheBoundAndTheLaterEntries() {
    SessionJournal journal(3);
    for (int n = 1; n <= 4; ++n) journal.record(Entry(n));  // 1 dropped
    journal.clear();
    QCOMPARE(journal.dropped(), std::size_t(0));
    journal.record(Entry(5));
    journal.record(Entry(6));
    journal.undoClear();
    // 2, 3, 4 come back before 5 and 6; the bound keeps the newest three.
    QCOMPARE(journal.size(), std::size_t(3));
    QCOMPARE(journal.entries().front().dice(), std::vector<int>{4});
    QCOMPARE(journal.entries().back().dice(), std::vector<int>{6});
    QCOMPARE(journal.dropped(), std::size_t(3));
}

// Makes a main() that builds no application object, so nothing in these tests may depend on a
// running event loop or on widgets.
QTEST_APPLESS_MAIN(TestJournal)
#include "test_journal.moc"
