// The resistance panel "Jet de Résistance" (Frame1): an active characteristic
// against a passive one on the resistance table. Who reads the controls: the
// announce and roll handlers (Text1, Text2); who computes: the percentile
// rules; who writes back: the same handlers (Label5, Label6, the buttons and
// the emptied inputs). Text1 and Text2's Change shows both buttons again.
//
// A filled input that holds no number, or a threshold that leaves the range
// of doubles, is refused before anything is written or drawn: a warning box
// names the field by its prompt, every control stays as it was (the results
// of the last roll with them), and the focus goes to the field it names.
#pragma once

#include "app/model/control_model.h"
#include "app/model/services.h"
#include "panels/panel_rows.h"

namespace velmorade::panels {

// The panel's rows in their design state: Frame1 and the ten controls it
// holds, all shown, the inputs and results empty; nothing in front.
PanelRows ResistancePanelRows();

// Binds the Change of Text1 and Text2, the Click of Command1 ("Annonce") and
// of Command2 ("Calculer"). The window must hold the panel's rows.
void AttachResistancePanel(app::Window& window, const app::PanelContext& context);

}  // namespace velmorade::panels
