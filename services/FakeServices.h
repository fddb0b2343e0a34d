// The scriptable services kit for tests: answers as set, records every call, fires any notice on demand.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "services/CallLog.h"
#include "services/MainThread.h"
#include "services/Services.h"

namespace kit {

/// Analytics that only records.
class FakeAnalytics final : public Analytics {
public:
    explicit FakeAnalytics(CallLog& calls) : calls_(calls) {}

    void start() override;
    void logScreen(const std::string& screenName) override;

private:
    CallLog& calls_;
};

/// AdMob whose availability is set by the test; its notices fire on demand.
class FakeAdMob final : public AdMob {
public:
    explicit FakeAdMob(CallLog& calls) : calls_(calls) {}

    void start() override;
    void cache(const std::string& placement) override;
    [[nodiscard]] bool isAvailable(const std::string& placement) override;
    void show(const std::string& placement) override;

    void setAvailable(bool available) { available_ = available; }

    void fireReceived(const std::string& placement) const;
    void fireFailedToReceive(const std::string& placement) const;
    void fireWillPresent(const std::string& placement) const;
    void fireDidDismiss(const std::string& placement) const;
    void fireWillDismiss(const std::string& placement) const;
    void fireWillLeaveApplication(const std::string& placement) const;
    void fireReward(const std::string& placement, const std::string& rewardType = "reward", int amount = 1) const;
    /// A video watched to the end: will present, reward, will dismiss, did dismiss.
    void fireWatchedVideo(const std::string& placement) const;

private:
    CallLog& calls_;
    bool available_ = false;
};

/// Chartboost whose availability is set by the test; its notices fire on demand.
class FakeChartboost final : public Chartboost {
public:
    explicit FakeChartboost(CallLog& calls) : calls_(calls) {}

    void start() override;
    void cache(const std::string& location) override;
    [[nodiscard]] bool isAvailable(const std::string& location) override;
    void show(const std::string& location) override;

    void setAvailable(bool available) { available_ = available; }

    void fireCached(const std::string& location) const;
    /// Asks the listeners whether to display; true unless one says no.
    [[nodiscard]] bool askShouldDisplay(const std::string& location) const;
    void fireDisplayed(const std::string& location) const;
    void fireDismissed(const std::string& location) const;
    void fireClosed(const std::string& location) const;
    void fireClicked(const std::string& location) const;
    void fireReward(const std::string& location, int amount = 1) const;
    void fireFailedToLoad(const std::string& location, ChartboostError error = ChartboostError::NoAdFound) const;
    void fireClickRecordFailed(const std::string& location, ChartboostError error = ChartboostError::Internal) const;
    void fireConfirmation() const;
    void fireCompletion() const;
    /// A video watched to the end: displayed, reward, dismissed, closed.
    void fireWatchedVideo(const std::string& location) const;

private:
    CallLog& calls_;
    bool available_ = false;
};

/// AdColony whose zone status is set by the test. Its reward may be fired from any thread and reaches the
/// listeners through the main-thread queue; the other notices fire at once on the calling (main) thread.
class FakeAdColony final : public AdColony {
public:
    FakeAdColony(CallLog& calls, MainThreadPost post) : calls_(calls), post_(std::move(post)) {}

    void start() override;
    void show(const std::string& zone) override;
    [[nodiscard]] AdColonyZoneStatus status(const std::string& zone) override;

    void setStatus(AdColonyZoneStatus status) { status_ = status; }

    void fireAvailabilityChange(bool available, const std::string& zone) const;
    /// Callable from any thread: queues the reward for the main thread.
    void fireReward(bool success, const std::string& zone, int amount = 1) const;
    void fireStarted(const std::string& zone) const;
    void fireFinished(const std::string& zone) const;
    /// A video watched to the end: started, the reward queued for the main thread, finished.
    void fireWatchedVideo(const std::string& zone) const;

private:
    CallLog& calls_;
    MainThreadPost post_;
    AdColonyZoneStatus status_ = AdColonyZoneStatus::Off;
};

/// Game services whose sign-in state is set by the test; signIn and signOut only record.
class FakeGameServices final : public GameServices {
public:
    explicit FakeGameServices(CallLog& calls) : calls_(calls) {}

    void start() override;
    [[nodiscard]] bool isSignedIn() override;
    void signIn() override;
    void signOut() override;
    void submitScore(const std::string& leaderboard, std::int32_t score) override;
    void showLeaderboards() override;
    void showAchievements() override;
    void unlockAchievement(const std::string& achievement) override;

    void setSignedIn(bool signedIn) { signedIn_ = signedIn; }

    void fireConnectionStatus(int status) const;
    void fireScoreSubmitted(const std::string& leaderboard, std::int32_t score) const;
    void fireAchievementUnlocked(const std::string& achievement, bool newlyUnlocked) const;
    void fireIncrementalUnlocked(const std::string& achievement, bool newlyUnlocked) const;
    void fireIncrementalStep(const std::string& achievement, int steps) const;

private:
    CallLog& calls_;
    bool signedIn_ = false;
};

/// Review prompt that only records; its notices fire on demand.
class FakeReviewPrompt final : public ReviewPrompt {
public:
    explicit FakeReviewPrompt(CallLog& calls) : calls_(calls) {}

    void start() override;
    void rate() override;

    void fireAlertShown() const;
    void fireDeclined() const;
    void fireRated() const;
    void fireRemindLater() const;

private:
    CallLog& calls_;
};

/// Share that records each request whole.
class FakeShare final : public Share {
public:
    explicit FakeShare(CallLog& calls) : calls_(calls) {}

    void start() override;
    void share(const ShareRequest& request) override;

    [[nodiscard]] const std::vector<ShareRequest>& getRequests() const { return requests_; }

private:
    CallLog& calls_;
    std::vector<ShareRequest> requests_;
};

/// The services kit for tests. Results come from what the test set (nothing is available and nobody is
/// signed in until then); calls never fire notices by themselves; every call is recorded in calls().
class FakeServices final : public Services {
public:
    explicit FakeServices(MainThreadPost post = engineMainThread());

    [[nodiscard]] FakeAnalytics& analytics() override { return analytics_; }
    [[nodiscard]] FakeAdMob& adMob() override { return adMob_; }
    [[nodiscard]] FakeChartboost& chartboost() override { return chartboost_; }
    [[nodiscard]] FakeAdColony& adColony() override { return adColony_; }
    [[nodiscard]] FakeGameServices& gameServices() override { return gameServices_; }
    [[nodiscard]] FakeReviewPrompt& reviewPrompt() override { return reviewPrompt_; }
    [[nodiscard]] FakeShare& share() override { return share_; }

    [[nodiscard]] const CallLog& calls() const { return calls_; }
    [[nodiscard]] CallLog& calls() { return calls_; }

private:
    CallLog calls_;
    FakeAnalytics analytics_;
    FakeAdMob adMob_;
    FakeChartboost chartboost_;
    FakeAdColony adColony_;
    FakeGameServices gameServices_;
    FakeReviewPrompt reviewPrompt_;
    FakeShare share_;
};

} // namespace kit
