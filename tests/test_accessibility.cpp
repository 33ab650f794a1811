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
#include "app/qt/mirror/long_text.h"

#include "app/qt/windows/qt_program.h"
#include "support/binding_test_main.h"
#include "support/scripted_draws.h"

using velmorade::app::LongText;
using velmorade::app::QtProgram;
using velmorade::app::QtWindow;
using velmorade::app::Window;
using velmorade::rules::NumberFormat;
using velmorade::testing::ScriptedDraws;

namespace {

// A widget without an interface gives a marker text instead of a null dereference, so the caller's
// comparison fails with a message that says why.
QString SpokenName(QWidget* widget) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
    return a ? a->text(QAccessible::Name) : QString("(no interface)");
}

// "0123456789 " again and again: words of ten digits and blanks.
QString Words(qsizetype n) {
    QString text(n, QChar(' '));
    // Places 10, 21, 32 and so on keep the blank the string was filled with; the others get the
    // digit i % 11. Words(13) is "0123456789 01", so a length need not end on a whole word.
    for (qsizetype i = 0; i < n; ++i)
        if (i % 11 != 10) text[i] = QChar('0' + int(i % 11));
    return text;
}

// Used only in failure messages. The switch has no default, and a value outside the named ones
// falls through to "?".
const char* BoundaryName(QAccessible::TextBoundaryType type) {
    switch (type) {
    case QAccessible::CharBoundary: return "character";
    case QAccessible::WordBoundary: return "word";
    case QAccessible::SentenceBoundary: return "sentence";
    case QAccessible::ParagraphBoundary: return "paragraph";
    case QAccessible::LineBoundary: return "line";
    case QAccessible::NoBoundary: return "no boundary";
    }
    return "?";
}

// The unit the field's interface gives for one request, and where it lies.
struct Unit {
    QString text;
    // Both start at -1, which the tests read as "no unit here"; an interface that writes nothing
    // through the pointers therefore counts as having given no unit.
    int start = -1, end = -1;
};

enum class Ask { At, Before, After };

// Gives the three calls of the interface one shape, so that the boundary test can put the same
// checks to the unit at an offset, before it and after it. The text and both ends come from a
// single call and can be checked against each other.
Unit Request(QAccessibleTextInterface* t, Ask ask, int offset, QAccessible::TextBoundaryType type) {
    Unit u;
    switch (ask) {
    case Ask::At: u.text = t->textAtOffset(offset, type, &u.start, &u.end); break;
    case Ask::Before: u.text = t->textBeforeOffset(offset, type, &u.start, &u.end); break;
    case Ask::After: u.text = t->textAfterOffset(offset, type, &u.start, &u.end); break;
    }
    return u;
}

// Every text box and every list's field of a window: the line edit a
// screen reader reads.
QList<QPair<QString, QLineEdit*>> Fields(QtWindow& window, Window& model) {
    // The pairs come in the order of the control ids and keep the control's name for messages.
    // Other kinds of control are passed over. A text box whose widget is not a line edit gives a
    // null pointer here, which the boundary test catches with its own check.
    QList<QPair<QString, QLineEdit*>> fields;
    for (velmorade::app::ControlId id = 0; id < model.size(); ++id) {
        const auto kind = model.control(id).kind;
        QWidget* w = window.widget(std::string_view(model.control(id).name));
        if (kind == velmorade::app::ControlKind::TextBox)
            fields.append({QString::fromStdString(model.control(id).name), qobject_cast<QLineEdit*>(w)});
        if (kind == velmorade::app::ControlKind::DropDownList)
            fields.append({QString::fromStdString(model.control(id).name),
                           qobject_cast<QComboBox*>(w)->lineEdit()});
    }
    return fields;
}


}  // namespace

// Each test calls start() first with the dice it needs, acts through the model or through real
// clicks and keys, then asks Qt's accessibility interfaces what they would say. main() and model()
// are two sides of the same window: the widgets, and the controls without the toolkit. Neither can
// be used before start() has built the program.
class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this after each test function and after each row of its data, so no row sees the
    // windows or the remaining dice of the one before.
    void cleanup();
    void listsAreNamedAfterTheirPromptAndTarget();
    // QTest pairs the functions by name: the one ending in _data fills the table, and the other
    // runs once for each row. Renaming one without the other breaks the pair.
    void emptyOrUntouchedResultsAreNamedAfterTheirHeading_data();
    void emptyOrUntouchedResultsAreNamedAfterTheirHeading();
    void aRollRenamesTheResults();
    void burstFireResultsCarryTheirHeadings();
    void theShownPictureIsNamedAfterItsLocation();
    void theTreeIsFramesOfPanelsInTabOrder();
    void aPressIsAnnouncedWithWhatItShows_data();
    void aPressIsAnnouncedWithWhatItShows();
    void everyBoundaryAtEveryOffsetOfEveryFieldIsAnswered_data();
    void everyBoundaryAtEveryOffsetOfEveryFieldIsAnswered();
    void wordsAndSentencesAreWhole_data();
    void wordsAndSentencesAreWhole();
    void aFieldIsReadWhole_data();
    void aFieldIsReadWhole();

private:
    void start(ScriptedDraws draws) {
        // The draws move to the heap because the program is handed a reference to them: they have
        // to stay at one address until cleanup() has destroyed the program.
        draws_ = std::make_unique<ScriptedDraws>(std::move(draws));
        // The decimal separator is the comma, which is why the tests type "12,5" and expect
        // "52,5".
        program_ = std::make_unique<QtProgram>(*draws_, NumberFormat{","});
        // The tests ask for visibility, focus and clicks, so none of them begins before the main
        // window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&main()));
    }
    QtWindow& main() { return *program_->window(program_->program().mainWindow()); }
    Window& model() { return *program_->program().mainWindow(); }
    QWidget* widget(const char* name) { return main().widget(std::string_view(name)); }

    std::unique_ptr<ScriptedDraws> draws_;
    std::unique_ptr<QtProgram> program_;
};

void TestAccessibility::cleanup() {
    // The program goes before the draws it was given by reference. The members are declared in the
    // order that gives the same sequence should the object be destroyed without this call.
    program_.reset();
    // Objects released with deleteLater() would otherwise wait for an event loop to delete them;
    // this sends their pending deletions now, while the draws still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    draws_.reset();
}

void TestAccessibility::listsAreNamedAfterTheirPromptAndTarget() {
    start(ScriptedDraws());
    // Combo1 to Combo8 belong to targets 1 to 8, so the number in the control's name is also the
    // one expected in the spoken name.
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

// Two kinds of row: a label with no text yet is named by its heading alone, and one that already
// shows "0" is named by the heading followed by that value.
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
    // The label numbers do not follow the targets by a fixed step: Label31 is the first target's
    // (see the burst test), Label34 the third's and Label39 the eighth's. A new row needs its
    // label looked up, not computed.
    QTest::newRow("the hits of the third target, in the third column")
        << "Label34" << "Balles au but cible 3 : 0";
    QTest::newRow("the hits of the eighth target") << "Label39" << "Balles au but cible 8 : 0";
}

void TestAccessibility::emptyOrUntouchedResultsAreNamedAfterTheirHeading() {
    QFETCH(QString, label);
    QFETCH(QString, expected);
    // No press comes before the comparison, so the names are those of a freshly started program
    // and no die is needed.
    start(ScriptedDraws());
    QCOMPARE(SpokenName(widget(qPrintable(label))), expected);
}

void TestAccessibility::aRollRenamesTheResults() {
    // 12,5 against 12: threshold 52,5; roll 80 fails. Then a knock-out with
    // 12 of damage on 10 hit points: threshold 60, roll 50 knocks out and
    // deals a third of the damage.
    start(ScriptedDraws::D100({80, 50}));
    // The actions go through the model, while the names are read from the widgets: the test also
    // covers the way from one to the other. type() and press() return whether the action was
    // taken, hence the QVERIFY around each.
    Window& m = model();
    QVERIFY(m.type(m.id("Text1"), "12,5"));
    QVERIFY(m.type(m.id("Text2"), "12"));
    // Takes the first scripted die, 80. It is above the threshold of 52,5, so the verdict is a
    // failure.
    QVERIFY(m.press(m.id("Command2")));
    QCOMPARE(SpokenName(widget("Label5")), QString("Seuil : 52,5"));
    QCOMPARE(SpokenName(widget("Label6")), QString("Résultat : Echec"));

    QVERIFY(m.type(m.id("Text3"), "12"));
    QVERIFY(m.type(m.id("Text4"), "10"));
    // Takes the second die, 50, which is within the threshold of 60. The damage spoken below is 12
    // / 3 = 4; on a failed roll it would be the 12 typed, as a row of the announcement test shows.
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
    // The mode comes first: choosing one sets the total back to "0", so bullets counted earlier
    // would be lost from Label41.
    QVERIFY(m.choose(m.id("Option1")));
    QVERIFY(m.type(m.id("Text5"), "40"));
    QVERIFY(m.type(m.id("Combo1"), "10"));
    QVERIFY(m.focus(m.id("Text5")));  // leaving the list counts the bullets
    // The one scripted draw is (7 - 0.5) / 10 = 0.65, which a roll up to 10 turns into 7 hits. The
    // same 7 appears in the target's label and in the instruction line.
    QVERIFY(m.press(m.id("Command7")));
    QCOMPARE(SpokenName(widget("Label41")), QString("Nbr. Balles : 10"));
    QCOMPARE(SpokenName(widget("Label31")), QString("Balles au but cible 1 : 7"));
    QCOMPARE(SpokenName(widget("Label42")),
             QString("Consigne : Faire 7 Test(s) pour toucher à +40% en tir"));
    // The bonus is read from the model rather than written out: the test holds the spoken name to
    // the heading plus whatever the label shows, and asks only that this is not empty.
    const QString bonus = QString::fromStdString(m.caption(m.id("Label40")));
    QVERIFY(!bonus.isEmpty());
    QCOMPARE(SpokenName(widget("Label40")), "Bonus Tir par Balle : " + bonus);
}

void TestAccessibility::theShownPictureIsNamedAfterItsLocation() {
    // Roll 55 lands on the abdomen.
    start(ScriptedDraws::D100({55}));
    // This press opens the location window; only after it is there a window to look up.
    QVERIFY(model().press(model().id("Command9")));
    QtWindow* loc = program_->window(program_->program().locationWindow());
    QVERIFY(loc);
    QCOMPARE(SpokenName(loc->widget(std::string_view("Image1"))),
             QString("Tableau des localisations"));
    QCOMPARE(SpokenName(loc->widget(std::string_view("Text2"))), QString("D 100 :"));
    Window& l = *program_->program().locationWindow();
    // The box was left as it started, so the press draws the scripted 55 instead of using a typed
    // roll.
    QVERIFY(l.press(l.id("Command2")));
    QWidget* abdomen = loc->widget(std::string_view("Image2"));
    QVERIFY(abdomen->isVisible());
    QCOMPARE(SpokenName(abdomen), QString("Abdos"));
    // This picture was not the one struck, yet it already has its name: names belong to the
    // pictures and do not depend on a roll showing them.
    QCOMPARE(SpokenName(loc->widget(std::string_view("Image33"))),
             QString("Poumon gauche et coeur"));
}

void TestAccessibility::theTreeIsFramesOfPanelsInTabOrder() {
    start(ScriptedDraws::D100({61}));
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&main());
    QCOMPARE(window->role(), QAccessible::Window);
    QStringList panels;
    // The window has children that are no panels, such as the journal button, so only those with
    // the Grouping role are collected, in the order in which the tree gives them.
    for (int i = 0; i < window->childCount(); ++i)
        if (window->child(i)->role() == QAccessible::Grouping) panels << window->child(i)->text(QAccessible::Name);
    QCOMPARE(panels, (QStringList{"Jet de Résistance", "Assomer", "Tir en Rafales"}));
    // The knock-out panel holds its announce button, read after the frame's
    // labels of lower tab position and before "Calculer".
    QAccessibleInterface* knockOut = QAccessible::queryAccessibleInterface(widget("Frame2"));
    QStringList buttons;
    // A reader walks the tree both ways, so each child must be found again at its own index and
    // must name this frame as its parent. The parents are compared by the objects behind the
    // interfaces.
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
    // The scripted 61 strikes the groin and lays Image3 over the chart.
    QVERIFY(l.press(l.id("Command2")));
    QCOMPARE(SpokenName(loc->widget(std::string_view("Image3"))), QString("Aine (Aie !)"));
    // Qt still counts the covered chart as a visible widget. The state given to a screen reader
    // has to differ from isVisible() here, or the chart would be read along with the picture over
    // it.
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
    // The first click rolls and the second, on the same button, resets. Only what the last click
    // announced is compared, so the roll's words do not count.
    QTest::newRow("Réinitialise empties the results and says nothing")
        << QStringList{"Text1=10", "Text2=10"} << QStringList{"Command2", "Command2"} << "";
    // The clicks on Combo1 and then Text5 give the list the focus and take it away again; the
    // press is then refused because no skill was typed.
    QTest::newRow("the burst-fire guard says why the press is refused")
        << QStringList{} << QStringList{"Option1", "Combo1", "Text5", "Command7"}
        << "Veuillez entrer un pourcentage de compétence de tir";
    // "D" and "Calcule" are names of this test, not of controls; its find() maps them to the
    // location window.
    QTest::newRow("the location window says the struck location and the roll")
        << QStringList{"D=55"} << QStringList{"Calcule"} << "Abdos, jet 55 (saisi)";
}

void TestAccessibility::aPressIsAnnouncedWithWhatItShows() {
    QFETCH(QStringList, typed);
    QFETCH(QStringList, clicks);
    QFETCH(QString, announced);
    // Every die shows 80, so a row's expected words do not depend on how many draws came before
    // its last click.
    start(ScriptedDraws::D100({80, 80, 80}));
    QVERIFY(model().press(model().id("Command9")));
    QtWindow* loc = program_->window(program_->program().locationWindow());
    // Both windows have a Text2 and a Command2. The two aliases reach those of the location
    // window; any other name is looked up in the main one.
    auto find = [&](const QString& name) -> QWidget* {
        if (name == "D") return loc->widget(std::string_view("Text2"));
        if (name == "Calcule") return loc->widget(std::string_view("Command2"));
        return widget(qPrintable(name));
    };
    for (const QString& pair : typed) {
        // "Text1=12,5" gives the name "Text1" and the text "12,5". A text with a '=' of its own
        // would be cut at that sign.
        const QStringList nameText = pair.split('=');
        auto* field = qobject_cast<QLineEdit*>(find(nameText[0]));
        // Selected text is replaced by the first key, so what the field held at the start does not
        // mix with what is typed.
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
        // Option1 and Text5 come this way. They skip the announcement checks below and leave
        // announcedNow as the last push button set it.
        if (!qobject_cast<QPushButton*>(w)) {
            QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2));
            continue;
        }
        // Looked up from the clicked button's own window, so a press in the location window is
        // checked against that window's announcer and not the main one's.
        auto* announcer = w->window()->findChild<velmorade::app::Announcer*>();
        QVERIFY(announcer);
        // The count is compared rather than the words: a press that says nothing can then be told
        // from one that repeats the previous words.
        const int before = announcer->spoken();
        QTest::mouseClick(w, Qt::LeftButton);
        // Emptied at each button press, so a last press that stays silent ends with an empty list
        // even if an earlier one spoke.
        announcedNow.clear();
        if (announcer->spoken() != before) {
            // One press makes one announcement holding all its results, not one for each label
            // that changed.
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
    // An expected "" stands for an empty list, not for a list with one empty text: nothing may
    // have been announced at all.
    QCOMPARE(announcedNow, announced.isEmpty() ? QStringList{} : QStringList{announced});
}

void TestAccessibility::everyBoundaryAtEveryOffsetOfEveryFieldIsAnswered_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("an empty field") << "";
    QTest::newRow("one digit") << "7";
    QTest::newRow("two digits, the caret at their end") << "12";
    QTest::newRow("a decimal number") << "12,5";
    QTest::newRow("words, signs and sentences") << "Une cible, 12 balles. Deux ?  Oui… fin";
    QTest::newRow("blanks alone") << "   ";
    // The middle character takes two UTF-16 units, so the text has length 4 and offset 2 falls
    // inside the pair. A character unit may therefore be two long.
    QTest::newRow("a character of two units between letters")
        << QString("a") + QString::fromUcs4(U"\U0001F3B2") + "b";
    QTest::newRow("a text longer than the field's window") << Words(3 * LongText::kWindowChars);
}

void TestAccessibility::everyBoundaryAtEveryOffsetOfEveryFieldIsAnswered() {
    // Qt's own interface for a line edit never answers the word at the end
    // of its text: a test that breaks there hangs until its time is up.
    QFETCH(QString, text);
    start(ScriptedDraws());
    QVERIFY(model().press(model().id("Command9")));
    QtWindow* loc = program_->window(program_->program().locationWindow());
    QVERIFY(loc);
    auto fields = Fields(main(), model()) + Fields(*loc, *program_->program().locationWindow());
    // Five text boxes and eight lists; the location window's two boxes.
    QCOMPARE(fields.size(), 5 + 8 + 2);
    // Offsets and lengths count UTF-16 units, as QString does, not characters as a person sees
    // them.
    const int n = int(text.size());
    const QList<QAccessible::TextBoundaryType> types = {
        QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
        QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary};
    // Every offset of a short text; of the long one, its ends and a sample.
    QList<int> offsets = {-1000000000, -3, -2, -1, n + 1, n + 2, 1000000000};
    // From 100 units on, the first 40 offsets, the last 41 and every 37th are kept. 37 has no
    // factor in common with the 11-character pattern of Words(), so successive samples fall at
    // different places in a word.
    for (int o = 0; o <= n; ++o)
        if (n < 100 || o < 40 || o > n - 40 || o % 37 == 0) offsets << o;
    for (const auto& [name, edit] : fields) {
        QVERIFY2(edit, qPrintable(name));
        // Set through LongText because the line edit itself may hold only a part of a long text;
        // the count and the text read below must be those of the whole.
        LongText::Of(edit)->setText(text);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(edit);
        QVERIFY2(a && a->textInterface() && a->editableTextInterface(), qPrintable(name));
        QAccessibleTextInterface* t = a->textInterface();
        QCOMPARE(t->characterCount(), n);
        QCOMPARE(t->text(0, n), text);
        for (QAccessible::TextBoundaryType type : types) {
            for (int o : offsets) {
                const QString where =
                    QString("%1, the %2 at offset %3").arg(name, BoundaryName(type)).arg(o);
                const Unit at = Request(t, Ask::At, o, type);
                const Unit before = Request(t, Ask::Before, o, type);
                const Unit after = Request(t, Ask::After, o, type);
                for (const Unit& u : {at, before, after}) {
                    // "No unit" has one form: both ends at -1 and an empty text. A unit that
                    // exists must lie within the text, and its words must be exactly those between
                    // its ends.
                    if (u.start == -1) {
                        QVERIFY2(u.end == -1 && u.text.isEmpty(), qPrintable(where));
                        continue;
                    }
                    QVERIFY2(0 <= u.start && u.start <= u.end && u.end <= n, qPrintable(where));
                    QVERIFY2(u.text == text.mid(u.start, u.end - u.start), qPrintable(where));
                }
                const bool inside = o >= 0 && o <= n;
                // The length itself is a valid offset, the caret's place after the last character,
                // and -1 is another way to ask for it.
                const bool end = o == n || o == -1;
                if (!inside && o != -1 && o != -2) {
                    QVERIFY2(at.start == -1 && before.start == -1 && after.start == -1,
                             qPrintable(where + ": outside the text, nothing"));
                    continue;
                }
                if (o == -2) continue;  // the caret, checked at its offset
                // In an empty field the unit at the offset may be an empty one or none, so only
                // its text is checked; there can be none before or after.
                if (n == 0) {
                    QVERIFY2(at.text.isEmpty() && before.start == -1 && after.start == -1,
                             qPrintable(where));
                    continue;
                }
                // No character stands at the end, so this unit is empty and lies at n. Words,
                // sentences and lines step back to the last character instead.
                if (type == QAccessible::CharBoundary && end) {
                    QVERIFY2(at.text.isEmpty() && at.start == n, qPrintable(where));
                } else if (type == QAccessible::NoBoundary) {
                    QVERIFY2(at.start == 0 && at.end == n, qPrintable(where));
                } else {
                    // The unit holds the character at the offset (the last
                    // one at the end), and the units before and after touch it.
                    const int holds = end ? n - 1 : o;
                    QVERIFY2(at.start <= holds && holds < at.end, qPrintable(where));
                    if (type == QAccessible::CharBoundary)
                        QVERIFY2(at.end - at.start <= 2, qPrintable(where));
                    if (type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary)
                        QVERIFY2(at.start == 0 && at.end == n, qPrintable(where + ": one line"));
                    // Having no unit before is right only when this one starts the text; otherwise
                    // the two must meet without a gap or an overlap. The unit after is held to the
                    // same rule below, except at the end.
                    QVERIFY2(before.start == -1 ? at.start == 0 : before.end == at.start,
                             qPrintable(where + ": the unit before"));
                    if (!end)
                        QVERIFY2(after.start == -1 ? at.end == n : after.start == at.end,
                                 qPrintable(where + ": the unit after"));
                }
                if (QTest::currentTestFailed()) return;
            }
            // The units at successive offsets tile the text.
            int covered = 0;
            // With "ab  cd" and words, covered goes 0, 2, 4, 6. The check that each unit ends past
            // its start also keeps this loop from running for ever. NoBoundary is left out, as its
            // single unit was already checked to be the whole text.
            while (type != QAccessible::NoBoundary && covered < n) {
                const Unit u = Request(t, Ask::At, covered, type);
                QVERIFY2(u.start == covered && u.end > covered,
                         qPrintable(QString("%1: the %2 at %3").arg(name, BoundaryName(type)).arg(covered)));
                covered = u.end;
            }
        }
    }
}

void TestAccessibility::wordsAndSentencesAreWhole_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("boundary");
    QTest::addColumn<QString>("unit");
    // The boundaries go through the table as plain ints, and the test casts them back to the enum.
    const int word = QAccessible::WordBoundary;
    const int sentence = QAccessible::SentenceBoundary;
    // Offset 2 is past the last digit, where the answer is the word that ends there.
    QTest::newRow("the word at the end of a number is the number") << "12" << 2 << word << "12";
    QTest::newRow("a decimal comma joins a number's digits") << "12,5" << 4 << word << "12,5";
    QTest::newRow("a comma followed by a blank ends a word") << "12, 5" << 0 << word << "12";
    QTest::newRow("the blanks between words are a unit of their own")
        << "ab  cd" << 2 << word << "  ";
    QTest::newRow("an apostrophe between letters joins them") << "l'as" << 1 << word << "l'as";
    // The blank after the point belongs to the sentence it closes, so the sentences of a text
    // follow each other without a gap.
    QTest::newRow("a sentence runs to the blanks after its point")
        << "Une cible. Deux." << 3 << sentence << "Une cible. ";
    QTest::newRow("a point inside a number ends no sentence") << "3.5 balles" << 0 << sentence
                                                              << "3.5 balles";
    QTest::newRow("the last sentence at the end of the text") << "Oui ! Non" << 9 << sentence
                                                              << "Non";
}

void TestAccessibility::wordsAndSentencesAreWhole() {
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(int, boundary);
    QFETCH(QString, unit);
    start(ScriptedDraws());
    auto* box = qobject_cast<QLineEdit*>(widget("Text1"));
    LongText::Of(box)->setText(text);
    int from = 0, to = 0;
    QCOMPARE(QAccessible::queryAccessibleInterface(box)->textInterface()->textAtOffset(
                 offset, QAccessible::TextBoundaryType(boundary), &from, &to),
             unit);
    // Ties the reported ends to the returned text: for "Oui ! Non" asked at 9, they must be 6 and
    // 9.
    QCOMPARE(text.mid(from, to - from), unit);
}

void TestAccessibility::aFieldIsReadWhole_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::newRow("two digits in a text box") << "Text1" << "45";
    QTest::newRow("a decimal number in a text box") << "Text2" << "12,5";
    QTest::newRow("one digit in a text box") << "Text3" << "7";
    // Four times the length of the window, so the field cannot hold the whole text at once and the
    // answers have to come from elsewhere than its own content.
    QTest::newRow("a long text in a text box") << "Text1" << Words(4 * LongText::kWindowChars);
    QTest::newRow("a list's number") << "Combo2" << "12,5";
    QTest::newRow("a long text in a list") << "Combo2" << Words(4 * LongText::kWindowChars);
}

void TestAccessibility::aFieldIsReadWhole() {
    // Its value, its text, and, once the person selects it all, its
    // selection and caret: the whole text, never the window of it the
    // field holds.
    QFETCH(QString, control);
    QFETCH(QString, text);
    start(ScriptedDraws());
    // The lists show in the mode of several separated targets.
    if (control.startsWith("Combo")) QVERIFY(model().choose(model().id("Option2")));
    QWidget* w = widget(qPrintable(control));
    QVERIFY(w);
    auto* list = qobject_cast<QComboBox*>(w);
    // For a list, the interface under test is that of its inner field; the list's own is checked
    // for its value only.
    QLineEdit* edit = list ? list->lineEdit() : qobject_cast<QLineEdit*>(w);
    // Set on the model's side, so the text has to come through to the widget before it can be
    // read.
    model().setText(model().id(control.toStdString()), text.toStdString());
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(edit);
    QCOMPARE(a->text(QAccessible::Value), text);
    if (list) QCOMPARE(QAccessible::queryAccessibleInterface(list)->text(QAccessible::Value), text);
    QAccessibleTextInterface* t = a->textInterface();
    QCOMPARE(t->characterCount(), int(text.size()));
    // An end of -1 means up to the end of the text.
    QCOMPARE(t->text(0, -1), text);
    // Select all, by the person's keys to the widget that has the focus (a
    // list hands them to its field).
    w->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    // There must be exactly one selection, counted in offsets of the whole text: from 0 to its
    // full length, even when the field shows only a part.
    QCOMPARE(t->selectionCount(), 1);
    int from = -1, to = -1;
    t->selection(0, &from, &to);
    QCOMPARE(from, 0);
    QCOMPARE(to, int(text.size()));
    QCOMPARE(t->text(from, to), text);
    // Selecting all leaves the caret after the last character, here too an offset in the whole
    // text.
    QCOMPARE(t->cursorPosition(), int(text.size()));
    QCOMPARE(t->textAtOffset(0, QAccessible::LineBoundary, &from, &to), text);
}

// The test class is declared in this .cpp file, so its generated meta-object code has to be
// included below, after the class; without it the slots could not be found and run.
VELMORADE_BINDING_TEST_MAIN(TestAccessibility)

#include "test_accessibility.moc"
