// The body pictures on screens of other device pixel ratios, offscreen: the
// drawing a picture box takes, and what the box then shows. CTest runs this
// binary twice, at QT_SCALE_FACTOR 2 and 1.5; a screen test that is not for
// the ratio of its run says so and skips.
#include <QtTest>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "app/qt/mirror/picture_variants.h"
#include "app/qt/windows/qt_program.h"
#include "location/location_table.h"
#include "support/scripted_draws.h"

using velmorade::app::ChoosePicture;
using velmorade::app::PictureChoice;
using velmorade::app::PictureVariantPath;
using velmorade::app::QtProgram;
using velmorade::app::QtWindow;
using velmorade::rules::NumberFormat;
using velmorade::testing::ScriptedDraws;

Q_DECLARE_METATYPE(PictureChoice)

namespace {

QString ToQt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// How many neighbouring columns, and rows, of the image are copies of each
// other, among those with something drawn on them: a picture enlarged by
// repeating pixels repeats a column or row for every pixel it doubles.
double RepeatedLines(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    auto blank = [](const QImage& line) {
        for (int y = 0; y < line.height(); ++y)
            for (int x = 0; x < line.width(); ++x)
                if (line.pixel(x, y) != qRgb(255, 255, 255)) return false;
        return true;
    };
    int drawn = 0, repeated = 0;
    for (int x = 1; x < rgb.width(); ++x) {
        const QImage column = rgb.copy(x, 0, 1, rgb.height());
        if (blank(column)) continue;
        ++drawn;
        repeated += column == rgb.copy(x - 1, 0, 1, rgb.height());
    }
    for (int y = 1; y < rgb.height(); ++y) {
        const QImage row = rgb.copy(0, y, rgb.width(), 1);
        if (blank(row)) continue;
        ++drawn;
        repeated += row == rgb.copy(0, y - 1, rgb.width(), 1);
    }
    return drawn ? static_cast<double>(repeated) / drawn : 0.0;
}

// The largest difference of one colour channel between two images of the
// same size.
int LargestDifference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int largest = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            for (const int c : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)})
                largest = std::max(largest, std::abs(c));
        }
    return largest;
}

}  // namespace

class TestPictureVariants : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void theBoxSizeChoosesTheDrawing_data();
    void theBoxSizeChoosesTheDrawing();
    void everyDrawingIsEmbedded();
    void atRatioTwoTheBoxShowsThe2xDrawingPixelForPixel();
    void atRatioOneAndAHalfTheBoxShowsThe2xDrawingReducedSmoothly();

private:
    QtWindow& main() { return *program_->window(program_->program().mainWindow()); }
    QtWindow* openLocation() {
        QTest::mouseClick(
            qobject_cast<QPushButton*>(main().widget(std::string_view("Command9"))),
            Qt::LeftButton);
        QtWindow* w = program_->window(program_->program().locationWindow());
        if (w && !QTest::qWaitForWindowExposed(w)) return nullptr;
        return w;
    }
    static QLabel* picture(QtWindow* window, int n) {
        return qobject_cast<QLabel*>(window->widget(std::string_view("Image" + std::to_string(n))));
    }

    std::unique_ptr<ScriptedDraws> draws_;
    std::unique_ptr<QtProgram> program_;
};

void TestPictureVariants::init() {
    // The first roll of the location window is 50: the sternum, Image34.
    draws_ = std::make_unique<ScriptedDraws>(ScriptedDraws::D100({50}));
    program_ = std::make_unique<QtProgram>(*draws_, NumberFormat{","});
    QVERIFY(QTest::qWaitForWindowExposed(&main()));
}

void TestPictureVariants::cleanup() {
    program_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    draws_.reset();
}

void TestPictureVariants::theBoxSizeChoosesTheDrawing_data() {
    QTest::addColumn<QSize>("box");  // device pixels
    QTest::addColumn<int>("variant");
    QTest::addColumn<bool>("resample");
    QTest::newRow("the design box takes the 1x drawing as it is") << QSize(249, 289) << 1 << false;
    QTest::newRow("twice the design takes the 2x drawing as it is")
        << QSize(498, 578) << 2 << false;
    QTest::newRow("three times the design takes the 3x drawing as it is")
        << QSize(747, 867) << 3 << false;
    QTest::newRow("a box a pixel wider than the design takes the 2x reduced")
        << QSize(250, 289) << 2 << true;
    QTest::newRow("a larger font at scale 1 takes the 2x reduced") << QSize(312, 362) << 2 << true;
    QTest::newRow("ratio 1.5 takes the 2x reduced") << QSize(374, 434) << 2 << true;
    QTest::newRow("a box a pixel taller than the 2x takes the 3x reduced")
        << QSize(498, 579) << 3 << true;
    QTest::newRow("ratio 2.5 takes the 3x reduced") << QSize(623, 723) << 3 << true;
    QTest::newRow("beyond three times, the 3x enlarged") << QSize(996, 1156) << 3 << true;
    QTest::newRow("wider than the 3x but not as tall, the 3x resampled")
        << QSize(800, 600) << 3 << true;
    QTest::newRow("a smaller font takes the 1x reduced") << QSize(208, 241) << 1 << true;
    QTest::newRow("an empty box takes the 1x as it is") << QSize(0, 0) << 1 << false;
}

void TestPictureVariants::theBoxSizeChoosesTheDrawing() {
    QFETCH(QSize, box);
    QFETCH(int, variant);
    QFETCH(bool, resample);
    QCOMPARE(ChoosePicture(box), (PictureChoice{variant, resample}));
}

// The binding names every drawing it may ask for after the 1x resource of
// the location table; each must be in the program, at its size.
void TestPictureVariants::everyDrawingIsEmbedded() {
    for (const auto& entry : velmorade::location::LocationPictures) {
        const QString path = ToQt(entry.resource);
        QCOMPARE(PictureVariantPath(path, 1), path);
        for (int variant = 1; variant <= velmorade::app::kLargestPictureVariant; ++variant) {
            const QString drawn = PictureVariantPath(path, variant);
            QVERIFY2(QFile::exists(drawn), qPrintable(drawn + " is not embedded"));
            QCOMPARE(QImage(drawn).size(), velmorade::app::kPictureDesignSize * variant);
        }
    }
}

void TestPictureVariants::atRatioTwoTheBoxShowsThe2xDrawingPixelForPixel() {
    if (qApp->devicePixelRatio() != 2.0) QSKIP("for the run at QT_SCALE_FACTOR=2");
    QtWindow* loc = openLocation();
    QVERIFY(loc);
    // The chart, shown when the window opens; then the sternum, shown by the
    // first roll, whose widget is made only then.
    QVERIFY(picture(loc, 34)->pixmap().isNull());
    QTest::mouseClick(qobject_cast<QPushButton*>(loc->widget(std::string_view("Command2"))),
                      Qt::LeftButton);
    for (const int n : {1, 34}) {
        QLabel* box = picture(loc, n);
        QVERIFY(box->isVisible());
        QCOMPARE(box->size(), QSize(249, 289));
        const QImage shown = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), QSize(498, 578));
        const QImage drawn = QImage(QStringLiteral(":/assets/2x/Image%1.png").arg(n))
                                 .convertToFormat(QImage::Format_RGB32);
        QVERIFY(!drawn.isNull());
        QVERIFY2(shown == drawn, qPrintable(QStringLiteral("Image%1: off by up to %2")
                                                .arg(n)
                                                .arg(LargestDifference(shown, drawn))));
    }
    // Pictures never shown are still not decoded.
    for (int n = 2; n <= 33; ++n) QVERIFY(picture(loc, n)->pixmap().isNull());
}

void TestPictureVariants::atRatioOneAndAHalfTheBoxShowsThe2xDrawingReducedSmoothly() {
    if (qApp->devicePixelRatio() != 1.5) QSKIP("for the run at QT_SCALE_FACTOR=1.5");
    QtWindow* loc = openLocation();
    QVERIFY(loc);
    QLabel* box = picture(loc, 1);
    QCOMPARE(box->pixmap().size(), QSize(374, 434));
    QCOMPARE(box->pixmap().devicePixelRatio(), 1.5);

    const QImage shown = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), QSize(374, 434));
    // The 1x drawing enlarged by repeating pixels repeats about every third
    // line; a smooth reduction of the 2x one only where the figure runs
    // straight (about one line in fifteen).
    const QImage doubled = QImage(QStringLiteral(":/assets/Image1.gif")).scaled(shown.size());
    QVERIFY(RepeatedLines(doubled) > 0.3);
    const double repeated = RepeatedLines(shown);
    QVERIFY2(repeated < 0.15, qPrintable(QStringLiteral("%1% of the lines repeat their neighbour")
                                             .arg(100 * repeated)));
    // What the box shows is the 2x drawing reduced smoothly, drawn as it is.
    const QImage reduced =
        QImage(QStringLiteral(":/assets/2x/Image1.png"))
            .scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const int difference = LargestDifference(shown, reduced);
    QVERIFY2(difference <= 2, qPrintable(QStringLiteral("off by up to %1 from the reduced 2x "
                                                        "drawing")
                                             .arg(difference)));
}

QTEST_MAIN(TestPictureVariants)
#include "test_picture_variants.moc"
