// Long random sessions of a person at the program, without a toolkit: every
// action is one a person can take on a shown control, and after each one the
// windows are checked against what the panels define (see
// support/person_session.h for the list). One run from a fixed seed under each
// decimal separator, one from a fresh seed that the failure message gives;
// VELMORADE_SESSION_SEED=<seed> runs that one again.
#include <QtTest>

#include <cstdint>
#include <random>
#include <string>

#include "support/person_session.h"

using velmorade::rules::NumberFormat;
using velmorade::testing::PersonSession;
using velmorade::testing::RandomChoices;

class TestRandomSessions : public QObject {
    Q_OBJECT

private slots:
    void sessionsKeepTheInvariants_data();
    void sessionsKeepTheInvariants();
};

void TestRandomSessions::sessionsKeepTheInvariants_data() {
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<QString>("separator");
    QTest::newRow("fixed seed, comma") << quint32(20240611) << ",";
    QTest::newRow("fixed seed, point") << quint32(777) << ".";
    bool replay = false;
    const quint32 given = qEnvironmentVariable("VELMORADE_SESSION_SEED").toUInt(&replay);
    const quint32 fresh = replay ? given : quint32(std::random_device{}());
    QTest::addRow("fresh seed %u, comma", fresh) << fresh << ",";
}

void TestRandomSessions::sessionsKeepTheInvariants() {
    QFETCH(quint32, seed);
    QFETCH(QString, separator);
    constexpr std::size_t kActions = 100000;
    // Said first, so that a crash too leaves the seed that led to it.
    qInfo("seed %u, separator \"%s\"", seed, qPrintable(separator));

    // The choices and the dice come from the same seed, apart.
    RandomChoices choices(seed);
    PersonSession session(seed ^ 0x9e3779b9u, NumberFormat{separator.toStdString()});
    for (std::size_t i = 0; i < kActions; ++i) {
        const std::string breach = session.step(choices);
        if (!breach.empty())
            QFAIL(qPrintable(QStringLiteral("seed %1, action %2: %3\nlast actions:\n%4")
                                 .arg(seed)
                                 .arg(i + 1)
                                 .arg(QString::fromStdString(breach),
                                      QString::fromStdString(session.history()))));
    }

    // The walk went everywhere the checks look: a walk that never gets there
    // checks nothing.
    const auto& reached = session.reached();
    if (qEnvironmentVariableIsSet("VELMORADE_SESSION_STATS"))
        for (const auto& [outcome, count] : reached) qInfo("%s: %zu", outcome.c_str(), count);
    for (const char* outcome :
         {"program started", "bad input warned", "burst guard", "burst bad input",
          "burst resolved, mode 1", "burst resolved, mode 2", "burst resolved, mode 3",
          "resistance rolled", "knock-out buttons hidden", "total ?", "location opened",
          "location picture", "journal entry"}) {
        const auto found = reached.find(outcome);
        QVERIFY2(
            found != reached.end() && found->second > 0,
            qPrintable(QStringLiteral("seed %1: never reached \"%2\"").arg(seed).arg(outcome)));
    }
    QVERIFY2(reached.at("program started") > 1,
             qPrintable(QStringLiteral("seed %1: the main window was never closed").arg(seed)));
}

QTEST_APPLESS_MAIN(TestRandomSessions)
#include "test_random_sessions.moc"
