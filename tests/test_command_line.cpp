// The command line: the two options, and every other argument refused with
// status 2 before anything opens; the report of a system without entropy.
#include <QtTest>

#include <sstream>
#include <stdexcept>
#include <system_error>

#include "app/qt/doors/command_line.h"

using velmorade::app::CommandLineOutcome;
using velmorade::app::ParseCommandLine;
using velmorade::app::RunUnlessNoEntropy;

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void argumentsDecideTheOutcome_data();
    void argumentsDecideTheOutcome();
    void noEntropyIsReportedWithStatusOne();
    void scaleFactorsTheToolkitCannotUseAreNamed_data();
    void scaleFactorsTheToolkitCannotUseAreNamed();
    void aFullOutputIsReported();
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
    QTest::newRow("a session manager's -session and its id open the windows")
        << QStringList{"-session", "10d2a5f3e1_1234"} << true << 0 << "" << "";
    QTest::newRow("the session's id is never read as an option")
        << QStringList{"-session", "--bogus", "-v"} << false << 0 << "velmorade 1.0.0\n" << "";
    QTest::newRow("-session without its id is refused")
        << QStringList{"-h", "-session"} << false << 2 << "" << refused("-session");
}

void TestCommandLine::scaleFactorsTheToolkitCannotUseAreNamed_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("usable");
    QTest::newRow("unset") << QByteArray() << true;
    QTest::newRow("empty, as unset") << QByteArray("") << true;
    QTest::newRow("2") << QByteArray("2") << true;
    QTest::newRow("1.5 with blanks around") << QByteArray(" 1.5 ") << true;
    QTest::newRow("the lowest bound, 0.25") << QByteArray("0.25") << true;
    QTest::newRow("the highest bound, 8") << QByteArray("8") << true;
    QTest::newRow("-1") << QByteArray("-1") << false;
    QTest::newRow("0") << QByteArray("0") << false;
    QTest::newRow("abc") << QByteArray("abc") << false;
    QTest::newRow("1000") << QByteArray("1000") << false;
    QTest::newRow("just above the bound") << QByteArray("8.01") << false;
    QTest::newRow("a decimal comma, which the toolkit does not read")
        << QByteArray("1,5") << false;
    QTest::newRow("a number and more") << QByteArray("2x") << false;
    QTest::newRow("infinity") << QByteArray("inf") << false;
    QTest::newRow("not a number") << QByteArray("nan") << false;
    QTest::newRow("a control character") << QByteArray("\x1b[31m") << false;
}

void TestCommandLine::scaleFactorsTheToolkitCannotUseAreNamed() {
    QFETCH(QByteArray, value);
    QFETCH(bool, usable);
    const auto complaint =
        velmorade::app::UnusableScaleFactor(value.isNull() ? nullptr : value.constData());
    QCOMPARE(!complaint.has_value(), usable);
    if (usable) return;
    const QString line = QString::fromStdString(*complaint);
    QVERIFY2(line.startsWith("velmorade : QT_SCALE_FACTOR « "), qPrintable(line));
    QVERIFY2(line.endsWith("le programme s'affiche à l'échelle 1.\n"), qPrintable(line));
    QCOMPARE(line.count('\n'), 1);
    for (const QChar c : line.chopped(1)) QVERIFY2(c.unicode() >= 0x20, qPrintable(line));
}

void TestCommandLine::aFullOutputIsReported() {
    CommandLineOutcome outcome = ParseCommandLine({"--version"});
    std::FILE* full = std::fopen("/dev/full", "w");
    QVERIFY(full);
    char errorsText[256] = {};
    std::FILE* errors = fmemopen(errorsText, sizeof errorsText - 1, "w");
    QCOMPARE(velmorade::app::WriteOutcome(outcome, full, errors), 1);
    std::fclose(errors);
    std::fclose(full);
    QCOMPARE(QString::fromUtf8(errorsText),
             QString("velmorade : impossible d'écrire sur la sortie standard.\n"));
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
