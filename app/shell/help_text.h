// The "Aide" window's text: the rules the program applies, in French. The
// resistance table's formula comes from the rules' own threshold function,
// and the hit-location rows from the location table the window looks rolls
// up in, so that the help cannot drift from what the program does. Plain C++.
#pragma once

#include <string>
#include <vector>

#include "rules/percentile_rules.h"

namespace velmorade::app {

inline constexpr const char* kHelpTitle = "Aide";

// One row of the help's hit-location table: "6 à 9" and "Avant bras gauche".
struct HelpLocationRow {
    std::string rolls;
    std::string location;
    bool operator==(const HelpLocationRow&) const = default;
};

// The rows in roll order, one for each row of the location table.
std::vector<HelpLocationRow> HelpLocationRows();

// The threshold's automatic bounds the help states: below the first an
// automatic failure, above the second an automatic success.
inline constexpr double kHelpLowerBound = 5;
inline constexpr double kHelpUpperBound = 95;

// One zone of the base chart as the picture draws it: the figure's part,
// the range of a twenty-sided roll in black and the percentage in red.
struct HelpChartZone {
    const char* zone;
    const char* range;
    const char* percentage;
};

// The seven zones, from the head down.
inline constexpr HelpChartZone kHelpChartZones[] = {
    {"tête", "20", "-30%"},
    {"poitrine", "11-15", "-15%"},
    {"abdomen", "7-10", "-15%"},
    {"bras droit", "16-17", "-25%"},
    {"bras gauche", "18-19", "-25%"},
    {"jambe droite", "1-3", "-20%"},
    {"jambe gauche", "4-6", "-20%"},
};

// The whole help as plain text: a title line per section, then its lines;
// sections apart by an empty line. Numbers are written with `format`'s
// decimal separator, the one the program reads.
std::string HelpText(const rules::NumberFormat& format = {});

}  // namespace velmorade::app
