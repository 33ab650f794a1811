#include "location/location_window.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "location/location_table.h"
#include "panels/input_errors.h"
#include "rules/percentile_rules.h"

namespace velmorade::location {

namespace {

using app::ControlId;
using app::Window;
using K = app::ControlKind;

// The pictures share one box at the top of the window.
constexpr int kPictureWidth = 2988;
constexpr int kPictureHeight = 3468;
// The pictures never take the focus; their tab positions only keep every
// position of the window unique, after those of the buttons and inputs.
constexpr int kFirstPictureTab = 5;
// How the journal names the window's entries.
constexpr const char* kJournalHeading = "Localisation";
// What a screen reader hears for a roll that strikes no location.
constexpr const char* kNoLocationWords = "Aucune localisation";

// The window's controls, resolved once when the handlers are bound.
struct LocationControls {
    std::array<ControlId, kLocationPictureCount> pictures;  // Image1 .. Image34
    ControlId rollInput;  // Text2, "D 100 :"
    ControlId usedRoll;   // Text1, hidden for the window's whole life
};

void HideLocationPictures(Window& w, const LocationControls& c) {
    for (std::size_t i = 1; i < c.pictures.size(); ++i) w.hide(c.pictures[i]);
}

// "Calcule": the typed roll, or a drawn one when the input holds exactly
// "0", shown through its picture; a text that is no key leaves the base
// chart alone. The input goes back to "0". The journal's entry and the
// shown picture's detail say the roll used and whether it was drawn or typed.
void LocateHit(Window& w, const LocationControls& c, const app::PanelContext& context) {
    HideLocationPictures(w, c);
    const bool drawn = rules::TextEquals(w.text(c.rollInput), "0");
    app::JournalDice dice;
    if (drawn) {
        const float roll = rules::RollD100(context.draws);
        dice.push(static_cast<int>(roll));
        w.setText(c.usedRoll, rules::FormatNumber(roll, context.format));
    } else {
        w.setText(c.usedRoll, w.text(c.rollInput));
    }
    const std::string& used = w.text(c.usedRoll);
    const std::string_view how = drawn ? " (tiré)" : " (saisi)";
    const auto picture = LookUpHitLocation(used);
    if (picture) {
        const ControlId shown = c.pictures[static_cast<std::size_t>(picture->number - 1)];
        w.show(shown);
        std::string detail = "Jet : ";
        detail += used;
        detail += how;
        w.setDetail(shown, std::move(detail));
    }
    w.setText(c.rollInput, "0");
    // What a screen reader hears: the location as the journal names it, then
    // the roll used.
    std::string words = picture ? std::string(picture->title) : std::string(kNoLocationWords);
    words += ", jet ";
    words += panels::CutTyped(used);
    words += how;
    w.announce(std::move(words));

    // Room for the words, a roll and a location's title, reserved at once.
    app::JournalEntryWriter entry(kJournalHeading, 96);
    std::string& facts = entry.facts();
    facts += "jet ";
    // A key is one of "1" to "100", short and plain; any other typed text is
    // quoted, and cut when long.
    if (picture)
        facts += used;
    else
        facts += app::QuoteForJournal(used);
    facts += how;
    entry.outcome() += picture ? picture->title : std::string_view("aucune localisation");
    context.journal.record(std::move(entry).entry(dice));
}

// "Annonce": back to the base chart alone, said by its name; the roll used
// last is kept.
void ShowBaseChart(Window& w, const LocationControls& c) {
    const ControlId chart = c.pictures[kBaseChartNumber - 1];
    w.show(chart);
    HideLocationPictures(w, c);
    w.setText(c.rollInput, "0");
    w.announce(w.control(chart).accessibleName);
}

}  // namespace

app::WindowTable LocationWindowTable() {
    std::vector<app::ControlRow> rows;
    rows.reserve(kLocationPictureCount + 5);
    // Back to front: the base chart lies beneath the 33 location pictures.
    for (const LocationPicture& p : LocationPictures) {
        rows.push_back({std::string(p.name), K::Picture, "", 0, 0, kPictureWidth, kPictureHeight,
                        std::string(p.resource), p.number == kBaseChartNumber,
                        kFirstPictureTab + p.number - 1, {}, std::string(p.title)});
    }
    // name, kind, container, left, top, width, height, text, visible, tab
    rows.push_back({"Command2", K::PushButton, "", 0, 3480, 852, 252, "Calcule", true, 1});
    rows.push_back({"Label1", K::Label, "", 960, 3480, 612, 252, "D 100 :", true, 3});
    rows.push_back({"Text2", K::TextBox, "", 1560, 3480, 372, 288, "0", true, 4, {}, "D 100 :"});
    rows.push_back({"Command1", K::PushButton, "", 2040, 3480, 852, 252, "Annonce", true, 0});
    rows.push_back({"Text1", K::TextBox, "", 2760, 240, 168, 288, "0", false, 2});
    return app::WindowTable{"Localisation", "Localisation", 3000, 3732, 6600, 408, std::move(rows)};
}

void AttachLocationWindow(app::Window& window, const app::PanelContext& context) {
    LocationControls controls{};
    for (const LocationPicture& p : LocationPictures)
        controls.pictures[static_cast<std::size_t>(p.number - 1)] = window.id(p.name);
    controls.rollInput = window.id("Text2");
    controls.usedRoll = window.id("Text1");

    Window& w = window;
    const app::PanelContext ctx = context;
    w.on(w.id("Command2"), app::Event::Click,
         [&w, controls, ctx] { LocateHit(w, controls, ctx); });
    w.on(w.id("Command1"), app::Event::Click, [&w, controls] { ShowBaseChart(w, controls); });
}

}  // namespace velmorade::location
