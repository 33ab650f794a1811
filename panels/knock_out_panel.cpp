/*
 * Wires the knock-out contest by passing its controls, prompts and wording to the shared opposed
 * roll, adding no handler of its own.
 */
#include "panels/knock_out_panel.h"

#include "panels/opposed_roll.h"

namespace velmorade::panels {

void AttachKnockOutPanel(app::Window& w, const app::PanelContext& context) {
    // The braced values are matched by position, so two swapped ids still compile but bind the
    // wrong controls.
    AttachOpposedRoll(w, context,
                      {w.id("Text3"), w.id("Text4"), w.id("Label11"), w.id("Label12"),
                       w.id("Label14"), w.id("Command4"), w.id("Command5"),
                       w.caption(w.id("Label7")), w.caption(w.id("Label8")), "Assomé",
                       w.caption(w.id("Frame2")), "dommages", "P.D.V."});
}

}  // namespace velmorade::panels
