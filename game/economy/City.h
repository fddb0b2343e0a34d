// The fixed table of areas, the area record built from it and the record of the area being played.
#pragma once

#include <memory>
#include <string>

/// One area of the game: id, name, picture, effect text, opening price and whether it may be entered.
class City {
public:
    /// The areas of the table, from the first, always open, to the last.
    static constexpr int kFirstId = 1;
    static constexpr int kLastId = 7;

    City() = default;

    /// A record with the given values; note that the effect text comes before the picture name here.
    [[nodiscard]] static std::unique_ptr<City> create(int id, const std::string& name, const std::string& desc,
                                                      const std::string& icon, bool unlocked, double price);
    /// The table's row for id (the fallback row, keeping the id, outside 1 to 7), unlocked from the
    /// area's saved lifetime coins.
    [[nodiscard]] static std::unique_ptr<City> getCityById(int id);

    /// The area id stored under "current_city"; anything outside 1 to 7 reads as the first area.
    [[nodiscard]] static int getStoredCityId();
    /// Makes CurrentCity the record of the area stored under "current_city".
    static void loadCurrentCity();

    int id = 1;
    std::string name;
    std::string icon;
    std::string desc;
    bool unlocked = false;
    double price = 0.0;
};

/// The record of the area being played; null until the main scene first sets it. Assigning a new record
/// releases the old one.
extern std::unique_ptr<City> CurrentCity;
