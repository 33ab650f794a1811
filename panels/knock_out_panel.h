// The knock-out panel "Assomer" (Frame2, Command4 among its controls): the
// damage of the blow against the victim's hit points on the resistance
// table. Who reads the controls: the announce and roll handlers (Text3,
// Text4); who computes: the percentile rules; who writes back: the same
// handlers (Label11, Label12, Label14, the buttons and the emptied inputs).
// Text3 and Text4's Change shows both buttons again.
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

// The panel's frame, which a window may give controls of its own.
inline constexpr const char* kKnockOutFrame = "Frame2";

// The panel's rows in their design state, all shown, the inputs and results
// empty: Frame2 and its controls behind, the announce button Command4 in
// front.
PanelRows KnockOutPanelRows();

// Binds the Change of Text3 and Text4, the Click of Command4 ("Annonce") and
// of Command5 ("Calculer"). The window must hold the panel's rows.
void AttachKnockOutPanel(app::Window& window, const app::PanelContext& context);

}  // namespace velmorade::panels
