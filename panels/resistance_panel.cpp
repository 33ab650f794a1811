#include "panels/resistance_panel.h"

#include "panels/opposed_roll.h"

namespace velmorade::panels {

PanelRows ResistancePanelRows() {
    using K = app::ControlKind;
    // A result label's last field is what a screen reader says before its
    // value: the heading beside it on screen.
    return {{
        // name, kind, container, left, top, width, height, text, visible, tab
        {"Frame1", K::Frame, "", 0, 0, 3492, 1572, "Jet de Résistance", true, 0},
        {"Label1", K::Label, "Frame1", 120, 360, 972, 252, "Car. Active ?", true, 1},
        {"Text1", K::TextBox, "Frame1", 1200, 240, 372, 288, "", true, 3, {}, "Car. Active ?"},
        {"Label2", K::Label, "Frame1", 120, 720, 1092, 252, "Car. Passive ?", true, 2},
        {"Text2", K::TextBox, "Frame1", 1200, 600, 372, 288, "", true, 4, {}, "Car. Passive ?"},
        {"Label3", K::Label, "Frame1", 1680, 360, 492, 252, "Seuil :", true, 5},
        {"Label5", K::Label, "Frame1", 2400, 360, 972, 252, "", true, 7, {}, "", "Seuil :"},
        {"Label4", K::Label, "Frame1", 1680, 720, 732, 252, "Résultat :", true, 6},
        {"Label6", K::Label, "Frame1", 2400, 720, 972, 252, "", true, 8, {}, "", "Résultat :"},
        {"Command1", K::PushButton, "Frame1", 120, 1200, 972, 252, "Annonce", true, 9},
        {"Command2", K::PushButton, "Frame1", 1200, 1200, 972, 252, "Calculer", true, 10},
    }, {}};
}

void AttachResistancePanel(app::Window& w, const app::PanelContext& context) {
    AttachOpposedRoll(w, context,
                      {w.id("Text1"), w.id("Text2"), w.id("Label5"), w.id("Label6"), std::nullopt,
                       w.id("Command1"), w.id("Command2"), w.caption(w.id("Label1")),
                       w.caption(w.id("Label2")), "Réussite",
                       "Jet de Résistance", "active", "passive"});
}

}  // namespace velmorade::panels
