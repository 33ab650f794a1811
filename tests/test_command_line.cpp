// The command line: the two options, and every other argument refused with
// status 2 before anything opens; the report of a system without entropy.
#include <QtTest>

#include <map>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "app/qt/doors/command_line.h"

using velmorade::app::CommandLineOutcome;
using velmorade::app::ParseCommandLine;
using velmorade::app::RunUnlessNoEntropy;

// Checks what the program decides before a window opens: what the arguments lead to, which display
// settings and platform names are turned down, how text is quoted in messages, and what status
// results when output or entropy fails. Qt Test runs the private slots as tests; where a slot has
// a partner ending in _data, that one runs first and fills a table, and the test then runs once
// per row and reads it with QFETCH. Column names and types must therefore agree between the two.
// The tests share no members, and settings reach the checked functions as arguments or through a
// lookup function, so the process environment is never changed.
class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void argumentsDecideTheOutcome_data();
    void argumentsDecideTheOutcome();
    void noEntropyIsReportedWithStatusOne();
    void scaleFactorsTheToolkitCannotUseAreNamed_data();
    void scaleFactorsTheToolkitCannotUseAreNamed();
    void aFullOutputIsReported();
    void quotedTextIsCutAndShowsItsControls_data();
    void quotedTextIsCutAndShowsItsControls();
    void displaySettingsPastTheBoundsAreNamed_data();
    void displaySettingsPastTheBoundsAreNamed();
    void onlyPlatformsOnTheScreenAreTaken_data();
    void onlyPlatformsOnTheScreenAreTaken();
};

void TestCommandLine::argumentsDecideTheOutcome_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("run");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("output");  // its start
    QTest::addColumn<QString>("errors");  // exactly
    const QString usage = "Usage : velmorade [--help | --version]\n";
    // Builds the whole error text around the argument as it should appear, already cut or with its
    // controls replaced, because the test compares errors exactly.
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
    // Only -platform is named in the expected message, though "offscreen" would be unknown as
    // well: the first refused argument ends the matter.
    QTest::newRow("the toolkit's -platform is refused, its value unread")
        << QStringList{"-platform", "offscreen"} << false << 2 << "" << refused("-platform");
    QTest::newRow("a long option with a value is refused whole")
        << QStringList{"--help=yes"} << false << 2 << "" << refused("--help=yes");
    QTest::newRow("an empty argument is refused") << QStringList{""} << false << 2 << ""
                                                  << refused("");
    // The whole list has to be read before an option takes effect. --version alone gives status 0
    // and a text, but the -x after it turns that into status 2 with nothing on the output.
    QTest::newRow("a refused argument after a known one decides")
        << QStringList{"--version", "-x"} << false << 2 << "" << refused("-x");
    QTest::newRow("with two known options the first decides")
        << QStringList{"-v", "--help"} << false << 0 << "velmorade 1.0.0\n" << "";
    QTest::newRow("a session manager's -session and its id open the windows")
        << QStringList{"-session", "10d2a5f3e1_1234"} << true << 0 << "" << "";
    // -session takes the next argument whatever it looks like. Here --bogus is used up as the id,
    // and -v, read next, decides the outcome; without that skip the row would end in status 2.
    QTest::newRow("the session's id is never read as an option")
        << QStringList{"-session", "--bogus", "-v"} << false << 0 << "velmorade 1.0.0\n" << "";
    QTest::newRow("-session without its id is refused")
        << QStringList{"-h", "-session"} << false << 2 << "" << refused("-session");
    // The message stays short however long the argument is: of 100000 characters, 40 are kept and
    // an ellipsis marks the cut.
    QTest::newRow("a long argument is quoted cut")
        << QStringList{QString(100000, 'x')} << false << 2 << ""
        << refused(QString(40, 'x') + "…");
    // Written raw, these bytes would clear the terminal and set its title. ESC and BEL must come
    // out as the visible symbols ␛ and ␇, and the printable characters between them stay.
    QTest::newRow("a terminal's escape sequence is quoted as symbols")
        << QStringList{"\x1b[2J\x1b]0;titre\x07"} << false << 2 << ""
        << refused("␛[2J␛]0;titre␇");
}

void TestCommandLine::quotedTextIsCutAndShowsItsControls_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("quoted");
    QTest::newRow("a short text stays whole") << QByteArray("-x") << "-x";
    QTest::newRow("forty characters stay whole") << QByteArray(40, 'a') << QString(40, 'a');
    // The ellipsis comes on top of the forty characters, so a cut text shows 41. With the row
    // above, this pins the limit: 40 is kept whole, 41 is cut.
    QTest::newRow("forty-one are cut to forty and an ellipsis")
        << QByteArray(41, 'a') << QString(40, 'a') + "…";
    // U+00E9 takes two bytes in UTF-8, so the input is 82 bytes long. A limit counted in bytes
    // would leave only 20 letters.
    QTest::newRow("accented letters count as one character each")
        << QString(41, QChar(0xe9)).toUtf8() << QString(40, QChar(0xe9)) + "…";
    QTest::newRow("a line break, a tab and DELETE are shown as symbols")
        << QByteArray("a\nb\tc\x7f") << "a␊b␉c␡";
    // The bytes C2 9B encode U+009B, which some terminals treat like ESC followed by [. The
    // literal is split because a hex escape takes in every hex digit that follows, and \x9b would
    // otherwise swallow the 2.
    QTest::newRow("a C1 control is shown as a replacement character")
        << QByteArray("a\xc2\x9b" "2J") << "a\uFFFD2J";
    // FF can't occur in UTF-8 and C3 opens a two-byte character that never gets its second byte,
    // so each gives one replacement character.
    QTest::newRow("bytes that are no UTF-8 are shown as replacement characters")
        << QByteArray("a\xff\xc3") << "a\uFFFD\uFFFD";
    // C0 AF is a two-byte spelling of "/" that UTF-8 forbids. Both bytes are replaced, so a
    // lenient decoder that yields a slash fails here.
    QTest::newRow("an overlong slash is no slash") << QByteArray("\xc0\xaf") << "\uFFFD\uFFFD";
}

void TestCommandLine::quotedTextIsCutAndShowsItsControls() {
    QFETCH(QByteArray, text);
    QFETCH(QString, quoted);
    // The bytes go in through std::string unconverted, so malformed UTF-8 reaches Quoted as the
    // row wrote it.
    QCOMPARE(QString::fromStdString(velmorade::app::Quoted(text.toStdString())), quoted);
}

void TestCommandLine::displaySettingsPastTheBoundsAreNamed_data() {
    QTest::addColumn<QStringList>("environment");  // NAME=value
    QTest::addColumn<QStringList>("ignored");      // names, in order
    // An empty text means the wording isn't checked for that row, even when names are expected in
    // "ignored".
    QTest::addColumn<QString>("firstLine");        // exactly, when any
    QTest::newRow("nothing set") << QStringList{} << QStringList{} << "";
    QTest::newRow("usual values are taken")
        << QStringList{"QT_SCALE_FACTOR=2", "QT_SCREEN_SCALE_FACTORS=HDMI-1=1.5;eDP-1=2",
                       "QT_FONT_DPI=120", "QT_ENABLE_HIGHDPI_SCALING=1", "QT_USE_PHYSICAL_DPI=0",
                       "QT_SCALE_FACTOR_ROUNDING_POLICY=PassThrough",
                       "QT_DPI_ADJUSTMENT_POLICY=UpOnly", "QT_WAYLAND_FORCE_DPI=physical"}
        << QStringList{} << "";
    QTest::newRow("a screen factor of 100")
        << QStringList{"QT_SCREEN_SCALE_FACTORS=100"} << QStringList{"QT_SCREEN_SCALE_FACTORS"}
        << "velmorade : QT_SCREEN_SCALE_FACTORS « 100 » est ignoré (des facteurs d'échelle de "
           "0,25 à 8 sont attendus, séparés par « ; »).\n";
    // One bad entry rejects the variable as a whole: 1 is fine, but 0 lies below 0.25.
    QTest::newRow("one screen of two past the bounds")
        << QStringList{"QT_SCREEN_SCALE_FACTORS=1;0"} << QStringList{"QT_SCREEN_SCALE_FACTORS"} << "";
    QTest::newRow("a resolution of 100000")
        << QStringList{"QT_FONT_DPI=100000"} << QStringList{"QT_FONT_DPI"}
        << "velmorade : QT_FONT_DPI « 100000 » est ignoré (une résolution de 24 à 768 points "
           "par pouce est attendue).\n";
    QTest::newRow("a forced Wayland resolution of 1")
        << QStringList{"QT_WAYLAND_FORCE_DPI=1"} << QStringList{"QT_WAYLAND_FORCE_DPI"} << "";
    QTest::newRow("switches other than 0 and 1")
        << QStringList{"QT_ENABLE_HIGHDPI_SCALING=2", "QT_USE_PHYSICAL_DPI=yes",
                       "QT_WIDGETS_HIGHDPI_DOWNSCALE=-1"}
        << QStringList{"QT_ENABLE_HIGHDPI_SCALING", "QT_USE_PHYSICAL_DPI",
                       "QT_WIDGETS_HIGHDPI_DOWNSCALE"}
        << "velmorade : QT_ENABLE_HIGHDPI_SCALING « 2 » est ignoré (0 ou 1 est attendu).\n";
    // The second value carries an escape character, which puts the test's search for control
    // characters in each line to work.
    QTest::newRow("policies the toolkit does not know")
        << QStringList{"QT_SCALE_FACTOR_ROUNDING_POLICY=round",
                       "QT_DPI_ADJUSTMENT_POLICY=\x1b[31m"}
        << QStringList{"QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_DPI_ADJUSTMENT_POLICY"}
        << "velmorade : QT_SCALE_FACTOR_ROUNDING_POLICY « round » est ignoré (Round, Ceil, "
           "Floor, RoundPreferFloor ou PassThrough est attendu).\n";
    // Each value sits at the top of its own range, so only the product can be refused.
    // QT_SCALE_FACTOR=8 is kept; a screen factor of 8 on top would make 64, so it is named, and so
    // is the font resolution, which would enlarge further.
    QTest::newRow("factors each in bounds that multiply past 8")
        << QStringList{"QT_SCALE_FACTOR=8", "QT_SCREEN_SCALE_FACTORS=8", "QT_FONT_DPI=768"}
        << QStringList{"QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI"}
        << "velmorade : QT_SCREEN_SCALE_FACTORS « 8 » est ignoré (avec les autres réglages "
           "d'échelle, les fenêtres seraient agrandies plus de 8 fois).\n";
    // The 100 is dropped first and must not count in the product. The screen factor then stands at
    // 8, just within the limit, and isn't named; counted together they would give 800.
    QTest::newRow("a scale factor past the bounds does not multiply")
        << QStringList{"QT_SCALE_FACTOR=100", "QT_SCREEN_SCALE_FACTORS=8"}
        << QStringList{"QT_SCALE_FACTOR"} << "";
}

void TestCommandLine::displaySettingsPastTheBoundsAreNamed() {
    QFETCH(QStringList, environment);
    QFETCH(QStringList, ignored);
    QFETCH(QString, firstLine);
    std::map<std::string, std::string> values;
    for (const QString& setting : environment) {
        // Splits at the first equals sign only, because a value may hold more of them:
        // QT_SCREEN_SCALE_FACTORS=HDMI-1=1.5;eDP-1=2 keeps HDMI-1=1.5;eDP-1=2 as its value.
        const qsizetype equals = setting.indexOf('=');
        values[setting.left(equals).toStdString()] = setting.mid(equals + 1).toStdString();
    }
    // Stands in for getenv, with a null pointer for a variable that isn't set. The pointers it
    // returns belong to the map, which must stay unchanged during the call.
    const auto lines = velmorade::app::UnusableDisplaySettings([&](const char* name) -> const char* {
        const auto it = values.find(name);
        return it == values.end() ? nullptr : it->second.c_str();
    });
    QStringList names;
    for (const auto& setting : lines) {
        names << QString::fromStdString(setting.name);
        const QString line = QString::fromStdString(setting.line);
        QVERIFY2(line.startsWith("velmorade : " + names.last() + " « "), qPrintable(line));
        QCOMPARE(line.count('\n'), 1);
        QVERIFY2(line.endsWith('\n'), qPrintable(line));
        // The last character is left out because the closing line break is itself below 0x20.
        for (const QChar c : line.chopped(1)) QVERIFY2(c.unicode() >= 0x20, qPrintable(line));
    }
    QCOMPARE(names, ignored);
    // front() needs at least one line. Rows with a firstLine also expect names, and the comparison
    // above leaves the test on a mismatch, so the list can't be empty here.
    if (!firstLine.isEmpty()) QCOMPARE(QString::fromStdString(lines.front().line), firstLine);
}

void TestCommandLine::onlyPlatformsOnTheScreenAreTaken_data() {
    QTest::addColumn<QByteArray>("platform");  // null: unset
    QTest::addColumn<bool>("anyPlatform");
    QTest::addColumn<bool>("refused");
    QTest::newRow("unset") << QByteArray() << false << false;
    // QByteArray("") is empty but not null, so this row passes a pointer to an empty string where
    // the row above passes a null pointer.
    QTest::newRow("empty, as unset") << QByteArray("") << false << false;
    QTest::newRow("X11") << QByteArray("xcb") << false << false;
    QTest::newRow("Wayland, then X11") << QByteArray("wayland;xcb") << false << false;
    QTest::newRow("Wayland through EGL") << QByteArray("wayland-egl") << false << false;
    QTest::newRow("X11 with a plug-in option") << QByteArray("xcb:nomitshm") << false << false;
    QTest::newRow("vnc, which serves the windows to the network")
        << QByteArray("vnc") << false << true;
    QTest::newRow("vnc with its port") << QByteArray("vnc:port=5901") << false << true;
    QTest::newRow("offscreen, which shows nothing") << QByteArray("offscreen") << false << true;
    QTest::newRow("minimal") << QByteArray("minimal") << false << true;
    // The toolkit tries the names of a list in turn, so a permitted first entry doesn't excuse a
    // later one that isn't.
    QTest::newRow("a list with vnc after X11") << QByteArray("xcb;vnc") << false << true;
    QTest::newRow("the frame buffer") << QByteArray("linuxfb") << false << true;
    // Same name as in a refused row above; only anyPlatform differs, and it lifts the refusal.
    QTest::newRow("offscreen under the test switch") << QByteArray("offscreen") << true << false;
}

void TestCommandLine::onlyPlatformsOnTheScreenAreTaken() {
    QFETCH(QByteArray, platform);
    QFETCH(bool, anyPlatform);
    QFETCH(bool, refused);
    // constData() never returns null, even for a null QByteArray, so the unset case has to be
    // passed on by hand.
    const auto line = velmorade::app::RefusedPlatform(platform.isNull() ? nullptr : platform.constData(),
                                                      anyPlatform);
    QCOMPARE(line.has_value(), refused);
    if (!refused) return;
    // The value is quoted whole, options and list included: for "xcb;vnc" the message shows both
    // names, not just vnc.
    QCOMPARE(QString::fromStdString(*line),
             "velmorade : la plateforme d'affichage « " + QString::fromUtf8(platform) +
                 " » (QT_QPA_PLATFORM) est refusée : le programme ne s'ouvre que sur l'écran "
                 "(xcb ou wayland).\n");
}

void TestCommandLine::scaleFactorsTheToolkitCannotUseAreNamed_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("usable");
    QTest::newRow("unset") << QByteArray() << true;
    QTest::newRow("empty, as unset") << QByteArray("") << true;
    QTest::newRow("2") << QByteArray("2") << true;
    QTest::newRow("1.5 with blanks around") << QByteArray(" 1.5 ") << true;
    // Both bounds belong to the range: 0.25 and 8 are usable, while 8.01 below is not.
    QTest::newRow("the lowest bound, 0.25") << QByteArray("0.25") << true;
    QTest::newRow("the highest bound, 8") << QByteArray("8") << true;
    QTest::newRow("-1") << QByteArray("-1") << false;
    QTest::newRow("0") << QByteArray("0") << false;
    QTest::newRow("abc") << QByteArray("abc") << false;
    QTest::newRow("1000") << QByteArray("1000") << false;
    QTest::newRow("just above the bound") << QByteArray("8.01") << false;
    // A parser that stops at the first character it can't read would take this as 1, and "2x"
    // below as 2. The whole value has to be a number.
    QTest::newRow("a decimal comma, which the toolkit does not read")
        << QByteArray("1,5") << false;
    QTest::newRow("a number and more") << QByteArray("2x") << false;
    QTest::newRow("infinity") << QByteArray("inf") << false;
    // strtod and its like accept "nan" and "inf". NaN also compares false with both bounds, so a
    // check that only asks whether a value is below or above them would let it through.
    QTest::newRow("not a number") << QByteArray("nan") << false;
    QTest::newRow("a control character") << QByteArray("\x1b[31m") << false;
}

void TestCommandLine::scaleFactorsTheToolkitCannotUseAreNamed() {
    QFETCH(QByteArray, value);
    QFETCH(bool, usable);
    const auto complaint =
        velmorade::app::UnusableScaleFactor(value.isNull() ? nullptr : value.constData());
    // An empty result means the value can be used, hence the negation.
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
    // On Linux this device opens normally and fails writes with "no space left". With a buffered
    // stream the failure may show only on flushing, so a short text can look written until then.
    std::FILE* full = std::fopen("/dev/full", "w");
    QVERIFY(full);
    char errorsText[256] = {};
    // One byte is held back from the stream so that the zeroed array always ends in a terminator.
    std::FILE* errors = fmemopen(errorsText, sizeof errorsText - 1, "w");
    // Parsing --version gives status 0, so the 1 can only come from the failed write.
    QCOMPARE(velmorade::app::WriteOutcome(outcome, full, errors), 1);
    // Closing flushes the stream into errorsText, so it has to come before the text is compared.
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
    // The views point into the strings of "kept", so they are made only once that vector is
    // complete. Growing it later could move the strings and leave the views dangling.
    const std::vector<std::string_view> views(kept.begin(), kept.end());
    const CommandLineOutcome outcome = ParseCommandLine(views);
    QCOMPARE(outcome.run, run);
    QCOMPARE(outcome.status, status);
    QVERIFY2(QString::fromStdString(outcome.output).startsWith(output),
             outcome.output.c_str());
    // Every text starts with the empty one, so the prefix check above passes for rows that expect
    // no output. This line makes sure that nothing was written there.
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
    // 7 differs from both success and the 1 of the entropy report, so it can only be the body's
    // own result.
    QCOMPARE(RunUnlessNoEntropy([] { return 7; }, quiet), 7);
    QVERIFY(quiet.str().empty());
    // Other failures are not dressed up as missing entropy.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, RunUnlessNoEntropy(
        []() -> int { throw std::logic_error("bug"); }, quiet));
}

// No application object is created, so no display is needed to run the tests. The include below
// brings in moc's output, which a Q_OBJECT class defined in a .cpp file needs.
QTEST_APPLESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
