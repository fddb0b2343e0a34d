// Tests of the area table, its unlock rule, the stored current area and the ownership of CurrentCity.
#include <vector>

#include <gtest/gtest.h>

#include "game/economy/City.h"
#include "tests/game/economy/EconomyFixture.h"

namespace {

// Looks areas up by id and compares the records with a literal table, then changes the saved coins
// and the stored area id to see how a fresh lookup answers. The lookups read the fixture's store,
// so each test writes or removes its keys before it asks for a record. The last test follows a bad
// stored id through to the CurrentCity that gets loaded.
class CityTest : public EconomyFixture {};

struct CityCase {
    int id;
    const char* name;
    const char* desc;
    const char* icon;
    double price;
};

TEST_F(CityTest, TableRowsAndFallback)
{
    const CityCase cases[] = {
        {1, "Lucolan", "No effect", "ic_BDG", 0.0},
        {2, "Keld", "+15% coin", "ic_Medan", 5e10},
        {3, "Galssop", "-30% delay", "ic_JKT", 1e13},
        {4, "Valetia", "x1.5 hand tap multiplier", "ic_SBY", 1e15},
        {5, "Aqelas", "x2 idle multiplier", "ic_Palembang", 5e17},
        {6, "Urisia", "x2 crazy multiplier", "ic_bali", 1e20},
        {7, "Naporia", "+100% coin", "ic_korea", 1e22},
    };
    // An id outside the table gets the fallback record under its own id.
    std::vector<CityCase> all(std::begin(cases), std::end(cases));
    for (const int outside : {0, 9, -4}) all.push_back({outside, "Wellspring", "No effect", "ic_BDG", 0.0});
    for (const CityCase& c : all) {
        SCOPED_TRACE(c.id);
        const auto city = City::getCityById(c.id);
        ASSERT_NE(city, nullptr);
        EXPECT_EQ(city->id, c.id);
        EXPECT_EQ(city->name, c.name);
        EXPECT_EQ(city->desc, c.desc);
        EXPECT_EQ(city->icon, c.icon);
        EXPECT_EQ(city->price, c.price);
    }
    // 1e22 is the largest power of ten a double holds exactly, so the price can be compared
    // without a tolerance.
    EXPECT_EQ(City::getCityById(7)->price, 10000000000000000000000.0);
}

TEST_F(CityTest, UnlockFollowsSavedLifetimeCoins)
{
    // Clearing the keys first makes the result depend on absent values. Areas 2 to 7 are then
    // locked, while area 1 and ids outside the table stay open.
    for (int id = 1; id <= 9; ++id) store().remove("collected_gold_" + std::to_string(id));
    EXPECT_TRUE(City::getCityById(1)->unlocked);
    EXPECT_TRUE(City::getCityById(0)->unlocked);
    EXPECT_TRUE(City::getCityById(9)->unlocked);
    for (int id = 2; id <= 7; ++id) EXPECT_FALSE(City::getCityById(id)->unlocked) << id;

    store().setDouble("collected_gold_2", 0.0);
    store().setDouble("collected_gold_3", -5.0);
    // The rule is "above zero" and not "at least one coin": 1e-300 unlocks area 4, while 0 and -5
    // leave areas 2 and 3 locked.
    store().setDouble("collected_gold_4", 1e-300);
    EXPECT_FALSE(City::getCityById(2)->unlocked);
    EXPECT_FALSE(City::getCityById(3)->unlocked);
    EXPECT_TRUE(City::getCityById(4)->unlocked);
    store().setDouble("collected_gold_1", -1.0);
    EXPECT_TRUE(City::getCityById(1)->unlocked);
}

TEST_F(CityTest, CreateTakesDescBeforeIcon)
{
    // The description and the icon are neighbouring strings, so swapped arguments would still
    // compile; distinct texts make a swap show.
    const auto city = City::create(3, "Name", "the effect", "the_icon", true, 12.5);
    EXPECT_EQ(city->desc, "the effect");
    EXPECT_EQ(city->icon, "the_icon");
    EXPECT_TRUE(city->unlocked);
    EXPECT_EQ(city->price, 12.5);

    const City plain;
    EXPECT_EQ(plain.id, 1);
    EXPECT_TRUE(plain.name.empty());
    EXPECT_FALSE(plain.unlocked);
    EXPECT_EQ(plain.price, 0.0);
}

TEST_F(CityTest, StoredCurrentCityOutsideTheTableReadsAsFirst)
{
    // 8 is the first id past the table and reads as 1. The smallest int is written as a
    // subtraction because 2147483648 does not fit an int before the minus applies.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {4, 4}, {7, 7}, {8, 1}, {-1, 1}, {-2147483647 - 1, 1}};
    for (const auto& [stored, expected] : cases) {
        store().setInt("current_city", stored);
        EXPECT_EQ(City::getStoredCityId(), expected) << stored;
    }
    store().remove("current_city");
    EXPECT_EQ(City::getStoredCityId(), 1);

    store().setInt("current_city", -3);
    City::loadCurrentCity();
    ASSERT_NE(CurrentCity, nullptr);
    EXPECT_EQ(CurrentCity->id, 1);
    EXPECT_EQ(CurrentCity->name, "Lucolan");
}

} // namespace
