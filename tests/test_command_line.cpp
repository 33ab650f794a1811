// The command line: the two options, and every other argument refused with
// status 2 before anything opens; the report of a system without entropy.
#include <QtTest>

#include <sstream>
#include <stdexcept>
#include <system_error>

#include "app/qt/command_line.h"

using velmorade::app::CommandLineOutcome;
using velmorade::app::ParseCommandLine;
using velmorade::app::RunUnlessNoEntropy;

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void argumentsDecideTheOutcome_data();
    void argumentsDecideTheOutcome();
    void noEntropyIsReportedWithStatusOne();
};

void TestCommandLine::argumentsDecideTheOutcome_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("run");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("output");  // its start
    QTest::addColumn<QString>("errors");  // exactly
    const QString usage = "Usage : velmorade [--help | --version]\n";
    const auto refused = [](const QString& argument) {
        return "velmorade : argument inconnu « " + argument +
               " »\nEssayez « velmorade --help » pour en savoir plus.\n";
    };
    QTest::newRow("no argument opens the windows") << QStringList{} << true << 0 << "" << "";
    QTest::newRow("--help prints the usage") << QStringList{"--help"} << false << 0 << usage << "";
    QTest::newRow("-h prints the usage") << QStringList{"-h"} << false << 0 << usage << "";
    QTest::newRow("--version prints the name and version")
        << QStringList{"--version"} << false << 0 << "velmorade 1.0.0\n" << "";
    QTest::newRow("-v prints the version") << QStringList{"-v"} << false << 0
                                           << "velmorade 1.0.0\n" << "";
    QTest::newRow("the toolkit's -reverse is refused")
        << QStringList{"-reverse"} << false << 2 << "" << refused("-reverse");
    QTest::newRow("the toolkit's -platform is refused, its value unread")
        << QStringList{"-platform", "offscreen"} << false << 2 << "" << refused("-platform");
    QTest::newRow("a long option with a value is refused whole")
        << QStringList{"--help=yes"} << false << 2 << "" << refused("--help=yes");
    QTest::newRow("an empty argument is refused") << QStringList{""} << false << 2 << ""
                                                  << refused("");
    QTest::newRow("a refused argument after a known one decides")
        << QStringList{"--version", "-x"} << false << 2 << "" << refused("-x");
    QTest::newRow("with two known options the first decides")
        << QStringList{"-v", "--help"} << false << 0 << "velmorade 1.0.0\n" << "";
}

void TestCommandLine::argumentsDecideTheOutcome() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, run);
    QFETCH(int, status);
    QFETCH(QString, output);
    QFETCH(QString, errors);
    std::vector<std::string> kept;
    for (const QString& a : arguments) kept.push_back(a.toStdString());
    const std::vector<std::string_view> views(kept.begin(), kept.end());
    const CommandLineOutcome outcome = ParseCommandLine(views);
    QCOMPARE(outcome.run, run);
    QCOMPARE(outcome.status, status);
    QVERIFY2(QString::fromStdString(outcome.output).startsWith(output),
             outcome.output.c_str());
    QCOMPARE(output.isEmpty(), outcome.output.empty());
    QCOMPARE(QString::fromStdString(outcome.errors), errors);
}

void TestCommandLine::noEntropyIsReportedWithStatusOne() {
    std::ostringstream errors;
    // What std::random_device throws when the system has no source.
    const int status = RunUnlessNoEntropy(
        []() -> int {
            throw std::system_error(std::make_error_code(std::errc::no_such_device),
                                    "random_device");
        },
        errors);
    QCOMPARE(status, 1);
    QVERIFY(QString::fromStdString(errors.str()).startsWith("velmorade : le système ne fournit"));
    // A body that runs gives its own status and says nothing.
    std::ostringstream quiet;
    QCOMPARE(RunUnlessNoEntropy([] { return 7; }, quiet), 7);
    QVERIFY(quiet.str().empty());
    // Other failures are not dressed up as missing entropy.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, RunUnlessNoEntropy(
        []() -> int { throw std::logic_error("bug"); }, quiet));
}

QTEST_APPLESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
