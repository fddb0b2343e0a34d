// The names the kit is set up with: the video placements, the leaderboards and the achievements.
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace kit {

// Holds the names used in calls to the video, leaderboard and achievement services, with
// exact-match tests for the last two.
inline constexpr std::string_view kAdMobPlacement = "rewarded";
inline constexpr std::string_view kChartboostLocation = "MurrowVideo";
inline constexpr std::string_view kAdColonyZone = "video";

// A count raised without a new name leaves an empty entry, which isLeaderboard would then accept.
inline constexpr std::array<std::string_view, 2> kLeaderboards{"All-time Coins Record", "Weapon per Minute Record"};

inline constexpr std::array<std::string_view, 8> kAchievements{
    "Blacksmith Rookie",  "Blacksmith Veteran", "Blacksmith Expert",  "Blacksmith Master",
    "Blacksmith Legend",  "Weapon Millionaire", "Weapon Billionaire", "Weapon Trillionaire",
};

// Compares whole names, case included: "all-time coins record" is not found.
[[nodiscard]] constexpr bool isLeaderboard(std::string_view name)
{
    return std::ranges::find(kLeaderboards, name) != kLeaderboards.end();
}

[[nodiscard]] constexpr bool isAchievement(std::string_view name)
{
    return std::ranges::find(kAchievements, name) != kAchievements.end();
}

} // namespace kit
