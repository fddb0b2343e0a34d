// The table of fuzz targets.
#include "fuzz/FuzzTargets.h"

#include <array>

namespace fuzz {
namespace {

// Pairs each target name with its entry function in a constant table; a lookup scans it in order
// and compares whole names, so an unknown name gives null.
constexpr std::array<Target, 6> kTargets{{
    {"layout", readLayout},
    {"sprite_sheet", readSpriteSheet},
    {"picture_list", readPictureList},
    {"stored_value", readStoredValue},
    {"item_cells", readItemCells},
    {"input_script", readInputScript},
}};

} // namespace

std::span<const Target> targets() { return kTargets; }

const Target* findTarget(std::string_view name)
{
    for (const Target& target : kTargets)
        if (target.name == name) return &target;
    return nullptr;
}

} // namespace fuzz
