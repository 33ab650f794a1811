// Every control's text, visibility and selection at one moment, so a test
// can say "nothing changed" by comparing two snapshots.
#pragma once

#include <string>
#include <vector>

#include "app/model/control_model.h"

namespace velmorade::testing {

struct ControlSnapshot {
    std::string text;
    bool visible = false;
    bool selected = false;
    bool operator==(const ControlSnapshot&) const = default;
};

// Fills `into` with the window's state, reusing its buffers (a long session
// captures after every action).
inline void Capture(const app::Window& w, std::vector<ControlSnapshot>& into) {
    into.resize(w.size());
    for (app::ControlId id = 0; id < w.size(); ++id) {
        into[id].text.assign(w.text(id));
        into[id].visible = w.isVisible(id);
        into[id].selected = w.isSelected(id);
    }
}

inline std::vector<ControlSnapshot> Snapshot(const app::Window& w) {
    std::vector<ControlSnapshot> s;
    Capture(w, s);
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
