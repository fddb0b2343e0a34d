// The local kit for the desktop: every service simulated on the spot, every call recorded.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "services/CallLog.h"
#include "services/LocalTimeline.h"
#include "services/MainThread.h"
#include "services/Services.h"

namespace kit {

/// Analytics that writes each screen to the log.
class LocalAnalytics final : public Analytics {
public:
    explicit LocalAnalytics(CallLog& calls) : calls_(calls) {}

    void start() override;
    void logScreen(const std::string& screenName) override;

private:
    CallLog& calls_;
};

/// AdMob with one placement, "rewarded": a cache fills it at once, a show plays it and uses it up.
class LocalAdMob final : public AdMob {
public:
    LocalAdMob(CallLog& calls, LocalTimeline& timeline) : calls_(calls), timeline_(timeline) {}

    void start() override;
    void cache(const std::string& placement) override;
    [[nodiscard]] bool isAvailable(const std::string& placement) override;
    void show(const std::string& placement) override;

private:
    CallLog& calls_;
    LocalTimeline& timeline_;
    bool loaded_ = false;
};

/// Chartboost with one location, "MurrowVideo": a cache fills it at once, a show plays it and uses it up.
class LocalChartboost final : public Chartboost {
public:
    LocalChartboost(CallLog& calls, LocalTimeline& timeline) : calls_(calls), timeline_(timeline) {}

    void start() override;
    void cache(const std::string& location) override;
    [[nodiscard]] bool isAvailable(const std::string& location) override;
    void show(const std::string& location) override;

private:
    CallLog& calls_;
    LocalTimeline& timeline_;
    bool loaded_ = false;
};

/// AdColony with one zone, "video", which is filled from start on and never runs dry. Its closing notices go
/// through the main-thread queue, as the network's reward does on a device.
class LocalAdColony final : public AdColony {
public:
    LocalAdColony(CallLog& calls, LocalTimeline& timeline, MainThreadPost post)
        : calls_(calls), timeline_(timeline), post_(std::move(post))
    {
    }

    void start() override;
    void show(const std::string& zone) override;
    [[nodiscard]] AdColonyZoneStatus status(const std::string& zone) override;

private:
    CallLog& calls_;
    LocalTimeline& timeline_;
    MainThreadPost post_;
    bool started_ = false;
};

/// Game services with a local player: sign-in state, best score per leaderboard, unlocked achievements.
class LocalGameServices final : public GameServices {
public:
    LocalGameServices(CallLog& calls, LocalTimeline& timeline) : calls_(calls), timeline_(timeline) {}

    void start() override;
    [[nodiscard]] bool isSignedIn() override;
    void signIn() override;
    void signOut() override;
    void submitScore(const std::string& leaderboard, std::int32_t score) override;
    void showLeaderboards() override;
    void showAchievements() override;
    void unlockAchievement(const std::string& achievement) override;

    [[nodiscard]] std::optional<std::int32_t> getBestScore(const std::string& leaderboard) const;
    [[nodiscard]] bool isUnlocked(const std::string& achievement) const;

private:
    void changeSignIn(bool signedIn, int status);

    CallLog& calls_;
    LocalTimeline& timeline_;
    bool signedIn_ = false;
    std::map<std::string, std::int32_t> bestScores_;
    std::set<std::string> unlocked_;
};

/// A review prompt that the local player always answers with a rating.
class LocalReviewPrompt final : public ReviewPrompt {
public:
    LocalReviewPrompt(CallLog& calls, LocalTimeline& timeline) : calls_(calls), timeline_(timeline) {}

    void start() override;
    void rate() override;

private:
    CallLog& calls_;
    LocalTimeline& timeline_;
};

/// Share that writes the request to the log.
class LocalShare final : public Share {
public:
    explicit LocalShare(CallLog& calls) : calls_(calls) {}

    void start() override;
    void share(const ShareRequest& request) override;

private:
    CallLog& calls_;
};

/// The desktop's services kit. Notices never arrive inside the call that causes them: they come on a later
/// advance(), which the host calls once a frame on the main thread. A video plays for the video length and
/// then delivers its network's notices in their real order. Every call is recorded in calls().
class LocalServices final : public Services {
public:
    explicit LocalServices(MainThreadPost post = engineMainThread());

    [[nodiscard]] LocalAnalytics& analytics() override { return analytics_; }
    [[nodiscard]] LocalAdMob& adMob() override { return adMob_; }
    [[nodiscard]] LocalChartboost& chartboost() override { return chartboost_; }
    [[nodiscard]] LocalAdColony& adColony() override { return adColony_; }
    [[nodiscard]] LocalGameServices& gameServices() override { return gameServices_; }
    [[nodiscard]] LocalReviewPrompt& reviewPrompt() override { return reviewPrompt_; }
    [[nodiscard]] LocalShare& share() override { return share_; }

    /// Moves the simulated time on by the frame time dt and delivers what has fallen due.
    void advance(float dt) { timeline_.advance(dt); }

    [[nodiscard]] const CallLog& calls() const { return calls_; }
    [[nodiscard]] CallLog& calls() { return calls_; }
    [[nodiscard]] LocalTimeline& timeline() { return timeline_; }

private:
    CallLog calls_;
    LocalTimeline timeline_;
    LocalAnalytics analytics_;
    LocalAdMob adMob_;
    LocalChartboost chartboost_;
    LocalAdColony adColony_;
    LocalGameServices gameServices_;
    LocalReviewPrompt reviewPrompt_;
    LocalShare share_;
};

} // namespace kit
