// The main scene's rewarded video: the choice of network, the notices of the three networks, and the reward
// recorded by a notice and applied by the frame loop.
#include <cstdio>
#include <string>

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/node/Sprite.h"
#include "engine/platform/Random.h"
#include "engine/storage/KeyValueStore.h"
#include "game/scene/MainScene.h"
#include "game/scene/SceneHelpers.h"
#include "game/text/StringLang.h"
#include "services/Services.h"

namespace {

constexpr const char* kRewardBanner = "========================success reward video\n====================";

using Network = MainScene::VideoNetwork;

/// The first of the two testable networks that has a video, in the drawn order; else AdColony, which has no
/// availability test.
Network chooseNetwork(kit::Services& services, bool adMobFirst)
{
    const auto hasVideo = [&](Network network) {
        return network == Network::AdMob ? services.adMob().isAvailable(kRewardedPlacement)
                                         : services.chartboost().isAvailable(kChartboostLocation);
    };
    const Network first = adMobFirst ? Network::AdMob : Network::Chartboost;
    const Network second = adMobFirst ? Network::Chartboost : Network::AdMob;
    if (hasVideo(first)) return first;
    if (hasVideo(second)) return second;
    return Network::AdColony;
}

} // namespace

void MainScene::showVideoAd(VideoAdReward /*kind*/)
{
    // A new request: whatever an earlier one left behind no longer counts.
    videoRequest = VideoRequest{};
    videoRequest.open = true;
    playVideoOn(chooseNetwork(kit::services(), anvil::random().randomInt(1, 2) == 1));
}

void MainScene::playVideoOn(VideoNetwork network)
{
    videoRequest.network = network;
    kit::Services& services = kit::services();
    switch (network) {
    case VideoNetwork::AdMob: services.adMob().show(kRewardedPlacement); break;
    case VideoNetwork::Chartboost: services.chartboost().show(kChartboostLocation); break;
    case VideoNetwork::AdColony: services.adColony().show(kAdColonyZone); break;
    case VideoNetwork::None: break;
    }
}

void MainScene::rewardVideoAds()
{
    // One accepted offer earns one reward: a second notice of the same video, or a notice of a video the
    // player never asked for, records nothing.
    if (!videoRequest.open) {
        anvil::log("MainScene: a reward notice without a requested video is ignored");
        return;
    }
    videoRequest = VideoRequest{};
    anvil::store().setString(kRewardKey, pendingReward);
    if (pendingReward == kSummonReward && buttonSummon != nullptr) buttonSummon->setVisible(false);
}

void MainScene::checkRewardVideoAd()
{
    anvil::KeyValueStore& store = anvil::store();
    const std::string reward = store.getString(kRewardKey);
    if (reward.empty()) return;
    store.remove(kRewardKey);
    if (reward == kDoublerReward) {
        startVideoDoubler();
    } else if (reward == kSummonReward) {
        showTouristPicker(stringLang->getText(83), stringLang->getText(85), "Stop!",
                          [this](int index) { onWarriorPicked(index); });
        nameTopPopupButton(kChoiceTag, kSummonStopButton);
    }
    updateUI();
}

// ----- AdColony -----

void MainScene::onAdColonyAvailabilityChange(bool /*available*/, const std::string& /*zone*/)
{
    (void)kit::services().adColony().status(kAdColonyZone);
}

void MainScene::onAdColonyReward(bool success, const std::string& /*zone*/, int /*amount*/)
{
    if (success) rewardVideoAds();
}

void MainScene::onAdColonyStarted(const std::string& /*zone*/)
{
    adOnScreen = true;
    videoRequest.onScreen = true;
}

void MainScene::onAdColonyFinished(const std::string& /*zone*/)
{
    std::printf("%s\n", kRewardBanner);
    rewardVideoAds();
}

// ----- AdMob -----

void MainScene::onAdMobReceived(const std::string& placement) { anvil::log("adViewDidReceiveAd %s", placement.c_str()); }

void MainScene::onAdMobFailedToReceive(const std::string& placement)
{
    anvil::log("adViewDidFailToReceiveAdWithError %s", placement.c_str());
}

void MainScene::onAdMobWillPresent(const std::string& placement)
{
    anvil::log("adViewWillPresentScreen %s", placement.c_str());
    adOnScreen = true;
    videoRequest.onScreen = true;
}

void MainScene::onAdMobDidDismiss(const std::string& placement)
{
    anvil::log("adViewDidDismissScreen %s", placement.c_str());
}

void MainScene::onAdMobWillDismiss(const std::string& placement)
{
    anvil::log("adViewWillDismissScreen %s", placement.c_str());
    if (placement == kRewardedPlacement) kit::services().adMob().cache(kRewardedPlacement);
}

void MainScene::onAdMobWillLeaveApplication(const std::string& placement)
{
    anvil::log("adViewWillLeaveApplication %s", placement.c_str());
}

void MainScene::onAdMobReward(const std::string& /*placement*/, const std::string& /*rewardType*/, int /*amount*/)
{
    rewardVideoAds();
}

// ----- Chartboost -----

void MainScene::onChartboostDisplayed(const std::string& /*location*/) { videoRequest.onScreen = true; }

void MainScene::onChartboostDismissed(const std::string& location)
{
    if (location != kChartboostLocation) return;
    std::printf("Cache new chartboost MurrowVideo \n");
    kit::services().chartboost().cache(kChartboostLocation);
}

void MainScene::onChartboostReward(const std::string& /*location*/, int /*amount*/)
{
    anvil::log("%s", kRewardBanner);
    rewardVideoAds();
}

void MainScene::onChartboostFailedToLoad(const std::string& /*location*/, kit::ChartboostError /*error*/)
{
    std::printf("Chartboost failed to load video\n");
    // AdColony stands in only for the show the player asked of Chartboost, while it has not played: a failed
    // re-cache later gives no video and no reward.
    const bool waitingOnChartboost =
        videoRequest.open && videoRequest.network == VideoNetwork::Chartboost && !videoRequest.onScreen;
    if (!waitingOnChartboost) return;
    if (pendingReward != kDoublerReward && pendingReward != kSummonReward) return;
    playVideoOn(VideoNetwork::AdColony);
}
