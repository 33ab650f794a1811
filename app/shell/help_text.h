// The "Aide" window's text: the rules the program applies, in French. The
// resistance table's formula comes from the rules' own threshold function,
// and the hit-location rows from the location table the window looks rolls
// up in, so that the help cannot drift from what the program does. Plain C++.
#pragma once

#include <string>
#include <vector>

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

// The whole help as plain text: a title line per section, then its lines;
// sections apart by an empty line.
std::string HelpText();

}  // namespace velmorade::app
