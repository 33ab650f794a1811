// What a screen reader hears, offscreen: the names of the lists, of the
// result labels before and after a roll, and of the location pictures. The
// name-change events need a running accessibility bridge, which the
// offscreen platform has not: the end-to-end test hears them through AT-SPI.
#include <QtTest>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "app/qt/mirror/accessibility.h"

#include "app/qt/windows/qt_program.h"
#include "support/binding_test_main.h"
#include "support/scripted_draws.h"

using velmorade::app::QtProgram;
using velmorade::app::QtWindow;
using velmorade::app::Window;
using velmorade::rules::NumberFormat;
using velmorade::testing::ScriptedDraws;

namespace {

QString SpokenName(QWidget* widget) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
    return a ? a->text(QAccessible::Name) : QString("(no interface)");
}


}  // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void listsAreNamedAfterTheirPromptAndTarget();
    void emptyOrUntouchedResultsAreNamedAfterTheirHeading_data();
    void emptyOrUntouchedResultsAreNamedAfterTheirHeading();
    void aRollRenamesTheResults();
    void burstFireResultsCarryTheirHeadings();
    void theShownPictureIsNamedAfterItsLocation();
    void theTreeIsFramesOfPanelsInTabOrder();
    void aPressIsAnnouncedWithWhatItShows_data();
    void aPressIsAnnouncedWithWhatItShows();

private:
    void start(ScriptedDraws draws) {
        draws_ = std::make_unique<ScriptedDraws>(std::move(draws));
        program_ = std::make_unique<QtProgram>(*draws_, NumberFormat{","});
        QVERIFY(QTest::qWaitForWindowExposed(&main()));
    }
    QtWindow& main() { return *program_->window(program_->program().mainWindow()); }
    Window& model() { return *program_->program().mainWindow(); }
    QWidget* widget(const char* name) { return main().widget(std::string_view(name)); }

    std::unique_ptr<ScriptedDraws> draws_;
    std::unique_ptr<QtProgram> program_;
};

void TestAccessibility::cleanup() {
    program_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    draws_.reset();
}

void TestAccessibility::listsAreNamedAfterTheirPromptAndTarget() {
    start(ScriptedDraws());
    for (int k = 1; k <= 8; ++k) {
        const QString expected = QString("Nbr. Balles ? cible %1").arg(k);
        auto* list = qobject_cast<QComboBox*>(widget(qPrintable(QString("Combo%1").arg(k))));
        QVERIFY(list);
        QCOMPARE(SpokenName(list), expected);
        // Still a combo box whose value is what its field shows.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(list);
        QCOMPARE(a->role(), QAccessible::ComboBox);
        QCOMPARE(a->text(QAccessible::Value), QString("0"));
        // The field takes the focus: read by its text ("0") it would say
        // nothing of what it is.
        QCOMPARE(SpokenName(list->lineEdit()), expected);
    }
}

void TestAccessibility::emptyOrUntouchedResultsAreNamedAfterTheirHeading_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("expected");
    QTest::newRow("the empty resistance threshold says its heading alone")
        << "Label5" << "Seuil :";
    QTest::newRow("the empty resistance verdict, not its frame's caption")
        << "Label6" << "Résultat :";
    QTest::newRow("the empty knock-out threshold") << "Label11" << "Seuil :";
    QTest::newRow("the empty knock-out verdict") << "Label12" << "Résultat :";
    QTest::newRow("the empty knock-out damage") << "Label14" << "Dommages :";
    QTest::newRow("the empty instruction line") << "Label42" << "Consigne :";
    QTest::newRow("the total shows 0 at start") << "Label41" << "Nbr. Balles : 0";
    QTest::newRow("the bonus shows 0 at start") << "Label40" << "Bonus Tir par Balle : 0";
    QTest::newRow("the hits of the third target, in the third column")
        << "Label34" << "Balles au but cible 3 : 0";
    QTest::newRow("the hits of the eighth target") << "Label39" << "Balles au but cible 8 : 0";
}

void TestAccessibility::emptyOrUntouchedResultsAreNamedAfterTheirHeading() {
    QFETCH(QString, label);
    QFETCH(QString, expected);
    start(ScriptedDraws());
    QCOMPARE(SpokenName(widget(qPrintable(label))), expected);
}

void TestAccessibility::aRollRenamesTheResults() {
    // 12,5 against 12: threshold 52,5; roll 80 fails. Then a knock-out with
    // 12 of damage on 10 hit points: threshold 60, roll 50 knocks out and
    // deals a third of the damage.
    start(ScriptedDraws::D100({80, 50}));
    Window& m = model();
    QVERIFY(m.type(m.id("Text1"), "12,5"));
    QVERIFY(m.type(m.id("Text2"), "12"));
    QVERIFY(m.press(m.id("Command2")));
    QCOMPARE(SpokenName(widget("Label5")), QString("Seuil : 52,5"));
    QCOMPARE(SpokenName(widget("Label6")), QString("Résultat : Echec"));

    QVERIFY(m.type(m.id("Text3"), "12"));
    QVERIFY(m.type(m.id("Text4"), "10"));
    QVERIFY(m.press(m.id("Command5")));
    QCOMPARE(SpokenName(widget("Label11")), QString("Seuil : 60"));
    QCOMPARE(SpokenName(widget("Label12")), QString("Résultat : Assomé"));
    QCOMPARE(SpokenName(widget("Label14")), QString("Dommages : 4"));

    // "Réinitialise" empties the results: back to the headings alone.
    QVERIFY(m.press(m.id("Command5")));
    QCOMPARE(SpokenName(widget("Label12")), QString("Résultat :"));
    QCOMPARE(SpokenName(widget("Label14")), QString("Dommages :"));
}

void TestAccessibility::burstFireResultsCarryTheirHeadings() {
    // One target, skill 40, ten bullets: seven hit.
    start(ScriptedDraws({ScriptedDraws::ForUpTo(10, 7)}));
    Window& m = model();
    QVERIFY(m.choose(m.id("Option1")));
    QVERIFY(m.type(m.id("Text5"), "40"));
    QVERIFY(m.type(m.id("Combo1"), "10"));
    QVERIFY(m.focus(m.id("Text5")));  // leaving the list counts the bullets
    QVERIFY(m.press(m.id("Command7")));
    QCOMPARE(SpokenName(widget("Label41")), QString("Nbr. Balles : 10"));
    QCOMPARE(SpokenName(widget("Label31")), QString("Balles au but cible 1 : 7"));
    QCOMPARE(SpokenName(widget("Label42")),
             QString("Consigne : Faire 7 Test(s) pour toucher à +40% en tir"));
    const QString bonus = QString::fromStdString(m.caption(m.id("Label40")));
    QVERIFY(!bonus.isEmpty());
    QCOMPARE(SpokenName(widget("Label40")), "Bonus Tir par Balle : " + bonus);
}

void TestAccessibility::theShownPictureIsNamedAfterItsLocation() {
    // Roll 55 lands on the abdomen.
    start(ScriptedDraws::D100({55}));
    QVERIFY(model().press(model().id("Command9")));
    QtWindow* loc = program_->window(program_->program().locationWindow());
    QVERIFY(loc);
    QCOMPARE(SpokenName(loc->widget(std::string_view("Image1"))),
             QString("Tableau des localisations"));
    QCOMPARE(SpokenName(loc->widget(std::string_view("Text2"))), QString("D 100 :"));
    Window& l = *program_->program().locationWindow();
    QVERIFY(l.press(l.id("Command2")));
    QWidget* abdomen = loc->widget(std::string_view("Image2"));
    QVERIFY(abdomen->isVisible());
    QCOMPARE(SpokenName(abdomen), QString("Abdos"));
    QCOMPARE(SpokenName(loc->widget(std::string_view("Image33"))),
             QString("Poumon gauche et coeur"));
}

void TestAccessibility::theTreeIsFramesOfPanelsInTabOrder() {
    start(ScriptedDraws::D100({61}));
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&main());
    QCOMPARE(window->role(), QAccessible::Window);
    QStringList panels;
    for (int i = 0; i < window->childCount(); ++i)
        if (window->child(i)->role() == QAccessible::Grouping) panels << window->child(i)->text(QAccessible::Name);
    QCOMPARE(panels, (QStringList{"Jet de Résistance", "Assomer", "Tir en Rafales"}));
    // The knock-out panel holds its announce button, read after the frame's
    // labels of lower tab position and before "Calculer".
    QAccessibleInterface* knockOut = QAccessible::queryAccessibleInterface(widget("Frame2"));
    QStringList buttons;
    for (int i = 0; i < knockOut->childCount(); ++i) {
        QAccessibleInterface* c = knockOut->child(i);
        if (c->role() == QAccessible::Button) buttons << c->text(QAccessible::Name);
        QCOMPARE(knockOut->indexOfChild(c), i);
        QCOMPARE(c->parent()->object(), knockOut->object());
    }
    QCOMPARE(buttons, (QStringList{"Annonce", "Calculer", "A propos"}));
    // The journal button belongs to no panel: it is the window's own.
    QCOMPARE(QAccessible::queryAccessibleInterface(widget("Command10"))->parent()->object(),
             static_cast<QObject*>(&main()));

    // The hit-location window: the covered chart is not showing.
    QVERIFY(model().press(model().id("Command9")));
    QtWindow* loc = program_->window(program_->program().locationWindow());
    QWidget* chart = loc->widget(std::string_view("Image1"));
    QVERIFY(!QAccessible::queryAccessibleInterface(chart)->state().invisible);
    Window& l = *program_->program().locationWindow();
    QVERIFY(l.press(l.id("Command2")));
    QCOMPARE(SpokenName(loc->widget(std::string_view("Image3"))), QString("Aine (Aie !)"));
    QVERIFY(chart->isVisible());
    QVERIFY(QAccessible::queryAccessibleInterface(chart)->state().invisible);
    QVERIFY(!QAccessible::queryAccessibleInterface(loc->widget(std::string_view("Image3")))
                 ->state()
                 .invisible);
}

void TestAccessibility::aPressIsAnnouncedWithWhatItShows_data() {
    // Texts typed into fields, then buttons clicked in turn; what the last
    // click announces ("" for nothing).
    QTest::addColumn<QStringList>("typed");  // name=text pairs
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("announced");
    QTest::newRow("the resistance roll says the threshold, the verdict and the die")
        << QStringList{"Text1=12,5", "Text2=12"} << QStringList{"Command2"}
        << "Seuil : 52,5, Résultat : Echec, jet 80";
    QTest::newRow("Annonce says the threshold alone")
        << QStringList{"Text1=10", "Text2=10"} << QStringList{"Command1"} << "Seuil : 50";
    QTest::newRow("the knock-out roll says the damage too")
        << QStringList{"Text3=12", "Text4=10"} << QStringList{"Command5"}
        << "Seuil : 60, Résultat : Echec, Dommages : 12, jet 80";
    QTest::newRow("Réinitialise empties the results and says nothing")
        << QStringList{"Text1=10", "Text2=10"} << QStringList{"Command2", "Command2"} << "";
    QTest::newRow("the burst-fire guard says why the press is refused")
        << QStringList{} << QStringList{"Option1", "Combo1", "Text5", "Command7"}
        << "Veuillez entrer un pourcentage de compétence de tir";
    QTest::newRow("the location window says the struck location and the roll")
        << QStringList{"D=55"} << QStringList{"Calcule"} << "Abdos, jet 55 (saisi)";
}

void TestAccessibility::aPressIsAnnouncedWithWhatItShows() {
    QFETCH(QStringList, typed);
    QFETCH(QStringList, clicks);
    QFETCH(QString, announced);
    start(ScriptedDraws::D100({80, 80, 80}));
    QVERIFY(model().press(model().id("Command9")));
    QtWindow* loc = program_->window(program_->program().locationWindow());
    auto find = [&](const QString& name) -> QWidget* {
        if (name == "D") return loc->widget(std::string_view("Text2"));
        if (name == "Calcule") return loc->widget(std::string_view("Command2"));
        return widget(qPrintable(name));
    };
    for (const QString& pair : typed) {
        const QStringList nameText = pair.split('=');
        auto* field = qobject_cast<QLineEdit*>(find(nameText[0]));
        field->selectAll();
        QTest::keyClicks(field, nameText[1]);
    }
    // The offscreen platform has no accessibility bridge to carry the
    // showing event; the end-to-end test hears it through a screen reader.
    QStringList announcedNow;
    for (const QString& name : clicks) {
        QWidget* w = find(name);
        if (auto* list = qobject_cast<QComboBox*>(w)) {
            // Leaving the list counts it, and shows "Calculer".
            QTest::mouseClick(list->lineEdit(), Qt::LeftButton);
            continue;
        }
        if (!qobject_cast<QPushButton*>(w)) {
            QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2));
            continue;
        }
        auto* announcer = w->window()->findChild<velmorade::app::Announcer*>();
        QVERIFY(announcer);
        const int before = announcer->spoken();
        QTest::mouseClick(w, Qt::LeftButton);
        announcedNow.clear();
        if (announcer->spoken() != before) {
            QCOMPARE(announcer->spoken(), before + 1);
            announcedNow << announcer->words();
            QCOMPARE(SpokenName(announcer), announcer->words());
            QCOMPARE(QAccessible::queryAccessibleInterface(announcer)->role(),
                     QAccessible::Notification);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
            // Said by showing it; from Qt 6.8 by the announcement event.
            QVERIFY(announcer->isVisible());
#endif
        }
    }
    QCOMPARE(announcedNow, announced.isEmpty() ? QStringList{} : QStringList{announced});
}

VELMORADE_BINDING_TEST_MAIN(TestAccessibility)

#include "test_accessibility.moc"
