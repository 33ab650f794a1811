// A group box under the application's style paints Fusion's pixels whatever
// part of it a paint reaches, although the style keeps the box's rectangles
// once measured and leaves the title out of a paint that reaches none of its
// glyphs (group_box_frame.h): every row and every column of a box, painted
// alone, is compared with Fusion's own, for titles and fonts whose glyphs
// reach far from their line.
#include <QtTest>

#include <QApplication>
#include <QFontDatabase>
#include <QGroupBox>
#include <QStyleFactory>
#include <QStyleOption>
#include <memory>

#include "app/qt/group_box_frame.h"
#include "support/pixel_strips.h"

using velmorade::app::GroupBoxFrameStyle;

using velmorade::test::OnePixelStrips;
using velmorade::test::Render;
using velmorade::test::StripDiffers;

namespace {

std::unique_ptr<QStyle> Fusion() {
    return std::unique_ptr<QStyle>(QStyleFactory::create(QStringLiteral("Fusion")));
}

}  // namespace

class TestGroupBoxFrame : public QObject {
    Q_OBJECT

private slots:
    void everyRowAndColumnIsFusions_data();
    void everyRowAndColumnIsFusions();
    void theRectanglesFollowTheBox();
};

void TestGroupBoxFrame::everyRowAndColumnIsFusions_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("family");  // empty: the application's font
    QTest::addColumn<int>("pixelSize");   // 0: the family's default
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<int>("width");
    QTest::newRow("the resistance frame's title in the application's font")
        << "Jet de Résistance" << QString() << 0 << false << false << 240;
    QTest::newRow("accented capitals and descenders, large")
        << "ÉÀÔ Jqgy" << "DejaVu Sans" << 26 << false << false << 260;
    QTest::newRow("an italic title whose glyphs overhang their advance")
        << "ƒjeff Jf" << "DejaVu Serif" << 20 << true << false << 260;
    QTest::newRow("a title in the second family the layout is checked in")
        << "Tir en Rafales" << "Cantarell" << 15 << false << false << 240;
    QTest::newRow("a single letter") << "J" << QString() << 0 << false << false << 120;
    QTest::newRow("a title wider than its box")
        << "Localisation des coups portés" << QString() << 0 << false << false << 70;
    QTest::newRow("the title of a box that can be checked")
        << "Tir en Rafales" << QString() << 0 << false << true << 240;
}

void TestGroupBoxFrame::everyRowAndColumnIsFusions() {
    QFETCH(QString, title);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(bool, italic);
    QFETCH(bool, checkable);
    QFETCH(int, width);
    if (!family.isEmpty() && !QFontDatabase::families().contains(family))
        QSKIP("the font is not installed");
    QFont font = QApplication::font();
    if (!family.isEmpty()) font.setFamily(family);
    if (pixelSize > 0) font.setPixelSize(pixelSize);
    font.setItalic(italic);

    GroupBoxFrameStyle ours(QStyleFactory::create(QStringLiteral("Fusion")));
    const std::unique_ptr<QStyle> fusion = Fusion();
    QWidget window;
    window.resize(2 * width + 20, 140);
    QGroupBox oursBox(title, &window);
    QGroupBox fusionsBox(title, &window);
    for (QGroupBox* box : {&oursBox, &fusionsBox}) {
        box->setFont(font);
        box->setCheckable(checkable);
        box->resize(width, 120);
    }
    fusionsBox.move(width + 10, 0);
    oursBox.setStyle(&ours);
    fusionsBox.setStyle(fusion.get());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // A strip one pixel across, at every place: a row or a column that
    // misses the title by a pixel leaves it out, one that touches a glyph
    // draws it.
    for (const QRect& strip : OnePixelStrips(QSize(width, oursBox.height()))) {
        const QImage a = Render(&oursBox, strip);
        const QImage b = Render(&fusionsBox, strip);
        QVERIFY2(a == b, qPrintable(StripDiffers(strip)));
    }
    // And the whole box at once.
    QCOMPARE(Render(&oursBox, oursBox.rect()), Render(&fusionsBox, fusionsBox.rect()));
}

void TestGroupBoxFrame::theRectanglesFollowTheBox() {
    // Each rectangle kept answers for the option it was measured from: after
    // a change of anything Fusion measures from, and back, every rectangle is
    // Fusion's own, whether it was measured anew or kept.
    GroupBoxFrameStyle ours(QStyleFactory::create(QStringLiteral("Fusion")));
    const std::unique_ptr<QStyle> fusion = Fusion();
    QGroupBox box(QStringLiteral("Jet de Résistance"));
    QStyleOptionGroupBox base;
    base.initFrom(&box);
    base.rect = QRect(0, 0, 240, 110);
    base.text = box.title();
    base.textAlignment = Qt::AlignLeft;
    base.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    QFont large = box.font();
    large.setPixelSize(30);

    std::vector<QStyleOptionGroupBox> options(7, base);
    options[1].text = QStringLiteral("Tir en Rafales");
    options[2].rect = QRect(0, 0, 120, 60);
    options[3].fontMetrics = QFontMetrics(large);
    options[4].subControls |= QStyle::SC_GroupBoxCheckBox;
    options[5].features = QStyleOptionFrame::Flat;
    options[6].direction = Qt::RightToLeft;
    const QStyle::SubControl parts[] = {QStyle::SC_GroupBoxFrame, QStyle::SC_GroupBoxLabel,
                                        QStyle::SC_GroupBoxContents,
                                        QStyle::SC_GroupBoxCheckBox};
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < options.size(); ++i)
            for (QStyle::SubControl part : parts)
                QCOMPARE(ours.subControlRect(QStyle::CC_GroupBox, &options[i], part, &box),
                         fusion->subControlRect(QStyle::CC_GroupBox, &options[i], part, &box));
}

QTEST_MAIN(TestGroupBoxFrame)
#include "test_group_box_frame.moc"
