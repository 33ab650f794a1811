// Long random sessions of a person at the main window on screen (offscreen):
// real key, mouse and wheel events and the clipboard, thousands of actions
// from fixed seeds and one fresh seed (printed; VELMORADE_BINDING_SEED=<seed>
// runs it again). After each action:
//  - every widget shows the model: text, visibility, the option buttons'
//    selection, and the focus;
//  - the model ran what the action gives: a twin program without a toolkit,
//    on the same dice, takes the model actions that the rules of delivery
//    give for the person's action (press, choose, focus, tab, type with the
//    text the keys make, pick for a list's arrow key or wheel) and must end
//    in the same state, with the same draws taken and the same boxes asked;
//  - each line edit's text, caret and selection match a twin line edit that
//    got the same keys, and was written only where the program wrote: so a
//    write-back of a person's keystroke, which moves the caret and clears
//    the undo history, shows.
// The location window, the "?" box, the lists' popups, the context menu and
// drops are left to the case tests (test_binding*.cpp), and so are the arrow
// keys among option buttons, which Qt follows by the buttons' places.
//
// Mutation check, by hand: making the binding write the model's text back
// into the widget that shows it, or handing a list's arrow keys or wheel to
// Qt's defaults, fails every seed within a few hundred actions.
#include <QtTest>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <map>
#include <memory>
#include <random>

#include "app/qt/windows/qt_program.h"
#include "support/binding_test_main.h"
#include "support/person_session.h"
#include "support/recording_dialogs.h"
#include "support/window_snapshot.h"

using velmorade::app::ControlId;
using velmorade::app::ControlKind;
using velmorade::app::Program;
using velmorade::app::QtProgram;
using velmorade::app::QtWindow;
using velmorade::app::Window;
using velmorade::rules::NumberFormat;
using velmorade::testing::CountingDraws;
using velmorade::testing::RecordingDialogs;
using velmorade::testing::Snapshot;

namespace {

struct KeyStroke {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    char text;  // for the log; 0 for a named key
    const char* name;
};

const std::vector<KeyStroke>& Keys() {
    static const std::vector<KeyStroke> keys = [] {
        std::vector<KeyStroke> k;
        for (char c : std::string("0123456789012345,-a "))
            k.push_back({Qt::Key(QChar(c).toUpper().unicode()), Qt::NoModifier, c, nullptr});
        const KeyStroke named[] = {
            {Qt::Key_Home, Qt::NoModifier, 0, "Home"},
            {Qt::Key_End, Qt::NoModifier, 0, "End"},
            {Qt::Key_Left, Qt::NoModifier, 0, "Left"},
            {Qt::Key_Right, Qt::NoModifier, 0, "Right"},
            {Qt::Key_Left, Qt::ShiftModifier, 0, "Shift+Left"},
            {Qt::Key_Right, Qt::ShiftModifier, 0, "Shift+Right"},
            {Qt::Key_Backspace, Qt::NoModifier, 0, "Backspace"},
            {Qt::Key_Delete, Qt::NoModifier, 0, "Delete"},
            {Qt::Key_Z, Qt::ControlModifier, 0, "Ctrl+Z"},
            {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, 0, "Ctrl+Shift+Z"},
            {Qt::Key_X, Qt::ControlModifier, 0, "Ctrl+X"},
            {Qt::Key_C, Qt::ControlModifier, 0, "Ctrl+C"},
            {Qt::Key_V, Qt::ControlModifier, 0, "Ctrl+V"},
            {Qt::Key_A, Qt::ControlModifier, 0, "Ctrl+A"},
            {Qt::Key_Tab, Qt::NoModifier, 0, "Tab"},
            {Qt::Key_Backtab, Qt::ShiftModifier, 0, "Shift+Tab"},
            {Qt::Key_Up, Qt::NoModifier, 0, "Up"},
            {Qt::Key_Down, Qt::NoModifier, 0, "Down"},
            {Qt::Key_PageUp, Qt::NoModifier, 0, "PageUp"},
            {Qt::Key_PageDown, Qt::NoModifier, 0, "PageDown"},
            {Qt::Key_Return, Qt::NoModifier, 0, "Return"},
            {Qt::Key_Enter, Qt::KeypadModifier, 0, "Enter"},
            {Qt::Key_Space, Qt::NoModifier, 0, "Space"},
            {Qt::Key_Escape, Qt::NoModifier, 0, "Escape"},
        };
        for (const KeyStroke& n : named) k.push_back(n);
        return k;
    }();
    return keys;
}

// Writes each of the twin program's texts into the twin line edit as it
// happens, except the person's own keystroke being typed in; a text the
// edit shows already is no write.
class TwinWriter : public velmorade::app::WindowObserver {
public:
    std::map<ControlId, QLineEdit*>* edits = nullptr;
    std::optional<ControlId> typing;
    void controlChanged(ControlId id, velmorade::app::Property property) override {
        if (property != velmorade::app::Property::Text || typing == id) return;
        const auto found = edits->find(id);
        if (found == edits->end()) return;
        const QString text = QString::fromStdString(window->text(id));
        if (found->second->text() != text) found->second->setText(text);
    }
    Window* window = nullptr;
};

const QStringList kClipboardTexts = {"", "7", "12", "-3", "2,5", "abc", "40", "100"};

}  // namespace

class TestBindingSession : public QObject {
    Q_OBJECT

private slots:
    void sessionsKeepScreenAndModelTogether_data();
    void sessionsKeepScreenAndModelTogether();

private:
    QtWindow& main() { return *program_->window(program_->program().mainWindow()); }
    Window& real() { return *program_->program().mainWindow(); }
    Window& twin() { return *twinProgram_->mainWindow(); }
    QLineEdit* field(ControlId id) {
        QWidget* w = main().widget(id);
        if (auto* list = qobject_cast<QComboBox*>(w)) return list->lineEdit();
        return qobject_cast<QLineEdit*>(w);
    }
    bool isEdit(ControlId id) {
        const ControlKind k = real().control(id).kind;
        return k == ControlKind::TextBox || k == ControlKind::DropDownList;
    }
    // "?" and "Loc.": their box and window are the case tests'.
    bool opensOwnWindow(ControlId id) {
        const std::string& name = real().control(id).name;
        return name == "Command3" || name == "Command9";
    }
    // The control Qt's focus is on, if any.
    std::optional<ControlId> qtFocus() { return main().controlOf(QApplication::focusWidget()); }

    // One random action; returns what it was, for the log.
    QString act(std::mt19937& rng);
    // After a press of `pressed`: a field the program handed the focus to
    // (the button hid itself, or a warning named the field) has its text
    // selected.
    void handedOn(ControlId pressed) {
        const auto now = twin().focused();
        if (!now || *now == pressed || !isEdit(*now)) return;
        twinEdits_[*now]->selectAll();
        ++reached_["the focus handed on to a field"];
    }
    // The twin edits take the program's writes; then the whole check.
    QString check();
    void sendKey(const KeyStroke& k, QWidget* target);
    // True when the step changes the item (a pick).
    bool expectPickStep(ControlId list, int steps);

    std::unique_ptr<CountingDraws> draws_, twinDraws_;
    std::unique_ptr<QtProgram> program_;
    RecordingDialogs twinDialogs_;
    std::unique_ptr<Program> twinProgram_;
    // The person's side of each line edit: same keys, and the program's writes.
    // A list's twin is a plain editable combo box set up as the binding's,
    // so that what Qt's combo box does to its field on Enter and on leaving
    // it happens on both sides.
    std::map<ControlId, QLineEdit*> twinEdits_;
    std::vector<std::unique_ptr<QWidget>> twinWidgets_;
    TwinWriter writer_;
    std::map<std::string, int> reached_;
    int boxesShown_ = 0;
};

void TestBindingSession::sessionsKeepScreenAndModelTogether_data() {
    QTest::addColumn<quint32>("seed");
    QTest::newRow("fixed seed") << quint32(20261221);
    QTest::newRow("another fixed seed") << quint32(4711);
    bool replay = false;
    const quint32 given = qEnvironmentVariable("VELMORADE_BINDING_SEED").toUInt(&replay);
    const quint32 fresh = replay ? given : quint32(std::random_device{}());
    QTest::addRow("fresh seed %u", fresh) << fresh;
}

void TestBindingSession::sendKey(const KeyStroke& k, QWidget* target) {
    if (k.text)
        QTest::keyClick(target, k.text);
    else
        QTest::keyClick(target, k.key, k.modifiers);
}

bool TestBindingSession::expectPickStep(ControlId list, int steps) {
    // From the item the field shows; no item shown: Down goes to the first,
    // Up nowhere; past either end nothing.
    const auto& items = twin().control(list).items;
    const std::string& shown = twin().text(list);
    int at = -1;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == shown) at = static_cast<int>(i);
    int next = at < 0 ? (steps > 0 ? 0 : -1) : at + steps;
    if (next < 0 || next >= static_cast<int>(items.size())) return false;
    twin().pick(list, static_cast<std::size_t>(next));
    twinEdits_[list]->setText(QString::fromStdString(items[static_cast<std::size_t>(next)]));
    return true;
}

QString TestBindingSession::act(std::mt19937& rng) {
    auto below = [&rng](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    const std::optional<ControlId> focus = qtFocus();
    const std::size_t kind = below(100);

    if (kind < 55 && focus) {
        // A key to whatever holds the focus. A button that has it hears
        // Return more often than chance would give: a button hands the focus
        // on as soon as it hides itself, so a session holds one only a while.
        const ControlKind c = real().control(*focus).kind;
        static const KeyStroke kReturn{Qt::Key_Return, Qt::NoModifier, 0, "Return"};
        const KeyStroke& k = c == ControlKind::PushButton && below(6) == 0
                                 ? kReturn
                                 : Keys()[below(Keys().size())];
        const bool arrow = k.key == Qt::Key_Up || k.key == Qt::Key_Down ||
                           k.key == Qt::Key_Left || k.key == Qt::Key_Right;
        if (opensOwnWindow(*focus)) return "(skipped)";
        const QString name = k.text ? QString("'%1'").arg(k.text) : QString(k.name);
        QWidget* target = QApplication::focusWidget();
        if (c == ControlKind::OptionButton && arrow && k.modifiers == Qt::NoModifier) {
            // Every arrow chooses the next option button of the group, in tab
            // order and going round: Right and Down forward.
            sendKey(k, target);
            std::vector<ControlId> group;
            for (ControlId id : twin().tabOrder())
                if (twin().control(id).kind == ControlKind::OptionButton &&
                    twin().control(id).container == twin().control(*focus).container)
                    group.push_back(id);
            const auto at = std::find(group.begin(), group.end(), *focus);
            const std::size_t i = static_cast<std::size_t>(at - group.begin());
            const bool forward = k.key == Qt::Key_Right || k.key == Qt::Key_Down;
            twin().choose(group[(i + (forward ? 1 : group.size() - 1)) % group.size()]);
            ++reached_["an option chosen by an arrow"];
            return name + " on " + QString::fromStdString(real().control(*focus).name);
        }
        if (c == ControlKind::OptionButton && arrow) return "(skipped)";
        if (k.key == Qt::Key_Tab || k.key == Qt::Key_Backtab) {
            const bool forward = k.key == Qt::Key_Tab;
            sendKey(k, target);
            twin().tab(forward);
            if (auto now = twin().focused(); now && isEdit(*now)) {
                twinEdits_[*now]->selectAll();
                ++reached_["Tab into a field"];
            }
            return name;
        }
        if (c == ControlKind::TextBox || c == ControlKind::DropDownList) {
            const bool step = c == ControlKind::DropDownList && k.modifiers == Qt::NoModifier &&
                              (k.key == Qt::Key_Up || k.key == Qt::Key_Down ||
                               k.key == Qt::Key_PageUp || k.key == Qt::Key_PageDown);
            sendKey(k, target);
            if (step) {
                if (expectPickStep(*focus, k.key == Qt::Key_Up || k.key == Qt::Key_PageUp ? -1 : 1))
                    ++reached_["a list's item picked by a key"];
            } else {
                QLineEdit* t = twinEdits_[*focus];
                const QString before = t->text();
                QWidget* keysTo = t;
                if (auto* list = qobject_cast<QComboBox*>(t->parentWidget())) keysTo = list;
                sendKey(k, keysTo);
                if (k.key == Qt::Key_Z && k.modifiers & Qt::ControlModifier && t->text() != before)
                    ++reached_["an edit undone or redone"];
                if (t->text() != before) {
                    writer_.typing = *focus;
                    twin().type(*focus, t->text().toStdString());
                    writer_.typing.reset();
                }
            }
            return name + " in " + QString::fromStdString(real().control(*focus).name);
        }
        sendKey(k, target);
        if (c == ControlKind::PushButton) {
            const bool presses = k.key == Qt::Key_Return || k.key == Qt::Key_Enter ||
                                 (k.key == Qt::Key_Space && k.modifiers == Qt::NoModifier);
            if (presses) {
                twin().press(*focus);
                handedOn(*focus);
                if (k.key != Qt::Key_Space) ++reached_["a button pressed by Enter"];
            }
            // A push button hands its arrow keys to the tab chain.
            if (arrow) {
                twin().tab(k.key == Qt::Key_Right || k.key == Qt::Key_Down);
                if (auto now = twin().focused(); now && isEdit(*now)) twinEdits_[*now]->selectAll();
            }
        } else if (c == ControlKind::OptionButton && k.key == Qt::Key_Space) {
            twin().choose(*focus);
        }
        return name + " on " + QString::fromStdString(real().control(*focus).name);
    }

    // Something visible of the window, under the mouse or the wheel.
    std::vector<ControlId> shown;
    for (ControlId id = 0; id < real().size(); ++id)
        if (real().isVisible(id) && (real().control(id).container.empty() ||
                                     real().isVisible(real().id(real().control(id).container))))
            shown.push_back(id);
    ControlId id = shown[below(shown.size())];
    // The wheel goes over the list being worked in half the time: elsewhere
    // it must change nothing, there it steps.
    if (kind >= 55 && kind < 70 && focus && real().control(*focus).kind == ControlKind::DropDownList &&
        below(2) == 0)
        id = *focus;
    const ControlKind c = real().control(id).kind;
    const QString name = QString::fromStdString(real().control(id).name);
    if (opensOwnWindow(id)) return "(skipped)";
    QWidget* w = isEdit(id) ? field(id) : main().widget(id);
    QPoint at(static_cast<int>(below(static_cast<std::size_t>(std::max(1, w->width() - 2)))) + 1,
              w->height() / 2);
    if (auto* option = qobject_cast<QRadioButton*>(w)) {
        // An option button without text is hit on its indicator alone.
        QStyleOptionButton style;
        style.initFrom(option);
        at = option->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &style, option).center();
    }

    if (kind < 70) {
        const bool towardsTop = below(2) == 0;
        const QPointF p(at);
        QWheelEvent wheel(p, w->mapToGlobal(p), QPoint(), QPoint(0, towardsTop ? 120 : -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // As the window system delivers it: Qt may give the focus for it.
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        QApplication::sendEvent(c == ControlKind::DropDownList ? main().widget(id) : w, &wheel);
        // Only the list that holds the focus steps.
        if (c == ControlKind::DropDownList && twin().focused() == id &&
            expectPickStep(id, towardsTop ? -1 : 1))
            ++reached_["a list's item picked by the wheel"];
        return QString("wheel %1 over %2").arg(towardsTop ? "up" : "down", name);
    }
    if (kind >= 75 && kind < 80) {
        // A screen reader, dictation or an on-screen keyboard sets a field's
        // text through the accessibility interface, as AT-SPI's EditableText
        // does, on the real field; its twin takes the same text as pasted
        // over its whole text.
        std::vector<ControlId> edits;
        for (ControlId e : shown)
            if (isEdit(e)) edits.push_back(e);
        if (edits.empty()) return "(skipped)";
        const ControlId e = edits[below(edits.size())];
        const QString text = kClipboardTexts[static_cast<int>(below(kClipboardTexts.size()))];
        const bool whole = below(2) == 0;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(field(e));
        if (whole)
            a->setText(QAccessible::Value, text);
        else
            a->editableTextInterface()->replaceText(0, a->textInterface()->characterCount(), text);
        // The field takes a new text as a person's paste over its whole
        // text, and the same text as nothing.
        QLineEdit* t = twinEdits_[e];
        const QString before = t->text();
        if (text != before) {
            if (before.isEmpty())
                t->setCursorPosition(0);
            else
                t->setSelection(0, int(before.size()));
            t->insert(text);
        }
        if (t->text() != before) {
            writer_.typing = e;
            twin().type(e, t->text().toStdString());
            writer_.typing.reset();
            ++reached_["a text set through the accessibility interface"];
        }
        return QString("%1 set through accessibility into %2")
            .arg(QString("'%1'").arg(text), QString::fromStdString(real().control(e).name));
    }
    if (kind < 75) {
        QGuiApplication::clipboard()->setText(kClipboardTexts[static_cast<int>(below(kClipboardTexts.size()))]);
        return "clipboard";
    }
    const bool twice = kind >= 95 && isEdit(id);
    if (twice)
        QTest::mouseDClick(w, Qt::LeftButton, {}, at);
    else
        QTest::mouseClick(w, Qt::LeftButton, {}, at);
    switch (c) {
    case ControlKind::PushButton:
        twin().press(id);
        handedOn(id);
        break;
    case ControlKind::OptionButton:
        twin().choose(id);
        break;
    case ControlKind::TextBox:
    case ControlKind::DropDownList: {
        twin().focus(id);
        // Where the mouse put the caret, and a double click's word, are Qt's.
        QLineEdit* real = field(id);
        QLineEdit* t = twinEdits_[id];
        // Moved as the mouse moves the caret, which marks a step of the undo
        // history (setCursorPosition would not).
        auto moveTo = [t](int position, bool mark) {
            // Not moving still drops the selection, as a press does.
            const int by = position - t->cursorPosition();
            if (by >= 0)
                t->cursorForward(mark, by);
            else
                t->cursorBackward(mark, -by);
        };
        if (real->hasSelectedText()) {
            moveTo(real->selectionStart(), false);
            moveTo(real->selectionStart() + real->selectionLength(), true);
        } else {
            moveTo(real->cursorPosition(), false);
        }
        break;
    }
    case ControlKind::Frame:
    case ControlKind::Label:
    case ControlKind::Picture:
        break;
    }
    return QString(twice ? "double click on " : "click on ") + name;
}

QString TestBindingSession::check() {
    Window& r = real();
    Window& t = twin();
    QString breach;
    for (auto& [id, edit] : twinEdits_) {
        const QString written = QString::fromStdString(t.text(id));
        if (edit->text() != written) edit->setText(written);
    }
    for (ControlId id = 0; id < r.size(); ++id) {
        const auto& c = r.control(id);
        const QString name = QString::fromStdString(c.name);
        QWidget* w = main().widget(id);
        const QString text = QString::fromStdString(r.text(id));
        if (w->isVisibleTo(&main()) != r.isVisible(id))
            breach += name + ": visibility differs from the model; ";
        QString shown = text;
        if (auto* label = qobject_cast<QLabel*>(w); label && c.kind == ControlKind::Label) shown = label->text();
        if (auto* button = qobject_cast<QPushButton*>(w)) shown = button->text();
        if (auto* frame = qobject_cast<QGroupBox*>(w)) shown = frame->title();
        if (isEdit(id)) shown = field(id)->text();
        if (shown != text) breach += QString("%1 shows \"%2\", the model has \"%3\"; ").arg(name, shown, text);
        if (auto* option = qobject_cast<QRadioButton*>(w); option && option->isChecked() != r.isSelected(id))
            breach += name + ": selection differs from the model; ";
        if (isEdit(id)) {
            QLineEdit* e = field(id);
            QLineEdit* te = twinEdits_[id];
            if (e->text() != te->text())
                breach += QString("%1 shows \"%2\", the person's keys make \"%3\"; ").arg(name, e->text(), te->text());
            else if (e->isUndoAvailable() != te->isUndoAvailable())
                breach += name + (e->isUndoAvailable() ? ": undo is available, the person's keys left none; "
                                                       : ": the undo history was lost; ");
            else if (r.focused() == id &&
                     (e->cursorPosition() != te->cursorPosition() || e->selectedText() != te->selectedText()))
                breach += QString("%1: caret %2 selection \"%3\", the person's keys give caret %4 selection \"%5\"; ")
                              .arg(name).arg(e->cursorPosition()).arg(e->selectedText())
                              .arg(te->cursorPosition()).arg(te->selectedText());
        }
    }
    if (qtFocus() != r.focused()) {
        auto nameOf = [&r](std::optional<ControlId> id) {
            return id ? QString::fromStdString(r.control(*id).name) : QString("nothing");
        };
        QWidget* qt = QApplication::focusWidget();
        breach += QString("Qt's focus is on %1 (%2), the model's on %3; ")
                      .arg(nameOf(qtFocus()), qt ? QString(qt->metaObject()->className()) : "no widget",
                           nameOf(r.focused()));
    }
    if (Snapshot(r) != Snapshot(t))
        breach += "the model differs from the twin in: " +
                  QString::fromStdString(velmorade::testing::Differences(r, Snapshot(r), Snapshot(t))) + "; ";
    if (r.focused() != t.focused()) breach += "the focus differs from the twin's; ";
    if (draws_->taken() != twinDraws_->taken()) breach += "the draws taken differ; ";
    if (static_cast<std::size_t>(boxesShown_) != twinDialogs_.boxes.size()) breach += "the boxes shown differ; ";
    return breach;
}

void TestBindingSession::sessionsKeepScreenAndModelTogether() {
    QFETCH(quint32, seed);
    constexpr int kActions = 5000;
    qInfo("seed %u", seed);
    draws_ = std::make_unique<CountingDraws>(seed);
    twinDraws_ = std::make_unique<CountingDraws>(seed);
    program_ = std::make_unique<QtProgram>(*draws_, NumberFormat{","});
    twinProgram_ = std::make_unique<Program>(*twinDraws_, NumberFormat{","}, twinDialogs_);
    twinDialogs_.boxes.clear();
    boxesShown_ = 0;
    twinEdits_.clear();
    twinWidgets_.clear();
    reached_.clear();
    QVERIFY(QTest::qWaitForWindowActive(&main()));
    writer_.edits = &twinEdits_;
    writer_.window = &twin();
    twin().subscribe(&writer_);
    for (ControlId id = 0; id < real().size(); ++id) {
        if (!isEdit(id)) continue;
        const QString text = QString::fromStdString(real().text(id));
        if (real().control(id).kind == ControlKind::DropDownList) {
            auto list = std::make_unique<QComboBox>();
            list->setEditable(true);
            list->setInsertPolicy(QComboBox::NoInsert);
            list->setCompleter(nullptr);
            list->setDuplicatesEnabled(true);
            for (const std::string& item : real().control(id).items)
                list->addItem(QString::fromStdString(item));
            list->setCurrentIndex(-1);
            list->setEditText(text);
            twinEdits_[id] = list->lineEdit();
            twinWidgets_.push_back(std::move(list));
        } else {
            auto edit = std::make_unique<QLineEdit>(text);
            twinEdits_[id] = edit.get();
            twinWidgets_.push_back(std::move(edit));
        }
        twinEdits_[id]->setMaxLength(std::numeric_limits<int>::max());
    }
    // Bad input asks for a warning box; it is closed as soon as it shows.
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [this] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++boxesShown_;
            box->done(QMessageBox::Ok);
        }
    });
    closer.start(1);

    std::mt19937 rng(seed);
    QStringList log;
    for (int i = 0; i < kActions; ++i) {
        const std::optional<ControlId> before = qtFocus();
        QString done = act(rng);
        if (auto f = qtFocus(); f && isEdit(*f))
            done += QString(" [\"%1\" / twin \"%2\"]").arg(field(*f)->text(), twinEdits_[*f]->text());
        log << done;
        if (log.size() > 25) log.removeFirst();
        // After a warning box the window takes the focus back once it is
        // active again, as it would under a person's eyes.
        if (QApplication::activeWindow() != &main()) {
            main().activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&main()));
            QTRY_VERIFY(QApplication::focusWidget() != nullptr || !real().focused());
        }
        // What Qt does to a field the focus leaves happens to its twin too:
        // once the window is active again, where a warning box has been.
        if (before && qtFocus() != before && isEdit(*before)) {
            QLineEdit* t = twinEdits_[*before];
            QWidget* owner = t;
            if (auto* list = qobject_cast<QComboBox*>(t->parentWidget())) owner = list;
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(owner, &out);
        }
        const QString breach = check();
        if (!breach.isEmpty())
            QFAIL(qPrintable(QString("seed %1, action %2: %3\nlast actions: %4")
                                 .arg(seed).arg(i + 1).arg(breach, log.join(" | "))));
    }
    closer.stop();
    // The walk went where the checks matter: one that never gets there
    // checks nothing.
    reached_["a warning box closed"] = boxesShown_;
    for (const char* outcome : {"a list's item picked by a key", "a list's item picked by the wheel",
                                "a button pressed by Enter", "Tab into a field",
                                "an edit undone or redone", "a warning box closed",
                                "a text set through the accessibility interface",
                                "an option chosen by an arrow"})
        QVERIFY2(reached_[outcome] > 0,
                 qPrintable(QString("seed %1: never reached \"%2\"").arg(seed).arg(outcome)));
    twin().unsubscribe(&writer_);
    program_.reset();
    twinProgram_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

VELMORADE_BINDING_TEST_MAIN(TestBindingSession)

#include "test_binding_session.moc"
