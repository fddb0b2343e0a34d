// The main scene's sales doubler: the flying offer, four hours of double sales after a video, the badge's
// countdown, and the doubler owned for good.
#include <cstdint>

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/node/Sprite.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/economy/Saturating.h"
#include "game/scene/Car.h"
#include "game/scene/MainScene.h"
#include "game/scene/MurrowVideo.h"
#include "game/scene/SceneHelpers.h"
#include "game/text/StringLang.h"
#include "game/text/Util.h"

namespace {

// Keeps salesMultiplier, the badge and the flying offer in step with one start time, held in
// boostStartTime and in the store under the area's key. readSalesDoubler restores that state,
// startVideoDoubler begins a new run, and updateSalesDoubler, called about once a second from
// updateBoosts, counts it down and ends it. A permanent doubler sets x2Forever, which keeps the
// countdown from being called at all.
constexpr int kOfferZOrder = 1000;

} // namespace

void MainScene::readSalesDoubler()
{
    // The permanent doubler is tested first and returns early, so an old video start cannot
    // replace "FOREVER" with a countdown.
    if (anvil::store().getBool(areaKey("murrow_x2"))) {
        applyPermanentDoubler();
        return;
    }
    const std::int64_t now = Util::getCurrentTime();
    boostStartTime = saturating::toInt64(anvil::store().getDouble(areaKey("murrow_video")));
    holdStartToNow(boostStartTime, now, "murrow_video");
    // The times are in milliseconds and the length is in seconds, hence the division. An hour
    // after the start elapsed is 3600, and the badge shows the length less 3600.
    const std::int64_t elapsed = saturating::subtract(now, boostStartTime) / 1000;
    if (elapsed < kVideoDoublerSeconds) {
        salesMultiplier = 2;
        if (bgX2Time != nullptr) bgX2Time->setVisible(true);
        if (textX2Time != nullptr) textX2Time->setString(Util::formatTime(kVideoDoublerSeconds - elapsed));
        return;
    }
    showMurrowVideo();
    if (bgX2Time != nullptr) bgX2Time->setVisible(false);
}

void MainScene::applyPermanentDoubler()
{
    x2Forever = true;
    salesMultiplier = 2;
    if (bgX2Time != nullptr) bgX2Time->setVisible(true);
    if (textX2Time != nullptr) textX2Time->setString("FOREVER");
    if (car != nullptr) car->updateMurrowActive(0, true);
}

void MainScene::showMurrowVideo()
{
    // At most one offer exists at a time; removeMurrowVideo must set the pointer back to null, or
    // no later offer could appear.
    if (murrowVideo != nullptr) return;
    MurrowVideo* offer = MurrowVideo::create();
    if (offer == nullptr) return;
    murrowVideo = offer;
    offer->show(1, [this] { offerSalesDoubler(); });
    anvil::Node* parent = mainBackground != nullptr ? static_cast<anvil::Node*>(mainBackground) : this;
    parent->addChild(offer, kOfferZOrder);
}

void MainScene::removeMurrowVideo()
{
    if (murrowVideo == nullptr) return;
    murrowVideo->removeFromParentAndCleanup(true);
    murrowVideo = nullptr;
}

void MainScene::offerSalesDoubler()
{
    showPopup(stringLang->getText(11), stringLang->getText(12), stringLang->getText(13),
              [this] {
                  // The reward is noted before the ad starts, so it is already known whenever the
                  // ad reports back.
                  pendingReward = kDoublerReward;
                  showVideoAd(kVideoAdDefault);
              },
              true);
    nameTopPopupButton(kMessageTag, kDoublerOfferButton);
}

void MainScene::startVideoDoubler()
{
    if (x2Forever) {
        // The area doubles its sales for good already: the badge keeps "FOREVER" and no clock starts.
        anvil::log("MainScene: a video doubler in an area that owns the doubler for good changes nothing");
        // No popup follows on this path whose button could clear the flag, so it is cleared here.
        adOnScreen = false;
        return;
    }
    boostStartTime = Util::getCurrentTime();
    anvil::store().setDouble(areaKey("murrow_video"), static_cast<double>(boostStartTime));
    salesMultiplier = 2;
    if (bgX2Time != nullptr) bgX2Time->setVisible(true);
    if (textX2Time != nullptr) textX2Time->setString(Util::formatTime(kVideoDoublerSeconds));
    showPopup(stringLang->getText(66), "You sell 2x more weapons for 4 hours", stringLang->getText(16),
              [this] { adOnScreen = false; }, true);
    removeMurrowVideo();
}

void MainScene::updateSalesDoubler()
{
    if (boostStartTime == 0) return;
    const std::int64_t now = Util::getCurrentTime();
    holdStartToNow(boostStartTime, now, "murrow_video");
    const std::int64_t elapsed = saturating::subtract(now, boostStartTime) / 1000;
    bool over = elapsed >= kVideoDoublerSeconds;
    if (car != nullptr) {
        // With a car, its answer decides whether the run is over, in place of the comparison
        // above. Without one, the comparison stands and the stored start is removed here.
        over = car->updateMurrowActive(boostStartTime, false);
    } else if (over) {
        anvil::store().remove(areaKey("murrow_video"));
    }
    if (!over) {
        if (textX2Time != nullptr) textX2Time->setString(Util::formatTime(kVideoDoublerSeconds - elapsed));
        return;
    }
    showMurrowVideo();
    salesMultiplier = 1;
    if (bgX2Time != nullptr) bgX2Time->setVisible(false);
    // Zero means that no run is on: later calls return at the top, and the offer is not made again
    // each second.
    boostStartTime = 0;
}
