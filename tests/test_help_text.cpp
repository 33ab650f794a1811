// The help's text: its hit-location table against the table the window
// looks rolls up in, roll by roll, the resistance table's formula and
// bounds against the rules' own functions, and what a new game master trips
// on: the base chart, "Calculer" hidden in "Une cible", "Réussite auto." in
// "Assomer", the decimal separator, what undoing "Effacer" keeps, the keys.
#include <QtTest>

#include <cmath>
#include <string>

#include "app/shell/help_text.h"
#include "location/location_table.h"
#include "rules/percentile_rules.h"

using velmorade::app::HelpLocationRow;
using velmorade::app::HelpLocationRows;
using velmorade::app::HelpText;

class TestHelpText : public QObject {
    Q_OBJECT

private slots:
    void theLocationRowsGiveEveryRollItsLocation();
    void theTextStatesTheRulesApplied();
    void theTextCoversWhatANewGameMasterTripsOn_data();
    void theTextCoversWhatANewGameMasterTripsOn();
    void theNumbersAreWrittenWithTheProgramsSeparator();
};

void TestHelpText::theLocationRowsGiveEveryRollItsLocation() {
    // Each row's rolls, read back from its text, look up to its location;
    // together the rows give every roll from 1 to 100 once, in order.
    int next = 1;
    const std::string text = HelpText();
    for (const HelpLocationRow& row : HelpLocationRows()) {
        const auto to = row.rolls.find(" à ");
        const int first = std::stoi(row.rolls.substr(0, to));
        const int last = to == std::string::npos ? first : std::stoi(row.rolls.substr(to + 4));
        QCOMPARE(first, next);
        QVERIFY(last >= first);
        for (int roll = first; roll <= last; ++roll) {
            const auto found = velmorade::location::LookUpHitLocation(std::to_string(roll));
            QVERIFY2(found, qPrintable(QString::number(roll)));
            QCOMPARE(QString::fromStdString(row.location),
                     QString::fromUtf8(found->title.data(), int(found->title.size())));
        }
        next = last + 1;
        QVERIFY2(text.find("\n" + row.rolls + " : " + row.location + "\n") != std::string::npos,
                 row.rolls.c_str());
    }
    QCOMPARE(next, 101);
}

void TestHelpText::theTextStatesTheRulesApplied() {
    using namespace velmorade::rules;
    const std::string text = HelpText();
    QVERIFY(text.find("Seuil = 50 + 5 × (caractéristique active − caractéristique passive).") !=
            std::string::npos);
    // The bounds the text states are the rules' own: open at the bound, automatic past it.
    const double lower = velmorade::app::kHelpLowerBound, upper = velmorade::app::kHelpUpperBound;
    QCOMPARE(ThresholdVerdict(lower), Verdict::Open);
    QCOMPARE(ThresholdVerdict(std::nextafter(lower, 0.0)), Verdict::AutoFailure);
    QCOMPARE(ThresholdVerdict(upper), Verdict::Open);
    QCOMPARE(ThresholdVerdict(std::nextafter(upper, 100.0)), Verdict::AutoSuccess);
    for (const char* rule :
         {"inférieur à 5 est un échec automatique", "supérieur à 95 est une réussite automatique",
          "le tiers des dommages", "5 points par balle du total, sans dépasser la compétence",
          "Plusieurs cibles séparées : bonus 0", "Plusieurs cibles groupées",
          "conservé en mémoire seulement", "Ctrl+Q", "Ctrl+W", "F1", "Ctrl+J"})
        QVERIFY2(text.find(rule) != std::string::npos, rule);
}

void TestHelpText::theTextCoversWhatANewGameMasterTripsOn_data() {
    QTest::addColumn<QString>("stated");
    QTest::newRow("the base chart's zones and what its colours are")
        << "partage la silhouette en sept zones par des pointillés. Dans chaque zone, en noir, "
           "les résultats d'un D20 qui la désignent ; en rouge, le pourcentage à appliquer pour "
           "viser cette zone.";
    QTest::newRow("the chart's right and left are the figure's")
        << "son bras droit est du côté gauche de l'image";
    QTest::newRow("the head's zone") << "\ntête : D20 20, -30%\n";
    QTest::newRow("the chest's zone") << "\npoitrine : D20 11-15, -15%\n";
    QTest::newRow("the abdomen's zone") << "\nabdomen : D20 7-10, -15%\n";
    QTest::newRow("the right arm's zone") << "\nbras droit : D20 16-17, -25%\n";
    QTest::newRow("the left arm's zone") << "\nbras gauche : D20 18-19, -25%\n";
    QTest::newRow("the right leg's zone") << "\njambe droite : D20 1-3, -20%\n";
    QTest::newRow("the left leg's zone") << "\njambe gauche : D20 4-6, -20%\n";
    QTest::newRow("Calculer stays hidden in Une cible until the list is picked or left")
        << "En « Une cible », « Calculer » reste caché tant que le nombre de balles n'a pas été "
           "choisi dans la liste, ou la liste laissée";
    QTest::newRow("an automatic success in Assomer knocks out")
        << "s'affiche « Réussite » et « auto. » : ici, cela veut dire que la victime est "
           "assommée d'office";
    QTest::newRow("the decimal comma and point")
        << "Un nombre décimal s'écrit avec une virgule ou un point : « 12,5 » ou « 12.5 ».";
    QTest::newRow("a comma is never a thousands separator") << "« 1,000 » vaut 1";
    QTest::newRow("what undoing Effacer keeps")
        << "« Annuler » (ou Ctrl+Z dans le journal) rétablit tout ce qui a été effacé, avant les "
           "entrées notées depuis, tant que le programme tourne, même après la fermeture du "
           "journal";
    QTest::newRow("what Copier takes") << "ou tout le journal si rien n'est choisi";
    QTest::newRow("the ways to the help and out of it")
        << "F1, ou « Aide » dans le journal : cette aide ; Échap ferme le journal et l'aide";
    QTest::newRow("how the program ends")
        << "Fermer la fenêtre principale et celle des localisations termine le programme";
}

void TestHelpText::theTextCoversWhatANewGameMasterTripsOn() {
    QFETCH(QString, stated);
    const QString text = QString::fromStdString(HelpText());
    QVERIFY2(text.contains(stated), qPrintable(stated));
}

void TestHelpText::theNumbersAreWrittenWithTheProgramsSeparator() {
    const std::string point = HelpText(velmorade::rules::NumberFormat{"."});
    QVERIFY(point.find("écrit les siens avec « . »") != std::string::npos);
    const std::string comma = HelpText(velmorade::rules::NumberFormat{","});
    QVERIFY(comma.find("écrit les siens avec « , »") != std::string::npos);
    // Whatever the separator, the help's own numbers are whole: the same text
    // but for the separator named.
    QCOMPARE(QString::fromStdString(point).replace("« . »", "« , »"),
             QString::fromStdString(comma));
}

QTEST_APPLESS_MAIN(TestHelpText)
#include "test_help_text.moc"
