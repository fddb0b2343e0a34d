// List-row actions: the buy handlers with their confirmations and flashes, the weapon-skill purchases,
// the not-enough-coins messages and the menu tabs.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "engine/audio/Audio.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/economy/ItemUpgradeSkill.h"
#include "game/economy/UpgradeItem.h"
#include "game/text/StringLang.h"
#include "game/text/Util.h"
#include "tests/game/scene/SceneFixture.h"

namespace scene_testing {
namespace {

// The cast is to a reference, so a different audio object throws std::bad_cast here instead of
// giving a null pointer to a test.
anvil::RecordingAudio& recordingAudio() { return dynamic_cast<anvil::RecordingAudio&>(anvil::audio()); }

constexpr const char* kClick = "Assets/Music/sfx/click.mp3";
// The title colour of the tab in use; the other tabs are checked against white.
constexpr anvil::Color3B kActiveTitle{125, 65, 0};

// Drives the list rows of a started scene the way a player does: buy() presses a row, confirm()
// answers the popup it opened, and the tests then compare progress, coins, popups and flash.
// Items, coins and store are shared state that a test sets directly before pressing. A purchase
// with a question has two steps, and the coins may change between them. Its announcement comes
// about a second after the flash, so tests look for the flash at once and run 1.1 seconds before
// they look for the new popup.
class RowActions : public SceneTest {
protected:
    RowActions()
    {
        // The flag is stored before start() so that it is already there when the scene is built.
        // The tests count open popups and rely on none being left from the start.
        store().setBool("first_time_welcome", true);
        start();
        // Gives every row its handlers, as the scene's set-up does; drawing a row again is harmless.
        for (auto* list : {&db().caveItems, &db().forgeItems, &db().summonItems, &db().shopItems}) {
            for (UpgradeItem* item : *list) scene->setupListItem(item);
        }
    }

    // Gives null for no popup and also for two or more, so a check against null proves that
    // exactly one is open.
    [[nodiscard]] Popup* onlyPopup() const
    {
        const auto open = popups();
        return open.size() == 1 ? open.front() : nullptr;
    }

    // The flash has no name to look up. It is recognised as a direct child of the root that is a
    // layout, has no name and has a solid background; another child of that kind would be taken
    // for a flash.
    [[nodiscard]] bool flashShowing() const
    {
        for (anvil::Node* child : scene->getRoot()->getChildren()) {
            auto* layout = dynamic_cast<anvil::Layout*>(child);
            if (layout != nullptr && layout->getName().empty() &&
                layout->getBackGroundColorType() == anvil::Layout::BackGroundColorType::SOLID)
                return true;
        }
        return false;
    }

    // Reads the text the player sees and not the coins in the database, so it can tell whether the
    // label was refreshed. Both names must exist in the layout, since nothing is tested for null.
    [[nodiscard]] std::string coinLabel() const
    {
        return scene->getRoot()
            ->getChildByName("panel_info")
            ->getChildByName<anvil::Text>("text_collected_gold")
            ->getString();
    }

    // Text 65 is a format with a place for the amount, which goes in already formatted. It is
    // passed as a C string because the formatter works in the printf manner.
    [[nodiscard]] std::string missingCoinsMessage(double missing) const
    {
        return Util::string_format(scene->getStringLang()->getText(65), Util::formatMoney(missing).c_str());
    }

    // The argument is a position in the list, counted from 0, and not an item id: summon(1), for
    // example, has the short id 2. No range is checked.
    UpgradeItem* cave(std::size_t entry) { return db().caveItems[entry]; }
    UpgradeItem* weapon(std::size_t entry) { return db().forgeItems[entry]; }
    UpgradeItem* summon(std::size_t entry) { return db().summonItems[entry]; }
};

// ----- Cave and forge rows -----

TEST_F(RowActions, RowWithoutConfirmationBuysAtOnceWithNoFlash)
{
    UpgradeItem* skull = cave(0);
    ASSERT_FALSE(skull->isNeedConfirm());
    const int progress = skull->getCurrentProgressLv();
    const double cost = skull->getCurrentUpgradeCost();
    // Five coins above the cost leave exactly 5 afterwards, so both a wrong price and a double
    // charge would show.
    db().currentGold = cost + 5.0;
    // Sounds made during the start are dropped, so the count of 1 below is this press alone.
    recordingAudio().clearCalls();

    buy(skull);

    EXPECT_EQ(skull->getCurrentProgressLv(), progress + 1);
    EXPECT_DOUBLE_EQ(db().currentGold, 5.0);
    EXPECT_TRUE(popups().empty());
    EXPECT_FALSE(flashShowing());
    EXPECT_EQ(coinLabel(), Util::formatMainMoney(5.0));
    EXPECT_EQ(recordingAudio().effectCount(kClick), 1);
}

TEST_F(RowActions, RowWithoutCoinsNamesTheMissingAmountAndStillRefreshes)
{
    UpgradeItem* skull = cave(0);
    const int progress = skull->getCurrentProgressLv();
    db().currentGold = skull->getCurrentUpgradeCost() - 3.0;
    auto* label = scene->getRoot()->getChildByName("panel_info")->getChildByName<anvil::Text>("text_collected_gold");
    // A false text is put in the label first. It can disappear only if the scene writes the label
    // again, which it must do even when nothing was bought.
    label->setString("stale");

    buy(skull);

    EXPECT_EQ(skull->getCurrentProgressLv(), progress);
    Popup* message = onlyPopup();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getTag(), MainScene::kMessageTag);
    EXPECT_EQ(message->getTitle(), "INFORMATION");
    EXPECT_EQ(message->getMessage(), missingCoinsMessage(3.0));
    EXPECT_EQ(message->getButtonText(), "OK");
    EXPECT_EQ(coinLabel(), Util::formatMainMoney(db().currentGold));
}

TEST_F(RowActions, ConfirmationTestsTheCoinsWhenConfirmedNotWhenOpened)
{
    struct Case {
        double coinsAtOpen;
        double coinsAtConfirm;
        bool bought;
    };
    // The first two numbers are multiples of the cost. The first case opens with nothing and
    // confirms with the full cost, and buys; the second opens with enough and confirms with
    // nothing, and is refused.
    const Case cases[] = {{0.0, 1.0, true}, {1.0, 0.0, false}, {1.0, 1.0, true}};
    for (const Case& c : cases) {
        UpgradeItem* grass = cave(1);
        grass->setNeedConfirm(true);
        // Without the friends' icon the question is an ordinary message popup with kMessageTag; a
        // friend row asks with kChoiceTag instead.
        grass->setMurrowFriendIcon(false);
        grass->setConfirmTitle("Grass Lv. 2");
        grass->setConfirmMessage("Upgrade your Grass?");
        grass->setSucceedMessage("Your Grass grew.");
        // Cost and progress are read again in each round, because a purchase in an earlier round
        // has already moved the row on.
        const double cost = grass->getCurrentUpgradeCost();
        const int progress = grass->getCurrentProgressLv();
        db().currentGold = c.coinsAtOpen * cost;

        buy(grass);
        Popup* question = onlyPopup();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->getTag(), MainScene::kMessageTag);
        EXPECT_EQ(question->getTitle(), "Grass Lv. 2");
        EXPECT_EQ(question->getMessage(), "Upgrade your Grass?");
        EXPECT_EQ(question->getButtonText(), "Buy");

        // The coins change while the question is open. This is the amount that decides, whatever
        // it was when the row was pressed.
        db().currentGold = c.coinsAtConfirm * cost;
        confirm(question);
        EXPECT_EQ(grass->getCurrentProgressLv(), c.bought ? progress + 1 : progress) << c.coinsAtConfirm;
        EXPECT_EQ(flashShowing(), c.bought);
        seconds(1.1f);
        Popup* after = onlyPopup();
        ASSERT_NE(after, nullptr);
        if (c.bought) {
            EXPECT_EQ(after->getTitle(), "New Grass!!");
            EXPECT_EQ(after->getMessage(), "Your Grass grew.");
        } else {
            EXPECT_EQ(after->getTitle(), "INFORMATION");
            // No coins were left at the confirmation, so the missing amount is the whole cost.
            EXPECT_EQ(after->getMessage(), missingCoinsMessage(cost));
        }
        // Closing the last popup lets onlyPopup() find a single one in the next round.
        confirm(after);
        ASSERT_TRUE(popups().empty());
    }
}

TEST_F(RowActions, FriendRowAsksUnderBothFriendsPictures)
{
    UpgradeItem* signpost = cave(4);
    ASSERT_TRUE(signpost->isNeedConfirm());
    ASSERT_TRUE(signpost->isMurrowFriendIcon());
    const int progress = signpost->getCurrentProgressLv();
    db().currentGold = signpost->getCurrentUpgradeCost();

    buy(signpost);
    Popup* question = onlyPopup();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->getTag(), MainScene::kChoiceTag);
    EXPECT_EQ(question->getTitle(), signpost->getConfirmTitle());
    EXPECT_EQ(question->getMessage(), signpost->getConfirmMessage());
    EXPECT_EQ(question->getButtonText(), "Buy");

    // The text is copied before the purchase, so the comparison holds even if buying gives the row
    // the texts of its next step.
    const std::string succeeded = signpost->getSucceedMessage();
    confirm(question);
    EXPECT_EQ(signpost->getCurrentProgressLv(), progress + 1);
    EXPECT_DOUBLE_EQ(db().currentGold, 0.0);
    seconds(1.1f);
    ASSERT_NE(onlyPopup(), nullptr);
    EXPECT_EQ(onlyPopup()->getTitle(), "New Signpost!!");
    EXPECT_EQ(onlyPopup()->getMessage(), succeeded);
}

TEST_F(RowActions, PurchaseThatCannotBeWrittenIsNotAnnounced)
{
    UpgradeItem* signpost = cave(4);
    UpgradeItem* girl = summon(1);
    ASSERT_TRUE(signpost->isNeedConfirm());
    // The rows are gone from the item file: neither purchase can be kept.
    {
        sqlite3* file = nullptr;
        ASSERT_EQ(sqlite3_open(folder.file("gamedata.db3").c_str(), &file), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(file, "delete from upgrade_items where title = 'Signpost'; delete from promo_items "
                                     "where id = 2", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // The connection is closed before anything is bought, so it cannot hold a lock that would
        // make the writes fail for another reason.
        sqlite3_close(file);
    }
    // One cave row and one summoned buyer are tried because they are kept in different tables and
    // bought by different handlers.
    for (UpgradeItem* item : {signpost, girl}) {
        SCOPED_TRACE(item->getTitle());
        db().currentGold = item->getCurrentUpgradeCost();
        const int progress = item->getCurrentProgressLv();
        buy(item);
        ASSERT_NE(onlyPopup(), nullptr);
        confirm(onlyPopup());
        EXPECT_EQ(item->getCurrentProgressLv(), progress);
        // The coins still equal the cost, so nothing was charged for a purchase that could not be
        // kept.
        EXPECT_DOUBLE_EQ(db().currentGold, item->getCurrentUpgradeCost());
        EXPECT_FALSE(flashShowing());
        // The wait is as long as for a real announcement; an empty list before it would not prove
        // that none follows.
        seconds(1.1f);
        EXPECT_TRUE(popups().empty());
    }
}

// ----- Summoned buyers -----

TEST_F(RowActions, FirstSummonAsksWithTheBuyerThenLaterOnesBuyDirectly)
{
    UpgradeItem* girl = summon(1);
    ASSERT_EQ(girl->getShortItemId(), 2);
    ASSERT_EQ(girl->getCurrentProgressLv(), 1);
    // Far more than both summons cost, so coins play no part in whether a question is asked.
    db().currentGold = 1e12;

    buy(girl);
    Popup* question = onlyPopup();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->getTag(), MainScene::kChoiceTag);
    EXPECT_EQ(question->getTitle(), girl->getTitle());
    EXPECT_EQ(question->getMessage(), scene->getStringLang()->getText(2));
    EXPECT_EQ(question->getButtonText(), "Buy");

    confirm(question);
    // Progress 1 means not yet summoned. The confirmed purchase brings it to 2, and from there the
    // next press buys without a question.
    EXPECT_EQ(girl->getCurrentProgressLv(), 2);
    seconds(1.1f);
    ASSERT_NE(onlyPopup(), nullptr);
    EXPECT_EQ(onlyPopup()->getTitle(), "New Warrior!!");
    EXPECT_EQ(onlyPopup()->getMessage(),
              "Congratulations!\n" + girl->getBuyerName() + " starts coming to buy your Weapon!");
    confirm(onlyPopup());

    const double before = db().currentGold;
    // The cost is read after the first summon, since the second one is charged at the price of the
    // new progress.
    const double cost = girl->getCurrentUpgradeCost();
    buy(girl);
    EXPECT_EQ(girl->getCurrentProgressLv(), 3);
    EXPECT_DOUBLE_EQ(db().currentGold, before - cost);
    EXPECT_TRUE(popups().empty());
    EXPECT_FALSE(flashShowing());
}

TEST_F(RowActions, EachBuyerAsksWithItsOwnText)
{
    // Entry 0 is left out; the questions tested here begin with entry 1.
    for (std::size_t entry = 1; entry < db().summonItems.size(); ++entry) {
        UpgradeItem* buyer = summon(entry);
        buy(buyer);
        ASSERT_NE(onlyPopup(), nullptr) << entry;
        // The question's text is found by the buyer's short id: entry 1 has id 2 and so asks with
        // text 2.
        const auto slot = static_cast<std::size_t>(buyer->getShortItemId());
        EXPECT_EQ(onlyPopup()->getMessage(), scene->getStringLang()->getText(slot)) << entry;
        // The question is closed without an answer, so nothing is bought and the next buyer's
        // popup is again the only one.
        onlyPopup()->removeFromParent();
    }
}

TEST_F(RowActions, FirstSummonWithoutCoinsAtConfirmationNamesThemAndSummonsNothing)
{
    UpgradeItem* girl = summon(1);
    db().currentGold = girl->getCurrentUpgradeCost();
    buy(girl);
    ASSERT_NE(onlyPopup(), nullptr);
    // The coins were enough when the row was pressed and are 10 short when the answer comes, so 10
    // is the amount the message names.
    db().currentGold = girl->getCurrentUpgradeCost() - 10.0;
    confirm(onlyPopup());

    EXPECT_EQ(girl->getCurrentProgressLv(), 1);
    EXPECT_FALSE(flashShowing());
    ASSERT_NE(onlyPopup(), nullptr);
    EXPECT_EQ(onlyPopup()->getMessage(), missingCoinsMessage(10.0));
}

TEST_F(RowActions, SummonBeyondItsLastProgressDoesNothing)
{
    UpgradeItem* girl = summon(1);
    // One step past the maximum is the first progress at which nothing is left to buy. The large
    // sum of coins makes sure that a lack of money is not what stops the purchase.
    girl->setCurrentProgressLv(girl->getMaxProgressLv() + 1);
    db().currentGold = 1e15;
    buy(girl);
    EXPECT_EQ(girl->getCurrentProgressLv(), girl->getMaxProgressLv() + 1);
    EXPECT_DOUBLE_EQ(db().currentGold, 1e15);
    EXPECT_TRUE(popups().empty());
}

// ----- Weapon skills -----

class SkillPurchase : public RowActions {
protected:
    /// A weapon with every skill of its table present.
    UpgradeItem* weaponWithSkills(std::size_t entry)
    {
        UpgradeItem* item = weapon(entry);
        // The progress is raised first, then the skills are worked out from it and the row is
        // redrawn. The tests index item->skills directly, so the list has to be filled before they
        // get the item.
        item->setCurrentProgressLv(51);
        db().updateItemSkills(item);
        item->updateUI();
        return item;
    }

    // Calls the row's own skill handler, as a touch on the icon would. The result is null when
    // another popup was already open, because there are then two.
    Popup* touchSkill(UpgradeItem* item, std::size_t position)
    {
        item->skillCallback(item->skills[position], item);
        return onlyPopup();
    }
};

TEST_F(SkillPurchase, OfferNamesTheSkillAndItsCostOrWhatIsMissing)
{
    struct Case {
        const char* name;
        std::size_t weaponEntry;
        std::size_t position;
        bool unlocked;
        bool greyed;
        double coins;
        std::string message;
        std::string answer;
    };
    // The coins are chosen around the cost: 40 K against 100 K gives the missing 60 K. A greyed
    // skill is refused for the one before it even though 10 M would pay for it. An active skill
    // that is too dear keeps its offer text, and only the button changes to OK.
    const Case cases[] = {
        {"price skill on offer", 1, 0, false, false, 1e5, "Raise Glove price by 2000% for the cost of 100 K?", "Buy"},
        {"price skill bought", 1, 0, true, false, 0.0, "Raise Glove price by 2000%", "OK"},
        {"previous one missing", 1, 1, false, true, 1e7,
         "Sorry, you need to unlock the previous upgrade to buy this one.\n\nUpgrade Effect: Raise Glove price by "
         "2000% for the cost of 10 M",
         "OK"},
        {"coins short", 1, 0, false, false, 4e4,
         "Sorry, you still need another 60 K coins to upgrade this item.\n\nYou can purchase Coin Chest or Magic Book "
         "inside Shop tab to collect coins faster.\n\nUpgrade Effect: Raise Glove price by 2000% for the cost of "
         "100 K",
         "OK"},
        {"active skill on offer", 2, 2, false, false, 1e9,
         "Unlock skill: Automatically performs 10 taps per second for 30 seconds\nfor the cost of 1 B?", "Buy"},
        {"active skill short", 4, 1, false, false, 0.0,
         "Unlock skill: +100% Weapon Price for 30 seconds\nfor the cost of 10 B?", "OK"},
        {"active skill bought", 11, 1, true, false, 0.0, "Unlock skill: Refresh all skills cooldown.", "OK"},
    };
    for (const Case& c : cases) {
        UpgradeItem* item = weaponWithSkills(c.weaponEntry);
        ItemUpgradeSkill* skill = item->skills[c.position];
        // Both flags are set on the skill itself, so each case gets its state without going
        // through the purchases that would lead to it.
        skill->unlocked = c.unlocked;
        skill->greyed = c.greyed;
        db().currentGold = c.coins;

        Popup* offer = touchSkill(item, c.position);
        ASSERT_NE(offer, nullptr) << c.name;
        EXPECT_EQ(offer->getTag(), MainScene::kMessageTag) << c.name;
        EXPECT_EQ(offer->getTitle(), "Upgrade weapon") << c.name;
        EXPECT_EQ(offer->getMessage(), c.message) << c.name;
        EXPECT_EQ(offer->getButtonText(), c.answer) << c.name;
        // Closed without an answer, so no case buys anything and the next one starts with no
        // popup.
        offer->removeFromParent();
    }
}

TEST_F(SkillPurchase, BoughtSkillIsPaidStoredAndCommittedAtOnce)
{
    UpgradeItem* glove = weaponWithSkills(1);
    // The skill costs 100 K, so 7 coins must be left; the collected total is set as well to show
    // that spending does not lower it.
    db().currentGold = 1e5 + 7.0;
    db().collectedGold = 3e5;
    const int priceBefore = db().getZibbetPrice();

    confirm(touchSkill(glove, 0));

    // The numbers in the key are the area, the weapon and the skill counted from 1, so skills[0]
    // of weapon 1 in area 1 is 1_1_1.
    EXPECT_TRUE(store().getBool("unlock_item_skill_1_1_1"));
    EXPECT_DOUBLE_EQ(db().currentGold, 7.0);
    EXPECT_DOUBLE_EQ(db().collectedGold, 3e5);
    EXPECT_TRUE(glove->skills[0]->unlocked);
    EXPECT_GT(db().getZibbetPrice(), priceBefore);
    EXPECT_DOUBLE_EQ(store().getDouble("current_gold_1"), 7.0);
    // Nothing waits for the next save: a kill now keeps the skill and its payment together.
    EXPECT_EQ(store().pendingCount(), 0u);
}

TEST_F(SkillPurchase, CoinsSpentWhileTheOfferIsOpenBuyNothing)
{
    UpgradeItem* glove = weaponWithSkills(1);
    db().currentGold = 1e5;
    Popup* offer = touchSkill(glove, 0);
    ASSERT_NE(offer, nullptr);
    ASSERT_EQ(offer->getButtonText(), "Buy");
    // The offer was made with enough coins and still says Buy. The confirmation must look at the
    // coins again: 100 K less 40 K leaves 60 K missing.
    db().currentGold = 4e4;

    confirm(offer);

    EXPECT_FALSE(store().getBool("unlock_item_skill_1_1_1"));
    EXPECT_FALSE(glove->skills[0]->unlocked);
    EXPECT_DOUBLE_EQ(db().currentGold, 4e4);
    ASSERT_NE(onlyPopup(), nullptr);
    EXPECT_EQ(onlyPopup()->getMessage(), missingCoinsMessage(6e4));
}

TEST_F(SkillPurchase, TwoOffersOfOneSkillChargeItOnce)
{
    UpgradeItem* glove = weaponWithSkills(1);
    // Enough for both offers, so the second is not stopped by a lack of coins. One charge of 1e5
    // leaves 2e5; two would leave 1e5.
    db().currentGold = 3e5;
    touchSkill(glove, 0);
    // The handler is called directly because onlyPopup() gives null with two offers open; both are
    // taken from popups() instead.
    glove->skillCallback(glove->skills[0], glove);
    const auto offers = popups();
    ASSERT_EQ(offers.size(), 2u);
    // The later offer is answered first. The earlier one was made while the skill was still
    // locked, so it has to notice that the skill has been bought since.
    confirm(offers[1]);
    confirm(offers[0]);
    EXPECT_DOUBLE_EQ(db().currentGold, 2e5);
}

TEST_F(SkillPurchase, AnOkAnswerBuysNothing)
{
    UpgradeItem* glove = weaponWithSkills(1);
    glove->skills[1]->greyed = true;
    // More than the skill's 10 M, so the missing previous skill is the only thing in the way.
    db().currentGold = 1e9;
    confirm(touchSkill(glove, 1));
    EXPECT_FALSE(store().getBool("unlock_item_skill_1_1_2"));
    EXPECT_DOUBLE_EQ(db().currentGold, 1e9);
}

TEST_F(SkillPurchase, BoughtActiveSkillReleasesItsButtonAndAPriceSkillDoesNot)
{
    auto* button = scene->getRoot()->getChildByName<anvil::Button>("button_skill_2");
    ASSERT_NE(button, nullptr);
    // This puts the lock on the button as a child, and the number of children then tells whether
    // the skill is still locked.
    scene->setupButtonSkills();
    ASSERT_EQ(button->getChildren().size(), 1u); // the lock

    UpgradeItem* scroll = weaponWithSkills(4);
    db().currentGold = 1e8;
    confirm(touchSkill(scroll, 0)); // the price skill
    // Buying a price skill on the same weapon must leave the lock alone; otherwise the next step
    // would prove nothing.
    EXPECT_EQ(button->getChildren().size(), 1u);

    // Exactly the 10 B this skill costs. It is skills[1] of weapon 4, so its key ends in 4_2.
    db().currentGold = 1e10;
    confirm(touchSkill(scroll, 1)); // the doubled price
    EXPECT_TRUE(store().getBool("unlock_item_skill_1_4_2"));
    EXPECT_TRUE(button->getChildren().empty());
    EXPECT_FALSE(button->isEnabled()); // until the next refresh
    scene->updateButtonSkills();
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(SkillPurchase, UnlocksAreKeptPerArea)
{
    UpgradeItem* glove = weaponWithSkills(1);
    db().currentGold = 1e5;
    confirm(touchSkill(glove, 0));
    EXPECT_TRUE(store().getBool("unlock_item_skill_1_1_1"));
    // The same weapon and skill in area 2, so the two keys differ in the first number only.
    EXPECT_FALSE(store().getBool("unlock_item_skill_2_1_1"));
}

// ----- Menu tabs -----

TEST_F(RowActions, TabsShowOneContainerAndTheStatisticsFresh)
{
    auto* background = scene->getRoot()->getChildByName("menu_listview_bg");
    // The order matters: a container's position is the number of the menu that shows it, with the
    // statistics at 4.
    const anvil::Node* containers[] = {
        background->getChildByName("car_menu_list_view"), background->getChildByName("recipe_menu_list_view"),
        background->getChildByName("promo_menu_list_view"), background->getChildByName("item_menu_list_view"),
        background->getChildByName("statistic_scroll_view")};
    auto* income =
        background->getChildByName("statistic_scroll_view")->getChildByName<anvil::Text>("stat_total_income");
    ASSERT_NE(income, nullptr);

    // Menu 0 comes late, after another menu has been shown, because asking for the menu already in
    // view changes nothing. Menu 4 appears twice to show that the statistics are written again on
    // a return visit.
    for (int menu : {1, 2, 3, 4, 0, 4}) {
        // The false text survives unless the scene rewrites the statistics, which it must do for
        // menu 4 and not for the others.
        income->setString("stale");
        scene->showMenuListItem(menu);
        EXPECT_EQ(scene->getCurrentMenu(), menu);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(containers[i]->isVisible(), i == menu) << menu << " " << i;
        EXPECT_EQ(income->getString() != "stale", menu == 4) << menu;
    }
}

TEST_F(RowActions, TabAlreadyShownIsSilentAndChangesNothing)
{
    scene->showMenuListItem(2);
    // The first switch may click; clearing the calls afterwards leaves the repeated request alone
    // to be counted.
    recordingAudio().clearCalls();
    scene->showMenuListItem(2);
    EXPECT_EQ(recordingAudio().effectCount(kClick), 0);
    scene->showMenuListItem(0);
    EXPECT_EQ(recordingAudio().effectCount(kClick), 1);
}

TEST_F(RowActions, TabLooksFollowTheMenu)
{
    auto* more = scene->getRoot()->getChildByName<anvil::Button>("button_menu_more");
    ASSERT_NE(more, nullptr);
    // An icon is added when the layout has none, so that changeMenuButtonState() has a child named
    // image to change. It must be in place before the first call.
    if (more->getChildByName("image") == nullptr) {
        auto* image = anvil::ImageView::create();
        image->setName("image");
        more->addChild(image);
    }
    auto* image = more->getChildByName<anvil::ImageView>("image");
    const char* names[] = {"button_menu_1", "button_menu_2", "button_menu_3", "button_menu_4"};

    for (int menu = 0; menu <= 4; ++menu) {
        // The looks are changed directly, without going through showMenuListItem(), so a menu that
        // is already shown is not skipped.
        scene->changeMenuButtonState(menu);
        for (int i = 0; i < 4; ++i) {
            auto* tab = scene->getRoot()->getChildByName<anvil::Button>(names[i]);
            // The four tabs stand for menus 0 to 3. With menu 4 none of them is active, and the
            // small button and its icon take the active pictures instead.
            const bool active = i == menu;
            EXPECT_EQ(tab->getNormalTexturePath(), active ? "Assets/UI/ui_btnActive.png" : "Assets/UI/ui_btnBesar.png")
                << menu << " " << i;
            EXPECT_EQ(tab->getTitleColor(), active ? kActiveTitle : anvil::Color3B::WHITE)
                << menu << " " << i;
        }
        EXPECT_EQ(more->getNormalTexturePath(),
                  menu == 4 ? "Assets/UI/p2_btnKecilActive.png" : "Assets/UI/p2_btnKecil.png");
        EXPECT_EQ(image->getTexturePath(), menu == 4 ? "Assets/UI/p2_iconMenuActive.png" : "Assets/UI/p2_iconMenu.png");
    }
}

} // namespace
} // namespace scene_testing
