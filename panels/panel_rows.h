// A panel's share of the main window's table: its frame and the controls it
// holds, defined beside the panel's handlers, which look them up by name.
#pragma once

#include <vector>

#include "app/model/control_model.h"

namespace velmorade::panels {

// A panel's rows, back to front, in two layers. `back` starts with the
// panel's frame; `front` holds the controls stacked in front of the rest of
// the frame (it may be empty). A window that adds controls of its own to the
// panel's frame stacks them between the two layers.
struct PanelRows {
    std::vector<app::ControlRow> back;
    std::vector<app::ControlRow> front;
};

}  // namespace velmorade::panels
