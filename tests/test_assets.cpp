// Checks the committed pictures and icons: their layout is read from the
// bytes themselves, then every file is decoded the way the program will
// load it; the marks of every size of a picture stand where the generator's
// table of locations puts them.
#include <QtTest>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#ifndef VELMORADE_ASSETS_DIR
#error "VELMORADE_ASSETS_DIR must name the assets directory"
#endif
#ifndef VELMORADE_GENERATOR
#error "VELMORADE_GENERATOR must name the script that draws the assets"
#endif

namespace {

constexpr int kPictureCount = 34;
constexpr int kPictureWidth = 249;
constexpr int kPictureHeight = 289;
constexpr qint64 kIconFileSize = 11022;
// The larger drawings of every picture, each in its own folder.
constexpr int kLargerScales[] = {2, 3};
constexpr int kIconSides[] = {16, 22, 24, 32, 48, 64, 96, 128, 256};

QString assetPath(const QString& name) {
    return QStringLiteral(VELMORADE_ASSETS_DIR) + QLatin1Char('/') + name;
}

QByteArray readAsset(const QString& name) {
    QFile file(assetPath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

int u8(const QByteArray& data, qsizetype at) {
    return static_cast<std::uint8_t>(data.at(at));
}
int u16le(const QByteArray& data, qsizetype at) {
    return u8(data, at) | (u8(data, at + 1) << 8);
}
qint64 u32le(const QByteArray& data, qsizetype at) {
    return static_cast<qint64>(u16le(data, at)) | (static_cast<qint64>(u16le(data, at + 2)) << 16);
}

// What the block structure of a GIF file says about it.
struct GifLayout {
    QByteArray signature;
    int width = 0;
    int height = 0;
    bool globalTable = false;
    int tableSizeField = -1;
    int backgroundIndex = -1;
    QByteArray globalPalette;  // 3 bytes an entry
    int imageCount = 0;
    bool interlaced = false;
    bool localTable = false;
    int controlBlocks = 0;
    bool transparencyDeclared = false;
    bool trailerAtEnd = false;
};

// Walks a whole GIF file block by block; nullopt when it runs off the data
// or meets a block it does not know.
std::optional<GifLayout> parseGif(const QByteArray& data) {
    GifLayout gif;
    if (data.size() < 13)
        return std::nullopt;
    gif.signature = data.left(6);
    gif.width = u16le(data, 6);
    gif.height = u16le(data, 8);
    const int packed = u8(data, 10);
    gif.globalTable = (packed & 0x80) != 0;
    gif.tableSizeField = packed & 0x07;
    gif.backgroundIndex = u8(data, 11);
    qsizetype pos = 13;
    if (gif.globalTable) {
        const qsizetype tableBytes = 3 * (qsizetype{2} << gif.tableSizeField);
        if (pos + tableBytes > data.size())
            return std::nullopt;
        gif.globalPalette = data.mid(pos, tableBytes);
        pos += tableBytes;
    }
    auto skipSubBlocks = [&]() {
        while (pos < data.size()) {
            const int length = u8(data, pos);
            pos += 1 + length;
            if (length == 0)
                return pos <= data.size();
        }
        return false;
    };
    while (pos < data.size()) {
        const int introducer = u8(data, pos);
        if (introducer == 0x3B) {
            gif.trailerAtEnd = pos == data.size() - 1;
            return gif;
        }
        if (introducer == 0x21) {
            if (pos + 2 > data.size())
                return std::nullopt;
            const int label = u8(data, pos + 1);
            pos += 2;
            if (label == 0xF9) {
                if (pos + 2 > data.size() || u8(data, pos) != 4)
                    return std::nullopt;
                ++gif.controlBlocks;
                gif.transparencyDeclared = gif.transparencyDeclared || (u8(data, pos + 1) & 0x01);
            }
            if (!skipSubBlocks())
                return std::nullopt;
        } else if (introducer == 0x2C) {
            if (pos + 11 > data.size())
                return std::nullopt;
            ++gif.imageCount;
            const int flags = u8(data, pos + 9);
            gif.interlaced = gif.interlaced || (flags & 0x40);
            pos += 10;
            if (flags & 0x80) {
                gif.localTable = true;
                pos += 3 * (qsizetype{2} << (flags & 0x07));
            }
            pos += 1;  // LZW minimum code size
            if (pos > data.size() || !skipSubBlocks())
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;  // no trailer
}

QString pictureName(int number) {
    return QStringLiteral("Image%1.gif").arg(number);
}
QString largerPictureName(int number, int scale) {
    return QStringLiteral("%1x/Image%2.png").arg(scale).arg(number);
}

// A location picture's mark as the generator's table places it, in pixels
// of the 1x picture.
struct TabledMark {
    QString picture;  // "Image9"
    QString kind;     // "dot", "area"...
    QPoint centre;
};

// The rows of the generator's table of locations, read from the script
// itself. Empty when the table cannot be found.
QList<TabledMark> readTabledMarks() {
    QFile script(QStringLiteral(VELMORADE_GENERATOR));
    if (!script.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString text = QString::fromUtf8(script.readAll());
    const qsizetype start = text.indexOf(QLatin1String("\nLOCATIONS = ["));
    const qsizetype end = text.indexOf(QLatin1String("\n]\n"), start);
    if (start < 0 || end < 0)
        return {};
    // ("Image4", "Avant bras droit", ("Avant bras", "droit"), "dot", (7, 7), (80, 123), "left"),
    static const QRegularExpression row(QStringLiteral(
        "\\(\"(Image\\d+)\",\\s*\"[^\"]*\",\\s*\\([^)]*\\),\\s*\"(\\w+)\",\\s*"
        "\\(\\d+,\\s*\\d+\\),\\s*\\((\\d+),\\s*(\\d+)\\),\\s*\"[a-z ]+\"\\)"));
    QList<TabledMark> marks;
    for (const QRegularExpressionMatch& m : row.globalMatch(text.mid(start, end - start)))
        marks.append({m.captured(1), m.captured(2), QPoint(m.captured(3).toInt(), m.captured(4).toInt())});
    return marks;
}

bool isWhite(QRgb pixel) {
    return qRed(pixel) == 255 && qGreen(pixel) == 255 && qBlue(pixel) == 255;
}
bool isRed(QRgb pixel) {
    return qRed(pixel) > 180 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}
int redPixels(const QImage& image) {
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            red += isRed(image.pixel(x, y));
    return red;
}

}  // namespace

class TestAssets : public QObject {
    Q_OBJECT

private slots:
    void gifLayout_data();
    void gifLayout();
    void gifDecodesOpaque_data();
    void gifDecodesOpaque();
    void largerPictures_data();
    void largerPictures();
    void marksAtTheTabledCentresAtEveryScale_data();
    void marksAtTheTabledCentresAtEveryScale();
    void programIconLayout();
    void programIconDecodes();
    void menuIcons_data();
    void menuIcons();
    void menuIconsStandOutFromDarkAndLightPanels_data();
    void menuIconsStandOutFromDarkAndLightPanels();
    void resourceFileListsTheAssets();

private:
    void pictureRows();
};

// One row per picture. Image1 is the zone chart; the others show a location
// and must say outright that they have no transparent colour.
void TestAssets::pictureRows() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("needsControlBlock");
    for (int n = 1; n <= kPictureCount; ++n) {
        const QString file = pictureName(n);
        QTest::newRow(qPrintable(file.chopped(4))) << file << (n != 1);
    }
}

void TestAssets::gifLayout_data() { pictureRows(); }

void TestAssets::gifLayout() {
    QFETCH(QString, file);
    QFETCH(bool, needsControlBlock);
    const QByteArray data = readAsset(file);
    QVERIFY2(!data.isEmpty(), qPrintable(assetPath(file) + " cannot be read"));
    const std::optional<GifLayout> gif = parseGif(data);
    QVERIFY2(gif.has_value(), "the block structure does not parse");

    QCOMPARE(gif->signature, QByteArray("GIF89a"));
    QCOMPARE(gif->width, kPictureWidth);
    QCOMPARE(gif->height, kPictureHeight);
    QVERIFY(gif->globalTable);
    QCOMPARE(gif->tableSizeField, 2);  // 2 << 2 = 8 colours
    QCOMPARE(gif->globalPalette.size(), 24);
    QVERIFY(gif->backgroundIndex < 8);
    QCOMPARE(gif->globalPalette.mid(3 * gif->backgroundIndex, 3), QByteArray("\xff\xff\xff", 3));
    QCOMPARE(gif->imageCount, 1);
    QVERIFY(!gif->interlaced);
    QVERIFY(!gif->localTable);
    QVERIFY(gif->trailerAtEnd);
    if (needsControlBlock)
        QCOMPARE(gif->controlBlocks, 1);
    QVERIFY2(!gif->transparencyDeclared, "a Graphic Control Extension declares a transparent colour");
}

void TestAssets::gifDecodesOpaque_data() { pictureRows(); }

void TestAssets::gifDecodesOpaque() {
    QFETCH(QString, file);
    QImage image(assetPath(file));
    QVERIFY2(!image.isNull(), "QImage cannot decode it");
    QCOMPARE(image.size(), QSize(kPictureWidth, kPictureHeight));
    QVERIFY(!image.hasAlphaChannel());
    // The background is white at the bottom corners, between the feet and
    // the edges; every picture has something red: the zone penalties or the
    // location's mark.
    QVERIFY(isWhite(image.pixel(0, kPictureHeight - 1)));
    QVERIFY(isWhite(image.pixel(kPictureWidth - 1, kPictureHeight - 1)));
    const int red = redPixels(image);
    QVERIFY2(red >= 20, qPrintable(QStringLiteral("only %1 red pixels").arg(red)));
}

void TestAssets::largerPictures_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("scale");
    for (int scale : kLargerScales)
        for (int n = 1; n <= kPictureCount; ++n)
            QTest::newRow(qPrintable(largerPictureName(n, scale).chopped(4))) << n << scale;
}

// A PNG of exactly two or three times the picture's size, opaque, in the
// eight colours of its 1x GIF and in their order.
void TestAssets::largerPictures() {
    QFETCH(int, number);
    QFETCH(int, scale);
    const QString file = largerPictureName(number, scale);
    const QByteArray data = readAsset(file);
    QVERIFY2(data.startsWith("\x89PNG\r\n\x1a\n"), qPrintable(file + " is not a PNG file"));
    QImage image;
    QVERIFY(image.loadFromData(data, "PNG"));
    QCOMPARE(image.size(), QSize(kPictureWidth * scale, kPictureHeight * scale));
    QVERIFY(!image.hasAlphaChannel());
    QCOMPARE(image.format(), QImage::Format_Indexed8);

    const std::optional<GifLayout> gif = parseGif(readAsset(pictureName(number)));
    QVERIFY(gif.has_value());
    QList<QRgb> palette;
    for (int i = 0; i < 8; ++i)
        palette.append(qRgb(u8(gif->globalPalette, 3 * i), u8(gif->globalPalette, 3 * i + 1),
                            u8(gif->globalPalette, 3 * i + 2)));
    QCOMPARE(image.colorTable(), palette);
    QVERIFY(isWhite(image.pixel(0, image.height() - 1)));
    QVERIFY(isWhite(image.pixel(image.width() - 1, image.height() - 1)));
}

void TestAssets::marksAtTheTabledCentresAtEveryScale_data() {
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QPoint>("centre");
    const QList<TabledMark> marks = readTabledMarks();
    // One row for every location picture: a table that no longer parses
    // fails here rather than checking nothing.
    QCOMPARE(marks.size(), kPictureCount - 1);
    for (const TabledMark& mark : marks)
        QTest::newRow(qPrintable(mark.picture + " (" + mark.kind + ")")) << mark.picture << mark.centre;
}

// Each drawing has its red mark on the tabled centre scaled: the 1x pixel's
// whole block of scale x scale pixels is red, and the mark's red covers the
// square of the scale times the 1x area, give or take its drawn edges.
void TestAssets::marksAtTheTabledCentresAtEveryScale() {
    QFETCH(QString, picture);
    QFETCH(QPoint, centre);
    const QImage base(assetPath(picture + QStringLiteral(".gif")));
    QVERIFY(!base.isNull());
    const int baseRed = redPixels(base);
    for (const int scale : {1, 2, 3}) {
        const QString file = scale == 1 ? picture + QStringLiteral(".gif")
                                        : QStringLiteral("%1x/%2.png").arg(scale).arg(picture);
        const QImage image(assetPath(file));
        QVERIFY2(!image.isNull(), qPrintable(file + " cannot be decoded"));
        for (int dy = 0; dy < scale; ++dy)
            for (int dx = 0; dx < scale; ++dx) {
                const QPoint at = centre * scale + QPoint(dx, dy);
                QVERIFY2(isRed(image.pixel(at)),
                         qPrintable(QStringLiteral("%1: (%2, %3) is not red")
                                        .arg(file)
                                        .arg(at.x())
                                        .arg(at.y())));
            }
        const double ratio = static_cast<double>(redPixels(image)) / (baseRed * scale * scale);
        QVERIFY2(ratio > 0.9 && ratio < 1.15,
                 qPrintable(QStringLiteral("%1: %2 times the scaled red of the 1x mark")
                                .arg(file)
                                .arg(ratio)));
    }
}

void TestAssets::programIconLayout() {
    const QByteArray data = readAsset(QStringLiteral("velmorade.ico"));
    QCOMPARE(qint64{data.size()}, kIconFileSize);
    // ICONDIR: reserved 0, type 1 (icon), one image.
    QCOMPARE(u16le(data, 0), 0);
    QCOMPARE(u16le(data, 2), 1);
    QCOMPARE(u16le(data, 4), 1);
    // ICONDIRENTRY
    QCOMPARE(u8(data, 6), 96);
    QCOMPARE(u8(data, 7), 92);
    QCOMPARE(u16le(data, 12), 8);  // bits per pixel
    const qint64 bytes = u32le(data, 14);
    const qint64 offset = u32le(data, 18);
    QCOMPARE(offset, qint64{22});
    QCOMPARE(offset + bytes, kIconFileSize);
    // The image is a DIB (BITMAPINFOHEADER), not a PNG stream.
    QVERIFY(!data.mid(offset, 8).startsWith("\x89PNG"));
    QCOMPARE(u32le(data, offset), qint64{40});
    QCOMPARE(u32le(data, offset + 4), qint64{96});
    QCOMPARE(u32le(data, offset + 8), qint64{2 * 92});  // colours and mask
    QCOMPARE(u16le(data, offset + 12), 1);
    QCOMPARE(u16le(data, offset + 14), 8);
    QCOMPARE(u32le(data, offset + 16), qint64{0});  // uncompressed

    // The AND mask follows the palette and the pixels, bottom row first,
    // 12 bytes a row: a set bit is a transparent pixel.
    const qsizetype mask = offset + 40 + 256 * 4 + 96 * 92;
    QCOMPARE(mask + 12 * 92, data.size());
    auto transparent = [&](int x, int y) {
        return (u8(data, mask + (91 - y) * 12 + x / 8) & (0x80 >> (x % 8))) != 0;
    };
    QVERIFY(transparent(0, 0));
    QVERIFY(transparent(95, 0));
    QVERIFY(!transparent(48, 60));  // the middle of the house
}

void TestAssets::programIconDecodes() {
    QImage icon(assetPath(QStringLiteral("velmorade.ico")));
    QVERIFY2(!icon.isNull(), "QImage cannot decode the icon");
    QCOMPARE(icon.size(), QSize(96, 92));
    QVERIFY(icon.hasAlphaChannel());
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(icon.pixel(48, 60)), 255);
}

void TestAssets::menuIcons_data() {
    QTest::addColumn<int>("side");
    for (int side : kIconSides)
        QTest::newRow(qPrintable(QString::number(side))) << side;
}

void TestAssets::menuIcons() {
    QFETCH(int, side);
    const QString file = QStringLiteral("icons/%1/velmorade.png").arg(side);
    const QByteArray data = readAsset(file);
    QVERIFY2(data.startsWith("\x89PNG\r\n\x1a\n"), qPrintable(file + " is not a PNG file"));
    QImage icon;
    QVERIFY(icon.loadFromData(data, "PNG"));
    QCOMPARE(icon.size(), QSize(side, side));
    QVERIFY(icon.hasAlphaChannel());
    const int last = side - 1;
    for (const QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)})
        QCOMPARE(qAlpha(icon.pixel(corner)), 0);
    QCOMPARE(qAlpha(icon.pixel(side / 2, side * 5 / 8)), 255);
}

namespace {

// WCAG relative luminance of an sRGB colour given as 0..1 components.
double luminance(double r, double g, double b) {
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

// The icon pixel laid over `panel`, as the panel shows it.
double luminanceOver(QRgb pixel, QRgb panel) {
    const double a = qAlpha(pixel) / 255.0;
    const auto over = [a](int c, int p) { return (c * a + p * (1.0 - a)) / 255.0; };
    return luminance(over(qRed(pixel), qRed(panel)), over(qGreen(pixel), qGreen(panel)),
                     over(qBlue(pixel), qBlue(panel)));
}

double contrastRatio(double l1, double l2) {
    return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
}

// The share of the silhouette's outline that stands out from `panel`: of
// the clear pixels touching the drawing, those with a mostly opaque pixel
// within two pixels that contrasts 3:1 or more with the panel.
double outlineContrastShare(const QImage& icon, QRgb panel) {
    const double panelLuminance = luminanceOver(panel, panel);
    const auto alphaAt = [&icon](int x, int y) {
        return icon.rect().contains(x, y) ? qAlpha(icon.pixel(x, y)) : 0;
    };
    int outline = 0, standing = 0;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) {
            if (alphaAt(x, y) != 0) continue;
            if (!alphaAt(x + 1, y) && !alphaAt(x - 1, y) && !alphaAt(x, y + 1) && !alphaAt(x, y - 1))
                continue;
            ++outline;
            double best = 1.0;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    if (alphaAt(x + dx, y + dy) >= 128)
                        best = std::max(best, contrastRatio(luminanceOver(icon.pixel(x + dx, y + dy), panel),
                                                            panelLuminance));
            if (best >= 3.0) ++standing;
        }
    return outline ? double(standing) / outline : 0.0;
}

}  // namespace

void TestAssets::menuIconsStandOutFromDarkAndLightPanels_data() {
    QTest::addColumn<int>("side");
    QTest::addColumn<QRgb>("panel");
    for (int side : kIconSides) {
        QTest::addRow("the %d-pixel icon on a dark dock", side) << side << qRgb(0x24, 0x24, 0x24);
        QTest::addRow("the %d-pixel icon on a white panel", side) << side << qRgb(0xff, 0xff, 0xff);
    }
}

void TestAssets::menuIconsStandOutFromDarkAndLightPanels() {
    QFETCH(int, side);
    QFETCH(QRgb, panel);
    QImage icon;
    QVERIFY(icon.loadFromData(readAsset(QStringLiteral("icons/%1/velmorade.png").arg(side)), "PNG"));
    icon = icon.convertToFormat(QImage::Format_ARGB32);
    const double share = outlineContrastShare(icon, panel);
    QVERIFY2(share >= 0.9, qPrintable(QStringLiteral("only %1% of the outline stands out").arg(share * 100, 0, 'f', 0)));
}

void TestAssets::resourceFileListsTheAssets() {
    QFile qrc(assetPath(QStringLiteral("assets.qrc")));
    QVERIFY(qrc.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&qrc);
    QSet<QString> listed;
    QString prefix;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("qresource"))
            prefix = xml.attributes().value(QLatin1String("prefix")).toString();
        else if (xml.name() == QLatin1String("file")) {
            const QString file = xml.readElementText();
            QCOMPARE(prefix, QStringLiteral("/assets"));
            QVERIFY2(!listed.contains(file), qPrintable(file + " is listed twice"));
            listed.insert(file);
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));

    QSet<QString> expected{QStringLiteral("velmorade.ico")};
    for (int n = 1; n <= kPictureCount; ++n) {
        expected.insert(pictureName(n));
        for (int scale : kLargerScales)
            expected.insert(largerPictureName(n, scale));
    }
    for (int side : kIconSides)
        expected.insert(QStringLiteral("icons/%1/velmorade.png").arg(side));
    QCOMPARE(listed, expected);
    for (const QString& file : std::as_const(listed))
        QVERIFY2(QFile::exists(assetPath(file)), qPrintable(file + " is missing"));
}

QTEST_GUILESS_MAIN(TestAssets)
#include "test_assets.moc"
