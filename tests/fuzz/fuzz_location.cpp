// Any bytes through the hit-location lookup: a picture comes only for the
// hundred keys "1" to "100", character for character, and it is then the
// location picture the table gives that roll (never the base chart).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "location/location_table.h"

namespace {

using velmorade::location::HitLocationTable;
using velmorade::location::LocationPictures;
using velmorade::location::LookUpHitLocation;

[[noreturn]] void Fail(const char* what, std::string_view text) {
    std::fprintf(stderr, "%s\n  text (%zu bytes):", what, text.size());
    for (unsigned char c : text) std::fprintf(stderr, " %02x", c);
    std::fprintf(stderr, "\n");
    std::abort();
}

// The roll a text is the key of, or 0.
int KeyOf(std::string_view text) {
    for (int roll = 1; roll <= 100; ++roll)
        if (text == std::to_string(roll)) return roll;
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto picture = LookUpHitLocation(text);
    const int roll = KeyOf(text);
    if (!roll) {
        if (picture) Fail("a picture for a text that is no key", text);
        return 0;
    }
    if (!picture) Fail("no picture for a key", text);
    std::string_view expected;
    for (const auto& row : HitLocationTable)
        if (roll >= row.firstRoll && roll <= row.lastRoll) expected = row.picture;
    if (picture->name != expected) Fail("not the table's picture for the roll", text);
    if (picture->number < 2 || picture->number > 34 ||
        LocationPictures[static_cast<std::size_t>(picture->number - 1)].name != picture->name ||
        picture->resource !=
            LocationPictures[static_cast<std::size_t>(picture->number - 1)].resource)
        Fail("a picture that is not one of Image2 to Image34 as listed", text);
    return 0;
}
