// Small helpers the scene's pieces share: the area being played, its store keys and the buttons' click.
#pragma once

#include <string>

#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "game/economy/City.h"

/// The area being played; the first while none is chosen.
inline int currentCityId() { return CurrentCity ? CurrentCity->id : 1; }

/// The store key of this area's value of key, as "murrow_video_3".
inline std::string areaKey(const std::string& key) { return key + "_" + std::to_string(currentCityId()); }

inline void playClick() { anvil::audio().playEffect("Assets/Music/sfx/click.mp3", false, 1.0f, 0.0f, 1.0f); }
