// A text label paints a plain label's pixels whatever part of it a paint
// reaches, although it skips a paint that reaches none of its glyphs
// (text_label.h): every row and every column of a label, painted alone, is
// compared with a plain QLabel's, for texts and fonts whose glyphs reach far
// from their line, on one line or several.
#include <QtTest>

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>

#include "app/qt/text_label.h"
#include "support/pixel_strips.h"

using velmorade::app::TextLabel;

using velmorade::test::OnePixelStrips;
using velmorade::test::Render;
using velmorade::test::StripDiffers;


class TestTextLabel : public QObject {
    Q_OBJECT

private slots:
    void everyRowAndColumnIsAPlainLabels_data();
    void everyRowAndColumnIsAPlainLabels();
    void aNewTextIsPaintedWhereItsGlyphsAre();
};

void TestTextLabel::everyRowAndColumnIsAPlainLabels_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("family");  // empty: the application's font
    QTest::addColumn<int>("pixelSize");   // 0: the family's default
    QTest::addColumn<bool>("italic");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("a heading in the application's font")
        << "Car. Passive ?" << QString() << 0 << false << 92 << true;
    QTest::newRow("accented capitals and descenders, large")
        << "ÉÀÔ Jqgy" << "DejaVu Sans" << 26 << false << 200 << true;
    QTest::newRow("an italic text whose glyphs overhang their advance")
        << "ƒjeff Jf" << "DejaVu Serif" << 20 << true << 200 << true;
    QTest::newRow("a text in the second family the layout is checked in")
        << "Résultat :" << "Cantarell" << 15 << false << 90 << true;
    QTest::newRow("a text wrapped on several lines")
        << "Balles au but si Jet réussit" << QString() << 0 << false << 70 << true;
    QTest::newRow("a word wider than the label")
        << "Anticonstitutionnellement" << QString() << 0 << false << 40 << true;
    QTest::newRow("a disabled label") << "Seuil :" << QString() << 0 << false << 60 << false;
}

void TestTextLabel::everyRowAndColumnIsAPlainLabels() {
    QFETCH(QString, text);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(bool, italic);
    QFETCH(int, width);
    QFETCH(bool, enabled);
    if (!family.isEmpty() && !QFontDatabase::families().contains(family))
        QSKIP("the font is not installed");
    QFont font = QApplication::font();
    if (!family.isEmpty()) font.setFamily(family);
    if (pixelSize > 0) font.setPixelSize(pixelSize);
    font.setItalic(italic);

    QWidget window;
    window.resize(2 * width + 20, 120);
    TextLabel ours(text, &window);
    QLabel plain(text, &window);
    for (QLabel* label : {static_cast<QLabel*>(&ours), &plain}) {
        // As the binding makes a label.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setFont(font);
        label->setEnabled(enabled);
        label->resize(width, 100);
    }
    plain.move(width + 10, 0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    for (const QRect& strip : OnePixelStrips(QSize(width, ours.height())))
        QVERIFY2(Render(&ours, strip) == Render(&plain, strip),
                 qPrintable(StripDiffers(strip)));
    QCOMPARE(Render(&ours, ours.rect()), Render(&plain, plain.rect()));
}

void TestTextLabel::aNewTextIsPaintedWhereItsGlyphsAre() {
    // The glyphs' area is found again for a new text and a new font: a
    // column that the first text missed and the second reaches is painted.
    QWidget window;
    window.resize(220, 60);
    TextLabel ours(QStringLiteral("Echec"), &window);
    QLabel plain(QStringLiteral("Echec"), &window);
    for (QLabel* label : {static_cast<QLabel*>(&ours), &plain}) {
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->resize(100, 20);
    }
    plain.move(110, 0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect column(ours.fontMetrics().horizontalAdvance(QStringLiteral("Echec")) + 4, 0, 1,
                       20);
    QCOMPARE(Render(&ours, column), Render(&plain, column));
    for (QLabel* label : {static_cast<QLabel*>(&ours), &plain})
        label->setText(QStringLiteral("Réussite"));
    QCOMPARE(Render(&ours, column), Render(&plain, column));
    QFont large = ours.font();
    large.setPixelSize(30);
    for (QLabel* label : {static_cast<QLabel*>(&ours), &plain}) {
        label->setText(QStringLiteral("Echec"));
        label->setFont(large);
    }
    QCOMPARE(Render(&ours, column), Render(&plain, column));
}

QTEST_MAIN(TestTextLabel)
#include "test_text_label.moc"
