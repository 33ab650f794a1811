// A text box under the application's style paints Fusion's pixels, although
// its panel is drawn once over a flat ground and then copied
// (text_box_panel.h): every row and every column of a box, painted alone,
// and the whole box, twice over (drawn, then copied), are compared with
// Fusion's own, over grounds flat and not, in each state the box can be in.
#include <QtTest>

#include <QApplication>
#include <QLineEdit>
#include <QLinearGradient>
#include <QStyleFactory>
#include <memory>

#include "app/qt/group_box_frame.h"
#include "support/pixel_strips.h"

using velmorade::app::GroupBoxFrameStyle;

using velmorade::test::OnePixelStrips;
using velmorade::test::Render;
using velmorade::test::StripDiffers;

namespace {

enum class State { Plain, Focused, Disabled, ReadOnly };

}  // namespace

Q_DECLARE_METATYPE(State)

class TestTextBoxPanel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // A caret that does not blink is the same in every picture.
        QApplication::setCursorFlashTime(0);
    }
    void everyRowAndColumnIsFusions_data();
    void everyRowAndColumnIsFusions();
    void theCopyFollowsTheBox();
};

void TestTextBoxPanel::everyRowAndColumnIsFusions_data() {
    QTest::addColumn<QBrush>("ground");
    QTest::addColumn<State>("state");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("text");
    const QBrush light(QColor(239, 239, 239));
    QLinearGradient shaded(0, 0, 0, 40);
    shaded.setColorAt(0, QColor(250, 250, 250));
    shaded.setColorAt(1, QColor(120, 140, 160));
    QTest::newRow("an empty box of four characters on the window's ground")
        << light << State::Plain << QSize(34, 22) << QString();
    QTest::newRow("a box with a number on a dark ground")
        << QBrush(QColor(40, 40, 60)) << State::Plain << QSize(34, 22) << "57";
    QTest::newRow("a wide box that has the focus")
        << light << State::Focused << QSize(120, 24) << "Jet";
    QTest::newRow("a disabled box") << light << State::Disabled << QSize(60, 22) << "12";
    QTest::newRow("a read-only box") << light << State::ReadOnly << QSize(60, 22) << "12";
    QTest::newRow("a box on a shaded ground, drawn by Fusion itself")
        << QBrush(shaded) << State::Plain << QSize(60, 30) << "8";
    QTest::newRow("a box too small for its rounded corners")
        << light << State::Plain << QSize(4, 3) << QString();
}

void TestTextBoxPanel::everyRowAndColumnIsFusions() {
    QFETCH(QBrush, ground);
    QFETCH(State, state);
    QFETCH(QSize, size);
    QFETCH(QString, text);

    GroupBoxFrameStyle ours(QStyleFactory::create(QStringLiteral("Fusion")));
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QWidget window;
    window.resize(2 * size.width() + 40, size.height() + 20);
    QWidget oursGround(&window);
    QWidget fusionsGround(&window);
    QLineEdit oursBox(text, &oursGround);
    QLineEdit fusionsBox(text, &fusionsGround);
    for (QWidget* g : {&oursGround, &fusionsGround}) {
        QPalette palette = g->palette();
        palette.setBrush(QPalette::Window, ground);
        g->setPalette(palette);
        g->setAutoFillBackground(true);
        g->resize(size.width() + 10, size.height() + 10);
    }
    fusionsGround.move(size.width() + 20, 0);
    for (QLineEdit* box : {&oursBox, &fusionsBox}) {
        box->setGeometry(QRect(QPoint(5, 5), size));
        box->setEnabled(state != State::Disabled);
        box->setReadOnly(state == State::ReadOnly);
        // Only the box taken in the focused state gets it, by hand.
        if (state != State::Focused) box->setFocusPolicy(Qt::NoFocus);
    }
    oursBox.setStyle(&ours);
    fusionsBox.setStyle(fusion.get());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The focus goes to each box in turn, its picture taken while it has it.
    const auto render = [&](QLineEdit* box, QWidget* g, const QRegion& region) {
        if (state == State::Focused) {
            window.activateWindow();
            box->setFocus();
            if (!box->hasFocus()) return QImage();
        }
        return Render(g, region);
    };
    if (state == State::Focused) {
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    // A strip one pixel across, at every place: the ground beneath is looked
    // at only where the paint reaches.
    for (const QRect& strip : OnePixelStrips(oursGround.size())) {
        const QImage a = render(&oursBox, &oursGround, strip);
        const QImage b = render(&fusionsBox, &fusionsGround, strip);
        QVERIFY(!a.isNull() && !b.isNull());
        QVERIFY2(a == b, qPrintable(StripDiffers(strip)));
    }
    // And the whole box, twice: the second from the copy.
    const QImage expected = render(&fusionsBox, &fusionsGround, fusionsGround.rect());
    QCOMPARE(render(&oursBox, &oursGround, oursGround.rect()), expected);
    QCOMPARE(render(&oursBox, &oursGround, oursGround.rect()), expected);
}

void TestTextBoxPanel::theCopyFollowsTheBox() {
    // A copy answers only for what it was drawn for: after a change of the
    // box's size, state, palette or ground, and back, each picture is
    // Fusion's own, whether drawn anew or copied.
    GroupBoxFrameStyle ours(QStyleFactory::create(QStringLiteral("Fusion")));
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QWidget window;
    window.resize(300, 80);
    QWidget oursGround(&window);
    QWidget fusionsGround(&window);
    QLineEdit oursBox(QStringLiteral("42"), &oursGround);
    QLineEdit fusionsBox(QStringLiteral("42"), &fusionsGround);
    fusionsGround.move(150, 0);
    for (QWidget* g : {&oursGround, &fusionsGround}) {
        g->setAutoFillBackground(true);
        g->resize(140, 70);
    }
    for (QLineEdit* box : {&oursBox, &fusionsBox}) box->setFocusPolicy(Qt::NoFocus);
    oursBox.setStyle(&ours);
    fusionsBox.setStyle(fusion.get());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const auto both = [&](const std::function<void(QWidget*, QLineEdit*)>& change) {
        change(&oursGround, &oursBox);
        change(&fusionsGround, &fusionsBox);
    };
    const std::vector<std::function<void(QWidget*, QLineEdit*)>> changes = {
        [](QWidget*, QLineEdit* box) { box->setGeometry(5, 5, 34, 22); },
        [](QWidget*, QLineEdit* box) { box->setGeometry(5, 5, 90, 40); },
        [](QWidget*, QLineEdit* box) { box->setEnabled(false); },
        [](QWidget*, QLineEdit* box) { box->setEnabled(true); },
        [](QWidget*, QLineEdit* box) {
            QPalette palette = box->palette();
            palette.setColor(QPalette::Base, QColor(255, 250, 200));
            box->setPalette(palette);
        },
        [](QWidget*, QLineEdit* box) { box->setPalette(QPalette()); },
        [](QWidget* g, QLineEdit*) {
            QPalette palette = g->palette();
            palette.setColor(QPalette::Window, QColor(30, 90, 30));
            g->setPalette(palette);
        },
        [](QWidget* g, QLineEdit*) { g->setPalette(QPalette()); },
        [](QWidget*, QLineEdit* box) { box->setGeometry(5, 5, 34, 22); },
    };
    for (std::size_t pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < changes.size(); ++i) {
            both(changes[i]);
            QVERIFY2(Render(&oursGround, oursGround.rect()) ==
                         Render(&fusionsGround, fusionsGround.rect()),
                     qPrintable(QStringLiteral("after change %1 of pass %2").arg(i).arg(pass)));
        }
}

QTEST_MAIN(TestTextBoxPanel)
#include "test_text_box_panel.moc"
