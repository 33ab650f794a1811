// What the windows announce for a screen reader, on the window-less model:
// every press that resolves is announced with what it shows and its die, a
// repeat included; a refused press of the burst-fire panel is announced with
// its error and hands the focus to the field it names; a press that resolves
// nothing (a reset, a warning box) announces nothing. Rolls come from a
// scripted list of draws; message boxes are recorded.
#include <QtTest>

#include <string>

#include "app/model/control_model.h"
#include "app/shell/program.h"
#include "support/recording_dialogs.h"
#include "support/scripted_draws.h"

using velmorade::app::ControlId;
using velmorade::app::Program;
using velmorade::app::Property;
using velmorade::app::Window;
using velmorade::app::WindowObserver;
using velmorade::testing::RecordingDialogs;
using velmorade::testing::ScriptedDraws;

namespace {

// Every announcement of the windows it listens to, in order.
struct Heard : WindowObserver {
    // Property changes are ignored, so only announced words reach said. A press that changes
    // controls but announces nothing leaves the list as it was.
    void controlChanged(ControlId, Property) override {}
    void announced(const std::string& words) override {
        said << QString::fromStdString(words);
    }
    QStringList said;
};

// Rows state the result they want, such as 63, and these helpers turn it into the float that the
// script hands out.
float D100(int roll) { return ScriptedDraws::ForD100(roll); }
float UpTo(int n, int hits) { return ScriptedDraws::ForUpTo(n, hits); }
// A draw for a target left at 0, whose hits are 1 whatever is drawn.
constexpr float kAny = 0.5f;

// A program in its design state, its two windows listened to, driven by a
// small script of a person's steps: "Text1=12" types, "press Command2"
// presses, "pick Combo1 2" picks the list's item at that index, "choose
// Option2" selects; a step that starts with "loc " acts on the hit-location
// window ("press Command9" opens it).
struct Rig {
    // Members are built in declaration order, not in the order written here, so draws and dialogs
    // must stay declared above program, which is given both. The location window is not subscribed
    // here: windowFor does that at the first "loc " step.
    explicit Rig(QList<float> scripted)
        : draws(std::vector<float>(scripted.begin(), scripted.end())),
          program(draws, velmorade::rules::NumberFormat{","}, dialogs) {
        program.mainWindow()->subscribe(&heard);
    }

    // Picks the window and strips the prefix from the caller's string, so "loc Text2=55" goes on
    // as "Text2=55". The location window's pointer is dereferenced unchecked, so a "press
    // Command9" step must come before the first "loc " step. The listening flag keeps heard from
    // being subscribed to that window more than once.
    Window& windowFor(QString& step) {
        if (step.startsWith("loc ")) {
            step = step.mid(4);
            if (!listening) {
                program.locationWindow()->subscribe(&heard);
                listening = true;
            }
            return *program.locationWindow();
        }
        return *program.mainWindow();
    }

    // Carries out one step and returns the window's own answer. The step is taken by value because
    // windowFor edits it, which leaves the caller's text whole for the failure message. windowFor
    // must run before the split, or "loc" would be taken for the verb.
    bool run(QString step) {
        Window& w = windowFor(step);
        const QStringList words = step.split(' ');
        auto id = [&](const QString& name) { return w.id(name.toStdString()); };
        // Typing is recognised by an equals sign in a step with no space. A typed value therefore
        // can't hold a space: "Text5=a b" would split in two, match no verb and return false.
        if (words.size() == 1 && step.contains('=')) {
            // The cut is at the first equals sign, so any later one belongs to the typed text.
            const qsizetype at = step.indexOf('=');
            return w.type(id(step.left(at)), step.mid(at + 1).toStdString());
        }
        // value() gives an empty string for a missing word instead of asserting. The rows for
        // refused presses expect true here as well, so the result doesn't tell whether the press
        // resolved anything.
        if (words.value(0) == "press") return w.press(id(words.value(1)));
        if (words.value(0) == "choose") return w.choose(id(words.value(1)));
        // The index counts from 0: "pick Combo1 2" takes the third item, which the burst row
        // expects to be 3 bullets. toInt() gives 0 for a missing or unreadable index, so such a
        // step picks the first item.
        if (words.value(0) == "pick")
            return w.pick(id(words.value(1)), static_cast<std::size_t>(words.value(2).toInt()));
        // An unknown verb fails the step, so a misspelt row stops with its text instead of passing
        // unnoticed.
        return false;
    }

    // The control that holds the focus, "loc " before one of the
    // hit-location window.
    QString focused(const QString& where) {
        // Only the prefix of the expected name matters here: it selects the window to ask. A
        // closed window or one without focus gives "(none)", which shows up in the failed
        // comparison.
        Window* w = where.startsWith("loc ") ? program.locationWindow() : program.mainWindow();
        if (!w || !w->focused()) return "(none)";
        const QString name = QString::fromStdString(w->control(*w->focused()).name);
        return where.startsWith("loc ") ? "loc " + name : name;
    }

    ScriptedDraws draws;
    RecordingDialogs dialogs;
    Program program;
    Heard heard;
    // True once heard is subscribed to the hit-location window.
    bool listening = false;
};

const QString kGuard = "Veuillez entrer un pourcentage de compétence de tir";

}  // namespace

// Qt Test feeds each test slot from the slot of the same name ending in _data. As the Q_OBJECT
// class lives in a .cpp file, the .moc include at the end is needed to bring in its meta-object
// code.
class TestAnnouncements : public QObject {
    Q_OBJECT

private slots:
    void eachPressIsAnnounced_data();
    void eachPressIsAnnounced();
    void theSpokenLocationIsTheJournals_data();
    void theSpokenLocationIsTheJournals();
};

void TestAnnouncements::eachPressIsAnnounced_data() {
    // Each row must stream its values in the order of these columns, with exactly these types, and
    // QFETCH looks them up by these names. The draws list must hold exactly as many values as the
    // steps consume.
    QTest::addColumn<QList<float>>("draws");
    QTest::addColumn<QStringList>("steps");
    // Everything announced, in order.
    QTest::addColumn<QStringList>("announced");
    // Where the focus is after the last step.
    QTest::addColumn<QString>("focus");

    // The expected thresholds of the opposed rows fit 50 + 5 × (first value − second value): 12
    // against 10 gives 60. The empty script also shows that this button draws nothing.
    QTest::newRow("Annonce says the threshold, and says it again on the same values")
        << QList<float>{} << QStringList{"Text1=12", "Text2=10", "press Command1", "press Command1"}
        << QStringList{"Seuil : 60", "Seuil : 60"} << "Command1";
    // The same sum gives 50 + 5 × 10 = 100 here, and the verdict takes the place of the number.
    QTest::newRow("Annonce says an automatic threshold by its verdict")
        << QList<float>{} << QStringList{"Text1=10", "Text2=0", "press Command1"}
        << QStringList{"Seuil : Réussite, Résultat : auto."} << "Command1";
    QTest::newRow("a roll says the threshold, the verdict, then its die")
        << QList<float>{D100(63)} << QStringList{"Text1=12", "Text2=10", "press Command2"}
        << QStringList{"Seuil : 60, Résultat : Echec, jet 63"} << "Command2";
    // One draw is scripted although the outcome is already settled, and the final count check
    // requires that it be taken.
    QTest::newRow("an automatic verdict still says the die that was drawn")
        << QList<float>{D100(37)} << QStringList{"Text1=20", "Text2=0", "press Command2"}
        << QStringList{"Seuil : Réussite, Résultat : auto., jet 37"} << "Command2";
    // 7 against 10 gives 50 − 15 = 35, and 20 is within it. The damage said is then 2, not the 7
    // that was typed.
    QTest::newRow("a knock-out says the damage dealt, then the die")
        << QList<float>{D100(20)} << QStringList{"Text3=7", "Text4=10", "press Command5"}
        << QStringList{"Seuil : 35, Résultat : Assomé, Dommages : 2, jet 20"} << "Command5";
    // "07" counts as 7 for the threshold, still 35, but is announced with its zero kept.
    QTest::newRow("a knock-out that fails says the damage as typed")
        << QList<float>{D100(90)} << QStringList{"Text3=07", "Text4=10", "press Command5"}
        << QStringList{"Seuil : 35, Résultat : Echec, Dommages : 07, jet 90"} << "Command5";
    // The second press of the same button resets, so one draw is enough for two presses. A roll of
    // 50 against a threshold of 50 also pins the boundary: equal is a success.
    QTest::newRow("Réinitialise says nothing, the focus back in its panel")
        << QList<float>{D100(50)}
        << QStringList{"Text1=10", "Text2=10", "press Command2", "press Command2"}
        << QStringList{"Seuil : 50, Résultat : Réussite, jet 50"} << "Text1";
    // Text1 holds a letter O after the 1, so it isn't a number. No die is drawn.
    QTest::newRow("a refused opposed roll says nothing: its warning box speaks")
        << QList<float>{} << QStringList{"Text1=1O", "Text2=10", "press Command2"}
        << QStringList{} << "Text1";

    // Three bullets give a bonus of 3 × 5 = 15, while the closing line counts the 2 hits.
    QTest::newRow("a burst at one target says the hits, the bonus, the total and the line")
        << QList<float>{UpTo(3, 2)}
        << QStringList{"choose Option1", "pick Combo1 2", "Text5=40", "press Command7"}
        << QStringList{"Balles au but cible 1 : 2, Bonus Tir par Balle : 15, Nbr. Balles : 3, "
                       "Consigne : Faire 2 Test(s) pour toucher à + 15% en tir"}
        << "Command7";
    // Each press takes its own draw, hence two scripted values with the same result.
    QTest::newRow("a repeated burst is said again, though nothing on screen changed")
        << QList<float>{UpTo(1, 1), UpTo(1, 1)}
        << QStringList{"choose Option1", "pick Combo1 0", "Text5=30", "press Command7",
                       "press Command7"}
        << QStringList{"Balles au but cible 1 : 1, Bonus Tir par Balle : 5, Nbr. Balles : 1, "
                       "Consigne : Faire 1 Test(s) pour toucher à + 5% en tir",
                       "Balles au but cible 1 : 1, Bonus Tir par Balle : 5, Nbr. Balles : 1, "
                       "Consigne : Faire 1 Test(s) pour toucher à + 5% en tir"}
        << "Command7";
    // Eight draws are consumed, one per target in order, even for targets left at 0; dropping a
    // kAny would shift the later results. The total is 2 + 3 + 1 = 6.
    QTest::newRow("three separated targets are said in target order, those at 0 left out")
        << QList<float>{UpTo(2, 1), kAny, UpTo(3, 3), kAny, UpTo(1, 1), kAny, kAny, kAny}
        << QStringList{"choose Option2", "Combo1=2", "Combo3=3", "Combo5=1", "Text5=40",
                       "press Command7"}
        << QStringList{"Balles au but cible 1 : 1, Balles au but cible 3 : 3, "
                       "Balles au but cible 5 : 1, Bonus Tir par Balle : 0, Nbr. Balles : 6, "
                       "Consigne : Faire les tests ci-dessus à +0% en tir"}
        << "Command7";
    // The refusal comes before any draw, as the empty script requires, even though Combo1 holds a
    // valid count. The no-break spaces are part of the expected text.
    QTest::newRow("a list that holds no number refuses the press, said, its list focused")
        << QList<float>{}
        << QStringList{"choose Option2", "Combo1=2", "Combo4=x", "Text5=40", "press Command7"}
        << QStringList{"Cible 4\u00A0: «\u00A0x\u00A0» n'est pas un nombre de balles."}
        << "Combo4";
    QTest::newRow("a skill that is no number refuses the press, said, the skill focused")
        << QList<float>{} << QStringList{"choose Option1", "pick Combo1 0", "Text5=abc",
                                         "press Command7"}
        << QStringList{"Compétence\u00A0?\u00A0: «\u00A0abc\u00A0» n'est pas un nombre."}
        << "Text5";
    // Text5 is never typed in, so the press meets the skill as the design state leaves it.
    QTest::newRow("the guard of a skill of 0 is said, and the focus goes to the skill")
        << QList<float>{} << QStringList{"choose Option1", "pick Combo1 0", "press Command7"}
        << QStringList{kGuard} << "Text5";
    // 32767 alone is accepted; adding 1 makes 32768, so target 2 is named, not target 1.
    QTest::newRow("a total past 32767 names the list that took it there, which is focused")
        << QList<float>{}
        << QStringList{"choose Option3", "Combo1=32767", "Combo2=1", "Text5=40",
                       "press Command7"}
        << QStringList{"Le total des balles dépasse 32767 en ajoutant la cible 2."} << "Combo2";

    // A number in Text2 is used as the roll and marked "(saisi)", with no draw taken. Opening the
    // window with Command9 announces nothing, or it would come first in the list.
    QTest::newRow("a typed roll says its location, then the roll")
        << QList<float>{} << QStringList{"press Command9", "loc Text2=55", "loc press Command2"}
        << QStringList{"Abdos, jet 55 (saisi)"} << "loc Command2";
    // With Text2 left alone, the roll comes from the script and is marked "(tiré)".
    QTest::newRow("a drawn roll says its location, then the die")
        << QList<float>{D100(42)} << QStringList{"press Command9", "loc press Command2"}
        << QStringList{"Poumon gauche et coeur, jet 42 (tiré)"} << "loc Command2";
    QTest::newRow("a typed roll that strikes nothing says so, not the base chart")
        << QList<float>{} << QStringList{"press Command9", "loc Text2=101", "loc press Command2"}
        << QStringList{"Aucune localisation, jet 101 (saisi)"} << "loc Command2";
    QTest::newRow("the same typed roll twice is said twice")
        << QList<float>{}
        << QStringList{"press Command9", "loc Text2=7", "loc press Command2", "loc Text2=7",
                       "loc press Command2"}
        << QStringList{"Avant bras gauche, jet 7 (saisi)", "Avant bras gauche, jet 7 (saisi)"} << "loc Command2";
    QTest::newRow("Annonce of the hit-location window says the base chart")
        << QList<float>{} << QStringList{"press Command9", "loc press Command1"}
        << QStringList{"Tableau des localisations"} << "loc Command1";
}

// Runs a row's steps, then compares the words, the focus and the number of draws taken. QVERIFY2
// leaves the function at the first step that fails, naming it.
void TestAnnouncements::eachPressIsAnnounced() {
    QFETCH(QList<float>, draws);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, announced);
    QFETCH(QString, focus);
    Rig rig(draws);
    for (const QString& step : steps) QVERIFY2(rig.run(step), qPrintable(step));
    QCOMPARE(rig.heard.said, announced);
    QCOMPARE(rig.focused(focus), focus);
    // Catches a roll that was skipped as well as a scripted draw left over.
    QCOMPARE(rig.draws.taken(), static_cast<std::size_t>(draws.size()));
}

void TestAnnouncements::theSpokenLocationIsTheJournals_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("a key of the table") << "55";
    QTest::newRow("a number past the table") << "101";
    QTest::newRow("a key typed with a leading zero") << "07";
    QTest::newRow("a word") << "abc";
}

// Checks the spoken location against the journal instead of a fixed text, so the rows need only
// the typed value.
void TestAnnouncements::theSpokenLocationIsTheJournals() {
    QFETCH(QString, typed);
    Rig rig({});
    QVERIFY(rig.run("press Command9"));
    QVERIFY(rig.run("loc Text2=" + typed));
    QVERIFY(rig.run("loc press Command2"));
    // Exactly one announcement is required before front() is read. The cut at ", jet " then keeps
    // the part before the die: "Abdos, jet 55 (saisi)" gives "Abdos".
    QCOMPARE(rig.heard.said.size(), 1);
    // The location the journal's newest entry names is the one said first.
    const QString location = rig.heard.said.front().section(", jet ", 0, 0);
    const auto& entries = rig.program.journal().entries();
    // The newest entry is the last one, and the index size() - 1 needs at least one entry.
    QVERIFY(!entries.empty());
    const QString line = QString::fromStdString(rig.program.journal().text({entries.size() - 1}));
    // Case is ignored, so the journal may write the location with other capitals than the
    // announcement.
    QVERIFY2(line.contains(location, Qt::CaseInsensitive),
             qPrintable(line + " does not name " + location));
}

// No application object is created, which suits a model that runs without real windows.
QTEST_APPLESS_MAIN(TestAnnouncements)

#include "test_announcements.moc"
