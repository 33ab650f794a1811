/*
 * Describes the resistance panel as a table of control rows and binds it to the opposed-roll
 * handlers shared with the knock-out panel. The two halves meet only through control names: the
 * rows define them, and the binding turns them into ids once the window holds the rows. From then
 * on the shared handlers do all the work; with 12 against 10 typed, they show 12 * 5 - 10 * 5 + 50
 * = 60 in Label5.
 */
#include "panels/resistance_panel.h"

#include "panels/opposed_roll.h"

namespace velmorade::panels {

// Row order is the stacking order and is separate from tabPosition, which takes both prompts
// before both inputs. A name changed here must also change in AttachResistancePanel, which looks
// it up as a string.
PanelRows ResistancePanelRows() {
    using K = app::ControlKind;
    // A result label's heading is what a screen reader says before its
    // value: the heading beside it on screen.
    return {{
        {.name = "Frame1", .kind = K::Frame, .left = 0, .top = 0, .width = 3492, .height = 1572,
         .text = "Jet de Résistance", .tabPosition = 0},
        {.name = "Label1", .kind = K::Label, .container = "Frame1", .left = 120, .top = 360,
         .width = 972, .height = 252, .text = "Car. Active ?", .tabPosition = 1},
        {.name = "Text1", .kind = K::TextBox, .container = "Frame1", .left = 1200, .top = 240,
         .width = 372, .height = 288, .tabPosition = 3, .accessibleName = "Car. Active ?"},
        {.name = "Label2", .kind = K::Label, .container = "Frame1", .left = 120, .top = 720,
         .width = 1092, .height = 252, .text = "Car. Passive ?", .tabPosition = 2},
        {.name = "Text2", .kind = K::TextBox, .container = "Frame1", .left = 1200, .top = 600,
         .width = 372, .height = 288, .tabPosition = 4, .accessibleName = "Car. Passive ?"},
        {.name = "Label3", .kind = K::Label, .container = "Frame1", .left = 1680, .top = 360,
         .width = 492, .height = 252, .text = "Seuil :", .tabPosition = 5},
        {.name = "Label5", .kind = K::Label, .container = "Frame1", .left = 2400, .top = 360,
         .width = 972, .height = 252, .tabPosition = 7, .heading = "Seuil :"},
        {.name = "Label4", .kind = K::Label, .container = "Frame1", .left = 1680, .top = 720,
         .width = 732, .height = 252, .text = "Résultat :", .tabPosition = 6},
        {.name = "Label6", .kind = K::Label, .container = "Frame1", .left = 2400, .top = 720,
         .width = 972, .height = 252, .tabPosition = 8, .heading = "Résultat :"},
        {.name = "Command1", .kind = K::PushButton, .container = "Frame1", .left = 120, .top = 1200,
         .width = 972, .height = 252, .text = "Annonce", .tabPosition = 9},
        {.name = "Command2", .kind = K::PushButton, .container = "Frame1", .left = 1200,
         .top = 1200, .width = 972, .height = 252, .text = "Calculer", .tabPosition = 10},
    }, {}};
}

void AttachResistancePanel(app::Window& w, const app::PanelContext& context) {
    // The initializer is positional and follows the field order of OpposedRollControls; the ids
    // share one type, so two swapped ones would still compile. The nullopt makes the handlers skip
    // every damage step. The prompts are copied from the labels now, so a later caption change
    // would not reach the warnings.
    AttachOpposedRoll(w, context,
                      {w.id("Text1"), w.id("Text2"), w.id("Label5"), w.id("Label6"), std::nullopt,
                       w.id("Command1"), w.id("Command2"), w.caption(w.id("Label1")),
                       w.caption(w.id("Label2")), "Réussite",
                       "Jet de Résistance", "active", "passive"});
}

}  // namespace velmorade::panels
