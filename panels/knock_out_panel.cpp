/*
 * Describes the knock-out panel as data and leaves its behaviour to the opposed roll code.
 * KnockOutPanelRows declares the controls by name; once a window holds them, AttachKnockOutPanel
 * looks the same names up and passes the ids, two prompts and the panel's wording to
 * AttachOpposedRoll. The names are the only link between the two functions, so a control renamed
 * in one must be renamed in the other.
 */
#include "panels/knock_out_panel.h"

#include "panels/opposed_roll.h"

namespace velmorade::panels {

// The first list goes behind, the second in front. List order and tab order are separate: Command4
// comes last here, yet its tab position 14 puts it between Label8 (13) and Command5 (15).
// Positions count from the frame's corner, so a control has to fit its 3372 by 1572: Label11 ends
// at 2520 + 732 = 3252.
PanelRows KnockOutPanelRows() {
    using K = app::ControlKind;
    // A result label's heading is what a screen reader says before its
    // value: the heading beside it on screen.
    return {
        {
            {.name = kKnockOutFrame, .kind = K::Frame, .left = 3600, .top = 0, .width = 3372,
             .height = 1572, .text = "Assomer", .tabPosition = 11},
            {.name = "Label7", .kind = K::Label, .container = kKnockOutFrame, .left = 120,
             .top = 360, .width = 972, .height = 252, .text = "Dommages ?", .tabPosition = 12},
            {.name = "Text3", .kind = K::TextBox, .container = kKnockOutFrame, .left = 1200,
             .top = 240, .width = 372, .height = 288, .tabPosition = 16,
             .accessibleName = "Dommages ?"},
            {.name = "Label8", .kind = K::Label, .container = kKnockOutFrame, .left = 120,
             .top = 720, .width = 852, .height = 252, .text = "P.D.V. ?", .tabPosition = 13},
            {.name = "Text4", .kind = K::TextBox, .container = kKnockOutFrame, .left = 1200,
             .top = 600, .width = 372, .height = 288, .tabPosition = 17,
             .accessibleName = "P.D.V. ?"},
            {.name = "Label9", .kind = K::Label, .container = kKnockOutFrame, .left = 1680,
             .top = 240, .width = 612, .height = 252, .text = "Seuil :", .tabPosition = 18},
            {.name = "Label11", .kind = K::Label, .container = kKnockOutFrame, .left = 2520,
             .top = 240, .width = 732, .height = 252, .tabPosition = 20, .heading = "Seuil :"},
            {.name = "Label10", .kind = K::Label, .container = kKnockOutFrame, .left = 1680,
             .top = 600, .width = 732, .height = 252, .text = "Résultat :", .tabPosition = 19},
            {.name = "Label12", .kind = K::Label, .container = kKnockOutFrame, .left = 2520,
             .top = 600, .width = 732, .height = 252, .tabPosition = 21, .heading = "Résultat :"},
            {.name = "Label13", .kind = K::Label, .container = kKnockOutFrame, .left = 1680,
             .top = 960, .width = 972, .height = 252, .text = "Dommages :", .tabPosition = 22},
            {.name = "Label14", .kind = K::Label, .container = kKnockOutFrame, .left = 2640,
             .top = 960, .width = 612, .height = 252, .tabPosition = 23, .heading = "Dommages :"},
            {.name = "Command5", .kind = K::PushButton, .container = kKnockOutFrame, .left = 1080,
             .top = 1200, .width = 972, .height = 252, .text = "Calculer", .tabPosition = 15},
        },
        {
            // The announce button lies in front of the frame's other
            // controls, whoever adds them, so that a screen reader finds it
            // in its panel.
            {.name = "Command4", .kind = K::PushButton, .container = kKnockOutFrame, .left = 120,
             .top = 1200, .width = 852, .height = 252, .text = "Annonce", .tabPosition = 14},
        }};
}

void AttachKnockOutPanel(app::Window& w, const app::PanelContext& context) {
    // The values are matched by position: the two inputs, the labels for threshold, result and
    // damage, then the announce and roll buttons. The seven ids come from the same call, so two
    // swapped ones would still compile. The prompts are read from Label7 and Label8 rather than
    // retyped, which keeps them equal to the captions on screen.
    AttachOpposedRoll(w, context,
                      {w.id("Text3"), w.id("Text4"), w.id("Label11"), w.id("Label12"),
                       w.id("Label14"), w.id("Command4"), w.id("Command5"),
                       w.caption(w.id("Label7")), w.caption(w.id("Label8")), "Assomé",
                       "Assomer", "dommages", "P.D.V."});
}

}  // namespace velmorade::panels
