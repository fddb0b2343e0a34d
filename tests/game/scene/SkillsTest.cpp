// Active skills: locked, ready, running and cooling buttons, the effects and their timings in frames, the
// 0.5 s timer that ends them, and the cooldowns kept per area in wall-clock time.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "game/economy/ItemUpgradeSkill.h"
#include "game/economy/UpgradeItem.h"
#include "game/text/Util.h"
#include "tests/game/scene/SceneFixture.h"

namespace scene_testing {
namespace {

// At this length a skill of 30 seconds lasts 900 frames, the number the tests below count with.
constexpr float kFrame = 1.0f / 30.0f;

/// The weapon (forge entry) and the skill id that unlock each button.
struct Source {
    // Index into forgeItems, counted from 0.
    std::size_t weapon;
    int skillId;
};
// In the order of the buttons: the first entry says that button 0 needs skill 3 of forge entry 2.
constexpr std::array<Source, 5> kSources{{{2, 3}, {4, 2}, {7, 4}, {9, 3}, {11, 2}}};

// Two times run apart here. step() spends a skill's running time in frame seconds, while its
// cooldown is measured on the clock, which moves when a test advances it. updateSkillTimer() ends
// what is spent, updateButtonSkills() makes buttons ready or cooling, and setupButtonSkills()
// rebuilds them as locked or unlocked.
class Skills : public SceneTest {
protected:
    Skills() { startIn(1); }

    // Also called in the middle of a test, to open another area or the same one again with a new
    // scene over the same store.
    void startIn(int area)
    {
        store().setInt("current_city", area);
        store().setBool("first_time_welcome", true);
        start();
        // Buttons with a picture, side by side above the tap band, so that each can be pressed.
        for (int i = 0; i < MainScene::kSkillCount; ++i) {
            anvil::Button* b = button(i);
            b->loadTextureNormal("Assets/UI/ui_btnSkill.png");
            b->setAnchorPoint(anvil::Vec2(0.5f, 0.5f));
            b->setScale(1.0f);
            b->setPosition(80.0f + 110.0f * static_cast<float>(i), 1050.0f);
        }
        // Set up once more now that the buttons have their pictures and places.
        scene->setupButtonSkills();
    }

    // Indexes count from 0 but the nodes are named from 1: button(0) is "button_skill_1". Looked
    // up on each call, as startIn() replaces the scene.
    [[nodiscard]] anvil::Button* button(int index) const
    {
        return scene->getRoot()->getChildByName<anvil::Button>("button_skill_" + std::to_string(index + 1));
    }

    /// Buys the weapon skill behind a button, as a purchase stores it, and rebuilds the buttons.
    void unlock(int index)
    {
        const Source source = kSources[static_cast<std::size_t>(index)];
        UpgradeItem* weapon = db().forgeItems[source.weapon];
        // High enough for the weapon to offer the skill; the stored flag alone does not open the
        // button.
        weapon->setCurrentProgressLv(51);
        store().setBool("unlock_item_skill_" + std::to_string(CurrentCity->id) + "_" +
                            std::to_string(weapon->getShortItemId()) + "_" + std::to_string(source.skillId),
                        true);
        // The flag has to be stored before this, which brings the weapon's skills up to date; the
        // set-up after it then takes the lock away.
        db().updateItemSkills(weapon);
        scene->setupButtonSkills();
    }
    void unlockAll()
    {
        for (int i = 0; i < MainScene::kSkillCount; ++i) unlock(i);
    }

    /// Unlocks a skill, makes it ready and touches its button.
    void use(int index)
    {
        unlock(index);
        // An unlocked button stays disabled until this refresh. It also stays disabled while a
        // cooldown is stored, so a test that uses a skill twice removes the key first.
        scene->updateButtonSkills();
        press(button(index));
    }

    /// Runs the skill step for n frames of dt, as the frame update does.
    void step(int n, float dt = kFrame)
    {
        // Neither the skill timer nor the clock moves here, so a test decides when a spent skill
        // is ended and how long it has cooled.
        for (int i = 0; i < n; ++i) scene->updateActiveSkills(dt);
    }

    // The countdown is the child with tag 0. Without one the cast gives null and the text is
    // empty, as on a ready button.
    [[nodiscard]] std::string counter(int index) const
    {
        auto* text = dynamic_cast<anvil::Text*>(button(index)->getChildByTag(0));
        return text != nullptr ? text->getString() : "";
    }
    /// The text of the cooling overlay, which carries no tag.
    [[nodiscard]] std::string coolingText(int index) const
    {
        for (anvil::Node* child : button(index)->getChildren())
            if (auto* text = dynamic_cast<anvil::Text*>(child); text != nullptr && text->getTag() != 0)
                return text->getString();
        return "";
    }
    // The time of use in milliseconds, or 0 when there is no cooldown. The area is a parameter so
    // that a test can name the one it means.
    [[nodiscard]] double cooldownKey(int area, int index) const
    {
        return anvil::store().getDouble("cooldown_area_skill_" + std::to_string(area) + "_" + std::to_string(index));
    }
};

// By button index. The cooldowns named here, 10, 10, 30, 30 and 60 minutes, are the ones the
// cooling tests measure.
const char* const kLockedEffects[] = {
    "Automatically performs 10 taps per second for 30 seconds. Cooldown: 10m",
    "+100% Weapon Price for 30 seconds. Cooldown: 10m",
    "50% chance of Crit Tap (x5 profit) for 30 seconds. Cooldown: 30m",
    "Multiply your current Coin Multiplier by the number of areas unlocked for 30 seconds. Cooldown: 30m",
    "Refresh all skills cooldown. Cooldown: 60m",
};

// ----- Locked and ready -----

TEST_F(Skills, LockedButtonShowsItsLockWhoseTouchTellsTheSkill)
{
    for (int i = 0; i < MainScene::kSkillCount; ++i) {
        anvil::Button* b = button(i);
        EXPECT_TRUE(b->isEnabled()) << i;
        ASSERT_EQ(b->getChildren().size(), 1u) << i;
        auto* lock = dynamic_cast<anvil::Button*>(b->getChildren().front());
        ASSERT_NE(lock, nullptr) << i;
        EXPECT_EQ(lock->getNormalTexturePath(), "Assets/UI/lock_skill.png");

        press(lock);
        ASSERT_EQ(popups().size(), 1u) << i;
        Popup* message = popups().front();
        EXPECT_EQ(message->getTag(), MainScene::kMessageTag);
        EXPECT_EQ(message->getTitle(), "Skill locked");
        EXPECT_EQ(message->getMessage(),
                  std::string("Upgrade weapons in the Forge menu to unlock this skill.\nEffect: ") + kLockedEffects[i]);
        EXPECT_EQ(message->getButtonText(), "OK");
        // Taken away without its buttons, the message leaves its dim layer to hide.
        message->removeFromParent();
        // Hidden by hand, so that the next lock in the loop is pressed without the layer of this
        // message.
        scene->getDimLayout()->setVisible(false);
        EXPECT_EQ(scene->getSkillTimeLeft(static_cast<std::size_t>(i)), MainScene::kSkillIdle);
    }
}

TEST_F(Skills, UnlockedSkillWaitsForTheRefreshToBeReady)
{
    unlock(1);
    EXPECT_TRUE(button(1)->getChildren().empty());
    EXPECT_FALSE(button(1)->isEnabled());
    // Being enabled does not mean ready: a locked button is enabled too, and its lock is what
    // tells them apart.
    EXPECT_TRUE(button(0)->isEnabled()); // still locked
    scene->updateButtonSkills();
    EXPECT_TRUE(button(1)->isEnabled());
    EXPECT_TRUE(button(1)->getChildren().empty());
}

TEST_F(Skills, WeaponWithTooFewSkillsLeavesTheButtonLocked)
{
    unlock(0);
    UpgradeItem* backpack = db().forgeItems[2];
    backpack->setCurrentProgressLv(5); // only its first two skills are on offer
    // The button needs the backpack's third skill. Its unlock flag is still in the store, yet the
    // lock comes back because the weapon no longer offers that skill.
    db().updateItemSkills(backpack);
    scene->setupButtonSkills();
    ASSERT_EQ(button(0)->getChildren().size(), 1u);
    EXPECT_NE(dynamic_cast<anvil::Button*>(button(0)->getChildren().front()), nullptr);
}

// ----- Running -----

TEST_F(Skills, UsedSkillRunsUnderItsCountdownAndStoresItsTimeOfUse)
{
    use(2);
    EXPECT_TRUE(scene->isCritActive());
    // Exactly 30, as no frame has been run since the touch.
    EXPECT_EQ(scene->getSkillTimeLeft(2), 30.0f);
    EXPECT_FALSE(button(2)->isEnabled());
    EXPECT_EQ(counter(2), "0:30");
    auto* overlay = dynamic_cast<anvil::Layout*>(button(2)->getChildren().front());
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getBackGroundColor(), anvil::Color3B::ORANGE);
    EXPECT_EQ(overlay->getContentSize(), button(2)->getContentSize());
    EXPECT_EQ(cooldownKey(1, 2), static_cast<double>(clock->nowMs()));

    // 30 - 0.6 leaves 29.4 seconds, and the counter drops the fraction: "0:29".
    step(18); // 0.6 s
    scene->updateSkillTimer(0.5f);
    EXPECT_EQ(counter(2), "0:29");

    // A running button is left as it is by both rebuilds.
    scene->updateButtonSkills();
    scene->setupButtonSkills();
    EXPECT_EQ(counter(2), "0:29");
}

TEST_F(Skills, AutoTapSellsOnEveryThirdFrameOfAThirtiethOfASecond)
{
    use(0);
    std::vector<int> saleFrames;
    for (int frame = 1; frame <= 30; ++frame) {
        const double before = db().currentGold;
        // One frame at a time, so a change of the coins names the very frame of the sale. Ten taps
        // a second make a period of 0.1 s, which is three frames.
        step(1);
        if (db().currentGold != before) saleFrames.push_back(frame);
    }
    EXPECT_EQ(saleFrames, (std::vector<int>{3, 6, 9, 12, 15, 18, 21, 24, 27, 30}));
}

TEST_F(Skills, AutoTapRestartsItsPeriodSoLongFramesSellLessOften)
{
    use(0);
    const double price = db().getZibbetPrice() * db().getTapMultiplier();
    const double before = db().currentGold;
    // The first frame reaches 0.07 s, the second 0.14 s and sells; the 0.04 s left over is
    // dropped. Carried on, it would give nine sales in these 0.98 s instead of seven.
    step(14, 0.07f); // about a second: a sale every second frame, seven in all
    EXPECT_DOUBLE_EQ(db().currentGold - before, 7 * price);
}

TEST_F(Skills, AutoTapSellsOnlyWhileItsTimeLasts)
{
    use(0);
    int frames = 0;
    // The limit of 2000 ends the loop even if the time left stops going down.
    while (scene->getSkillTimeLeft(0) > 0.0f && frames < 2000) {
        step(1);
        ++frames;
    }
    // 30 s at 30 frames a second, with one frame allowed for the rounding of the summed float
    // time.
    EXPECT_NEAR(frames, 900, 1);
    const double after = db().currentGold;
    step(30);
    EXPECT_EQ(db().currentGold, after);
}

TEST_F(Skills, DoublePriceHoldsThroughItsRunAndEndsWithARefresh)
{
    auto* priceLabel = scene->getRoot()->getChildByName("panel_info")->getChildByName<anvil::Text>("text_zibbet_price");
    unlock(1);
    // Puts the plain price on the label, so that the later comparisons start from a current text.
    scene->updateUI();
    const std::string plainPrice = priceLabel->getString();

    use(1);
    EXPECT_EQ(db().priceMultiplier, 2.0f);
    EXPECT_NE(priceLabel->getString(), plainPrice);

    db().priceMultiplier = 1.0f; // something else resets it
    // A running skill sets its factor again on each step, so a reset from elsewhere lasts until
    // the next frame.
    step(1);
    EXPECT_EQ(db().priceMultiplier, 2.0f);

    // With the step above this makes 901 frames, just over 30 s. The timer then puts the factor
    // back, and the label follows without a call to updateUI() from here.
    step(900);
    scene->updateSkillTimer(0.5f);
    EXPECT_EQ(db().priceMultiplier, 1.0f);
    EXPECT_EQ(scene->getSkillTimeLeft(1), MainScene::kSkillIdle);
    EXPECT_EQ(priceLabel->getString(), plainPrice);
    EXPECT_TRUE(button(1)->getChildren().empty());
}

TEST_F(Skills, AreaFactorCountsTheFirstAreaTwice)
{
    struct Case {
        int openAreas;
        float factor;
    };
    // The factor is the number of open areas plus one: four open areas give 5.
    const Case cases[] = {{1, 2.0f}, {4, 5.0f}, {7, 8.0f}};
    for (const Case& c : cases) {
        // Areas beyond the case are set to 0 as well, so nothing is left over from the case
        // before.
        for (int area = 2; area <= 7; ++area) {
            store().setDouble("collected_gold_" + std::to_string(area), area <= c.openAreas ? 100.0 : 0.0);
        }
        // The case before has stored its time of use; with that cooldown the button would stay
        // disabled and the touch would start nothing.
        store().remove("cooldown_area_skill_1_3");
        use(3);
        EXPECT_EQ(db().tapFactor, c.factor) << c.openAreas;
        step(901);
        scene->updateSkillTimer(0.5f);
        EXPECT_EQ(db().tapFactor, 1.0f) << c.openAreas;
    }
}

// ----- Ending -----

TEST_F(Skills, SpentSkillEndsEvenWhenItsTimeStoppedBelowZero)
{
    // The last frame of a run leaves the time a little below 0, and the timer may run before the next frame
    // sets it to 0: the effect must end all the same.
    for (int index : {1, 2, 3}) {
        use(index);
        // One frame longer than the whole run leaves about -0.02 s, the state between the last
        // frame and the timer.
        step(1, 30.02f);
        ASSERT_LT(scene->getSkillTimeLeft(static_cast<std::size_t>(index)), 0.0f);
        scene->updateSkillTimer(0.5f);
        EXPECT_EQ(scene->getSkillTimeLeft(static_cast<std::size_t>(index)), MainScene::kSkillIdle) << index;
        EXPECT_TRUE(button(index)->getChildren().empty()) << index;
    }
    EXPECT_EQ(db().priceMultiplier, 1.0f);
    EXPECT_FALSE(scene->isCritActive());
    EXPECT_EQ(db().tapFactor, 1.0f);
    // With no skill left running, the timer has taken itself off the schedule.
    EXPECT_FALSE(scene->isScheduled("updateSkillTimer"));
}

TEST_F(Skills, FrameLoopAndTimerRunASkillToItsEndAndShowItsCooldown)
{
    db().collectedGold = 1000.0; // past the first area's start, so the frame loop runs
    use(2);
    ASSERT_TRUE(scene->isScheduled("updateSkillTimer"));
    // 28.5 s are left, shown as "0:28". Here the frame loop and the scheduled timer do the work,
    // without step().
    seconds(1.5f);
    EXPECT_EQ(counter(2), "0:28");
    EXPECT_TRUE(scene->isCritActive());

    // 30.5 s in all: the run is over and the half-second timer has had time to see it.
    seconds(29.0f);
    EXPECT_FALSE(scene->isCritActive());
    EXPECT_EQ(scene->getSkillTimeLeft(2), MainScene::kSkillIdle);
    EXPECT_FALSE(scene->isScheduled("updateSkillTimer"));
    seconds(1.0f);
    EXPECT_FALSE(button(2)->isEnabled());
    EXPECT_EQ(coolingText(2), "30:00"); // the wall clock stood still while the frames ran
}

// ----- Cooling -----

TEST_F(Skills, CooldownCountsInWallClockTimeFromTheMomentOfUse)
{
    struct Case {
        int index;
        std::int64_t afterSeconds;
        const char* shown; // empty: ready again
    };
    // What is shown is the cooldown less the time since use: 600 - 61 = 539 s reads "08:59". At
    // exactly 600 s the skill is ready.
    const Case cases[] = {{0, 30, "09:30"}, {0, 61, "08:59"}, {0, 599, "00:01"}, {0, 600, ""},
                          {2, 31, "29:29"}, {2, 1800, ""},    {4, 1, "59:59"}};
    for (const Case& c : cases) {
        // Several cases use the same skill, and a cooldown left by the one before would keep its
        // button disabled.
        store().remove(MainScene::skillCooldownKey(c.index));
        use(c.index);
        // One frame of 31 s spends the run while the clock stands still, so the cooldown has still
        // lost nothing. The timer then takes the running overlay away.
        step(1, 31.0f);
        scene->updateSkillTimer(0.5f);
        clock->advanceMs(c.afterSeconds * 1000);
        scene->updateButtonSkills();
        const bool cooling = c.shown[0] != '\0';
        EXPECT_EQ(button(c.index)->isEnabled(), !cooling) << c.index << " after " << c.afterSeconds;
        EXPECT_EQ(coolingText(c.index), c.shown) << c.index << " after " << c.afterSeconds;
        if (!cooling) {
            // The refresh that makes a button ready also clears its stored time.
            EXPECT_EQ(cooldownKey(1, c.index), 0.0) << c.index;
        }
    }
}

TEST_F(Skills, RefreshSkillMakesTheOthersReadyAndCoolsItself)
{
    unlockAll();
    const auto tenSecondsAgo = static_cast<double>(clock->nowMs() - 10'000);
    // Ten seconds into cooldowns of 10 or 30 minutes, so the four buttons are cooling for certain
    // before the refresh skill is touched.
    for (int i = 0; i < 4; ++i) store().setDouble(MainScene::skillCooldownKey(i), tenSecondsAgo);
    scene->updateButtonSkills();
    for (int i = 0; i < 4; ++i) ASSERT_FALSE(button(i)->isEnabled()) << i;

    press(button(4));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(cooldownKey(1, i), 0.0) << i;
    EXPECT_EQ(cooldownKey(1, 4), static_cast<double>(clock->nowMs()));
    EXPECT_TRUE(button(4)->getChildren().empty()); // no overlay until the refresh

    scene->updateButtonSkills();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(button(i)->isEnabled()) << i;
    EXPECT_FALSE(button(4)->isEnabled());
    // Minutes are not carried into hours: a full hour reads "60:00".
    EXPECT_EQ(coolingText(4), "60:00");
}

TEST_F(Skills, RefreshWhileASkillRunsLetsItFinishThenItIsReady)
{
    unlockAll();
    scene->updateButtonSkills();
    press(button(2));
    ASSERT_TRUE(scene->isCritActive());
    // Clears the stored time of use of the skill that is still running, but not its running time.
    press(button(4));

    step(300);
    EXPECT_TRUE(scene->isCritActive());
    // 901 frames in all. The end of the run stores no new time of use, so the next refresh finds
    // no cooldown and the button is ready at once.
    step(601);
    scene->updateSkillTimer(0.5f);
    EXPECT_FALSE(scene->isCritActive());
    scene->updateButtonSkills();
    EXPECT_TRUE(button(2)->isEnabled());
    EXPECT_TRUE(button(2)->getChildren().empty());
}

TEST_F(Skills, CooldownBelongsToTheAreaWhereTheSkillWasUsed)
{
    use(1);
    EXPECT_GT(cooldownKey(1, 1), 0.0);

    startIn(2);
    // The unlock flag carries the area's number too, so the skill has to be unlocked again here.
    unlock(1);
    scene->updateButtonSkills();
    EXPECT_TRUE(button(1)->isEnabled());
    EXPECT_EQ(cooldownKey(2, 1), 0.0);
}

TEST_F(Skills, NewSceneStartsWithNoSkillRunningWhileTheCooldownGoesOn)
{
    use(1);
    clock->advanceMs(5'000);
    startIn(1);
    // The running time and its effect belong to the scene and are not taken up again; the time of
    // use is in the store and is.
    EXPECT_EQ(scene->getSkillTimeLeft(1), MainScene::kSkillIdle);
    EXPECT_EQ(db().priceMultiplier, 1.0f);
    unlock(1);
    scene->updateButtonSkills();
    EXPECT_FALSE(button(1)->isEnabled());
    // 600 - 5 = 595 seconds.
    EXPECT_EQ(coolingText(1), "09:55");

    clock->advanceMs(600'000); // back after the cooldown has passed
    scene->updateButtonSkills();
    EXPECT_TRUE(button(1)->isEnabled());
    EXPECT_EQ(cooldownKey(1, 1), 0.0);
}

TEST_F(Skills, ClockSetBackLengthensTheCooldownUntilItHasPassed)
{
    use(0);
    step(1, 31.0f);
    scene->updateSkillTimer(0.5f);
    clock->advanceMs(-3'600'000);
    scene->updateButtonSkills();
    EXPECT_FALSE(button(0)->isEnabled());
    // The time since use is now minus an hour, so 600 + 3600 = 4200 seconds are left, which reads
    // "70:00".
    EXPECT_EQ(coolingText(0), "70:00");

    // Makes up for the hour and adds the cooldown, which lands exactly 600 s after the use.
    clock->advanceMs(3'600'000 + 600'000);
    scene->updateButtonSkills();
    EXPECT_TRUE(button(0)->isEnabled());
    EXPECT_EQ(cooldownKey(1, 0), 0.0);
}

TEST_F(Skills, ClockSetForwardEndsTheCooldownAtOnce)
{
    use(3);
    step(1, 31.0f);
    scene->updateSkillTimer(0.5f);
    // A whole day, far beyond this skill's 30 minutes.
    clock->advanceMs(86'400'000);
    scene->updateButtonSkills();
    EXPECT_TRUE(button(3)->isEnabled());
}

} // namespace
} // namespace scene_testing
