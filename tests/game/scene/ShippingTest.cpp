// The shipping service: the first purchase, the sprite busy and full, the status that counts the weapons
// shipped, the send that pays them, and the row's upgrades.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/node/Label.h"
#include "engine/node/Sprite.h"
#include "engine/ui/Layout.h"
#include "game/economy/UpgradeItem.h"
#include "game/text/StringLang.h"
#include "game/text/Util.h"
#include "tests/game/scene/SceneFixture.h"

namespace scene_testing {
namespace {

constexpr std::int64_t kRun = 6 * 3600;
constexpr const char* kStartKey = "time_start_shop_online_1";
constexpr const char* kShippedKey = "zibbet_pre_order_1";
constexpr const char* kCountedKey = "time_pre_order_passed_1";

anvil::RecordingAudio& recordingAudio() { return dynamic_cast<anvil::RecordingAudio&>(anvil::audio()); }

class Shipping : public SceneTest {
protected:
    Shipping()
    {
        store().setBool("first_time_welcome", true);
        start();
        db().collectedGold = 1.0e6; // the forge is open: the frame loop runs
    }

    /// Closes the popups on screen, one after the other.
    void closePopups()
    {
        for (int i = 0; i < 4 && !popups().empty(); ++i) pressPopupButton(popups().back(), Popup::kCloseTag);
        ASSERT_TRUE(popups().empty());
    }

    UpgradeItem* service() { return db().summonItems[0]; }
    [[nodiscard]] anvil::Sprite* sprite() const { return scene->getVendaro(); }
    [[nodiscard]] const std::string& text(std::size_t slot) const { return scene->getStringLang()->getText(slot); }

    /// Buys the service from its row's offer, with coins to spare.
    void buyService(double spare = 1000.0)
    {
        db().currentGold = service()->getCurrentUpgradeCost() + spare;
        buy(service());
        ASSERT_EQ(popups().size(), 1U);
        confirm(popups().front());
    }


    /// Opens the status for one frame and closes it again; returns the text it showed.
    std::string glanceAtStatus()
    {
        scene->showShippingStatus();
        Popup* status = scene->getShippingPopup();
        if (status == nullptr) return "";
        frames(1);
        const std::string shown = status->getContentLabel()->getString();
        pressPopupButton(status, Popup::kCloseTag);
        return shown;
    }

    [[nodiscard]] std::string statusText(const std::string& count, std::int64_t remaining) const
    {
        return Util::string_format(text(42), count.c_str(), Util::formatTime(remaining).c_str());
    }

    [[nodiscard]] std::int64_t shipped() { return store().getInt(kShippedKey); }
};

TEST_F(Shipping, HiddenUntilBoughtThenTheOfferBuysABusyRun)
{
    EXPECT_FALSE(sprite()->isVisible());
    const double cost = service()->getCurrentUpgradeCost();
    db().currentGold = cost + 7.0;
    recordingAudio().clearCalls();

    buy(service());
    ASSERT_EQ(popups().size(), 1U);
    Popup* offer = popups().front();
    EXPECT_EQ(offer->getTitle(), "Dino Shipping");
    EXPECT_EQ(offer->getMessage(), text(17));
    EXPECT_EQ(offer->getButtonText(), text(20));
    confirm(offer);

    EXPECT_DOUBLE_EQ(db().currentGold, 7.0);
    EXPECT_EQ(service()->getCurrentProgressLv(), 2);
    EXPECT_EQ(scene->getShippingStartTime(), clock->nowMs());
    EXPECT_EQ(static_cast<std::int64_t>(store().getDouble(kStartKey)), clock->nowMs());
    EXPECT_TRUE(sprite()->isVisible());
    EXPECT_EQ(sprite()->getTag(), 1);
    EXPECT_EQ(recordingAudio().effectCount("Assets/Music/sfx/sfxvendaro.mp3"), 1);
    // The flash ends in the message of the purchase.
    seconds(1.1f);
    ASSERT_EQ(popups().size(), 1U);
    EXPECT_EQ(popups().front()->getMessage(), text(18));
}

TEST_F(Shipping, FirstPurchaseShortOfCoinsShowsWhatIsMissing)
{
    const double cost = service()->getCurrentUpgradeCost();
    db().currentGold = cost;
    buy(service());
    // Coins spent while the offer is open: the message raised as the offer closes is shown.
    db().currentGold = cost - 250.0;
    confirm(popups().front());

    ASSERT_EQ(popups().size(), 1U);
    EXPECT_EQ(popups().front()->getTag(), MainScene::kMessageTag);
    EXPECT_EQ(popups().front()->getMessage(),
              Util::string_format(text(65), Util::formatMoney(250.0).c_str()));
    EXPECT_TRUE(scene->getDimLayout()->isVisible());
    EXPECT_EQ(service()->getCurrentProgressLv(), 1);
    EXPECT_FALSE(sprite()->isVisible());
}

TEST_F(Shipping, PurchaseAndRunStartReachTheSaveTogetherAtOnce)
{
    db().currentGold = service()->getCurrentUpgradeCost() + 1.0;
    buy(service());
    seconds(0.3f);
    for (anvil::Button* button : buttonsOf(popups().front()))
        if (button->getTag() == Popup::kActionTag) press(button);
    // No frame has ended since the answer: the purchase has been committed by itself.
    EXPECT_EQ(store().pendingCount(), 0U);
    EXPECT_DOUBLE_EQ(store().getDouble("current_gold_1"), 1.0);
    EXPECT_EQ(static_cast<std::int64_t>(store().getDouble(kStartKey)), clock->nowMs());
}

TEST_F(Shipping, RunTurnsFullAtItsEndSixHoursOrEightWhenUpgraded)
{
    buyService();
    waitSeconds(kRun - 1);
    EXPECT_EQ(sprite()->getTag(), 1);
    waitSeconds(1);
    EXPECT_EQ(sprite()->getTag(), 0);

    // The upgraded service runs eight hours: the same run is busy again until then.
    service()->setCurrentLevel(2);
    service()->setCurrentProgressLv(2);
    waitSeconds(1);
    EXPECT_EQ(sprite()->getTag(), 1);
    waitSeconds(2 * 3600 - 2);
    EXPECT_EQ(sprite()->getTag(), 1);
    waitSeconds(1);
    EXPECT_EQ(sprite()->getTag(), 0);
}

TEST_F(Shipping, SpriteShowsBusyOrFullAtSetUp)
{
    buyService();
    scene->saveEconomy();
    start();
    EXPECT_TRUE(sprite()->isVisible());
    EXPECT_EQ(sprite()->getTag(), 1);
    clock->advanceMs(kRun * 1000);
    start();
    EXPECT_EQ(sprite()->getTag(), 0);
}

TEST_F(Shipping, TouchOnTheSpriteOpensTheStatusOnce)
{
    buyService();
    seconds(1.5f); // the purchase's flash and message
    closePopups();
    scene->setupVendaro(true); // a second set-up installs no second listener
    sprite()->setPosition(200.0f, 840.0f); // where the game's layout has it, above the lists

    press(sprite());
    ASSERT_EQ(popups().size(), 1U);
    EXPECT_EQ(popups().front(), scene->getShippingPopup());
    EXPECT_EQ(popups().front()->getButtonText(), text(24));
}

TEST_F(Shipping, StatusAtSixtySecondsShowsTwelveWeapons)
{
    buyService();
    ASSERT_EQ(service()->getEffectValue(), 1.0f);
    clock->advanceMs(60'000);
    scene->showShippingStatus();
    frames(1);
    EXPECT_EQ(scene->getShippingPopup()->getContentLabel()->getString(), statusText("12", kRun - 60));
    EXPECT_EQ(shipped(), 12);
    EXPECT_EQ(store().getDouble(kCountedKey), 60.0);
}

TEST_F(Shipping, StatusFollowsTheClockAndShowsItsCountAgainWhenReopenedAtTheSameMoment)
{
    buyService();
    clock->advanceMs(60'000);
    // Opened twice without the clock moving: the second status shows the count, not its opening text.
    EXPECT_EQ(glanceAtStatus(), statusText("12", kRun - 60));
    EXPECT_EQ(glanceAtStatus(), statusText("12", kRun - 60));

    // Left open, it shows each new second and each weapon shipped.
    scene->showShippingStatus();
    const anvil::Label* shown = scene->getShippingPopup()->getContentLabel();
    frames(1);
    EXPECT_EQ(shown->getString(), statusText("12", kRun - 60));
    clock->advanceMs(1000);
    frames(1);
    EXPECT_EQ(shown->getString(), statusText("12", kRun - 61));
    clock->advanceMs(4000);
    frames(1);
    EXPECT_EQ(shown->getString(), statusText("13", kRun - 65));
}

TEST_F(Shipping, StatusOpenedEverySecondLosesNothing)
{
    buyService();
    for (int second = 1; second <= 60; ++second) {
        clock->advanceMs(1000);
        glanceAtStatus();
    }
    EXPECT_EQ(shipped(), 12);
}

TEST_F(Shipping, RunCountsExactlyItsLengthHoweverOftenTheStatusOpens)
{
    buyService();
    // Level 1 ships 10 + 2 weapons every 3 seconds; the glances fall between the steps.
    service()->setCurrentLevel(1);
    service()->setCurrentProgressLv(3);
    service()->setEffectValue(1.0f);
    for (const std::int64_t wait : {7, 7, 11, 1, 4000, 2, 9999}) {
        clock->advanceMs(wait * 1000);
        glanceAtStatus();
    }
    clock->advanceMs(50'000'000);
    EXPECT_EQ(glanceAtStatus(), Util::string_format(text(42), std::to_string(kRun / 3 * 12).c_str(), "00:00:00"));
    EXPECT_EQ(shipped(), kRun / 3 * 12);
    // Long after the run nothing more is counted.
    clock->advanceMs(3'600'000);
    glanceAtStatus();
    EXPECT_EQ(shipped(), kRun / 3 * 12);
}

TEST_F(Shipping, CountGrowsOnlyWhileTheStatusIsOpen)
{
    buyService();
    waitSeconds(100);
    EXPECT_EQ(shipped(), 0);
    glanceAtStatus();
    EXPECT_EQ(shipped(), 20);
}

TEST_F(Shipping, SendPaysAtTheLivePriceAndStartsANewRun)
{
    buyService();
    clock->advanceMs(60'000);
    scene->showShippingStatus();
    frames(1);
    db().priceBonus = 100.0f; // the price at the moment of the send counts
    const int price = db().getZibbetPrice();
    const double before = db().currentGold;
    recordingAudio().clearCalls();

    seconds(0.3f);
    for (anvil::Button* button : buttonsOf(scene->getShippingPopup()))
        if (button->getTag() == Popup::kActionTag) press(button);
    EXPECT_EQ(store().pendingCount(), 0U) << "the send is saved at once";
    EXPECT_EQ(scene->getShippingPopup(), nullptr);
    EXPECT_DOUBLE_EQ(db().currentGold, before + 12.0 * price);
    EXPECT_DOUBLE_EQ(store().getDouble("current_gold_1"), before + 12.0 * price);
    EXPECT_EQ(shipped(), 0);
    EXPECT_EQ(store().getDouble(kCountedKey), 0.0);
    EXPECT_EQ(scene->getShippingStartTime(), clock->nowMs());
    EXPECT_EQ(recordingAudio().effectCount("Assets/Music/sfx/Highlight_Win.mp3"), 1);

    frames(1);
    ASSERT_EQ(popups().size(), 1U);
    Popup* report = popups().front();
    EXPECT_EQ(report->getTitle(), text(14));
    EXPECT_EQ(report->getMessage(), Util::string_format(text(15), "12", Util::formatMoney(12.0 * price).c_str(), "6"));
    EXPECT_EQ(report->getButtonText(), text(16));
}

TEST_F(Shipping, SendOfNothingPaysNothingAndRestartsTheRun)
{
    buyService();
    waitSeconds(kRun + 10);
    EXPECT_EQ(sprite()->getTag(), 0);
    const double before = db().currentGold;
    scene->showShippingStatus();
    frames(1);
    store().setInt(kShippedKey, 0); // nothing shipped, whatever the status counted
    confirm(scene->getShippingPopup());

    EXPECT_DOUBLE_EQ(db().currentGold, before);
    ASSERT_EQ(popups().size(), 1U);
    EXPECT_EQ(popups().front()->getMessage(), Util::string_format(text(15), "0", Util::formatMoney(0.0).c_str(), "6"));
    waitSeconds(1);
    EXPECT_EQ(sprite()->getTag(), 1);
}

TEST_F(Shipping, LargeCountsStopAtTheEndOfTheRangeInsteadOfWrapping)
{
    buyService();
    // The count stored as an int saturates instead of turning negative.
    store().setInt(kShippedKey, INT_MAX - 5);
    service()->setEffectValue(1.0e6f);
    clock->advanceMs(5000);
    glanceAtStatus();
    EXPECT_EQ(shipped(), INT_MAX);

    // The coins of a send are a 64-bit product.
    db().zibbetPrice = 1'000'000;
    db().priceBonus = 0.0f;
    const int price = db().getZibbetPrice();
    const double before = db().currentGold;
    scene->showShippingStatus();
    confirm(scene->getShippingPopup());
    EXPECT_DOUBLE_EQ(db().currentGold - before, static_cast<double>(INT_MAX) * price);
}

TEST_F(Shipping, ClockSetBackNeverMakesTheRunLonger)
{
    buyService();
    clock->advanceMs(100'000);
    glanceAtStatus();
    ASSERT_EQ(store().getDouble(kCountedKey), 100.0);
    // The clock goes back an hour: the run goes on from the hundred seconds it has counted.
    clock->advanceMs(-3'700'000);
    EXPECT_EQ(glanceAtStatus(), statusText("20", kRun - 100));
    clock->advanceMs((kRun - 100) * 1000);
    EXPECT_EQ(glanceAtStatus(), Util::string_format(text(42), std::to_string(kRun / 5).c_str(), "00:00:00"));
}

TEST_F(Shipping, BoughtServiceUpgradesFromItsRow)
{
    buyService(0.0);
    seconds(1.5f);
    closePopups();
    const double cost = service()->getCurrentUpgradeCost();
    db().currentGold = cost + 3.0;

    buy(service());
    EXPECT_EQ(service()->getCurrentProgressLv(), 3);
    EXPECT_DOUBLE_EQ(db().currentGold, 3.0);
    EXPECT_TRUE(popups().empty());

    buy(service());
    ASSERT_EQ(popups().size(), 1U);
    EXPECT_EQ(popups().front()->getTitle(), text(64));
}

struct PaceCase {
    int level;
    int progress;
    int step;
    int rate;
};

class ShippingPace : public Shipping, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(ShippingPace, ShipsRateWeaponsEveryStep)
{
    const PaceCase pace = GetParam();
    buyService();
    service()->setCurrentLevel(pace.level);
    service()->setCurrentProgressLv(pace.progress);
    service()->setEffectValue(3.0f);
    clock->advanceMs(pace.step * 4 * 1000 + 500);
    glanceAtStatus();
    EXPECT_EQ(shipped(), pace.rate * 4);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippingPace,
                         ::testing::Values(PaceCase{0, 2, 5, 3}, PaceCase{1, 3, 3, 16}, PaceCase{2, 1, 2, 80},
                                           PaceCase{3, 4, 1, 209}));

TEST_F(Shipping, LevelAboveThreeShipsNothing)
{
    buyService();
    service()->setCurrentLevel(4);
    clock->advanceMs(600'000);
    glanceAtStatus();
    EXPECT_EQ(shipped(), 0);
}

} // namespace
} // namespace scene_testing
