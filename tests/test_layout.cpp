// The layout follows the desktop's font, offscreen: the scale a font gives,
// how twips round to pixels, and every design caption fitting its box at
// the sizes a desktop offers, in two families.
#include <QtTest>

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QPushButton>
#include <memory>

#include "app/qt/mirror/layout_scale.h"
#include "app/qt/windows/qt_program.h"
#include "support/binding_test_main.h"
#include "app/shell/main_window.h"
#include "location/location_window.h"
#include "support/scripted_draws.h"

using velmorade::app::CaptionRoom;
using velmorade::app::ControlKind;
using velmorade::app::LayoutScale;
using velmorade::app::MeasureCaption;
using velmorade::app::QtProgram;
using velmorade::app::QtWindow;
using velmorade::app::Window;
using velmorade::rules::NumberFormat;
using velmorade::testing::ScriptedDraws;

// Texts of four characters a field must show whole: a negative count, a
// decimal, letters.
const QStringList kFieldTexts = {"-100", "10,5", "abcd"};

// Tests the layout from the arithmetic up to the real windows. The first tests compare LayoutScale
// with numbers worked out by hand; the last opens the program under a changed application font and
// measures its controls through checkCaptions(), which ends by calling checkFields(). The
// application font is shared by the whole process, so it is saved once at the start and put back
// after every row.
class TestLayout : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void theTestsRunAtTheDesignScale();
    void theScaleFollowsTheFontsEm_data();
    void theScaleFollowsTheFontsEm();
    void placesRoundToTheNearestPixelAndLengthsUp_data();
    void placesRoundToTheNearestPixelAndLengthsUp();
    void everyCaptionFitsItsBox_data();
    void everyCaptionFitsItsBox();

private:
    // Checks every control of `window` that shows a design caption.
    void checkCaptions(QtWindow& window, const QString& family);
    // Checks that every text box and every list's field of `window` shows
    // each of kFieldTexts whole.
    void checkFields(QtWindow& window);

    // The application font as it was before any test changed it; cleanup() restores it, so the
    // order of the tests does not matter.
    QFont desktopFont_;
    std::unique_ptr<ScriptedDraws> draws_;
    std::unique_ptr<QtProgram> program_;
};

void TestLayout::initTestCase() {
    desktopFont_ = QApplication::font();
    // As the program's start hands them in.
    LayoutScale::FitCaptionsOf(
        {velmorade::app::MainWindowTable(), velmorade::location::LocationWindowTable()});
}

// Runs after every row, also after those that built no program, where the resets do nothing. The
// windows go before the font is restored, so they are not laid out again on their way out.
void TestLayout::cleanup() {
    program_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    draws_.reset();
    QApplication::setFont(desktopFont_);
}

void TestLayout::theTestsRunAtTheDesignScale() {
    // The other binding tests and the benchmarks compare pixels with the
    // design's; they rely on this environment laying out at 12 exactly.
    QCOMPARE(LayoutScale::FromApplicationFont().twipsPerPixel(), 12.0);
}

// The em in pixels is points * dpi / 72, and the twips per pixel are 144 / em. So 9 points at 96
// dpi give an em of 12 and 12 twips, 11.25 points give 15 and 9.6, and 18 points give 24 and 6.
void TestLayout::theScaleFollowsTheFontsEm_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("points");     // used when pixels is 0
    QTest::addColumn<int>("pixels");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<double>("twipsPerPixel");
    QTest::newRow("the design font, 9 points at 96 dpi, gives 12")
        << "DejaVu Sans" << 9.0 << 0 << 96.0 << 12.0;
    QTest::newRow("another family at 9 points lays out as designed")
        << "Cantarell" << 9.0 << 0 << 96.0 << 12.0;
    QTest::newRow("11.25 points is an em of 15 pixels")
        << "DejaVu Sans" << 11.25 << 0 << 96.0 << 9.6;
    QTest::newRow("twice the points, half the twips") << "DejaVu Sans" << 18.0 << 0 << 96.0 << 6.0;
    // 8 points would be an em of 10.67 pixels and 13.5 twips per pixel, a smaller window. The
    // scale stops at 12, so the layout grows with the font but does not shrink below the design.
    QTest::newRow("a smaller font keeps the design's room")
        << "DejaVu Sans" << 8.0 << 0 << 96.0 << 12.0;
    QTest::newRow("a 120-dpi screen shows 9 points bigger")
        << "DejaVu Sans" << 9.0 << 0 << 120.0 << 9.6;
    // The pixel size is already the em: 144 / 16 = 9. Were the 120 dpi applied as well, the result
    // would differ.
    QTest::newRow("a font sized in pixels counts as it is, whatever the dpi")
        << "DejaVu Sans" << 0.0 << 16 << 120.0 << 9.0;
    // With a dpi of 0 the em of a font sized in points cannot be worked out, so the scale falls
    // back to 12 even for 14 points.
    QTest::newRow("an unknown dpi keeps the design") << "DejaVu Sans" << 14.0 << 0 << 0.0 << 12.0;
}

void TestLayout::theScaleFollowsTheFontsEm() {
    QFETCH(QString, family);
    QFETCH(double, points);
    QFETCH(int, pixels);
    QFETCH(double, dpi);
    QFETCH(double, twipsPerPixel);
    QFont font(family);
    // A QFont holds either a pixel size or a point size, and setting one discards the other, so
    // only the one that the row gives is set.
    if (pixels > 0)
        font.setPixelSize(pixels);
    else
        font.setPointSizeF(points);
    QCOMPARE(LayoutScale::ForFont(font, dpi).twipsPerPixel(), twipsPerPixel);
}

void TestLayout::placesRoundToTheNearestPixelAndLengthsUp_data() {
    QTest::addColumn<double>("emPixels");
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("extent");
    // 6972 / 12 = 581 with nothing left over, so place and length agree.
    QTest::newRow("the design scale divides the design's twips exactly")
        << 12.0 << 6972 << 581 << 581;
    // 244 / 12 = 20.33: the nearest pixel is 20, but a length of 20 would be smaller than the
    // design's, so it becomes 21.
    QTest::newRow("a third of a pixel: the place rounds down, the length up")
        << 12.0 << 244 << 20 << 21;
    // An em of 15 gives 9.6 twips per pixel, and 1560 / 9.6 = 162.5, which goes up to 163 either
    // way.
    QTest::newRow("half a pixel places away from zero") << 15.0 << 1560 << 163 << 163;
    QTest::newRow("a quarter pixel more of length is a whole pixel more")
        << 15.0 << 252 << 26 << 27;
    // 96 / 9.6 is 10, but 9.6 has no exact binary form. Rounding up a quotient a hair above 10
    // would give 11, so the length must allow for that error.
    QTest::newRow("a whole number of pixels gains none from rounding error")
        << 15.0 << 96 << 10 << 10;
    // The em is 18.67 pixels, so a pixel is about 7.71 twips and 252 twips are 32.67 pixels: 33
    // for the place and for the length.
    QTest::newRow("at 14 points of 96 dpi") << 14.0 * 96 / 72 << 252 << 33 << 33;
    QTest::newRow("zero stays zero") << 15.0 << 0 << 0 << 0;
}

void TestLayout::placesRoundToTheNearestPixelAndLengthsUp() {
    QFETCH(double, emPixels);
    QFETCH(int, twips);
    QFETCH(int, position);
    QFETCH(int, extent);
    const LayoutScale scale = LayoutScale::ForEmPixels(emPixels);
    QCOMPARE(scale.position(twips), position);
    QCOMPARE(scale.extent(twips), extent);
    // Never smaller than the design proportion.
    QVERIFY(scale.extent(twips) * scale.twipsPerPixel() >= twips - 1e-6);
}

void TestLayout::everyCaptionFitsItsBox_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("points");
    // Three families at six sizes make 18 rows. The 8-point rows keep the design's scale, and the
    // larger sizes test that boxes and text grow together.
    for (const char* family : {"DejaVu Sans", "DejaVu Sans Mono", "Cantarell"})
        for (int points : {8, 9, 10, 11, 12, 14})
            QTest::newRow(qPrintable(QString("%1 at %2 points").arg(family).arg(points)))
                << QString(family) << points;
}

void TestLayout::everyCaptionFitsItsBox() {
    QFETCH(QString, family);
    QFETCH(int, points);
    // What a desktop's font setting does: the application font, before the
    // windows open.
    QApplication::setFont(QFont(family, points));
    // No draws are scripted, as this test opens windows and rolls nothing.
    draws_ = std::make_unique<ScriptedDraws>();
    program_ = std::make_unique<QtProgram>(*draws_, NumberFormat{","});
    Window& mainModel = *program_->program().mainWindow();
    QtWindow& main = *program_->window(&mainModel);
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // Pressed on the model instead of with the mouse. It opens the location window, so the pointer
    // taken on the next line is valid only after this succeeded.
    QVERIFY(mainModel.press(mainModel.id("Command9")));
    QtWindow& location = *program_->window(program_->program().locationWindow());

    // The windows and the pictures grow with the font.
    const LayoutScale scale = LayoutScale::FromApplicationFont();
    // The sizes are the design's in twips, turned into pixels as lengths, that is rounded up. At
    // the design scale the main window is 6972 / 12 = 581 by 3612 / 12 = 301 pixels, and the
    // picture 249 by 289.
    QCOMPARE(main.size(), QSize(scale.extent(6972), scale.extent(3612)));
    QCOMPARE(location.widget(std::string_view("Image1"))->size(),
             QSize(scale.extent(2988), scale.extent(3468)));

    // A failed check inside a helper leaves only that helper: the row is marked as failed, but the
    // second window is still examined.
    checkCaptions(main, family);
    checkCaptions(location, family);
}

void TestLayout::checkCaptions(QtWindow& window, const QString& family) {
    Window& model = *window.model();
    for (std::size_t id = 0; id < model.size(); ++id) {
        const auto& c = model.control(id);
        const QString text = QString::fromStdString(c.text);
        if (text.isEmpty() || c.kind == ControlKind::Picture) continue;
        // Hidden controls too: their widgets are made when asked for.
        QWidget* w = window.widget(id);
        QCOMPARE(QFontInfo(w->font()).family(), family);
        const QString where = QString::fromStdString(c.name) + " \"" + text + "\"";
        // What the layout measured the caption by, for the widget as it is:
        // its size, its font, its style and, for a frame, its title as shown.
        const QString shown =
            c.kind == ControlKind::Frame ? static_cast<QGroupBox*>(w)->title() : text;
        const CaptionRoom caption = MeasureCaption(c.kind, shown, w->size(), w->font(), *w->style());
        switch (c.kind) {
        case ControlKind::Label:
        case ControlKind::PushButton:
            QVERIFY2(caption.fits(), qPrintable(QString("%1 needs %2x%3 in %4x%5")
                                                    .arg(where)
                                                    .arg(caption.needed.width())
                                                    .arg(caption.needed.height())
                                                    .arg(caption.room.width())
                                                    .arg(caption.room.height())));
            break;
        case ControlKind::Frame:
            QVERIFY2(caption.fits(), qPrintable(QString("%1 runs to %2 in a frame %3 wide")
                                                    .arg(where)
                                                    .arg(caption.needed.width() - 1)
                                                    .arg(caption.room.width())));
            break;
        case ControlKind::TextBox:
        case ControlKind::DropDownList:
        case ControlKind::OptionButton:
        case ControlKind::Picture:
            break;
        }
    }
    checkFields(window);
}

void TestLayout::checkFields(QtWindow& window) {
    Window& model = *window.model();
    for (std::size_t id = 0; id < model.size(); ++id) {
        const auto& c = model.control(id);
        // The text boxes and the lists' fields.
        if (c.kind != ControlKind::TextBox && c.kind != ControlKind::DropDownList) continue;
        // The hit-location window's Text1 keeps the roll used and is never
        // shown.
        if (model.table().name == "Localisation" && c.name == "Text1") continue;
        // Hidden controls are included, as their widgets are made on request.
        QWidget* w = window.widget(id);
        auto* list = qobject_cast<QComboBox*>(w);
        // A list is measured by its inner line edit, which a QComboBox has only when it is
        // editable. The check that follows therefore also requires the lists to be editable.
        auto* edit = list ? list->lineEdit() : qobject_cast<QLineEdit*>(w);
        QVERIFY(edit);
        if (c.kind == ControlKind::DropDownList) {
            // A hidden list places its field at the resize its showing
            // delivers; deliver it now.
            if (w->testAttribute(Qt::WA_PendingResizeEvent)) {
                // Sent, not posted, so the list has placed its field before the geometry is read
                // below. An invalid old size stands for "no size before".
                QResizeEvent resize(w->size(), QSize());
                QCoreApplication::sendEvent(w, &resize);
            }
            // The field lies inside the list, clear of its arrow.
            QStyleOptionComboBox option;
            option.initFrom(w);
            // The style may place the arrow differently in an editable list, so the option has to
            // say that this one is editable, which initFrom() does not fill in.
            option.editable = true;
            option.subControls = QStyle::SC_All;
            const QRect arrow =
                w->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, w);
            // Both rectangles are in the list's own coordinates, so they can be compared directly.
            QVERIFY(w->rect().contains(edit->geometry()));
            QVERIFY2(!edit->geometry().intersects(arrow),
                     qPrintable(QString("%1's field runs under its arrow").arg(QString::fromStdString(c.name))));
        }
        // The room the box leaves its text: its contents less the style's
        // frame, the text margins and the box's own two pixels a side.
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.rect = edit->rect();
        // A field without a frame gets a line width of 0, so the style takes no frame off its
        // contents. That applies to any field whose frame has been turned off, such as one placed
        // inside a list.
        option.lineWidth =
            edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
        const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                                   .marginsRemoved(edit->textMargins());
        // With contents 40 pixels wide, 36 are left for text. A text of exactly 36 pixels passes,
        // and one of 37 would scroll in the field and fails.
        const int room = contents.width() - 2 * 2;
        const QFontMetrics metrics(edit->font());
        // Measured with the field's own font, as letters and digits differ in width and the widest
        // of the three texts changes with the family.
        for (const QString& text : kFieldTexts) {
            QVERIFY2(metrics.horizontalAdvance(text) <= room,
                     qPrintable(QString("%1 shows %2 pixels of \"%3\", %4 wide")
                                    .arg(QString::fromStdString(c.name))
                                    .arg(room)
                                    .arg(text)
                                    .arg(metrics.horizontalAdvance(text))));
        }
    }
}

VELMORADE_BINDING_TEST_MAIN(TestLayout)

#include "test_layout.moc"
