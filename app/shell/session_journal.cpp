/*
 * Keeps the latest entries up to a fixed capacity, counting those pushed out at the front.
 * Clearing moves entries and count into a second store, from which undoClear puts them back until
 * forgetClear empties it. Observers are told after the state has changed.
 */
#include "app/shell/session_journal.h"

#include <algorithm>

namespace velmorade::app {

// A capacity of 0 becomes 1, so record never pops from an empty deque.
SessionJournal::SessionJournal(std::size_t capacity)
    : capacity_(std::max<std::size_t>(capacity, 1)) {}

void SessionJournal::record(JournalEntry entry) {
    std::size_t dropped = 0;
    if (entries_.size() == capacity_) {
        entries_.pop_front();
        ++dropped_;
        dropped = 1;
    }
    entries_.push_back(std::move(entry));
    // A copy, so that an observer may unsubscribe while being told.
    const auto observers = observers_;
    for (JournalObserver* o : observers) o->entryAdded(dropped);
}

std::string SessionJournal::text(std::vector<std::size_t> positions) const {
    if (positions.empty()) {
        positions.resize(entries_.size());
        for (std::size_t i = 0; i < positions.size(); ++i) positions[i] = i;
    }
    // Sorted so that lines come out in journal order and the loop can stop at the first position
    // past the end: {5, 1, 1} with three entries gives entry 1 once.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    std::string text;
    for (std::size_t p : positions) {
        if (p >= entries_.size()) break;
        if (!text.empty()) text += '\n';
        text += entries_[p].line();
    }
    return text;
}

void SessionJournal::clear() {
    if (entries_.empty() && dropped_ == 0) return;
    // Appended, not replaced, so one undo brings back the entries of several clears in a row.
    for (JournalEntry& e : entries_) cleared_.push_back(std::move(e));
    clearedDropped_ += dropped_;
    entries_.clear();
    dropped_ = 0;
    const auto observers = observers_;
    for (JournalObserver* o : observers) o->entriesReset();
}

void SessionJournal::undoClear() {
    if (!canUndoClear()) return;
    std::deque<JournalEntry> restored = std::move(cleared_);
    // Entries recorded since the clear are newer, so they go behind. With capacity 3, two cleared
    // and two new make four: the oldest is dropped and counted.
    for (JournalEntry& e : entries_) restored.push_back(std::move(e));
    std::size_t dropped = clearedDropped_ + dropped_;
    while (restored.size() > capacity_) {
        restored.pop_front();
        ++dropped;
    }
    entries_ = std::move(restored);
    dropped_ = dropped;
    cleared_.clear();
    clearedDropped_ = 0;
    const auto observers = observers_;
    for (JournalObserver* o : observers) o->entriesReset();
}

void SessionJournal::forgetClear() {
    cleared_.clear();
    clearedDropped_ = 0;
}

void SessionJournal::subscribe(JournalObserver* observer) {
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void SessionJournal::unsubscribe(JournalObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

}  // namespace velmorade::app
