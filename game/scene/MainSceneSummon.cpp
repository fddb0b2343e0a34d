// The main scene's warrior summon: the button and its daily count, the offer, the stop-wheel pick, the
// minute of summoned warriors and its report.
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/node/Sprite.h"
#include "engine/platform/Clock.h"
#include "engine/storage/KeyValueStore.h"
#include "game/economy/City.h"
#include "game/economy/UpgradeDatabase.h"
#include "game/economy/UpgradeItem.h"
#include "game/scene/MainScene.h"
#include "game/scene/SceneHelpers.h"
#include "game/scene/ZibbetFever.h"
#include "game/text/StringLang.h"
#include "game/text/Util.h"

namespace {

// A touch on the button leads to an offer, the offer to a rewarded video, and the video's reward
// to a wheel whose pick arrives in onWarriorPicked. Confirming the pick calls startSummon, which
// starts the visit and uses up one of the day's summons. While visitWarrior is set, onTap sells to
// that warrior and adds to visitTaps and visitEarnings. updateSummonVisit counts the time down,
// reports those totals and clears them for the next visit.
constexpr int kSummonTouchPriority = 28;
constexpr float kButtonFrameSeconds = 0.3f;
constexpr const char* kButtonFrames[] = {"Buyer/or3_sultan1.png", "Buyer/or3_sultan2.png", "Buyer/or3_sultan3.png"};

/// The button's three pictures in turn, without end.
anvil::Action* buttonLoop(anvil::Sprite* button)
{
    // Picture and pause alternate, so one round of the three pictures takes 0.9 seconds.
    std::vector<anvil::FiniteTimeAction*> steps;
    for (const char* frame : kButtonFrames) {
        // The raw pointer is sound as long as the action runs on this same sprite, as
        // setupNumSummon arranges.
        steps.push_back(anvil::CallFunc::create([button, frame] { button->setSpriteFrame(frame); }));
        steps.push_back(anvil::DelayTime::create(kButtonFrameSeconds));
    }
    return anvil::RepeatForever::create(anvil::Sequence::create(std::move(steps)));
}

} // namespace

void MainScene::setupNumSummon()
{
    if (buttonSummon != nullptr) buttonSummon->runAction(buttonLoop(buttonSummon));

    // The day of the year alone: a count stored on the same day a year before still counts.
    const int day = anvil::clock().localTime().dayOfYear;
    anvil::KeyValueStore& store = anvil::store();
    // The stored count holds only for the day stored beside it; on another day counting begins at
    // 0. The store itself is not changed until startSummon.
    const int count = store.getInt(areaKey("tourist_show_day")) == day ? store.getInt(areaKey("tourist_show_today")) : 0;
    anvil::log("num show today %d", count);
    summonsToday = count;
    // Kept for startSummon, which stores the count under this day even if midnight has passed
    // since.
    summonDay = day;
    if (count >= kSummonsPerDay && buttonSummon != nullptr) buttonSummon->setVisible(false);

    // Takes the earlier listener out before it is replaced, so that repeated setup leaves only one
    // registered.
    if (summonListener && summonListener->isRegistered()) anvil::events().removeEventListener(summonListener.get());
    summonListener = anvil::TouchListener::create();
    if (!summonListener) return;
    // A touch that the button accepts goes no further, so it does not also count as a tap on the
    // scene.
    summonListener->setSwallowTouches(true);
    summonListener->onTouchBegan = [this](anvil::Touch* touch) { return onSummonTouch(touch); };
    anvil::events().addEventListenerWithFixedPriority(summonListener.get(), kSummonTouchPriority);
}

// Leaves the button hidden once the day's summons are used up, so callers need not check the
// limit.
void MainScene::showSummonButton()
{
    if (buttonSummon != nullptr && summonsToday < kSummonsPerDay) buttonSummon->setVisible(true);
}

bool MainScene::onSummonTouch(anvil::Touch* touch)
{
    // A hidden button must refuse the touch, or it would block whatever lies beneath it.
    if (isGone() || buttonSummon == nullptr || !buttonSummon->isVisible()) return false;
    const anvil::Node* parent = buttonSummon->getParent();
    // The bounding box is in the parent's coordinates, so the touch is converted to them before
    // the test.
    const anvil::Vec2 point = parent != nullptr ? parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    if (!buttonSummon->getBoundingBox().containsPoint(point)) return false;
    offerSummon();
    return true;
}

// Offering costs nothing: the day's count rises only in startSummon, so a declined offer or a
// video without reward leaves it as it was.
void MainScene::offerSummon()
{
    const std::string message = Util::string_format(stringLang->getText(84), CurrentCity->name.c_str(),
                                                    kSummonsPerDay - summonsToday);
    showPopup(stringLang->getText(83), message, stringLang->getText(67),
              [this] {
                  // Set before the video is requested, because rewardVideoAds stores whatever is
                  // pending when the reward notice comes.
                  pendingReward = kSummonReward;
                  showVideoAd(kVideoAdDefault);
              },
              true);
    nameTopPopupButton(kMessageTag, kSummonOfferButton);
}

void MainScene::onWarriorPicked(int index)
{
    // Picture k of the wheel is summon entry k + 1 (entry 0 is the shipping service), bought or not.
    const auto entry = static_cast<std::size_t>(index) + 1;
    // The sign needs its own test: -1 converted to an unsigned value and raised by 1 wraps to
    // entry 0, which would pass the size check.
    if (index < 0 || entry >= db->summonItems.size()) return;
    UpgradeItem* warrior = db->summonItems[entry];
    const std::string name = warrior->getBuyerName();
    // Nothing has started yet; the visit begins when the player confirms. The captured warrior
    // must stay alive until then.
    showPopup("Buyer/" + warrior->getBuyerIcon() + "1.png", stringLang->getText(83),
              Util::string_format(stringLang->getText(86), name.c_str(), "1"), stringLang->getText(32),
              [this, warrior] { startSummon(warrior); }, [] {}, false);
    nameTopPopupButton(kChoiceTag, kSummonStartButton);
}

void MainScene::startSummon(UpgradeItem* warrior)
{
    adOnScreen = false;
    // The time and visitWarrior belong together: the time drives updateSummonVisit, and the
    // pointer switches onTap to the warrior's sales.
    visitTimeLeft = kSummonSeconds;
    visitWarrior = warrior;
    if (zibbetFever != nullptr) zibbetFever->showTouristVisit(stringLang.get(), 1);
    if (buttonSummon != nullptr) buttonSummon->setVisible(false);
    summonsToday = summonsToday + 1;
    anvil::log("_tnumShowToday %d", summonsToday);
    anvil::store().setInt(areaKey("tourist_show_today"), summonsToday);
    // Stored along with the count, since setupNumSummon ignores a count whose day does not match.
    anvil::store().setInt(areaKey("tourist_show_day"), summonDay);
}

void MainScene::updateSummonVisit(float dt)
{
    // Exactly -1 means that no visit is running. The comparison is reliable because the value is
    // assigned below, not reached by subtraction.
    if (visitTimeLeft == -1.0f) return;
    visitTimeLeft = visitTimeLeft - dt;
    if (zibbetFever != nullptr) zibbetFever->updateTouristVisitTimer(stringLang.get(), visitTimeLeft);
    // A time of exactly 0 still counts as running; the visit ends on the first call that goes
    // below it.
    if (visitTimeLeft >= 0.0f) return;

    visitTimeLeft = -1.0f;
    if (zibbetFever != nullptr) zibbetFever->setVisible(false);
    showSummonButton();
    const std::string name = visitWarrior != nullptr ? visitWarrior->getBuyerName() : std::string();
    const std::string message =
        Util::string_format(stringLang->getText(88), std::to_string(visitTaps).c_str(), name.c_str(),
                            Util::formatMoney(static_cast<double>(visitEarnings)).c_str());
    showPopup(stringLang->getText(87), message, stringLang->getText(16), [this] { updateUI(); }, true);
    // Cleared only after the report has been put together from these values. From here on onTap
    // sells to ordinary buyers again.
    visitWarrior = nullptr;
    visitTaps = 0;
    visitEarnings = 0;
}
