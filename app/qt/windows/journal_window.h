// The "Journal" window, the program's third top-level window: the session's
// entries, oldest first, one line a person can select, the newest in view.
// Who reads the controls: "Copier" (and Ctrl+C), which puts the selected
// entries, or all when none is selected, on the clipboard as plain text;
// who computes: nothing, the entries come made by the panels; who writes
// back: the window, whenever the SessionJournal it subscribes to says it
// changed. "Effacer" empties the journal; "Annuler" (and Ctrl+Z) brings back
// what it emptied, as long as the window stays open. When the bound drops
// the oldest entries, a line says how many went.
//
// The window is made when it is first opened, never at the program's start,
// and mirrors the journal through a list model, so that ten thousand entries
// cost no widget each. Its controls come from its own table (Rows() in the
// source), placed in twips at the layout scale as the other windows are.
#pragma once

#include <QAbstractListModel>
#include <QWidget>

#include "app/qt/mirror/layout_scale.h"
#include "app/shell/session_journal.h"

class QLabel;
class QListView;
class QPushButton;

namespace velmorade::app {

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
    // After the journal changed and the rows with it.
    void changed();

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
    // The window for `journal`, which must outlive it; not shown yet.
    explicit JournalWindow(SessionJournal& journal);
    ~JournalWindow() override;

    QListView* list() const { return list_; }
    // The controls by the names of the window's table: "List1", "Label1"
    // (the dropped entries), "Label2" (the newest entry), "Command1"
    // ("Copier"), "Command2" ("Effacer"), "Command3" ("Annuler"); null for
    // another name.
    QWidget* control(const QString& name) const;

    // "Copier": the selected entries, or every entry, to the clipboard.
    void copy();
    // "Effacer" and "Annuler".
    void clearJournal();
    void undoClear();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void refresh();

    SessionJournal& journal_;
    JournalListModel* model_;
    QListView* list_ = nullptr;
    QLabel* dropped_ = nullptr;
    QLabel* newest_ = nullptr;
    QPushButton* copy_ = nullptr;
    QPushButton* clear_ = nullptr;
    QPushButton* undo_ = nullptr;
    LayoutScale scale_ = LayoutScale::FromApplicationFont();
};

}  // namespace velmorade::app
