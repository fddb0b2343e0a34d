// Taps: the band, the multipliers by area and kind of tap, critical sales, the fever bar and the buyers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/platform/Random.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "game/text/Util.h"
#include "game/economy/UpgradeItem.h"
#include "game/scene/Buyer.h"
#include "game/scene/Car.h"
#include "tests/game/scene/SceneFixture.h"

namespace scene_testing {
namespace {

// Each test puts up a scene with startIn and then sells in one of two ways. tapBand and touch go
// through the touch listener, while a direct scene->onTap skips it and lets the test choose an
// automatic tap or a friend's visit. The effects are read back from the balance in db(), the fever
// bar and the Buyer nodes on the background.
class Taps : public SceneTest {
protected:
    MainScene* startIn(int area)
    {
        // Both values go into the store before start(), so the scene already comes up in this area
        // and past the welcome.
        store().setInt("current_city", area);
        store().setBool("first_time_welcome", true);
        return start();
    }

    /// The coins one call of onTap credits.
    double saleOf(bool automatic, bool friendVisit)
    {
        // Measuring the change in the balance makes the result independent of the coins a scene
        // starts with, so sales can be compared one after another.
        const double before = db().currentGold;
        scene->onTap(automatic, friendVisit);
        return db().currentGold - before;
    }

    [[nodiscard]] float feverBar() const { return scene->getTapProgressBar()->getPercent(); }

    [[nodiscard]] std::vector<Buyer*> buyers() const
    {
        // The list follows the background's child order, and tests index into it: the earlier sale
        // first, the later one second. The pointers hold no reference, so a test that lets time
        // pass must keep its own before a buyer leaves.
        std::vector<Buyer*> found;
        for (anvil::Node* child : scene->getRoot()->getChildByName("main_background")->getChildren())
            if (auto* buyer = dynamic_cast<Buyer*>(child)) found.push_back(buyer);
        return found;
    }
};

TEST_F(Taps, BandBoundsAreExcluded)
{
    startIn(1);
    const float h = anvil::director().getVisibleSize().height;
    struct Case {
        float y;
        bool sells;
    };
    // The band runs from 0.48 to 0.86 of the visible height, with both ends outside. With a height
    // of 1000, taps at 480 and 860 sell nothing, while 480.5 and 859.5 do.
    const Case cases[] = {{0.48f * h, false}, {0.48f * h + 0.5f, true}, {0.86f * h - 0.5f, true},
                          {0.86f * h, false}, {0.30f * h, false},        {0.95f * h, false}};
    for (const Case& c : cases) {
        // The balance is read again for each case, because earlier cases may have sold something
        // already.
        const double before = db().currentGold;
        const anvil::Size visible = anvil::director().getVisibleSize();
        touch(anvil::Vec2(visible.width / 2.0f, c.y));
        EXPECT_EQ(db().currentGold > before, c.sells) << "y = " << c.y;
    }
}

TEST_F(Taps, MultipliersByAreaAndKindOfTap)
{
    struct Case {
        int area;
        bool automatic;
        bool friendVisit;
        bool fever;
        int sales;
        float factor; // on top of price and tap multiplier; the fever multiplier is added when fever runs
    };
    // The factors multiply. Area 5 doubles an automatic tap, a friend pays tenfold and two sales
    // double again, so 2 * 10 * 2 gives 40. A manual tap in area 4 counts 1.5, which with two
    // sales gives 3.
    const Case cases[] = {
        {1, false, false, false, 1, 1.0f}, {1, true, false, false, 1, 1.0f},  {4, false, false, false, 1, 1.5f},
        {4, true, false, false, 1, 1.0f},  {5, true, false, false, 1, 2.0f},  {5, false, false, false, 1, 1.0f},
        {1, false, false, true, 1, 1.0f},  {1, false, false, false, 2, 2.0f}, {1, true, true, false, 1, 10.0f},
        {5, true, true, true, 2, 40.0f},   {4, false, false, true, 2, 3.0f},
    };
    for (const Case& c : cases) {
        // The start comes first because fever time and sales multiplier are set on the scene it
        // returns, and a new scene per case keeps one case's settings from reaching the next.
        startIn(c.area);
        db().tapMultiplier = 3.0f;
        scene->setFeverTimeLeft(c.fever ? 10.0f : 0.0f);
        scene->setSalesMultiplier(c.sales);
        const float fever = c.fever ? db().getCurrentFeverMultiplier() : 1.0f;
        const double expected = static_cast<double>(db().getZibbetPrice()) * db().getTapMultiplier() * c.factor * fever;
        // The tolerance is relative, to absorb float rounding at any price: a sale of 1000 coins
        // may differ by 0.01.
        EXPECT_NEAR(saleOf(c.automatic, c.friendVisit), expected, expected * 1e-5)
            << "area " << c.area << " automatic " << c.automatic << " friend " << c.friendVisit << " fever " << c.fever;
    }
}

TEST_F(Taps, SummonedWarriorsBuyInNumbersWithoutFever)
{
    startIn(4);
    UpgradeItem* warrior = db().summonItems[2];
    // A warrior buying just one piece would give the same sale with or without its number, so the
    // test insists on more than one.
    ASSERT_GT(warrior->getBuyNumber(), 1);
    scene->setVisitWarrior(warrior);
    scene->setVisitTimeLeft(20.0f);
    // Fever runs on purpose: the sales below must come out without its multiplier.
    scene->setFeverTimeLeft(10.0f);
    const double base = static_cast<double>(db().getZibbetPrice()) * db().getTapMultiplier() * warrior->getBuyNumber();

    // The area 4 bonus of 1.5 for a manual tap still applies during a summon; only the fever
    // multiplier is left out.
    EXPECT_NEAR(saleOf(false, false), base * 1.5, base * 1e-5);
    // A friend coming during the summon is one more warrior purchase: no tenfold price.
    EXPECT_NEAR(saleOf(true, true), base, base * 1e-5);
    EXPECT_EQ(scene->getVisitTaps(), 2);
    // The two sales add up to 1.5 + 1 = 2.5 times the base, and the scene keeps the sum in whole
    // coins, so the fraction is cut off.
    EXPECT_EQ(scene->getVisitEarnings(), static_cast<std::int64_t>(base * 2.5));
    EXPECT_EQ(feverBar(), 0.0f);
    const auto walking = buyers();
    ASSERT_EQ(walking.size(), 2u);
    // Even the friend's tap sends the summoned warrior, at the customers' depth of 1 instead of
    // the helper's 2.
    EXPECT_EQ(walking[1]->getIcon(), warrior->getBuyerIcon());
    EXPECT_EQ(walking[1]->getLocalZOrder(), 1);
}

TEST_F(Taps, CriticalSaleCreditsFiveTimesOnAScriptedDraw)
{
    startIn(1);
    const double plain = saleOf(false, false);
    // With the skill on, a drawn 1 is a critical sale and a 0 is not. The three draws therefore
    // give 5 times, plain, and for the friend 10 * 5 = 50 times.
    anvil::random().scriptInts({1, 0, 1});
    // Without the skill running no number is drawn: the scripted 1 waits for the next critical chance.
    EXPECT_DOUBLE_EQ(saleOf(false, false), plain);
    scene->setCritActive(true);
    EXPECT_DOUBLE_EQ(saleOf(false, false), plain * 5.0);
    EXPECT_DOUBLE_EQ(saleOf(false, false), plain);
    EXPECT_DOUBLE_EQ(saleOf(true, true), plain * 50.0);
}

TEST_F(Taps, FiftyManualTapsFillTheFeverBar)
{
    startIn(1);
    ASSERT_EQ(db().tapsPerFever, 50);
    // One tap is worth 100 / 50 = 2 percent, so 49 taps stop at 98 and the bar is full only with
    // the fiftieth.
    for (int i = 0; i < 49; ++i) tapBand();
    EXPECT_FLOAT_EQ(feverBar(), 98.0f);
    tapBand();
    EXPECT_FLOAT_EQ(feverBar(), 100.0f);
}

TEST_F(Taps, OnlyManualTapsOutsideFeverAndSummonsFillTheBar)
{
    startIn(1);
    scene->onTap(true, false);
    scene->onTap(true, true);
    EXPECT_EQ(feverBar(), 0.0f);
    scene->setFeverTimeLeft(5.0f);
    tapBand();
    EXPECT_EQ(feverBar(), 0.0f);
    // Fever is ended before the summon begins, so that each condition is shown to block the bar by
    // itself.
    scene->setFeverTimeLeft(0.0f);
    scene->setVisitTimeLeft(12.0f);
    tapBand();
    EXPECT_EQ(feverBar(), 0.0f);
    // A negative time means that no summon is running, and the next manual tap adds its 2 percent
    // again.
    scene->setVisitTimeLeft(-1.0f);
    tapBand();
    EXPECT_FLOAT_EQ(feverBar(), 2.0f);
}

TEST_F(Taps, AutomaticTapsAreNotCounted)
{
    startIn(1);
    const long count = db().tapCount;
    scene->onTap(true, false);
    scene->onTap(true, true);
    EXPECT_EQ(db().tapCount, count);
    tapBand();
    EXPECT_EQ(db().tapCount, count + 1);
    // The database count is compared with its earlier value, while the scene's own count starts at
    // zero and can be checked directly.
    EXPECT_EQ(scene->getManualTapCount(), 1);
}

TEST_F(Taps, ListenerIsInstalledOnceHoweverOftenTheLayerEnters)
{
    startIn(1);
    // Covering the scene and uncovering it makes the layer leave and enter again. A second
    // listener installed on the way back would count the single tap below twice.
    anvil::director().pushScene(anvil::Scene::create());
    frames(2);
    anvil::director().popScene();
    frames(2);
    ASSERT_TRUE(scene->isRunning());
    EXPECT_TRUE(scene->isUpdateScheduled());
    const long count = db().tapCount;
    tapBand();
    EXPECT_EQ(db().tapCount, count + 1);
}

TEST_F(Taps, BuyersWalkAcrossAndGo)
{
    startIn(1);
    tapBand();
    scene->onTap(true, true);
    auto walking = buyers();
    ASSERT_EQ(walking.size(), 2u);
    // A buyer leaves its parent when its walk ends. These references keep both alive, so that
    // parent and position can still be read afterwards.
    const anvil::RefPtr<Buyer> customer(walking[0]);
    const anvil::RefPtr<Buyer> helper(walking[1]);
    const std::string customerIcons[] = {"c2_", "c3_", "zk_anak"};
    EXPECT_NE(std::find(std::begin(customerIcons), std::end(customerIcons), customer->getIcon()),
              std::end(customerIcons));
    EXPECT_EQ(helper->getIcon().rfind("qv_", 0), 0u);
    EXPECT_EQ(customer->getLocalZOrder(), 1);
    EXPECT_EQ(helper->getLocalZOrder(), 2);
    EXPECT_EQ(customer->getAnchorPoint(), anvil::Vec2(1.0f, 0.0f));
    EXPECT_FLOAT_EQ(customer->getScale(), 0.8f);
    EXPECT_FLOAT_EQ(customer->getPositionX(), 700.0f);

    // The helper walks more slowly: after 1.5 seconds only the customer is gone, and after 2.9
    // seconds in all the helper is too. Both cover the same distance.
    seconds(1.5f);
    EXPECT_EQ(customer->getParent(), nullptr);
    EXPECT_NE(helper->getParent(), nullptr);
    EXPECT_NEAR(customer->getPositionX(), 700.0f - Buyer::kWalkDistance, 0.01f);
    seconds(1.4f);
    EXPECT_EQ(helper->getParent(), nullptr);
    EXPECT_NEAR(helper->getPositionX(), 700.0f - Buyer::kWalkDistance, 0.01f);
}

TEST_F(Taps, EverySaleShowsOnTheCart)
{
    startIn(1);
    Car* car = scene->getCar();
    ASSERT_NE(car, nullptr);
    // Sales are counted on top of the children the cart already has: three sales add three, though
    // only the first is a manual tap.
    const std::size_t shown = car->getChildrenCount();
    tapBand();
    EXPECT_EQ(car->getManualTaps(), 1);
    scene->onTap(true, false);
    scene->onTap(true, true);
    EXPECT_EQ(car->getManualTaps(), 1);
    EXPECT_EQ(car->getChildrenCount(), shown + 3);
}

TEST_F(Taps, FriendAtTheHighestPriceDoesNotOverflow)
{
    startIn(1);
    db().priceBonus = 3.0e9f; // the price saturates at the int limit
    ASSERT_EQ(db().getZibbetPrice(), std::numeric_limits<int>::max());
    // Ten weapons at the highest price cost no more than the highest price: the sale saturates.
    const double saturated = static_cast<double>(static_cast<float>(std::numeric_limits<int>::max()) * db().getTapMultiplier());
    // Ten times the price would be about 21 billion, yet the friend pays what a single sale costs.
    // The comparison is exact, so the expected value is formed in float first, where 2147483647
    // becomes 2147483648.
    EXPECT_EQ(saleOf(true, true), saturated);
    EXPECT_EQ(saleOf(true, false), saturated);
}

TEST_F(Taps, BuyerIconIsTheSameInEveryArea)
{
    for (int area = 1; area <= 7; ++area) EXPECT_EQ(MainScene::getBuyerIcon("or3_sultan", area), "or3_sultan");
}

TEST_F(Taps, SaleShowsTheNewBalance)
{
    startIn(1);
    tapBand();
    auto* gold = scene->getRoot()->getChildByName("panel_info")->getChildByName<anvil::Text>("text_collected_gold");
    ASSERT_NE(gold, nullptr);
    // The text is built from the balance after the tap, so a label left at the earlier amount
    // would not match.
    EXPECT_EQ(gold->getString(), Util::formatMainMoney(db().currentGold));
}

} // namespace
} // namespace scene_testing
