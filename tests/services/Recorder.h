// A listener of all five services with notices that writes down every notice it hears, as text.
#pragma once

#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "services/Services.h"

namespace kit::testing {

// Turns each notice into one line of text, so a test can compare a whole sequence of callbacks
// with a list of strings. Callbacks format their arguments and hand the line to add(), which puts
// the optional name in front and appends it to events; take() moves the lines out and leaves the
// list empty for the next step. The recorder takes no lock, so callbacks and the test's reads must
// not overlap on different threads.
class Recorder : public AdMobListener,
                 public ChartboostListener,
                 public AdColonyListener,
                 public GameServicesListener,
                 public ReviewPromptListener {
public:
    // An empty name means lines carry no prefix. A name helps to tell recorders apart in the text
    // they produce.
    explicit Recorder(std::string name = "") : name_(std::move(name)) {}

    /// Registers with every service, in the main scene's order.
    [[nodiscard]] std::vector<ListenerRegistration> listenTo(Services& services)
    {
        std::vector<ListenerRegistration> registrations;
        // The returned vector follows this order, AdColony at index 0 and AdMob at index 4. The
        // recorder keeps no registration itself, so the caller holds the whole set.
        registrations.push_back(services.adColony().addListener(*this));
        registrations.push_back(services.gameServices().addListener(*this));
        registrations.push_back(services.chartboost().addListener(*this));
        registrations.push_back(services.reviewPrompt().addListener(*this));
        registrations.push_back(services.adMob().addListener(*this));
        return registrations;
    }

    std::vector<std::string> events;
    // Grows by one per reward, successful or not. take() does not clear it, so ids stay readable
    // after the events are taken, and they add up over a whole test.
    std::vector<std::thread::id> rewardThreads; // the thread each AdColony reward arrived on
    // The answer given to onChartboostShouldDisplay; set it to false before the question is asked
    // to refuse.
    bool displayAnswer = true;

    // The text has the form service.notice(arguments), with a comma and a space between arguments.
    // Strings go in unquoted and unescaped, so expected lines must match them character for
    // character.
    void onAdMobReceived(const std::string& p) override { add("adMob.received(" + p + ")"); }
    void onAdMobFailedToReceive(const std::string& p) override { add("adMob.failedToReceive(" + p + ")"); }
    void onAdMobWillPresent(const std::string& p) override { add("adMob.willPresent(" + p + ")"); }
    void onAdMobDidDismiss(const std::string& p) override { add("adMob.didDismiss(" + p + ")"); }
    void onAdMobWillDismiss(const std::string& p) override { add("adMob.willDismiss(" + p + ")"); }
    void onAdMobWillLeaveApplication(const std::string& p) override { add("adMob.willLeave(" + p + ")"); }
    void onAdMobReward(const std::string& p, const std::string& type, int amount) override
    {
        add("adMob.reward(" + p + ", " + type + ", " + std::to_string(amount) + ")");
    }

    void onChartboostCached(const std::string& l) override { add("chartboost.cached(" + l + ")"); }
    bool onChartboostShouldDisplay(const std::string& l) override
    {
        // Written down before the answer is given, so a refused display leaves a line too.
        add("chartboost.shouldDisplay(" + l + ")");
        return displayAnswer;
    }
    void onChartboostDisplayed(const std::string& l) override { add("chartboost.displayed(" + l + ")"); }
    void onChartboostDismissed(const std::string& l) override { add("chartboost.dismissed(" + l + ")"); }
    void onChartboostClosed(const std::string& l) override { add("chartboost.closed(" + l + ")"); }
    void onChartboostClicked(const std::string& l) override { add("chartboost.clicked(" + l + ")"); }
    void onChartboostReward(const std::string& l, int amount) override
    {
        add("chartboost.reward(" + l + ", " + std::to_string(amount) + ")");
    }
    void onChartboostFailedToLoad(const std::string& l, ChartboostError e) override
    {
        // The error goes in as its integer value, so an expected line has to hold the number and
        // not the enumerator's name.
        add("chartboost.failedToLoad(" + l + ", " + std::to_string(static_cast<int>(e)) + ")");
    }
    void onChartboostClickRecordFailed(const std::string& l, ChartboostError e) override
    {
        add("chartboost.clickRecordFailed(" + l + ", " + std::to_string(static_cast<int>(e)) + ")");
    }
    void onChartboostConfirmation() override { add("chartboost.confirmation()"); }
    void onChartboostCompletion() override { add("chartboost.completion()"); }

    void onAdColonyAvailabilityChange(bool available, const std::string& z) override
    {
        add("adColony.availability(" + flag(available) + ", " + z + ")");
    }
    void onAdColonyReward(bool success, const std::string& z, int amount) override
    {
        // The id has to be read inside the callback, because this code runs on whichever thread
        // delivers the reward.
        rewardThreads.push_back(std::this_thread::get_id());
        add("adColony.reward(" + flag(success) + ", " + z + ", " + std::to_string(amount) + ")");
    }
    void onAdColonyStarted(const std::string& z) override { add("adColony.started(" + z + ")"); }
    void onAdColonyFinished(const std::string& z) override { add("adColony.finished(" + z + ")"); }

    void onConnectionStatus(int status) override { add("games.connection(" + std::to_string(status) + ")"); }
    void onScoreSubmitted(const std::string& board, std::int32_t score) override
    {
        add("games.scoreSubmitted(" + board + ", " + std::to_string(score) + ")");
    }
    void onAchievementUnlocked(const std::string& a, bool newly) override
    {
        add("games.achievementUnlocked(" + a + ", " + flag(newly) + ")");
    }
    void onIncrementalUnlocked(const std::string& a, bool newly) override
    {
        add("games.incrementalUnlocked(" + a + ", " + flag(newly) + ")");
    }
    void onIncrementalStep(const std::string& a, int steps) override
    {
        add("games.incrementalStep(" + a + ", " + std::to_string(steps) + ")");
    }

    void onReviewAlertShown() override { add("review.alertShown()"); }
    void onReviewDeclined() override { add("review.declined()"); }
    void onReviewRated() override { add("review.rated()"); }
    void onReviewRemindLater() override { add("review.remindLater()"); }

    /// Returns what was heard since the last call and forgets it.
    [[nodiscard]] std::vector<std::string> take() { return std::exchange(events, {}); }

private:
    // std::to_string would turn a bool into 1 or 0; this keeps the words true and false in the
    // lines.
    static std::string flag(bool value) { return value ? "true" : "false"; }
    // With the name "a", review.rated() is stored as a:review.rated(); without a name the event is
    // moved in unchanged.
    void add(std::string event) { events.push_back(name_.empty() ? std::move(event) : name_ + ":" + event); }

    std::string name_;
};

} // namespace kit::testing
