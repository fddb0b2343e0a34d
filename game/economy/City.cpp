// The area table and the lookups that build area records from it and from the save.
#include "game/economy/City.h"

#include <array>

#include "engine/Engine.h"
#include "engine/storage/KeyValueStore.h"
#include "game/text/Util.h"

// Turns area ids into area records, taking the fixed values from a constant table and the unlocked
// flag from the store. An id outside the table gets the fallback row, while the stored current id
// is replaced by the first area's before a record is built. The record being played is owned by
// this global pointer.
std::unique_ptr<City> CurrentCity;

namespace {

struct CityRow {
    const char* name;
    const char* desc;
    const char* icon;
    double price;
};

constexpr int kFirstCityId = City::kFirstId;
constexpr int kLastCityId = City::kLastId;

// The order of the rows is the order of the ids, because the lookup uses id - 1; moving a row
// would give a saved area another's name, effect text and price.
constexpr std::array<CityRow, kLastCityId> kCityTable{{
    {"Lucolan", "No effect", "ic_BDG", 0.0},
    {"Keld", "+15% coin", "ic_Medan", 5e10},
    {"Galssop", "-30% delay", "ic_JKT", 1e13},
    {"Valetia", "x1.5 hand tap multiplier", "ic_SBY", 1e15},
    {"Aqelas", "x2 idle multiplier", "ic_Palembang", 5e17},
    {"Urisia", "x2 crazy multiplier", "ic_bali", 1e20},
    {"Naporia", "+100% coin", "ic_korea", 1e22},
}};

constexpr CityRow kFallbackRow{"Wellspring", "No effect", "ic_BDG", 0.0};

bool isTableCity(int id) { return id >= kFirstCityId && id <= kLastCityId; }

} // namespace

std::unique_ptr<City> City::create(int id, const std::string& name, const std::string& desc, const std::string& icon,
                                   bool unlocked, double price)
{
    auto city = std::make_unique<City>();
    city->id = id;
    city->name = name;
    city->icon = icon;
    city->desc = desc;
    city->unlocked = unlocked;
    city->price = price;
    return city;
}

std::unique_ptr<City> City::getCityById(int id)
{
    const double collectedGold = anvil::store().getDouble("collected_gold_" + to_string(id));
    const bool lockable = isTableCity(id) && id != kFirstCityId;
    // The first area and ids outside the table are open regardless of the save. Area 3 opens once
    // "collected_gold_3" is above zero.
    const bool unlocked = !lockable || collectedGold > 0.0;
    // Id 3 reads index 2, "Galssop"; id 9 takes the fallback row, so the array is never indexed
    // out of range.
    const CityRow& row = isTableCity(id) ? kCityTable[static_cast<std::size_t>(id - 1)] : kFallbackRow;
    return create(id, row.name, row.desc, row.icon, unlocked, row.price);
}

int City::getStoredCityId()
{
    const int stored = anvil::store().getInt("current_city");
    return isTableCity(stored) ? stored : kFirstCityId;
}

void City::loadCurrentCity() { CurrentCity = getCityById(getStoredCityId()); }
