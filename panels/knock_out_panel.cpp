#include "panels/knock_out_panel.h"

#include "panels/opposed_roll.h"

namespace velmorade::panels {

PanelRows KnockOutPanelRows() {
    using K = app::ControlKind;
    // A result label's last field is what a screen reader says before its
    // value: the heading beside it on screen.
    return {
        {
            // name, kind, container, left, top, width, height, text, visible, tab
            {kKnockOutFrame, K::Frame, "", 3600, 0, 3372, 1572, "Assomer", true, 11},
            {"Label7", K::Label, kKnockOutFrame, 120, 360, 972, 252, "Dommages ?", true, 12},
            {"Text3", K::TextBox, kKnockOutFrame, 1200, 240, 372, 288, "", true, 16, {},
             "Dommages ?"},
            {"Label8", K::Label, kKnockOutFrame, 120, 720, 852, 252, "P.D.V. ?", true, 13},
            {"Text4", K::TextBox, kKnockOutFrame, 1200, 600, 372, 288, "", true, 17, {},
             "P.D.V. ?"},
            {"Label9", K::Label, kKnockOutFrame, 1680, 240, 612, 252, "Seuil :", true, 18},
            {"Label11", K::Label, kKnockOutFrame, 2520, 240, 732, 252, "", true, 20, {}, "",
             "Seuil :"},
            {"Label10", K::Label, kKnockOutFrame, 1680, 600, 732, 252, "Résultat :", true, 19},
            {"Label12", K::Label, kKnockOutFrame, 2520, 600, 732, 252, "", true, 21, {}, "",
             "Résultat :"},
            {"Label13", K::Label, kKnockOutFrame, 1680, 960, 972, 252, "Dommages :", true, 22},
            {"Label14", K::Label, kKnockOutFrame, 2640, 960, 612, 252, "", true, 23, {}, "",
             "Dommages :"},
            {"Command5", K::PushButton, kKnockOutFrame, 1080, 1200, 972, 252, "Calculer", true,
             15},
        },
        {
            // The announce button lies in front of the frame's other
            // controls, whoever adds them, so that a screen reader finds it
            // in its panel.
            {"Command4", K::PushButton, kKnockOutFrame, 120, 1200, 852, 252, "Annonce", true, 14},
        }};
}

void AttachKnockOutPanel(app::Window& w, const app::PanelContext& context) {
    AttachOpposedRoll(w, context,
                      {w.id("Text3"), w.id("Text4"), w.id("Label11"), w.id("Label12"),
                       w.id("Label14"), w.id("Command4"), w.id("Command5"),
                       w.caption(w.id("Label7")), w.caption(w.id("Label8")), "Assomé",
                       "Assomer", "dommages", "P.D.V."});
}

}  // namespace velmorade::panels
