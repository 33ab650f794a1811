// The "Journal" window, the program's third top-level window: the session's
// entries, oldest first, each wrapped whole on as many lines as it needs,
// the newest current and in view when it opens.
// Who reads the controls: "Copier" (and Ctrl+C), which puts the entries the
// person selected (the mouse, Shift with the arrows, Space, Ctrl+Space), or all
// when none is selected, on the clipboard as plain text; moving through the
// list with the arrows alone selects nothing. Who computes: nothing, the
// entries come made by the panels. Who writes back: the window, whenever the
// SessionJournal it subscribes to says it changed. "Effacer" empties the
// journal; "Annuler" (and Ctrl+Z) brings back what it emptied, for as long as
// the program runs, after the window has closed too. Each of the three says
// what it did on the status line, and out loud through the window's
// Announcer. When the bound drops the oldest entries, a line says how many
// went. "Aide" asks for the help window (helpRequested()); Escape closes.
//
// The window is made when it is first opened, never at the program's start,
// and mirrors the journal through a list model, so that ten thousand entries
// cost no widget each. Its controls come from its own table (kRows in the
// source); a layout places them, so that the window can be resized and
// maximised, at the layout scale's spacing.
#pragma once

#include <QAbstractListModel>
#include <QSize>
#include <QWidget>

#include "app/qt/mirror/layout_scale.h"
#include "app/shell/session_journal.h"

class QLabel;
class QListView;
class QPushButton;

namespace velmorade::app {

class Announcer;

// The journal's entries as a list of lines, one row an entry.
class JournalListModel final : public QAbstractListModel, public JournalObserver {
    Q_OBJECT
public:
    explicit JournalListModel(SessionJournal& journal, QObject* parent = nullptr);
    ~JournalListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void entryAdded(std::size_t dropped) override;
    void entriesReset() override;

signals:
    // After the journal changed and the rows with it; `added` when one entry
    // came at the end, false when the entries were replaced as a whole.
    void changed(bool added);

private:
    SessionJournal& journal_;
    // The rows the views know of; the journal may be ahead while a change is
    // being told.
    int rows_ = 0;
};

// Makes a screen reader say `line` as it says a new result: the label shows
// it and is renamed after it ("Dernière entrée : ..."), which raises the
// accessible name-change event.
void AnnounceNewEntry(QLabel* announcer, const QString& line);

class JournalWindow final : public QWidget {
    Q_OBJECT
public:
    // The window for `journal`, which must outlive it; not shown yet. Its
    // geometry is its design size at the design position, for the program
    // to place (window_placement.h).
    explicit JournalWindow(SessionJournal& journal);
    ~JournalWindow() override;

    // The least client area of use: a few entries, the newest, the buttons.
    QSize minimumClientSize() const;

    QListView* list() const { return list_; }
    // The controls by the names of the window's table: "List1", "Label1"
    // (the dropped entries), "Label2" (the newest entry), "Label3" (what the
    // last action did), "Command1" ("Copier"), "Command2" ("Effacer"),
    // "Command3" ("Annuler"), "Command4" ("Aide"); null for another name.
    QWidget* control(const QString& name) const;
    // What the status line says.
    QString status() const;

    // "Copier": the selected entries, or every entry, to the clipboard; the
    // clipboard is left alone when the journal is empty.
    void copy();
    // "Effacer" and "Annuler".
    void clearJournal();
    void undoClear();

signals:
    // "Aide" was pressed.
    void helpRequested();

private:
    void refresh(bool added);
    // Shows `words` on the status line and says them.
    void tell(const QString& words);

    SessionJournal& journal_;
    JournalListModel* model_;
    QListView* list_ = nullptr;
    QLabel* dropped_ = nullptr;
    QLabel* newest_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* copy_ = nullptr;
    QPushButton* clear_ = nullptr;
    QPushButton* undo_ = nullptr;
    QPushButton* help_ = nullptr;
    Announcer* announcer_ = nullptr;
    LayoutScale scale_ = LayoutScale::FromApplicationFont();
};

}  // namespace velmorade::app
