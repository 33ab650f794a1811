/*
 * Hands the resistance panel's controls and caption texts to the shared opposed-roll handlers.
 */
#include "panels/resistance_panel.h"

#include "panels/opposed_roll.h"

namespace velmorade::panels {

void AttachResistancePanel(app::Window& w, const app::PanelContext& context) {
    // Values fill OpposedRollControls by position, so keep its field order; captions are copied
    // once, here.
    AttachOpposedRoll(w, context,
                      {w.id("Text1"), w.id("Text2"), w.id("Label5"), w.id("Label6"), std::nullopt,
                       w.id("Command1"), w.id("Command2"), w.caption(w.id("Label1")),
                       w.caption(w.id("Label2")), "Réussite",
                       w.caption(w.id("Frame1")), "active", "passive"});
}

}  // namespace velmorade::panels
