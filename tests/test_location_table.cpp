// The hit-location table: which picture each roll text shows, and which
// texts are no keys at all.
#include <QtTest>

#include <map>
#include <set>
#include <string>

#include "location/location_table.h"

using velmorade::location::LocationPictures;
using velmorade::location::LookUpHitLocation;

namespace {

// The design's table, written out here on its own so that a slip in the
// program's copy shows up as a mismatch.
struct DesignRange {
    // Both bounds belong to the range, so a range of one roll has first equal to last.
    int first;
    int last;
    const char* picture;
    // Used only in the name of the test row; the comparison rests on the picture alone.
    const char* location;
};

// The ranges cover 1 to 100 in ascending order with no gap and no overlap, and each of Image2 to
// Image34 stands in exactly one row. An edit must keep both properties, because the tests further
// down check them on the program's table without reading this one.
const DesignRange kDesign[] = {
    {1, 1, "Image6", "mouth"},
    {2, 2, "Image27", "nose"},
    {3, 3, "Image28", "right eye"},
    {4, 4, "Image29", "left eye"},
    {5, 5, "Image18", "forehead"},
    {6, 9, "Image5", "left forearm"},
    {10, 13, "Image4", "right forearm"},
    {14, 16, "Image8", "left upper arm"},
    {17, 19, "Image7", "right upper arm"},
    {20, 21, "Image24", "left hand"},
    {22, 23, "Image23", "right hand"},
    {24, 24, "Image13", "left elbow"},
    {25, 25, "Image12", "right elbow"},
    {26, 26, "Image11", "neck"},
    {27, 30, "Image16", "right shoulder"},
    {31, 34, "Image17", "left shoulder"},
    {35, 41, "Image32", "right lung"},
    {42, 48, "Image33", "left lung and heart"},
    {49, 50, "Image34", "sternum"},
    {51, 60, "Image2", "abdomen"},
    {61, 62, "Image3", "groin"},
    {63, 66, "Image21", "right hip"},
    {67, 70, "Image22", "left hip"},
    {71, 71, "Image9", "right ankle"},
    {72, 72, "Image10", "left ankle"},
    {73, 77, "Image14", "right thigh"},
    {78, 82, "Image15", "left thigh"},
    {83, 84, "Image19", "right knee"},
    {85, 86, "Image20", "left knee"},
    {87, 90, "Image25", "right calf"},
    {91, 94, "Image26", "left calf"},
    {95, 97, "Image30", "right foot"},
    {98, 100, "Image31", "left foot"},
};

// Passes the length along, since a string_view need not end in a null character. The QString
// result has the same type as the test columns, which QCOMPARE needs.
QString Name(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. The design table is checked roll by roll, then the other tests check
// properties that hold over the whole table.
class TestLocationTable : public QObject {
    Q_OBJECT

private slots:
    void rangesOfTheDesign_data();
    void rangesOfTheDesign();
    void textsThatAreNoKeys_data();
    void textsThatAreNoKeys();
    void everyKeyShowsALocationPicture();
    void everyLocationPictureIsReached();
    void eachPicturesKeysFormOneRange();
    void picturesAreListedWithTheirResources();
};

// Makes one row per design range. {6, 9, "Image5", "left forearm"} becomes "rolls 6 to 9 are the
// left forearm", while {1, 1, "Image6", "mouth"} takes the singular form "roll 1 is the mouth".
void TestLocationTable::rangesOfTheDesign_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QString>("picture");
    for (const DesignRange& r : kDesign) {
        if (r.first == r.last)
            QTest::addRow("roll %d is the %s", r.first, r.location) << r.first << r.last
                                                                   << QString(r.picture);
        else
            QTest::addRow("rolls %d to %d are the %s", r.first, r.last, r.location)
                << r.first << r.last << QString(r.picture);
    }
}

// Every roll of the range, its bounds included, shows the range's picture.
void TestLocationTable::rangesOfTheDesign() {
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QString, picture);
    for (int roll = first; roll <= last; ++roll) {
        const std::string key = std::to_string(roll);
        const auto found = LookUpHitLocation(key);
        // Must come before the next line, which reads through the optional; the key is the
        // message, so a failure names the missing roll.
        QVERIFY2(found.has_value(), key.c_str());
        QCOMPARE(Name(found->name), picture);
    }
}

void TestLocationTable::textsThatAreNoKeys_data() {
    // The column holds bytes with their own length, so a text may contain a null character.
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("zero is no roll") << QByteArray("0");
    QTest::newRow("one past the last roll is no key") << QByteArray("101");
    QTest::newRow("a thousand is no key") << QByteArray("1000");
    QTest::newRow("a leading zero makes no key") << QByteArray("05");
    QTest::newRow("two leading zeros make no key") << QByteArray("005");
    QTest::newRow("a zero before the last roll makes no key") << QByteArray("0100");
    QTest::newRow("a text with a leading blank is no key") << QByteArray(" 5");
    QTest::newRow("a text with a trailing blank is no key") << QByteArray("5 ");
    QTest::newRow("a text with a leading tab is no key") << QByteArray("\t5");
    QTest::newRow("a decimal part with a point makes no key") << QByteArray("5.0");
    QTest::newRow("a decimal part with a comma makes no key") << QByteArray("5,0");
    QTest::newRow("a plus sign makes no key") << QByteArray("+5");
    QTest::newRow("a minus sign makes no key") << QByteArray("-5");
    QTest::newRow("an exponent makes no key") << QByteArray("1e1");
    QTest::newRow("a letter after the digits makes no key") << QByteArray("42a");
    QTest::newRow("a word is no key") << QByteArray("abc");
    // The explicit size 2 keeps the null character. Without it the array would end at the null and
    // hold just "5", which is a key.
    QTest::newRow("a null character after the digits makes no key") << QByteArray("5\0", 2);
    QTest::newRow("the empty text is no key") << QByteArray("");
}

void TestLocationTable::textsThatAreNoKeys() {
    QFETCH(QByteArray, text);
    // Built from pointer and size so that a null character inside the text reaches the lookup.
    const auto found = LookUpHitLocation(std::string_view(text.constData(), size_t(text.size())));
    // The message names the picture found by mistake; the conditional avoids reading through an
    // empty optional when there is none.
    QVERIFY2(!found.has_value(), found ? found->name.data() : "");
}

// Each of the 100 keys gives one of Image2 to Image34, never the base chart,
// and the picture it gives carries its own name and resource.
void TestLocationTable::everyKeyShowsALocationPicture() {
    for (int roll = 1; roll <= 100; ++roll) {
        const std::string key = std::to_string(roll);
        const auto found = LookUpHitLocation(key);
        QVERIFY2(found.has_value(), key.c_str());
        // The lower bound 2 shuts out number 1, the base chart.
        QVERIFY2(found->number >= 2 && found->number <= 34, key.c_str());
        // The number is the reference for both strings: roll 42 gives number 33, so the name must
        // be "Image33" and the resource ":/assets/Image33.gif".
        const std::string name = "Image" + std::to_string(found->number);
        QCOMPARE(std::string(found->name), name);
        QCOMPARE(std::string(found->resource), ":/assets/" + name + ".gif");
    }
}

void TestLocationTable::everyLocationPictureIsReached() {
    // A set drops the repeats, as rolls 42 to 48 all add the one name "Image33". Comparing whole
    // sets fails on a picture no roll reaches as well as on an unexpected one.
    std::set<std::string> reached;
    for (int roll = 1; roll <= 100; ++roll)
        if (const auto found = LookUpHitLocation(std::to_string(roll)))
            reached.insert(std::string(found->name));
    std::set<std::string> expected;
    for (int n = 2; n <= 34; ++n) expected.insert("Image" + std::to_string(n));
    QCOMPARE(reached, expected);
}

// Among the rolls 2 to 100 a picture's keys are one run with no gap.
void TestLocationTable::eachPicturesKeysFormOneRange() {
    struct Run {
        int first = 0, last = 0, count = 0;
    };
    // Indexing the map with a new name creates a zeroed Run, so a count of 0 marks the first roll
    // seen for that picture.
    std::map<std::string, Run> runs;
    for (int roll = 2; roll <= 100; ++roll) {
        const auto found = LookUpHitLocation(std::to_string(roll));
        QVERIFY(found.has_value());
        Run& run = runs[std::string(found->name)];
        if (run.count == 0) run.first = roll;
        run.last = roll;
        ++run.count;
    }
    // The count equals the span only when no roll is missing in between. Image33 has first 42,
    // last 48 and count 7, and 48 - 42 + 1 = 7; a stray extra key at 60 would give count 8 against
    // a span of 19.
    for (const auto& [name, run] : runs)
        QVERIFY2(run.count == run.last - run.first + 1, name.c_str());
}

void TestLocationTable::picturesAreListedWithTheirResources() {
    QCOMPARE(LocationPictures.size(), std::size_t(34));
    // The list starts with the base chart, so index 0 holds number 1 and each number is its index
    // plus one.
    for (std::size_t i = 0; i < LocationPictures.size(); ++i) {
        const std::string name = "Image" + std::to_string(i + 1);
        QCOMPARE(LocationPictures[i].number, int(i) + 1);
        QCOMPARE(std::string(LocationPictures[i].name), name);
        QCOMPARE(std::string(LocationPictures[i].resource), ":/assets/" + name + ".gif");
    }
}

// Generates a main without an application object, which these plain lookups do not need. The moc
// include below it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestLocationTable)
#include "test_location_table.moc"
