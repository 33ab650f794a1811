// What a window's Announcer says on the real widgets, offscreen: every press
// that resolves once, a repeat included; nothing, and nothing stale kept,
// for a press that resolves nothing; and a refused press's words only once
// the focus is in the field they name. The announcement events need a
// running accessibility bridge, which the offscreen platform has not: the
// end-to-end test hears them through a screen reader.
#include <QtTest>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "app/qt/mirror/accessibility.h"
#include "app/qt/windows/qt_program.h"
#include "support/binding_test_main.h"
#include "support/scripted_draws.h"

using velmorade::app::Announcer;
using velmorade::app::QtProgram;
using velmorade::app::QtWindow;
using velmorade::rules::NumberFormat;
using velmorade::testing::ScriptedDraws;

namespace {

// Closes the next modal box that opens with OK.
void CloseNextBox() {
    QTimer::singleShot(0, qApp, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Ok)->click();
        else
            CloseNextBox();
    });
}

}  // namespace

class TestAnnouncer : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void eachPressIsSaidOnceAndNothingStaleStays();
    void aRefusedBurstIsSaidOnceItsListHasTheFocus();

private:
    void start(ScriptedDraws draws) {
        draws_ = std::make_unique<ScriptedDraws>(std::move(draws));
        program_ = std::make_unique<QtProgram>(*draws_, NumberFormat{","});
        QVERIFY(QTest::qWaitForWindowExposed(&main()));
        announcer_ = main().findChild<Announcer*>();
        QVERIFY(announcer_);
    }
    QtWindow& main() { return *program_->window(program_->program().mainWindow()); }
    template <typename W = QWidget>
    W* widget(const char* name) {
        return qobject_cast<W*>(main().widget(std::string_view(name)));
    }
    void click(const char* button) {
        QTest::mouseClick(widget<QPushButton>(button), Qt::LeftButton);
    }
    void typeInto(QLineEdit* field, const QString& text) {
        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    std::unique_ptr<ScriptedDraws> draws_;
    std::unique_ptr<QtProgram> program_;
    Announcer* announcer_ = nullptr;
};

void TestAnnouncer::cleanup() {
    program_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    draws_.reset();
}

void TestAnnouncer::eachPressIsSaidOnceAndNothingStaleStays() {
    start(ScriptedDraws::D100({50}));
    typeInto(widget<QLineEdit>("Text1"), "10");
    typeInto(widget<QLineEdit>("Text2"), "10");

    // "Annonce" twice on the same values: said twice, though the second
    // changes nothing on screen.
    click("Command1");
    QCOMPARE(announcer_->spoken(), 1);
    QCOMPARE(announcer_->words(), QString("Seuil : 50"));
    click("Command1");
    QCOMPARE(announcer_->spoken(), 2);
    QCOMPARE(announcer_->words(), QString("Seuil : 50"));

    click("Command2");
    QCOMPARE(announcer_->spoken(), 3);
    QCOMPARE(announcer_->words(), QString("Seuil : 50, Résultat : Réussite, jet 50"));

    // "Réinitialise" clears the results and says nothing; the notification
    // no longer names the roll.
    click("Command2");
    QCOMPARE(announcer_->spoken(), 3);
    QCOMPARE(announcer_->words(), QString());

    // A warning's press says nothing of its own (the box speaks) and leaves
    // no earlier words behind.
    typeInto(widget<QLineEdit>("Text1"), "10");
    typeInto(widget<QLineEdit>("Text2"), "10");
    click("Command1");
    QCOMPARE(announcer_->spoken(), 4);
    typeInto(widget<QLineEdit>("Text1"), "1O");
    CloseNextBox();
    click("Command1");
    QCOMPARE(announcer_->spoken(), 4);
    QCOMPARE(announcer_->words(), QString());
    QCOMPARE(draws_->taken(), std::size_t(1));
}

void TestAnnouncer::aRefusedBurstIsSaidOnceItsListHasTheFocus() {
    start(ScriptedDraws());
    QTest::mouseClick(widget<QRadioButton>("Option1"), Qt::LeftButton);
    auto* list = widget<QComboBox>("Combo1");
    QVERIFY(list);
    typeInto(list->lineEdit(), "x");
    typeInto(widget<QLineEdit>("Text5"), "40");

    // What had been said when the list got the focus back.
    int spokenWhenFocused = -1;
    QObject listening;  // the connection ends with the test
    connect(qApp, &QApplication::focusChanged, &listening, [&](QWidget*, QWidget* now) {
        if (now == list->lineEdit() || now == list) spokenWhenFocused = announcer_->spoken();
    });
    const int before = announcer_->spoken();
    click("Command7");
    QCOMPARE(announcer_->spoken(), before + 1);
    QCOMPARE(announcer_->words(),
             QString("Cible 1\u00A0: «\u00A0x\u00A0» n'est pas un nombre de balles."));
    QCOMPARE(spokenWhenFocused, before);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list));
    // Its text selected, so that what is typed next replaces it.
    QCOMPARE(list->lineEdit()->selectedText(), QString("x"));
}

VELMORADE_BINDING_TEST_MAIN(TestAnnouncer)

#include "test_announcer.moc"
