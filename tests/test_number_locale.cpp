// Numbers under the regional settings a French user may run the program
// with. CTest runs this binary once per locale, with LC_ALL and LANG set to
// it: the separator comes from the system locale as the program reads it at
// start, a typed "2,5" and "2.5" both read as two and a half whatever the
// locale, and numbers are written back with the locale's own separator.
#include <QtTest>

#include <string>

#include "app/qt/windows/qt_program.h"
#include "app/shell/program.h"
#include "rules/percentile_rules.h"
#include "support/recording_dialogs.h"
#include "support/scripted_draws.h"

using velmorade::app::Program;
using velmorade::app::QtProgram;
using velmorade::rules::NumberFormat;
using velmorade::testing::RecordingDialogs;
using velmorade::testing::ScriptedDraws;

class TestNumberLocale : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void bothSeparatorsAreRead_data();
    void bothSeparatorsAreRead();

private:
    // The separator the locale of this run writes numbers with.
    QByteArray written_;
};

void TestNumberLocale::initTestCase() {
    // The locales this binary is registered under, and the separator each
    // writes: a run under any other is a mistake in the registration.
    const QByteArray locale = qgetenv("LC_ALL");
    if (locale == "fr_FR.UTF-8")
        written_ = ",";
    else if (locale == "en_US.UTF-8" || locale == "C")
        written_ = ".";
    else
        QFAIL(qPrintable("no expected separator for LC_ALL=" + QString::fromLatin1(locale)));
}

void TestNumberLocale::bothSeparatorsAreRead_data() {
    QTest::addColumn<QByteArray>("active");  // typed into "Car. Active ?" against 0

    QTest::newRow("a decimal comma") << QByteArray("2,5");
    QTest::newRow("a decimal point") << QByteArray("2.5");
    QTest::newRow("a decimal comma among blanks and zeros") << QByteArray(" 2,50 ");
}

// The whole path a person takes: the program's number format from the
// system locale, a text typed into the resistance panel, "Annonce", and the
// threshold written back.
void TestNumberLocale::bothSeparatorsAreRead() {
    QFETCH(QByteArray, active);
    const NumberFormat format = QtProgram::SystemNumberFormat();
    QCOMPARE(QByteArray::fromStdString(format.decimalSeparator), written_);

    const auto parsed = velmorade::rules::ParseNumber(active.toStdString(), format);
    QVERIFY(parsed);
    QCOMPARE(*parsed.value, 2.5);

    ScriptedDraws draws;
    RecordingDialogs dialogs;
    Program program(draws, format, dialogs);
    velmorade::app::Window& w = *program.mainWindow();
    QVERIFY(w.type(w.id("Text1"), active.toStdString()));
    QVERIFY(w.type(w.id("Text2"), "0"));
    QVERIFY(w.press(w.id("Command1")));

    QVERIFY(dialogs.boxes.empty());
    QCOMPARE(QByteArray::fromStdString(w.caption(w.id("Label5"))), "62" + written_ + "5");
    QCOMPARE(draws.taken(), std::size_t(0));
}

QTEST_GUILESS_MAIN(TestNumberLocale)
#include "test_number_locale.moc"
