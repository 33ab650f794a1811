// The help's text: its hit-location table against the table the window
// looks rolls up in, roll by roll, and the resistance table's formula and
// bounds against the rules' own functions.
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

QTEST_APPLESS_MAIN(TestHelpText)
#include "test_help_text.moc"
