// The local kit for the desktop: simulated videos, a local player for game services, logged shares.
#include "services/LocalServices.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"
#include "services/Catalogue.h"

namespace kit {

// ----- Analytics -----

void LocalAnalytics::start() { calls_.record("analytics", "start"); }

void LocalAnalytics::logScreen(const std::string& screenName)
{
    calls_.record("analytics", "logScreen", {screenName});
    anvil::log("kit: analytics screen \"%s\"", screenName.c_str());
}

// ----- AdMob -----

void LocalAdMob::start() { calls_.record("adMob", "start"); }

void LocalAdMob::cache(const std::string& placement)
{
    calls_.record("adMob", "cache", {placement});
    if (placement != kAdMobPlacement) {
        // A delay of 0 still queues the notice for the next advance, after cache has returned. The
        // placement is captured by value because the caller's string may be gone by then.
        timeline_.after(0.0f, [this, placement] { notify(&AdMobListener::onAdMobFailedToReceive, placement); });
        return;
    }
    // Set before the notice goes out, so isAvailable already answers true between this call and
    // onAdMobReceived.
    loaded_ = true;
    timeline_.after(0.0f, [this, placement] { notify(&AdMobListener::onAdMobReceived, placement); });
}

bool LocalAdMob::isAvailable(const std::string& placement)
{
    calls_.record("adMob", "isAvailable", {placement});
    return loaded_ && placement == kAdMobPlacement;
}

void LocalAdMob::show(const std::string& placement)
{
    calls_.record("adMob", "show", {placement});
    if (!loaded_ || placement != kAdMobPlacement) {
        anvil::log("kit: AdMob has no video ready for \"%s\"", placement.c_str());
        return;
    }
    // play only queues this work. When the video length has passed, all four notices run back to
    // back within a single advance, the reward between will present and will dismiss.
    const bool playing = timeline_.play([this, placement] {
        notify(&AdMobListener::onAdMobWillPresent, placement);
        notify(&AdMobListener::onAdMobReward, placement, std::string("reward"), 1);
        notify(&AdMobListener::onAdMobWillDismiss, placement);
        notify(&AdMobListener::onAdMobDidDismiss, placement);
    });
    if (!playing) {
        anvil::log("kit: AdMob cannot show \"%s\": a video is playing", placement.c_str());
        return;
    }
    // Used up only once play has accepted the video, so a show refused because another video is
    // playing leaves this one ready for a later try.
    loaded_ = false;
    anvil::log("kit: AdMob plays \"%s\"", placement.c_str());
}

// ----- Chartboost -----

void LocalChartboost::start() { calls_.record("chartboost", "start"); }

void LocalChartboost::cache(const std::string& location)
{
    calls_.record("chartboost", "cache", {location});
    if (location != kChartboostLocation) {
        // A failed cache of another location does not touch loaded_, so a video already cached for
        // the known one stays available.
        timeline_.after(0.0f, [this, location] {
            notify(&ChartboostListener::onChartboostFailedToLoad, location, ChartboostError::NoAdFound);
        });
        return;
    }
    loaded_ = true;
    timeline_.after(0.0f, [this, location] { notify(&ChartboostListener::onChartboostCached, location); });
}

bool LocalChartboost::isAvailable(const std::string& location)
{
    calls_.record("chartboost", "isAvailable", {location});
    return loaded_ && location == kChartboostLocation;
}

void LocalChartboost::show(const std::string& location)
{
    calls_.record("chartboost", "show", {location});
    if (!loaded_ || location != kChartboostLocation) {
        // Unlike AdMob, which only logs here, a show with nothing ready tells the listeners
        // through the same failure notice as a failed cache.
        timeline_.after(0.0f, [this, location] {
            notify(&ChartboostListener::onChartboostFailedToLoad, location, ChartboostError::NoAdFound);
        });
        return;
    }
    // Like the network, ask just before the advert would go on screen, not inside the show call.
    timeline_.after(0.0f, [this, location] {
        if (!loaded_) return; // an earlier show of this frame took it
        // A listener that declines leaves loaded_ set, so the advert can be shown later without
        // another cache.
        if (!allAgree(&ChartboostListener::onChartboostShouldDisplay, location)) {
            anvil::log("kit: Chartboost \"%s\" not displayed: a listener declined", location.c_str());
            return;
        }
        // The video starts from the advance that asks the listeners, not from show. With a length
        // of 2 seconds, a show at time 0 and advances of 0.5, the question comes at 0.5 and the
        // closing notices at 2.5.
        const bool playing = timeline_.play([this, location] {
            notify(&ChartboostListener::onChartboostDisplayed, location);
            notify(&ChartboostListener::onChartboostReward, location, 1);
            notify(&ChartboostListener::onChartboostDismissed, location);
            notify(&ChartboostListener::onChartboostClosed, location);
        });
        if (!playing) {
            anvil::log("kit: Chartboost cannot show \"%s\": a video is playing", location.c_str());
            return;
        }
        // Cleared only after play has succeeded; a second show queued in the same frame then stops
        // at the loaded_ check above without asking the listeners again.
        loaded_ = false;
        anvil::log("kit: Chartboost plays \"%s\"", location.c_str());
    });
}

// ----- AdColony -----

void LocalAdColony::start()
{
    calls_.record("adColony", "start");
    started_ = true;
    // started_ is already set, so status reports Active before this notice arrives on the next
    // advance.
    timeline_.after(0.0f, [this] {
        notify(&AdColonyListener::onAdColonyAvailabilityChange, true, std::string(kAdColonyZone));
    });
}

void LocalAdColony::show(const std::string& zone)
{
    calls_.record("adColony", "show", {zone});
    if (!started_ || zone != kAdColonyZone) {
        anvil::log("kit: AdColony has no video ready for \"%s\"", zone.c_str());
        return;
    }
    // The started notice runs directly inside advance, while the reward and the finish are handed
    // to post_, in that order. Listeners therefore get those two when the posted work runs, which
    // depends on the post function given to the kit.
    const bool playing = timeline_.play([this, zone] {
        notify(&AdColonyListener::onAdColonyStarted, zone);
        notifyOnMainThread(post_, &AdColonyListener::onAdColonyReward, true, zone, 1);
        notifyOnMainThread(post_, &AdColonyListener::onAdColonyFinished, zone);
    });
    if (!playing) {
        anvil::log("kit: AdColony cannot show \"%s\": a video is playing", zone.c_str());
        return;
    }
    anvil::log("kit: AdColony plays \"%s\"", zone.c_str());
}

AdColonyZoneStatus LocalAdColony::status(const std::string& zone)
{
    calls_.record("adColony", "status", {zone});
    // The zone is checked before started_, so an unknown zone is Invalid even before start, while
    // the known one is Off until then.
    if (zone != kAdColonyZone) return AdColonyZoneStatus::Invalid;
    return started_ ? AdColonyZoneStatus::Active : AdColonyZoneStatus::Off;
}

// ----- Game services -----

void LocalGameServices::start() { calls_.record("gameServices", "start"); }

bool LocalGameServices::isSignedIn()
{
    calls_.record("gameServices", "isSignedIn");
    return signedIn_;
}

void LocalGameServices::signIn()
{
    calls_.record("gameServices", "signIn");
    changeSignIn(true, kStatusConnected);
}

void LocalGameServices::signOut()
{
    calls_.record("gameServices", "signOut");
    changeSignIn(false, kStatusSignedOut);
}

void LocalGameServices::changeSignIn(bool signedIn, int status)
{
    // The state changes at once and the notice follows with the status captured here. A signIn and
    // signOut in one frame deliver 1000 and then 1001, and isSignedIn answers false during both.
    signedIn_ = signedIn;
    timeline_.after(0.0f, [this, status] { notify(&GameServicesListener::onConnectionStatus, status); });
}

void LocalGameServices::submitScore(const std::string& leaderboard, std::int32_t score)
{
    calls_.record("gameServices", "submitScore", {leaderboard, std::to_string(score)});
    if (!isLeaderboard(leaderboard)) {
        anvil::log("kit: unknown leaderboard \"%s\"", leaderboard.c_str());
        return;
    }
    // The first score is stored as it is, even when zero or negative; later ones only raise it.
    // After 50 and then 30 the best stays 50.
    auto [best, added] = bestScores_.try_emplace(leaderboard, score);
    if (!added) best->second = std::max(best->second, score);
    // The notice carries the score just submitted, not the best one: 30 in the example above. An
    // unknown leaderboard returned earlier and sends no notice.
    timeline_.after(0.0f, [this, leaderboard, score] {
        notify(&GameServicesListener::onScoreSubmitted, leaderboard, score);
    });
}

void LocalGameServices::showLeaderboards()
{
    calls_.record("gameServices", "showLeaderboards");
    for (const std::string_view name : kLeaderboards) {
        // The optional is tested for presence, so a best score of 0 is logged as 0 and not as "no
        // score".
        const auto best = getBestScore(std::string(name));
        // A string_view need not end in a null character, so its length is passed along, as the
        // int that the %.*s format expects.
        anvil::log("kit: leaderboard \"%.*s\": %s", static_cast<int>(name.size()), name.data(),
                   best ? std::to_string(*best).c_str() : "no score");
    }
}

void LocalGameServices::showAchievements()
{
    calls_.record("gameServices", "showAchievements");
    for (const std::string_view name : kAchievements) {
        anvil::log("kit: achievement \"%.*s\": %s", static_cast<int>(name.size()), name.data(),
                   isUnlocked(std::string(name)) ? "unlocked" : "locked");
    }
}

void LocalGameServices::unlockAchievement(const std::string& achievement)
{
    calls_.record("gameServices", "unlockAchievement", {achievement});
    if (!isAchievement(achievement)) {
        anvil::log("kit: unknown achievement \"%s\"", achievement.c_str());
        return;
    }
    // insert reports whether the name was new, so a repeated unlock still sends a notice, with
    // newlyUnlocked false. The value is fixed here, at the call, not when the notice is delivered.
    const bool newlyUnlocked = unlocked_.insert(achievement).second;
    timeline_.after(0.0f, [this, achievement, newlyUnlocked] {
        notify(&GameServicesListener::onAchievementUnlocked, achievement, newlyUnlocked);
    });
}

std::optional<std::int32_t> LocalGameServices::getBestScore(const std::string& leaderboard) const
{
    // find is used because operator[] would add a score of 0 for a leaderboard that has none, and
    // is not available on a const map.
    const auto found = bestScores_.find(leaderboard);
    if (found == bestScores_.end()) return std::nullopt;
    return found->second;
}

bool LocalGameServices::isUnlocked(const std::string& achievement) const { return unlocked_.contains(achievement); }

// ----- Review prompt -----

void LocalReviewPrompt::start() { calls_.record("reviewPrompt", "start"); }

void LocalReviewPrompt::rate()
{
    calls_.record("reviewPrompt", "rate");
    anvil::log("kit: review prompt shown; the local player rates the app");
    // Both notices share one queued entry, so they arrive in the same advance, with the alert
    // shown before the rating.
    timeline_.after(0.0f, [this] {
        notify(&ReviewPromptListener::onReviewAlertShown);
        notify(&ReviewPromptListener::onReviewRated);
    });
}

// ----- Share -----

void LocalShare::start() { calls_.record("share", "start"); }

void LocalShare::share(const ShareRequest& request)
{
    // The four fields are recorded by position, empty ones included, so the argument order stays
    // the same for every request.
    calls_.record("share", "share", {request.text, request.title, request.imagePath, request.link});
    anvil::log("kit: share text \"%s\" title \"%s\" image \"%s\" link \"%s\"", request.text.c_str(),
               request.title.c_str(), request.imagePath.c_str(), request.link.c_str());
}

// ----- The kit -----

LocalServices::LocalServices(MainThreadPost post)
    : analytics_(calls_),
      adMob_(calls_, timeline_),
      chartboost_(calls_, timeline_),
      adColony_(calls_, timeline_, std::move(post)),
      gameServices_(calls_, timeline_),
      reviewPrompt_(calls_, timeline_),
      share_(calls_)
{
}

} // namespace kit
