// A clock a test sets: every entry of the journal made while it reads a
// time is stamped with that time.
#pragma once

#include "app/model/journal.h"

namespace velmorade::testing {

class FixedClock final : public app::JournalClock {
public:
    explicit FixedClock(app::JournalTime time = {21, 4, 37}) : time(time) {}
    app::JournalTime now() const override { return time; }

    app::JournalTime time;
};

}  // namespace velmorade::testing
