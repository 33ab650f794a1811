#include "app/shell/main_window.h"

#include "panels/burst_fire_panel.h"
#include "panels/knock_out_panel.h"
#include "panels/resistance_panel.h"

#include <iterator>
#include <utility>
#include <vector>

namespace velmorade::app {

namespace {

using K = ControlKind;

void Append(std::vector<ControlRow>& rows, std::vector<ControlRow> more) {
    rows.insert(rows.end(), std::make_move_iterator(more.begin()),
                std::make_move_iterator(more.end()));
}

// The panels' rows, back to front, with the shell's three buttons stacked in
// the panels' frames between each panel's two layers.
std::vector<ControlRow> Rows() {
    panels::PanelRows resistance = panels::ResistancePanelRows();
    panels::PanelRows knockOut = panels::KnockOutPanelRows();
    panels::PanelRows burst = panels::BurstFirePanelRows();

    std::vector<ControlRow> rows;
    rows.reserve(resistance.back.size() + resistance.front.size() + knockOut.back.size() +
                 knockOut.front.size() + burst.back.size() + burst.front.size() + 3);
    Append(rows, std::move(resistance.back));
    Append(rows, std::move(resistance.front));

    // The knock-out frame's place in the window, for the journal button.
    const int knockOutLeft = knockOut.back.front().left;
    const int knockOutTop = knockOut.back.front().top;
    Append(rows, std::move(knockOut.back));
    // "?" is read by what it opens, without the title's dots, which a
    // screen reader would spell out.
    rows.push_back({.name = "Command3", .kind = K::PushButton, .container = panels::kKnockOutFrame,
                    .left = 3000, .top = 1200, .width = 252, .height = 252, .text = "?",
                    .tabPosition = 68, .accessibleName = "A propos"});
    Append(rows, std::move(knockOut.front));
    // The session's journal, in the knock-out frame's free space beside "?":
    // the two buttons that belong to no panel side by side. It is the
    // window's own, drawn in front of the frame (at 2160, 1200 in it), so
    // that a screen reader does not take it for part of the panel.
    rows.push_back({.name = "Command10", .kind = K::PushButton, .left = knockOutLeft + 2160,
                    .top = knockOutTop + 1200, .width = 732, .height = 252, .text = "Journal",
                    .tabPosition = 69});

    Append(rows, std::move(burst.back));
    rows.push_back({.name = "Command9", .kind = K::PushButton, .container = panels::kBurstFireFrame,
                    .left = 2400, .top = 1680, .width = 492, .height = 252, .text = "Loc.",
                    .tabPosition = 67});
    Append(rows, std::move(burst.front));
    return rows;
}

}  // namespace

// The size 6972 by 3612 is what the frames fill: Frame2 ends at 3600 + 3372 = 6972 across and
// Frame3 at 1560 + 2052 = 3612 down. A frame that grows past these figures needs them changed too.
WindowTable MainWindowTable() {
    return WindowTable{"Velmorade", "Velmorade", 6972, 3612, 180, 408, Rows()};
}

std::string AboutMessage() {
    const char cr = '\r';
    std::string m;
    m += "   Programme conçu par l'équipe Velmorade";
    m += cr;
    m += "      (Courriel : " VELMORADE_CONTACT ") ";
    m += cr;
    m += VELMORADE_HOMEPAGE "   ";
    m += cr;
    m += "    Illustrations publiées par l'équipe Velmorade ";
    // A fifth line, after the four of the box's design: the way to the help
    // for whoever presses "?" to find out how the program works.
    m += cr;
    m += kAboutHelpLine;
    return m;
}

void AssembleMainWindow(Window& window, const PanelContext& context,
                        std::function<void()> openLocation, std::function<void()> openJournal) {
    // The click handler captures the Dialogs object this reference names, not `context`, so it is
    // that object that must live as long as the button can be clicked.
    Dialogs& dialogs = context.dialogs;
    window.on(window.id("Command3"), Event::Click,
              [&dialogs] { dialogs.information(kAboutTitle, AboutMessage()); });
    // Both callbacks are moved into the window, so nothing below may call them.
    window.on(window.id("Command9"), Event::Click, std::move(openLocation));
    window.on(window.id("Command10"), Event::Click, std::move(openJournal));
    panels::AttachResistancePanel(window, context);
    panels::AttachKnockOutPanel(window, context);
    panels::AttachBurstFirePanel(window, context);
}

}  // namespace velmorade::app
