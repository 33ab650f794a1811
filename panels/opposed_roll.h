// What the resistance and knock-out panels share: two inputs pitted against
// each other on the resistance table, an announce button that shows the
// threshold, and a roll button that rolls, shows the verdict, empties the
// inputs and turns into "Réinitialise". The knock-out panel adds a damage
// caption written by the roll; the resistance panel has none.
#pragma once

#include <optional>
#include <string>

#include "app/model/control_model.h"
#include "app/model/services.h"

namespace velmorade::panels {

struct OpposedRollControls {
    app::ControlId active, passive;  // text boxes
    app::ControlId threshold, result;  // captions
    std::optional<app::ControlId> damage;  // the knock-out panel's dealt damage
    app::ControlId announce, roll;   // push buttons
    std::string activePrompt, passivePrompt;  // for the bad-input box
    std::string successWord;  // "Réussite" or "Assomé"
    // For the journal: the panel's caption, and the words that name the two
    // values in an entry ("active", "passive"; "dommages", "P.D.V.").
    std::string journalHeading;
    std::string activeWord, passiveWord;
    // Filled by AttachOpposedRoll: the heading of an announce's entry.
    std::string journalAnnounceHeading = {};
};

// Binds Change of both inputs, Click of both buttons.
void AttachOpposedRoll(app::Window& window, const app::PanelContext& context,
                       OpposedRollControls controls);

}  // namespace velmorade::panels
