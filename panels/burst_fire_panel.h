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

#include "app/model/control_model.h"
#include "app/model/services.h"

namespace velmorade::panels {

// The mode of fire, chosen by Option1, Option2 and Option3 in that order.
enum class BurstMode { SingleTarget, SeparatedTargets, GroupedTargets };

// One target's column: the heading with its number, the bullets list and
// the label with the bullets that hit.
struct TargetColumn {
    app::ControlId heading, list, hits;
};

// Binds the Click of Option1..Option3 (SelectBurstMode), the Click and the
// LostFocus of Combo1..Combo8 (RefreshBulletTotal), the Click of Command8
// (ResetBurstPanel) and of Command7 (ResolveBurst).
void AttachBurstFirePanel(app::Window& window, const app::PanelContext& context);

}  // namespace velmorade::panels
