#include "location/location_table.h"

#include <cstdint>

namespace velmorade::location {

namespace {

constexpr int kFirstRoll = 1;
constexpr int kLastRoll = 100;

// The entry of LocationPictures that has this name, or -1.
constexpr int PictureIndex(std::string_view name) {
    for (std::size_t i = 0; i < LocationPictures.size(); ++i)
        if (LocationPictures[i].name == name) return static_cast<int>(i);
    return -1;
}

// For every roll 1 to 100, the index in LocationPictures of its picture;
// -1 where the table leaves a roll out (the checks below rule that out).
struct RollMap {
    std::array<std::int8_t, kLastRoll + 1> picture{};
};

constexpr RollMap BuildRollMap() {
    RollMap map;
    for (auto& p : map.picture) p = -1;
    for (const HitLocationRange& row : HitLocationTable)
        for (int roll = row.firstRoll; roll <= row.lastRoll; ++roll)
            if (roll >= kFirstRoll && roll <= kLastRoll)
                map.picture[static_cast<std::size_t>(roll)] =
                    static_cast<std::int8_t>(PictureIndex(row.picture));
    return map;
}

constexpr RollMap kRollMap = BuildRollMap();

// The table's own shape, checked once when it is built: rows in order, each
// roll in one row, every row naming a location picture.
constexpr bool RowsTileTheRolls() {
    int next = kFirstRoll;
    for (const HitLocationRange& row : HitLocationTable) {
        if (row.firstRoll != next || row.lastRoll < row.firstRoll) return false;
        next = row.lastRoll + 1;
    }
    return next == kLastRoll + 1;
}

constexpr bool RowsNameLocationPictures() {
    for (const HitLocationRange& row : HitLocationTable) {
        const int index = PictureIndex(row.picture);
        if (index < 0 || LocationPictures[static_cast<std::size_t>(index)].number ==
                             kBaseChartNumber)
            return false;
    }
    return true;
}

constexpr bool PicturesAreInOrder() {
    for (std::size_t i = 0; i < LocationPictures.size(); ++i)
        if (LocationPictures[i].number != static_cast<int>(i) + 1) return false;
    return true;
}

static_assert(RowsTileTheRolls(), "the rows must cover the rolls 1 to 100 in order, once each");
static_assert(RowsNameLocationPictures(), "every row must name one of Image2 to Image34");
static_assert(PicturesAreInOrder(), "LocationPictures[i] must be Image(i + 1)");

// The roll a key stands for: one to three decimal digits, no leading zero,
// 1 to 100. Anything else is no key.
std::optional<int> KeyRoll(std::string_view text) {
    if (text.empty() || text.size() > 3 || text.front() == '0') return std::nullopt;
    int roll = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        roll = roll * 10 + (c - '0');
    }
    if (roll < kFirstRoll || roll > kLastRoll) return std::nullopt;
    return roll;
}

}  // namespace

std::optional<LocationPicture> LookUpHitLocation(std::string_view rollText) {
    const std::optional<int> roll = KeyRoll(rollText);
    if (!roll) return std::nullopt;
    const int index = kRollMap.picture[static_cast<std::size_t>(*roll)];
    if (index < 0) return std::nullopt;
    return LocationPictures[static_cast<std::size_t>(index)];
}

}  // namespace velmorade::location
