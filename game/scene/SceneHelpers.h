// Small helpers and figures the scene's pieces share: the area being played, its keys, the font, the click.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/storage/KeyValueStore.h"
#include "game/economy/AreaKey.h"
#include "game/economy/City.h"
#include "game/ui/Popup.h"

/// The areas' ids run from the first to the last.
constexpr int kFirstCityId = City::kFirstId;
constexpr int kLastCityId = City::kLastId;

/// The area being played; the first while none is chosen.
inline int currentCityId() { return CurrentCity ? CurrentCity->id : kFirstCityId; }

/// The seconds a watched video doubles the sales for.
constexpr std::int64_t kVideoDoublerSeconds = 14400;

/// The names of the rewarded video at the three networks: AdMob's placement, Chartboost's location,
/// AdColony's zone.
constexpr const char* kRewardedPlacement = "rewarded";
constexpr const char* kChartboostLocation = "MurrowVideo";
constexpr const char* kAdColonyZone = "video";

/// The font of the scene's titles, counters and badges.
constexpr const char* kGameFont = "Assets/Font/ADLIB.TTF";

/// The store key of an area's value of key, as "murrow_video_3".
inline AreaKey areaKey(std::string_view key, int cityId) { return AreaKey(key, cityId); }

/// The store key of the current area's value of key.
inline AreaKey areaKey(std::string_view key) { return AreaKey(key, currentCityId()); }

/// A timed run's start that lies after now (the clock was set back) counts from now, and is stored so under
/// the current area's key: no run lasts longer than its length.
inline void holdStartToNow(std::int64_t& start, std::int64_t now, const char* key)
{
    if (start <= now) return;
    start = now;
    anvil::store().setDouble(areaKey(key), static_cast<double>(now));
}

/// The fanfare of a payout: a shipment sent, a shop item bought.
constexpr const char* kWinSound = "Assets/Music/sfx/Highlight_Win.mp3";

/// Plays a sound effect once, at the normal pitch, pan and gain.
inline void playSound(const char* path) { anvil::audio().playEffect(path, false, 1.0f, 0.0f, 1.0f); }

/// The click of a button, the same sound as a popup's.
inline void playClick() { playSound(Popup::kClickSound); }
