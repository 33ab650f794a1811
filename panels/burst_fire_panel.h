// The burst-fire panel "Tir en Rafales" (Frame3, which holds all its
// controls). Who reads the controls: RefreshBulletTotal (the eight lists) and
// ResolveBurst (mode, skill, total, lists); who computes: the percentile
// rules; who writes back: SelectBurstMode, RefreshBulletTotal,
// ResetBurstPanel and ResolveBurst, through the control model.
//
// The panel keeps no variable: the mode is the selected option button, the
// bullet total travels from RefreshBulletTotal to ResolveBurst in Label41's
// caption ("?" when a list cannot be counted), and a text that cannot be
// used is reported in the instruction line Label42. Such a report clears the
// results beside it (the bonus to "0", the hits labels to a hidden "0", target
// 1's shown in SingleTarget): they would no longer follow from what is typed.
#pragma once

#include <array>
#include <cstddef>

#include "app/model/control_model.h"
#include "app/model/services.h"
#include "panels/panel_rows.h"

namespace velmorade::panels {

// The mode of fire, chosen by Option1, Option2 and Option3 in that order.
enum class BurstMode { SingleTarget, SeparatedTargets, GroupedTargets };

// The panel's frame, which a window may give controls of its own.
inline constexpr const char* kBurstFireFrame = "Frame3";

// How the table declares one target's column: the names of its heading (the
// target's number), its bullets list and the label with the bullets that
// hit, and the three controls' tab positions.
struct TargetColumnDesign {
    const char* heading;
    const char* list;
    const char* hits;
    int headingTab, listTab, hitsTab;
};

// The eight target columns, target 1 first: what the panel's rows declare,
// what its handlers look up, and what the tests name.
inline constexpr std::array<TargetColumnDesign, 8> kTargetColumns = {{
    {"Label22", "Combo1", "Label31", 32, 45, 44},
    {"Label23", "Combo2", "Label32", 37, 46, 53},
    {"Label24", "Combo3", "Label34", 39, 47, 54},
    {"Label25", "Combo4", "Label35", 40, 48, 55},
    {"Label26", "Combo5", "Label36", 41, 49, 56},
    {"Label28", "Combo6", "Label37", 42, 50, 57},
    {"Label29", "Combo7", "Label38", 43, 51, 58},
    {"Label30", "Combo8", "Label39", 60, 52, 59},
}};

// One target's column in a window: the heading with its number, the bullets
// list and the label with the bullets that hit.
struct TargetColumn {
    app::ControlId heading, list, hits;
};

// The panel's rows in their design state: Frame3 with the mode buttons and
// the instruction line shown, everything else hidden, every count "0";
// behind, the frame and the controls above and left of the columns; in
// front, the eight target columns (kTargetColumns), 480 twips apart.
PanelRows BurstFirePanelRows();

// Binds the Click of Option1..Option3 (SelectBurstMode), the Click and the
// LostFocus of Combo1..Combo8 (RefreshBulletTotal), the Click of Command8
// (ResetBurstPanel) and of Command7 (ResolveBurst). The window must hold the
// panel's rows.
void AttachBurstFirePanel(app::Window& window, const app::PanelContext& context);

}  // namespace velmorade::panels
