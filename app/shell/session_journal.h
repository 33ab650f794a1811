// The journal of the session: every entry the panels record, oldest first,
// kept in memory only; nothing is read or written anywhere, and it ends with
// the program. Who writes: the panels, through the Journal interface; who
// reads: the journal window, which subscribes and repaints. It computes
// nothing: an entry is stored as the panel made it.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "app/model/journal.h"

namespace velmorade::app {

class JournalObserver {
public:
    virtual ~JournalObserver() = default;
    // One entry was added at the end, after `dropped` of the oldest went to
    // keep the journal within its bound (0 while there is room).
    virtual void entryAdded(std::size_t dropped) = 0;
    // The entries were replaced as a whole: emptied, or brought back.
    virtual void entriesReset() = 0;
};

class SessionJournal final : public Journal {
public:
    // The most entries kept; beyond it the oldest go, and are counted.
    static constexpr std::size_t kCapacity = 10000;

    // `capacity` of at least 1.
    explicit SessionJournal(std::size_t capacity = kCapacity);

    void record(JournalEntry entry) override;

    const std::deque<JournalEntry>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }
    std::size_t capacity() const { return capacity_; }
    // How many of the oldest entries went for the bound since the journal
    // was last emptied.
    std::size_t dropped() const { return dropped_; }

    // The lines of the entries at these positions (0 is the oldest), in the
    // order of the journal whatever the order given, one a line, joined by
    // a line feed; positions past the end are left out. With no position,
    // every entry. Empty for an empty journal.
    std::string text(std::vector<std::size_t> positions = {}) const;

    // Empties the journal; what it held can be brought back by undoClear()
    // until forgetClear(). A second clear before either adds what came since
    // to what the first took.
    void clear();
    bool canUndoClear() const { return !cleared_.empty() || clearedDropped_ > 0; }
    // Brings back what clear() took, before the entries made since, within
    // the bound (the oldest go first, counted as dropped).
    void undoClear();
    // What clear() took is gone for good: the window that could undo it closed.
    void forgetClear();

    void subscribe(JournalObserver* observer);
    void unsubscribe(JournalObserver* observer);

private:
    std::size_t capacity_;
    std::deque<JournalEntry> entries_;
    std::size_t dropped_ = 0;
    std::deque<JournalEntry> cleared_;
    std::size_t clearedDropped_ = 0;
    std::vector<JournalObserver*> observers_;
};

}  // namespace velmorade::app
