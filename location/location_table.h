// The hit-location table and the 34 pictures of the hit-location window.
//
// Plain standard C++, no toolkit: a roll text goes in, a picture comes out.
// Nothing here changes at run time.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace velmorade::location {

// One picture of the window: ImageN, drawn from the resource file of the
// same name. Image1 is the base chart, Image2 to Image34 the locations.
struct LocationPicture {
    int number;                 // the N of ImageN, 1 to 34
    std::string_view name;      // "Image9"
    std::string_view resource;  // ":/assets/Image9.gif"
    // What the picture shows, in words: the location's label as drawn on it
    // ("Cheville droite"), or "Tableau des localisations" for the base chart.
    // The groin's label is an exclamation, so its location comes first:
    // "Aine (Aie !)".
    std::string_view title;
};

inline constexpr std::size_t kLocationPictureCount = 34;
inline constexpr int kBaseChartNumber = 1;

// Every picture, Image1 first; entry i is Image(i + 1).
inline constexpr std::array<LocationPicture, kLocationPictureCount> LocationPictures = {{
    {1, "Image1", ":/assets/Image1.gif", "Tableau des localisations"},
    {2, "Image2", ":/assets/Image2.gif", "Abdos"},
    {3, "Image3", ":/assets/Image3.gif", "Aine (Aie !)"},
    {4, "Image4", ":/assets/Image4.gif", "Avant bras droit"},
    {5, "Image5", ":/assets/Image5.gif", "Avant bras gauche"},
    {6, "Image6", ":/assets/Image6.gif", "Bouche"},
    {7, "Image7", ":/assets/Image7.gif", "Bras droit"},
    {8, "Image8", ":/assets/Image8.gif", "Bras gauche"},
    {9, "Image9", ":/assets/Image9.gif", "Cheville droite"},
    {10, "Image10", ":/assets/Image10.gif", "Cheville gauche"},
    {11, "Image11", ":/assets/Image11.gif", "Cou"},
    {12, "Image12", ":/assets/Image12.gif", "Coude droit"},
    {13, "Image13", ":/assets/Image13.gif", "Coude gauche"},
    {14, "Image14", ":/assets/Image14.gif", "Cuisse droite"},
    {15, "Image15", ":/assets/Image15.gif", "Cuisse gauche"},
    {16, "Image16", ":/assets/Image16.gif", "Epaule Droite"},
    {17, "Image17", ":/assets/Image17.gif", "Epaule gauche"},
    {18, "Image18", ":/assets/Image18.gif", "Front"},
    {19, "Image19", ":/assets/Image19.gif", "Genou droit"},
    {20, "Image20", ":/assets/Image20.gif", "Genou gauche"},
    {21, "Image21", ":/assets/Image21.gif", "Hanche droite"},
    {22, "Image22", ":/assets/Image22.gif", "Hanche gauche"},
    {23, "Image23", ":/assets/Image23.gif", "Main droite"},
    {24, "Image24", ":/assets/Image24.gif", "Main gauche"},
    {25, "Image25", ":/assets/Image25.gif", "Molet droit"},
    {26, "Image26", ":/assets/Image26.gif", "Molet gauche"},
    {27, "Image27", ":/assets/Image27.gif", "Nez"},
    {28, "Image28", ":/assets/Image28.gif", "Oeil droit"},
    {29, "Image29", ":/assets/Image29.gif", "Oeil gauche"},
    {30, "Image30", ":/assets/Image30.gif", "Pied droit"},
    {31, "Image31", ":/assets/Image31.gif", "Pied gauche"},
    {32, "Image32", ":/assets/Image32.gif", "Poumon droit"},
    {33, "Image33", ":/assets/Image33.gif", "Poumon gauche et coeur"},
    {34, "Image34", ":/assets/Image34.gif", "Sternum"},
}};

// One row of the table: the rolls firstRoll to lastRoll, both included, show
// the named location picture.
struct HitLocationRange {
    int firstRoll;
    int lastRoll;
    std::string_view picture;
};

// The percentile rolls 1 to 100 by ranges, in order, each roll in exactly
// one row. Roll 1 shows the mouth (Image6): it sits with the other head
// rolls 2 to 5, and no other roll reaches that picture.
inline constexpr std::array<HitLocationRange, 33> HitLocationTable = {{
    {1, 1, "Image6"},      // mouth, "Bouche"
    {2, 2, "Image27"},     // nose, "Nez"
    {3, 3, "Image28"},     // right eye, "Oeil droit"
    {4, 4, "Image29"},     // left eye, "Oeil gauche"
    {5, 5, "Image18"},     // forehead, "Front"
    {6, 9, "Image5"},      // left forearm, "Avant bras gauche"
    {10, 13, "Image4"},    // right forearm, "Avant bras droit"
    {14, 16, "Image8"},    // left upper arm, "Bras gauche"
    {17, 19, "Image7"},    // right upper arm, "Bras droit"
    {20, 21, "Image24"},   // left hand, "Main gauche"
    {22, 23, "Image23"},   // right hand, "Main droite"
    {24, 24, "Image13"},   // left elbow, "Coude gauche"
    {25, 25, "Image12"},   // right elbow, "Coude droit"
    {26, 26, "Image11"},   // neck, "Cou"
    {27, 30, "Image16"},   // right shoulder, "Epaule Droite"
    {31, 34, "Image17"},   // left shoulder, "Epaule gauche"
    {35, 41, "Image32"},   // right lung, "Poumon droit"
    {42, 48, "Image33"},   // left lung and heart, "Poumon gauche et coeur"
    {49, 50, "Image34"},   // sternum, "Sternum"
    {51, 60, "Image2"},    // abdomen, "Abdos"
    {61, 62, "Image3"},    // groin, "Aie !"
    {63, 66, "Image21"},   // right hip, "Hanche droite"
    {67, 70, "Image22"},   // left hip, "Hanche gauche"
    {71, 71, "Image9"},    // right ankle, "Cheville droite"
    {72, 72, "Image10"},   // left ankle, "Cheville gauche"
    {73, 77, "Image14"},   // right thigh, "Cuisse droite"
    {78, 82, "Image15"},   // left thigh, "Cuisse gauche"
    {83, 84, "Image19"},   // right knee, "Genou droit"
    {85, 86, "Image20"},   // left knee, "Genou gauche"
    {87, 90, "Image25"},   // right calf, "Molet droit"
    {91, 94, "Image26"},   // left calf, "Molet gauche"
    {95, 97, "Image30"},   // right foot, "Pied droit"
    {98, 100, "Image31"},  // left foot, "Pied gauche"
}};

// The lookup. A text is a key only when it is one of the 100 texts "1" to
// "100" character for character: nothing is trimmed or converted, so "05",
// " 5", "5 ", "5.0", "+5", "0", "101" and "" are no keys. A key gives its
// location picture (never Image1); any other text gives nothing.
std::optional<LocationPicture> LookUpHitLocation(std::string_view rollText);

}  // namespace velmorade::location
