// Every control's text, visibility and selection at one moment, so a test
// can say "nothing changed" by comparing two snapshots.
#pragma once

#include <string>
#include <vector>

#include "app/control_model.h"

namespace velmorade::testing {

struct ControlSnapshot {
    std::string text;
    bool visible;
    bool selected;
    bool operator==(const ControlSnapshot&) const = default;
};

inline std::vector<ControlSnapshot> Snapshot(const app::Window& w) {
    std::vector<ControlSnapshot> s;
    for (app::ControlId id = 0; id < w.size(); ++id)
        s.push_back({w.text(id), w.isVisible(id), w.isSelected(id)});
    return s;
}

// The names of the controls that differ between two snapshots, for messages.
inline std::string Differences(const app::Window& w, const std::vector<ControlSnapshot>& a,
                               const std::vector<ControlSnapshot>& b) {
    std::string names;
    for (app::ControlId id = 0; id < w.size() && id < a.size() && id < b.size(); ++id)
        if (!(a[id] == b[id])) names += w.control(id).name + " ";
    return names;
}

}  // namespace velmorade::testing
