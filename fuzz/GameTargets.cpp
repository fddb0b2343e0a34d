// Fuzz entry of the game's item-file reading: one row of cells built into an item and bought ahead.
#include <array>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "fuzz/FuzzEngine.h"
#include "fuzz/FuzzTargets.h"
#include "game/economy/City.h"
#include "game/economy/UpgradeDatabase.h"
#include "game/economy/UpgradeItem.h"
#include "game/text/StringLang.h"

namespace fuzz {
namespace {

/// The columns of the widest list (the summon list), as the item file names them.
constexpr std::array<const char*, 18> kColumns{"id",          "title",      "icon",         "desc",
                                               "effectDesc",  "curLevel",   "maxLevel",     "curProgressLv",
                                               "maxProgressLv", "curUpgradeCost", "menuIndex", "effectType",
                                               "effectValue", "costPerLv",  "buyerIcon",    "buyNumber",
                                               "buyerName",   "cityId"};

/// A line "NULL" is a NULL cell; missing lines are NULL cells too.
std::vector<std::string> splitCells(std::string_view bytes, std::vector<bool>& isNull)
{
    std::vector<std::string> cells;
    while (cells.size() < kColumns.size() && !bytes.empty()) {
        const std::size_t newline = bytes.find('\n');
        cells.emplace_back(bytes.substr(0, newline));
        bytes = newline == std::string_view::npos ? std::string_view() : bytes.substr(newline + 1);
    }
    isNull.assign(kColumns.size(), true);
    for (std::size_t i = 0; i < cells.size(); ++i) isNull[i] = cells[i] == "NULL";
    return cells;
}

} // namespace

void readItemCells(std::string_view bytes)
{
    if (bytes.empty()) return;
    engine();
    static StringLang* const lang = [] {
        static StringLang made;
        made.init("en");
        return &made;
    }();
    // The first byte picks the list and the area; the rest are the cells.
    const int menuIndex = static_cast<unsigned char>(bytes[0]) % 4;
    CurrentCity = City::getCityById(1 + static_cast<unsigned char>(bytes[0]) / 4 % 7);
    std::vector<bool> isNull;
    const std::vector<std::string> cells = splitCells(bytes.substr(1), isNull);

    std::vector<const char*> table(kColumns.begin(), kColumns.end());
    for (std::size_t i = 0; i < kColumns.size(); ++i)
        table.push_back(i < cells.size() && !isNull[i] ? cells[i].c_str() : nullptr);
    {
        UpgradeDatabase economy;
        economy.stringLang = lang;
        UpgradeItem* item = economy.parseDBItem(table.data(), static_cast<int>(kColumns.size()), menuIndex);
        // The row shows the next purchases ahead of time, and each is what buying would give.
        for (int step = 0; item != nullptr && step < 3; ++step) item = economy.simulateItemUpgrade(item);
    }
    anvil::ReleasePool::instance().drain();
    CurrentCity.reset();
}

} // namespace fuzz
