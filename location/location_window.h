// The hit-location window "Localisation": its declarative table (the 34
// pictures stacked in one box, the roll input, "Calcule" and "Annonce") and
// its two handlers. Who reads the controls: LocateHit (the roll input) and
// nothing else; who computes: the percentile roll and the location table;
// who writes back: LocateHit and ShowBaseChart, through the control model.
#pragma once

#include "app/model/control_model.h"
#include "app/model/services.h"

namespace velmorade::location {

// The window in its design state: only Image1 shown, both texts "0", the
// focus on "Annonce".
app::WindowTable LocationWindowTable();

// Binds "Calcule" (Command2) to LocateHit and "Annonce" (Command1) to
// ShowBaseChart.
void AttachLocationWindow(app::Window& window, const app::PanelContext& context);

}  // namespace velmorade::location
