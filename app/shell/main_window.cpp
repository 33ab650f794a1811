/*
 * Declares the main window as data, then gives it behaviour. Rows lists the fixed controls, adds
 * the eight target columns from a small table and last sets the spoken headings; MainWindowTable
 * wraps the result with the window's texts and size. AssembleMainWindow works on a Window made
 * from that table and finds controls by name, so the names in Rows and those used for handlers
 * must agree. It binds the shell's three buttons, then hands the window to the three panels.
 */
#include "app/shell/main_window.h"

#include "panels/burst_fire_panel.h"
#include "panels/knock_out_panel.h"
#include "panels/resistance_panel.h"

#include <utility>

namespace velmorade::app {

namespace {

using K = ControlKind;

// The choices shared by the eight drop-down lists. Their rows start with the text "0", which is
// not one of these items.
const std::vector<std::string> kBulletItems = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};

// Tab positions of labels and frames are kept unique but never take the focus.
std::vector<ControlRow> Rows() {
    // Positions are relative to the container: Label7 at left 120 in Frame2, itself at 3600, lies
    // 3720 from the window's left edge. Behind the tab position come the list items, then the name
    // to be read, then the heading, so a row with a read name but no items needs the {} in
    // between. In Frame3 the option buttons, their labels, Label42 and Command9 start visible, the
    // rest hidden.
    std::vector<ControlRow> rows = {
        // name, kind, container, left, top, width, height, text, visible, tab
        {"Frame1", K::Frame, "", 0, 0, 3492, 1572, "Jet de Résistance", true, 0},
        {"Label1", K::Label, "Frame1", 120, 360, 972, 252, "Car. Active ?", true, 1},
        {"Text1", K::TextBox, "Frame1", 1200, 240, 372, 288, "", true, 3, {}, "Car. Active ?"},
        {"Label2", K::Label, "Frame1", 120, 720, 1092, 252, "Car. Passive ?", true, 2},
        {"Text2", K::TextBox, "Frame1", 1200, 600, 372, 288, "", true, 4, {}, "Car. Passive ?"},
        {"Label3", K::Label, "Frame1", 1680, 360, 492, 252, "Seuil :", true, 5},
        {"Label5", K::Label, "Frame1", 2400, 360, 972, 252, "", true, 7},
        {"Label4", K::Label, "Frame1", 1680, 720, 732, 252, "Résultat :", true, 6},
        {"Label6", K::Label, "Frame1", 2400, 720, 972, 252, "", true, 8},
        {"Command1", K::PushButton, "Frame1", 120, 1200, 972, 252, "Annonce", true, 9},
        {"Command2", K::PushButton, "Frame1", 1200, 1200, 972, 252, "Calculer", true, 10},

        {"Frame2", K::Frame, "", 3600, 0, 3372, 1572, "Assomer", true, 11},
        {"Label7", K::Label, "Frame2", 120, 360, 972, 252, "Dommages ?", true, 12},
        {"Text3", K::TextBox, "Frame2", 1200, 240, 372, 288, "", true, 16, {}, "Dommages ?"},
        {"Label8", K::Label, "Frame2", 120, 720, 852, 252, "P.D.V. ?", true, 13},
        {"Text4", K::TextBox, "Frame2", 1200, 600, 372, 288, "", true, 17, {}, "P.D.V. ?"},
        {"Label9", K::Label, "Frame2", 1680, 240, 612, 252, "Seuil :", true, 18},
        {"Label11", K::Label, "Frame2", 2520, 240, 732, 252, "", true, 20},
        {"Label10", K::Label, "Frame2", 1680, 600, 732, 252, "Résultat :", true, 19},
        {"Label12", K::Label, "Frame2", 2520, 600, 732, 252, "", true, 21},
        {"Label13", K::Label, "Frame2", 1680, 960, 972, 252, "Dommages :", true, 22},
        {"Label14", K::Label, "Frame2", 2640, 960, 612, 252, "", true, 23},
        {"Command5", K::PushButton, "Frame2", 1080, 1200, 972, 252, "Calculer", true, 15},
        // "?" is read by what it opens.
        {"Command3", K::PushButton, "Frame2", 3000, 1200, 252, 252, "?", true, 68, {},
         "A propos..."},
        // The session's journal, in the frame's free space beside "?": the
        // two buttons that belong to no panel side by side.
        {"Command10", K::PushButton, "Frame2", 2160, 1200, 732, 252, "Journal", true, 69},
        // The knock-out panel's announce button sits in its frame, in front of
        // the frame's other controls, so that a screen reader finds it in its
        // panel.
        {"Command4", K::PushButton, "Frame2", 120, 1200, 852, 252, "Annonce", true, 14},

        {"Frame3", K::Frame, "", 0, 1560, 6972, 2052, "Tir en Rafales", true, 24},
        {"Option1", K::OptionButton, "Frame3", 120, 240, 252, 192, "", true, 25, {}, "Une cible"},
        {"Label15", K::Label, "Frame3", 360, 240, 732, 252, "Une cible", true, 28},
        {"Option2", K::OptionButton, "Frame3", 2400, 240, 252, 192, "", true, 26, {},
         "Plus. cibles séparées"},
        {"Label16", K::Label, "Frame3", 2640, 240, 1572, 252, "Plus. cibles séparées", true, 29},
        {"Option3", K::OptionButton, "Frame3", 4800, 240, 252, 192, "", true, 27, {},
         "Plus. cibles groupées"},
        {"Label17", K::Label, "Frame3", 5040, 240, 1572, 252, "Plus. cibles groupées", true, 30},
        {"Label27", K::Label, "Frame3", 120, 480, 972, 252, "Nbr. Balles", false, 31},
        {"Label41", K::Label, "Frame3", 1200, 480, 252, 252, "0", false, 65},
        {"Label33", K::Label, "Frame3", 2160, 600, 612, 252, "Cibles :", false, 33},
        {"Label19", K::Label, "Frame3", 120, 840, 1092, 252, "Compétence ?", false, 34},
        {"Text5", K::TextBox, "Frame3", 1320, 840, 372, 288, "", false, 61, {}, "Compétence ?"},
        {"Label18", K::Label, "Frame3", 1800, 840, 972, 252, "Nbr. Balles ?", false, 35},
        {"Label20", K::Label, "Frame3", 120, 1200, 852, 492, "Bonus Tir par Balle :", false, 36},
        {"Label40", K::Label, "Frame3", 960, 1320, 732, 252, "0", false, 62},
        {"Label21", K::Label, "Frame3", 1800, 1200, 972, 372, "Balles au but si Jet réussit", false,
         38},
        {"Label42", K::Label, "Frame3", 3120, 1560, 3612, 372, "", true, 66},
        {"Command7", K::PushButton, "Frame3", 120, 1680, 852, 252, "Calculer", false, 63},
        {"Command8", K::PushButton, "Frame3", 1080, 1680, 1212, 252, "Réinitialisation", false, 64},
        {"Command9", K::PushButton, "Frame3", 2400, 1680, 492, 252, "Loc.", true, 67},
    };

    // The eight target columns, 480 twips apart: heading, bullets list, hits.
    struct Column {
        const char* heading;
        const char* list;
        const char* hits;
        // Written out because they follow no single step: the headings take 32, 37, 39 to 43, then
        // 60.
        int headingTab, hitsTab;
    };
    // The names cannot be computed from the column number either: Label27 and Label33 belong to
    // other controls, so both label series have a gap.
    const Column columns[8] = {
        {"Label22", "Combo1", "Label31", 32, 44},  {"Label23", "Combo2", "Label32", 37, 53},
        {"Label24", "Combo3", "Label34", 39, 54},  {"Label25", "Combo4", "Label35", 40, 55},
        {"Label26", "Combo5", "Label36", 41, 56},  {"Label28", "Combo6", "Label37", 42, 57},
        {"Label29", "Combo7", "Label38", 43, 58},  {"Label30", "Combo8", "Label39", 60, 59},
    };
    for (int k = 0; k < 8; ++k) {
        const Column& c = columns[k];
        // Runs from 3120 for the first column to 6480 for the eighth. The list starts 120 further
        // left, so the last one spans 6360 to 6852 and stays inside Frame3's width of 6972.
        const int left = 3120 + 480 * k;
        const std::string number = std::to_string(k + 1);
        rows.push_back({c.heading, K::Label, "Frame3", left, 600, 132, 252, number, false,
                        c.headingTab});
        // The lists take tab positions 45 to 52, the gap between Label31's 44 and Label32's 53,
        // which keeps them unique.
        rows.push_back({c.list, K::DropDownList, "Frame3", left - 120, 840, 492, 288, "0", false,
                        45 + k, kBulletItems, "Nbr. Balles ? cible " + number});
        rows.push_back({c.hits, K::Label, "Frame3", left, 1320, 252, 252, "0", false, c.hitsTab, {},
                        "", "Balles au but cible " + number + " :"});
    }

    // What a screen reader says before each result: the heading beside it on
    // screen, with a colon where the heading has none; the instruction line
    // has no heading on screen.
    const std::pair<const char*, const char*> headings[] = {
        {"Label5", "Seuil :"},      {"Label6", "Résultat :"},              // resistance
        {"Label11", "Seuil :"},     {"Label12", "Résultat :"},             // knock-out
        {"Label14", "Dommages :"},                                         // knock-out
        {"Label41", "Nbr. Balles :"}, {"Label40", "Bonus Tir par Balle :"},  // burst fire
        {"Label42", "Consigne :"},                                         // burst fire
    };
    // Runs after the columns are added, so it can reach each row. A name that matches no row is
    // passed over silently, so a label renamed above must be renamed in this list too.
    for (const auto& [name, heading] : headings)
        for (ControlRow& row : rows)
            if (row.name == name) row.heading = heading;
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
    // The macros are joined to the literals beside them at compile time, so each must expand to a
    // string literal; a variable would not compile here.
    m += "      (Courriel : " VELMORADE_CONTACT ") ";
    m += cr;
    m += VELMORADE_HOMEPAGE "   ";
    m += cr;
    m += "    Illustrations publiées par l'équipe Velmorade ";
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
