// The five skill buttons: locked, ready, running and cooling, their 30-second effects and their cooldowns.
#include <array>
#include <cstdint>
#include <string>

#include "engine/Engine.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "game/economy/City.h"
#include "game/economy/Saturating.h"
#include "game/economy/ItemUpgradeSkill.h"
#include "game/economy/UpgradeDatabase.h"
#include "game/economy/UpgradeItem.h"
#include "game/scene/MainScene.h"
#include "game/scene/SceneHelpers.h"
#include "game/text/Util.h"

namespace {

// Each skill moves through three states held in skillTimeLeft: idle, running (above zero) and
// ended (zero or just below). useSkill switches on an effect and hands over to countdownSkill,
// which covers the button, stores the start time and starts a shared half-second timer.
// updateActiveSkills counts the time down and makes the automatic taps, while updateSkillTimer
// redraws the seconds, undoes the effects and returns ended skills to idle. updateButtonSkills
// works only from the stored start times and draws the cooldowns, so these do not depend on the
// running countdown.
constexpr float kSkillSeconds = 30.0f;
constexpr float kAutoTapPeriod = 0.1f;
constexpr float kSkillTimerPeriod = 0.5f;
constexpr const char* kSkillTimerKey = "updateSkillTimer";
// Tag by which updateSkillTimer finds the text to rewrite. Cooling overlays go without it, so that
// timer leaves their text alone.
constexpr int kCountingText = 0;

constexpr const char* kLockPicture = "Assets/UI/lock_skill.png";
constexpr float kOverlayFontSize = 24.0f;
constexpr anvil::Color4B kCountingColour{255, 255, 0, 255};
constexpr std::uint8_t kRunningOpacity = 100;
constexpr std::uint8_t kCoolingOpacity = 120;

/// Which weapon skill unlocks each button: the forge entry (the weapon number) and the skill's position.
struct SkillSource {
    std::size_t forgeEntry;
    std::size_t skillPosition;
};
// Indexed by button, in the same order as kCooldownSeconds and kLockedMessages, so the three
// tables must be changed together. Button 0, for example, needs forgeItems[2]->skills[2].
constexpr std::array<SkillSource, MainScene::kSkillCount> kSkillSources{{{2, 2}, {4, 1}, {7, 3}, {9, 2}, {11, 1}}};
// Counted from the moment a skill starts, not from its end: of the first 600 seconds, 30 pass
// while the skill is still running.
constexpr std::array<std::int64_t, MainScene::kSkillCount> kCooldownSeconds{600, 600, 1800, 1800, 3600};

const char* const kLockedMessages[MainScene::kSkillCount] = {
    "Upgrade weapons in the Forge menu to unlock this skill.\nEffect: Automatically performs 10 taps per second for "
    "30 seconds. Cooldown: 10m",
    "Upgrade weapons in the Forge menu to unlock this skill.\nEffect: +100% Weapon Price for 30 seconds. Cooldown: "
    "10m",
    "Upgrade weapons in the Forge menu to unlock this skill.\nEffect: 50% chance of Crit Tap (x5 profit) for 30 "
    "seconds. Cooldown: 30m",
    "Upgrade weapons in the Forge menu to unlock this skill.\nEffect: Multiply your current Coin Multiplier by the "
    "number of areas unlocked for 30 seconds. Cooldown: 30m",
    "Upgrade weapons in the Forge menu to unlock this skill.\nEffect: Refresh all skills cooldown. Cooldown: 60m",
};

/// A skill whose time is spent, whether it reached exactly 0 or stopped a little below it.
bool hasEnded(float timeLeft) { return timeLeft <= 0.0f && timeLeft != MainScene::kSkillIdle; }

// A forge list or skill list too short for the table entry counts as locked instead of being read
// past its end.
bool isSkillUnlocked(const UpgradeDatabase& db, std::size_t index)
{
    const SkillSource source = kSkillSources[index];
    if (source.forgeEntry >= db.forgeItems.size()) return false;
    const UpgradeItem* weapon = db.forgeItems[source.forgeEntry];
    return source.skillPosition < weapon->skills.size() && weapon->skills[source.skillPosition]->unlocked;
}

/// A layout over the whole button with its text; the text carries the tag only while the skill runs.
void addOverlay(anvil::Button* button, const anvil::Color3B& background, std::uint8_t opacity,
                const anvil::Color4B& colour, const std::string& text, bool counting)
{
    const anvil::Vec2 centre(30.0f, 30.0f);
    if (anvil::Layout* layer = anvil::Layout::create()) {
        layer->setContentSize(button->getContentSize());
        layer->setPosition(centre);
        layer->setAnchorPoint(anvil::Vec2(0.5f, 0.5f));
        layer->setBackGroundColorType(anvil::Layout::BackGroundColorType::SOLID);
        layer->setBackGroundColor(background);
        layer->setOpacity(opacity);
        button->addChild(layer);
    }
    if (anvil::Text* label = anvil::Text::create(text, kGameFont, kOverlayFontSize)) {
        label->setTextColor(colour);
        label->enableShadow(anvil::Color4B::BLACK, anvil::Size(2.0f, -2.0f), 0);
        label->setPosition(centre);
        if (counting) label->setTag(kCountingText);
        button->addChild(label);
    }
}

} // namespace

// The area is part of the key, so each area keeps its own cooldowns: skill 2 in area 3 is stored
// under "cooldown_area_skill_3_2".
std::string MainScene::skillCooldownKey(int index)
{
    return "cooldown_area_skill_" + std::to_string(currentCityId()) + "_" + std::to_string(index);
}

// Gives null for an index without a button, which callers take as "nothing to draw" and not as an
// error.
anvil::Button* MainScene::skillButton(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= skillButtons.size()) return nullptr;
    return skillButtons[static_cast<std::size_t>(index)];
}

// Sorts the buttons into locked and usable. A running skill matches neither branch and keeps its
// countdown overlay.
void MainScene::setupButtonSkills()
{
    // Unlocked buttons stay disabled after this method; updateButtonSkills enables them once it
    // has checked their cooldown.
    for (anvil::Button* button : skillButtons) button->setEnabled(false);
    for (int index = 0; index < kSkillCount; ++index) {
        anvil::Button* button = skillButton(index);
        if (button == nullptr) continue;
        if (!isSkillUnlocked(*db, static_cast<std::size_t>(index))) {
            skillDisable(index);
        } else if (skillTimeLeft[static_cast<std::size_t>(index)] <= 0.0f) {
            button->removeAllChildren();
            button->addTouchEventListener([this, index](anvil::Ref*, anvil::Widget::TouchEventType type) {
                // Only the end of a touch starts the skill; the other touch events are ignored.
                if (type == anvil::Widget::TouchEventType::ENDED) useSkill(index);
            });
        }
    }
}

void MainScene::skillDisable(int index)
{
    anvil::Button* button = skillButton(index);
    if (button == nullptr) return;
    button->removeAllChildren();
    // A locked skill answers only through its lock.
    button->addTouchEventListener(nullptr);
    // Takes back the disabling done at the start of setupButtonSkills. The skill still cannot
    // start, because the button's own listener has just been cleared.
    button->setEnabled(true);
    anvil::Button* lock = anvil::Button::create(kLockPicture);
    if (lock == nullptr) return;
    lock->setAnchorPoint(anvil::Vec2(0.5f, 0.5f));
    lock->setPosition(30.0f, 30.0f);
    // Copied into the listener below, which outlives this call.
    const std::string message = kLockedMessages[index];
    lock->addTouchEventListener([this, message](anvil::Ref*, anvil::Widget::TouchEventType type) {
        if (type == anvil::Widget::TouchEventType::ENDED) showPopup("Skill locked", message, "OK", [] {}, true);
    });
    button->addChild(lock);
}

// Checks neither lock nor cooldown: it relies on the button being disabled or without a listener
// whenever the skill may not be used.
void MainScene::useSkill(int index)
{
    const auto slot = static_cast<std::size_t>(index);
    switch (index) {
    case 0:
        // This effect has no switch to set. updateActiveSkills taps for as long as the time left
        // is above zero.
        skillTimeLeft[slot] = kSkillSeconds;
        countdownSkill(index, kSkillSeconds);
        break;
    case 1:
        db->priceMultiplier = 2.0f;
        skillTimeLeft[slot] = kSkillSeconds;
        countdownSkill(index, kSkillSeconds);
        updateUI();
        break;
    case 2:
        // Read by rollCriticalSale at each sale; updateSkillTimer clears it.
        critActive = true;
        skillTimeLeft[slot] = kSkillSeconds;
        countdownSkill(index, kSkillSeconds);
        break;
    case 3: {
        // The first area counts twice: once to start with and once as an unlocked area.
        int factor = 1;
        // With three areas unlocked the factor ends at 1 + 3 = 4. It is fixed at the start, so an
        // area unlocked during the 30 seconds does not raise it.
        for (int id = kFirstCityId; id <= kLastCityId; ++id) {
            const auto area = City::getCityById(id);
            if (area && area->unlocked) ++factor;
        }
        db->tapFactor = static_cast<float>(factor);
        skillTimeLeft[slot] = kSkillSeconds;
        countdownSkill(index, kSkillSeconds);
        break;
    }
    case 4:
        // A start of 0 means "ready" to updateButtonSkills. A skill that is still running runs on,
        // and is then ready at once, because its cooldown start has been wiped.
        for (int other = 0; other < 4; ++other) anvil::store().setDouble(skillCooldownKey(other), 0.0);
        // This skill has no running time, so it skips countdownSkill and records only the start of
        // its own cooldown.
        anvil::store().setDouble(skillCooldownKey(4), static_cast<double>(Util::getCurrentTime()));
        break;
    default: break;
    }
}

// Expects a button without an old overlay, since it adds one without removing any. A missing
// button skips the drawing, but the cooldown and the timer still start.
void MainScene::countdownSkill(int index, float seconds)
{
    anvil::Button* button = skillButton(index);
    if (button != nullptr) {
        button->setEnabled(false);
        addOverlay(button, anvil::Color3B::ORANGE, kRunningOpacity, kCountingColour,
                   Util::formatTime2(static_cast<long long>(seconds)), true);
    }
    anvil::store().setDouble(skillCooldownKey(index), static_cast<double>(Util::getCurrentTime()));
    // One timer serves all the timed skills, so a second skill started during the first joins the
    // timer already running.
    if (!isScheduled(kSkillTimerKey)) {
        schedule([this](float elapsed) { updateSkillTimer(elapsed); }, kSkillTimerPeriod, kSkillTimerKey);
    }
}

// Only counts down and applies running effects. Ending them is left to updateSkillTimer, so an
// effect can outlast its 30 seconds by about one timer period.
void MainScene::updateActiveSkills(float dt)
{
    for (std::size_t index = 0; index < kTimedSkillCount; ++index) {
        float& timeLeft = skillTimeLeft[index];
        if (timeLeft > 0.0f) {
            timeLeft = timeLeft - dt;
            if (index == 0) {
                autoTapTimer = autoTapTimer - dt;
                // The timer restarts at the full period, so one call makes at most one tap,
                // however large dt is.
                if (autoTapTimer < 0.0f) {
                    onTap(true, false);
                    autoTapTimer = kAutoTapPeriod;
                }
            } else if (index == 1) {
                // Set again on every call, so the doubled price holds even if something else has
                // reset it meanwhile.
                db->priceMultiplier = 2.0f;
            }
        } else if (timeLeft != kSkillIdle) {
            // With 0.01 seconds left, a step of 0.016 leaves -0.006, and the next call makes it 0.
            // Zero means "ended but not yet handled", which hasEnded tells apart from idle.
            timeLeft = 0.0f;
        }
    }
}

// The buttons come first and the effects second: once a time is set to idle, hasEnded no longer
// reports it and the overlay would stay on the button.
void MainScene::updateSkillTimer(float /*elapsed*/)
{
    for (std::size_t index = 0; index < kTimedSkillCount; ++index) {
        anvil::Button* button = skillButton(static_cast<int>(index));
        if (button == nullptr) continue;
        const float timeLeft = skillTimeLeft[index];
        if (timeLeft > 0.0f) {
            if (auto* label = dynamic_cast<anvil::Text*>(button->getChildByTag(kCountingText))) {
                label->setString(Util::formatTime2(static_cast<long long>(timeLeft)));
            }
        } else if (hasEnded(timeLeft)) {
            button->removeAllChildren();
        }
    }

    // Nothing to undo here, since the automatic taps stopped when the time ran out.
    if (hasEnded(skillTimeLeft[0])) skillTimeLeft[0] = kSkillIdle;
    if (hasEnded(skillTimeLeft[1])) {
        skillTimeLeft[1] = kSkillIdle;
        db->priceMultiplier = 1.0f;
        // The displayed values were last refreshed with the doubled price, so they are refreshed
        // again after the reset.
        updateUI();
    }
    if (hasEnded(skillTimeLeft[2])) {
        skillTimeLeft[2] = kSkillIdle;
        critActive = false;
    }
    if (hasEnded(skillTimeLeft[3])) {
        skillTimeLeft[3] = kSkillIdle;
        db->tapFactor = 1.0f;
    }

    bool anyRunning = false;
    for (std::size_t index = 0; index < kTimedSkillCount; ++index) {
        anyRunning = anyRunning || skillTimeLeft[index] > 0.0f;
    }
    // With nothing left to count the timer stops; countdownSkill schedules it again for the next
    // skill.
    if (!anyRunning) unschedule(kSkillTimerKey);
}

// Redraws the buttons from the stored start times. Locked and running skills are passed over,
// because their lock or countdown must stay in place.
void MainScene::updateButtonSkills()
{
    const std::int64_t now = Util::getCurrentTime();
    for (int index = 0; index < kSkillCount; ++index) {
        const auto slot = static_cast<std::size_t>(index);
        anvil::Button* button = skillButton(index);
        if (button == nullptr || !isSkillUnlocked(*db, slot) || skillTimeLeft[slot] > 0.0f) continue;
        const std::string key = skillCooldownKey(index);
        const std::int64_t start = saturating::toInt64(anvil::store().getDouble(key));
        // Removes the overlay of the previous call; without this a new one would be stacked on top
        // each time.
        button->removeAllChildren();
        if (start < 1) {
            button->setEnabled(true);
            continue;
        }
        // The clock and the stored start are in milliseconds, the cooldown in seconds. A start
        // 90,500 ms ago gives 600 - 90 = 510 seconds still to wait.
        const std::int64_t remaining = kCooldownSeconds[slot] - saturating::subtract(now, start) / 1000;
        if (remaining > 0) {
            button->setEnabled(false);
            addOverlay(button, anvil::Color3B::BLACK, kCoolingOpacity, anvil::Color4B::WHITE,
                       Util::formatTime3(remaining), false);
        } else {
            button->setEnabled(true);
            // Marks the skill as ready in the store, so later calls take the short branch above.
            anvil::store().setDouble(key, 0.0);
        }
    }
}
