// Game services: sign-in, leaderboards and achievements, with their notices.
#pragma once

#include <cstdint>
#include <string>

#include "services/Notifier.h"

namespace kit {

/// Notices of game services; override the ones you need.
class GameServicesListener {
public:
    virtual ~GameServicesListener() = default;

    /// status is one of GameServices::kStatus...; kStatusConnected means signed in.
    virtual void onConnectionStatus(int /*status*/) {}
    virtual void onScoreSubmitted(const std::string& /*leaderboard*/, std::int32_t /*score*/) {}
    /// newlyUnlocked is false when the achievement had been unlocked before.
    virtual void onAchievementUnlocked(const std::string& /*achievement*/, bool /*newlyUnlocked*/) {}
    virtual void onIncrementalUnlocked(const std::string& /*achievement*/, bool /*newlyUnlocked*/) {}
    virtual void onIncrementalStep(const std::string& /*achievement*/, int /*steps*/) {}
};

/// Game services provider: the player's sign-in, leaderboard scores and achievements, by their names.
class GameServices : public Notifier<GameServicesListener> {
public:
    static constexpr int kStatusConnected = 1000;
    static constexpr int kStatusSignedOut = 1001;
    static constexpr int kStatusFailed = 1002;

    virtual ~GameServices() = default;

    virtual void start() = 0;
    [[nodiscard]] virtual bool isSignedIn() = 0;
    virtual void signIn() = 0;
    virtual void signOut() = 0;
    virtual void submitScore(const std::string& leaderboard, std::int32_t score) = 0;
    virtual void showLeaderboards() = 0;
    virtual void showAchievements() = 0;
    virtual void unlockAchievement(const std::string& achievement) = 0;
};

} // namespace kit
