// The scriptable services kit for tests.
#include "services/FakeServices.h"

#include <string>
#include <utility>

namespace kit {

// ----- Analytics -----

void FakeAnalytics::start() { calls_.record("analytics", "start"); }
void FakeAnalytics::logScreen(const std::string& screenName) { calls_.record("analytics", "logScreen", {screenName}); }

// ----- AdMob -----

void FakeAdMob::start() { calls_.record("adMob", "start"); }
// Only records the call: available_ stays as it was and no notice follows, so a test that wants
// the video to arrive calls fireReceived itself.
void FakeAdMob::cache(const std::string& placement) { calls_.record("adMob", "cache", {placement}); }

// Gives the same answer for every placement, whatever was cached or shown before.
bool FakeAdMob::isAvailable(const std::string& placement)
{
    // The question is recorded too, so a game that polls each frame fills the bounded call log and
    // pushes older calls out of it.
    calls_.record("adMob", "isAvailable", {placement});
    return available_;
}

// Plays nothing and does not use the video up: available_ keeps its value, and the notices of a
// viewing come only from the fire methods, for instance fireWatchedVideo.
void FakeAdMob::show(const std::string& placement) { calls_.record("adMob", "show", {placement}); }

// Like the other fire methods, goes to the listeners without an entry in calls_, which keeps the
// log to what was called on the services.
void FakeAdMob::fireReceived(const std::string& placement) const { notify(&AdMobListener::onAdMobReceived, placement); }

void FakeAdMob::fireFailedToReceive(const std::string& placement) const
{
    notify(&AdMobListener::onAdMobFailedToReceive, placement);
}

void FakeAdMob::fireWillPresent(const std::string& placement) const
{
    notify(&AdMobListener::onAdMobWillPresent, placement);
}

void FakeAdMob::fireDidDismiss(const std::string& placement) const
{
    notify(&AdMobListener::onAdMobDidDismiss, placement);
}

void FakeAdMob::fireWillDismiss(const std::string& placement) const
{
    notify(&AdMobListener::onAdMobWillDismiss, placement);
}

void FakeAdMob::fireWillLeaveApplication(const std::string& placement) const
{
    notify(&AdMobListener::onAdMobWillLeaveApplication, placement);
}

void FakeAdMob::fireReward(const std::string& placement, const std::string& rewardType, int amount) const
{
    notify(&AdMobListener::onAdMobReward, placement, rewardType, amount);
}

// Runs one full viewing in a fixed order: present, reward, will dismiss, did dismiss. It needs no
// earlier cache or show, and records nothing.
void FakeAdMob::fireWatchedVideo(const std::string& placement) const
{
    fireWillPresent(placement);
    // The reward precedes both dismissals, so a listener that settles up on dismissal already
    // knows of it. Type and amount are the declared defaults; call fireReward directly to choose
    // them.
    fireReward(placement);
    fireWillDismiss(placement);
    fireDidDismiss(placement);
}

// ----- Chartboost -----

void FakeChartboost::start() { calls_.record("chartboost", "start"); }
void FakeChartboost::cache(const std::string& location) { calls_.record("chartboost", "cache", {location}); }

// The answer is one flag for all locations; cache and show leave it alone.
bool FakeChartboost::isAvailable(const std::string& location)
{
    calls_.record("chartboost", "isAvailable", {location});
    return available_;
}

void FakeChartboost::show(const std::string& location) { calls_.record("chartboost", "show", {location}); }

void FakeChartboost::fireCached(const std::string& location) const
{
    notify(&ChartboostListener::onChartboostCached, location);
}

// Returns the listeners' joint answer to the caller. show does not consult it, so a refusal here
// neither stops a show call nor keeps it out of the log.
bool FakeChartboost::askShouldDisplay(const std::string& location) const
{
    return allAgree(&ChartboostListener::onChartboostShouldDisplay, location);
}

void FakeChartboost::fireDisplayed(const std::string& location) const
{
    notify(&ChartboostListener::onChartboostDisplayed, location);
}

void FakeChartboost::fireDismissed(const std::string& location) const
{
    notify(&ChartboostListener::onChartboostDismissed, location);
}

void FakeChartboost::fireClosed(const std::string& location) const
{
    notify(&ChartboostListener::onChartboostClosed, location);
}

void FakeChartboost::fireClicked(const std::string& location) const
{
    notify(&ChartboostListener::onChartboostClicked, location);
}

void FakeChartboost::fireReward(const std::string& location, int amount) const
{
    notify(&ChartboostListener::onChartboostReward, location, amount);
}

// The error is passed on as given and available_ is not touched, so isAvailable can still say yes
// after a failed load.
void FakeChartboost::fireFailedToLoad(const std::string& location, ChartboostError error) const
{
    notify(&ChartboostListener::onChartboostFailedToLoad, location, error);
}

void FakeChartboost::fireClickRecordFailed(const std::string& location, ChartboostError error) const
{
    notify(&ChartboostListener::onChartboostClickRecordFailed, location, error);
}

void FakeChartboost::fireConfirmation() const { notify(&ChartboostListener::onChartboostConfirmation); }
void FakeChartboost::fireCompletion() const { notify(&ChartboostListener::onChartboostCompletion); }

// Displayed, reward, dismissed, closed, in that order. The listeners are not asked for permission
// first; a test of a refusal calls askShouldDisplay.
void FakeChartboost::fireWatchedVideo(const std::string& location) const
{
    fireDisplayed(location);
    fireReward(location);
    fireDismissed(location);
    fireClosed(location);
}

// ----- AdColony -----

void FakeAdColony::start() { calls_.record("adColony", "start"); }
void FakeAdColony::show(const std::string& zone) { calls_.record("adColony", "show", {zone}); }

// Every zone reports the same status_, and neither start nor show moves it on from one state to
// another.
AdColonyZoneStatus FakeAdColony::status(const std::string& zone)
{
    calls_.record("adColony", "status", {zone});
    return status_;
}

void FakeAdColony::fireAvailabilityChange(bool available, const std::string& zone) const
{
    notify(&AdColonyListener::onAdColonyAvailabilityChange, available, zone);
}

void FakeAdColony::fireReward(bool success, const std::string& zone, int amount) const
{
    // The one notice here that travels through post_ instead of plain notify, matching the
    // listener's rule that rewards come by the main-thread queue. When it arrives therefore
    // depends on the post function given to the kit.
    notifyOnMainThread(post_, &AdColonyListener::onAdColonyReward, success, zone, amount);
}

void FakeAdColony::fireStarted(const std::string& zone) const { notify(&AdColonyListener::onAdColonyStarted, zone); }
void FakeAdColony::fireFinished(const std::string& zone) const { notify(&AdColonyListener::onAdColonyFinished, zone); }

// Raises started, a successful reward and finished. With a post function that queues its work,
// listeners hear started and finished first, and the reward only when the queue runs; with one
// that runs it at once, the reward comes between them.
void FakeAdColony::fireWatchedVideo(const std::string& zone) const
{
    fireStarted(zone);
    fireReward(true, zone);
    fireFinished(zone);
}

// ----- Game services -----

void FakeGameServices::start() { calls_.record("gameServices", "start"); }

bool FakeGameServices::isSignedIn()
{
    calls_.record("gameServices", "isSignedIn");
    return signedIn_;
}

// Leaves signedIn_ unchanged and raises no connection notice, so isSignedIn answers as before
// until the test changes the flag.
void FakeGameServices::signIn() { calls_.record("gameServices", "signIn"); }
void FakeGameServices::signOut() { calls_.record("gameServices", "signOut"); }

void FakeGameServices::submitScore(const std::string& leaderboard, std::int32_t score)
{
    // Log arguments are text, so a score of 1200 is kept as "1200". The leaderboard name goes in
    // unchecked, even if isLeaderboard would refuse it.
    calls_.record("gameServices", "submitScore", {leaderboard, std::to_string(score)});
}

void FakeGameServices::showLeaderboards() { calls_.record("gameServices", "showLeaderboards"); }
void FakeGameServices::showAchievements() { calls_.record("gameServices", "showAchievements"); }

// Unlocks nothing and keeps no memory of earlier unlocks: a repeated call is simply recorded
// again, and the notice has to be fired separately.
void FakeGameServices::unlockAchievement(const std::string& achievement)
{
    calls_.record("gameServices", "unlockAchievement", {achievement});
}

// Tells the listeners only; signedIn_ does not follow the status, so a test that needs both to
// agree sets both.
void FakeGameServices::fireConnectionStatus(int status) const
{
    notify(&GameServicesListener::onConnectionStatus, status);
}

void FakeGameServices::fireScoreSubmitted(const std::string& leaderboard, std::int32_t score) const
{
    notify(&GameServicesListener::onScoreSubmitted, leaderboard, score);
}

void FakeGameServices::fireAchievementUnlocked(const std::string& achievement, bool newlyUnlocked) const
{
    notify(&GameServicesListener::onAchievementUnlocked, achievement, newlyUnlocked);
}

void FakeGameServices::fireIncrementalUnlocked(const std::string& achievement, bool newlyUnlocked) const
{
    notify(&GameServicesListener::onIncrementalUnlocked, achievement, newlyUnlocked);
}

// Hands over the step count as it stands; no running total is kept between calls.
void FakeGameServices::fireIncrementalStep(const std::string& achievement, int steps) const
{
    notify(&GameServicesListener::onIncrementalStep, achievement, steps);
}

// ----- Review prompt -----

void FakeReviewPrompt::start() { calls_.record("reviewPrompt", "start"); }
// Opens no prompt. The test picks the player's answer afterwards with fireDeclined, fireRated or
// fireRemindLater.
void FakeReviewPrompt::rate() { calls_.record("reviewPrompt", "rate"); }

void FakeReviewPrompt::fireAlertShown() const { notify(&ReviewPromptListener::onReviewAlertShown); }
void FakeReviewPrompt::fireDeclined() const { notify(&ReviewPromptListener::onReviewDeclined); }
void FakeReviewPrompt::fireRated() const { notify(&ReviewPromptListener::onReviewRated); }
void FakeReviewPrompt::fireRemindLater() const { notify(&ReviewPromptListener::onReviewRemindLater); }

// ----- Share -----

void FakeShare::start() { calls_.record("share", "start"); }

void FakeShare::share(const ShareRequest& request)
{
    // The argument order is text, title, image path, link; tests that compare log lines depend on
    // it.
    calls_.record("share", "share", {request.text, request.title, request.imagePath, request.link});
    // Kept whole besides the log entry, so the fields can be read by name. This list drops nothing
    // here, while the log loses its oldest calls once full.
    requests_.push_back(request);
}

// ----- The kit -----

FakeServices::FakeServices(MainThreadPost post)
    : analytics_(calls_),
      adMob_(calls_),
      chartboost_(calls_),
      adColony_(calls_, std::move(post)),
      gameServices_(calls_),
      reviewPrompt_(calls_),
      share_(calls_)
{
}

} // namespace kit
