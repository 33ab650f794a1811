// The main window "Velmorade": its declarative table of controls, the shell's
// own handlers ("?" shows the information box) and its assembly with the
// three panels. Who reads the controls: the panels' handlers, each in its own
// frame; who computes: the percentile rules; who writes back: the same
// handlers, through the control model. The binding only mirrors the model.
#pragma once

#include <functional>
#include <string>

#include "app/model/control_model.h"
#include "app/model/services.h"

namespace velmorade::app {

// The main window in its design state, back to front as it is stacked on
// screen: each panel's rows (its frame first), with the shell's three
// buttons in the panels' frames: "?" and "Journal" in the knock-out frame,
// "Loc." in the burst-fire frame, between the panel's two layers.
WindowTable MainWindowTable();

inline constexpr const char* kAboutTitle = "A propos...";

// The line that tells where the help is.
inline constexpr const char* kAboutHelpLine =
    "Aide : touche F1, ou bouton « Aide » du journal (Ctrl+J)";

// The information box's four lines, each with its fixed blanks around it,
// then kAboutHelpLine, joined by a single carriage return.
std::string AboutMessage();

// Binds "?" (Command3) to the information box, "Loc." (Command9) to
// `openLocation` and "Journal" (Command10) to `openJournal`, then attaches
// the three panels.
void AssembleMainWindow(Window& window, const PanelContext& context,
                        std::function<void()> openLocation, std::function<void()> openJournal = {});

}  // namespace velmorade::app
