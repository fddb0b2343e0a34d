// Tests of the item list rows: their widgets, the texts for each kind of item, the skill boxes and the
// buy button, built from the seeded item lists of a real economy.
#include "game/economy/UpgradeItem.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/TempFolder.h"
#include "engine/base/Ref.h"
#include "engine/node/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/economy/City.h"
#include "game/economy/ItemUpgradeSkill.h"
#include "game/economy/UpgradeDatabase.h"
#include "game/text/StringLang.h"
#include "game/text/Util.h"
#include "tests/game/ui/UiFixture.h"

namespace {

// Draws UpgradeItem rows from the item lists of an initialised UpgradeDatabase and checks their
// widgets, texts, touch handling and idle preview. A test usually takes a record from the cave,
// forge, summon or shop list, passes it to draw, changes it through its setters and calls
// updateUI, which rewrites the widgets from the record. Skill boxes are rebuilt by that refresh,
// so box pointers taken earlier go stale. Buy taps end in the handler that draw installs, skill
// taps in the row's skillCallback. The engine's writable path is a temporary folder, supplied by
// this function.
anvil::EngineConfig configIn(const std::string& folder)
{
    anvil::EngineConfig config = ui_testing::defaultConfig();
    config.writablePath = folder;
    return config;
}

/// Holds the data folder so it is made before the engine and removed after it.
struct RowFolder {
    anvil::testing::TempFolder folder;
};

// RowFolder must stay first in the base list: bases are constructed from left to right, and the
// UiTest initialiser already reads folder.path().
class UpgradeItemRowTest : protected RowFolder, public ui_testing::UiTest {
protected:
    UpgradeItemRowTest() : UiTest(configIn(folder.path()))
    {
        lang.init("en");
        // CurrentCity lives outside the fixture, so it is set for each test here and cleared in
        // the destructor. The area and the language are both in place before init, which fills the
        // lists that the accessors below index.
        CurrentCity = City::create(1, "Cave", "", "", true, 0.0);
        db.stringLang = &lang;
        db.init();
    }
    // A derived destructor's body runs before its members and bases are destroyed, so this
    // reference to the area is dropped while the engine still exists.
    ~UpgradeItemRowTest() override { CurrentCity.reset(); }

    /// Draws the row, puts it on the stage and lets the engine settle.
    UpgradeItem* draw(UpgradeItem* item)
    {
        // The handler just logs, so tapping the buy button spends no coins and moves no progress;
        // a test that needs a real purchase calls db.upgradeItem itself.
        item->renderToScreen(&lang, [this] {
            bought.push_back(clicks());
        });
        // A row that is already on the stage keeps its parent, which lets a test draw the same row
        // twice.
        if (item->getParent() == nullptr) scene->addChild(item);
        frames(1);
        return item;
    }

    // The accessors use at(), so a shorter seeded list ends in an exception instead of an invalid
    // read. The tests rely on the seeded order, for example cave 0 is the skull, cave 1 the grass,
    // forge 0 the Dragon Meat and forge 2 the backpack.
    UpgradeItem* cave(std::size_t i) { return db.caveItems.at(i); }
    UpgradeItem* forge(std::size_t i) { return db.forgeItems.at(i); }
    UpgradeItem* summon(std::size_t i) { return db.summonItems.at(i); }
    UpgradeItem* shop(std::size_t i) { return db.shopItems.at(i); }

    /// Sets a weapon's progress and rebuilds its skills, as a purchase does.
    void setWeaponProgress(UpgradeItem* weapon, int progress)
    {
        // The order matters: the progress decides the skills, updateItemSkills replaces the skill
        // records, and updateUI then makes boxes for them. Pointers to skills or boxes taken
        // before this call must be fetched again.
        weapon->setCurrentProgressLv(progress);
        db.updateItemSkills(weapon);
        weapon->updateUI();
    }

    // Gives the path of the icon's current frame, which changes with the level on cave and
    // shipping rows.
    static std::string frameOf(const UpgradeItem* item) { return item->iconImage->getTexturePath(); }
    // The children of a skill box are told apart by tag: 0 is the skill's picture, 1 the grey
    // overlay. The overlay's presence alone marks a box as grey.
    static bool isGrey(const anvil::Button* box) { return box->getChildByTag(1) != nullptr; }

    StringLang lang;
    UpgradeDatabase db;
    std::vector<int> bought; ///< clicks heard before each call of the buy handler
};

// ----- Widgets -----

TEST_F(UpgradeItemRowTest, RowBuildsItsWidgetsWithTheirFontsAnchorsAndPlaces)
{
    UpgradeItem* row = draw(cave(1));
    const float h = row->getContentSize().height;
    EXPECT_EQ(row->getTexturePath(), "Assets/UI/ui_lblItemUpgrade.png");
    EXPECT_FLOAT_EQ(h, 150.0f);
    EXPECT_FLOAT_EQ(row->getScale(), 0.82f);
    EXPECT_EQ(row->getAnchorPoint(), anvil::Vec2(0.0f, 0.0f));

    struct Expect {
        const anvil::Node* node;
        anvil::Vec2 anchor;
        anvil::Vec2 position;
    };
    // The table is also the expected child order. Heights are written as h minus an offset because
    // the origin is at the bottom and the widgets hang from the top edge; with h = 150 the title
    // sits at 150 - 16 = 134.
    const std::vector<Expect> expected = {
        {row->currencyIcon, {0.0f, 1.0f}, {560.0f, h - 16.0f}}, {row->iconImage, {0.0f, 1.0f}, {16.0f, h - 18.0f}},
        {row->titleText, {0.0f, 1.0f}, {134.0f, h - 16.0f}},    {row->effectText, {0.0f, 1.0f}, {134.0f, h - 94.0f}},
        {row->descText, {0.0f, 1.0f}, {134.0f, h - 62.0f}},     {row->priceText, {0.5f, 1.0f}, {660.0f, h - 18.0f}},
        {row->buyButton, {0.0f, 1.0f}, {542.0f, h - 62.0f}},
    };
    // Fatal on a mismatch, because the loop indexes the row's children by the table's size.
    ASSERT_EQ(row->getChildrenCount(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(expected[i].node, nullptr);
        EXPECT_EQ(row->getChildren()[i], expected[i].node) << "added in the table's order";
        EXPECT_EQ(expected[i].node->getAnchorPoint(), expected[i].anchor);
        EXPECT_EQ(expected[i].node->getPosition(), expected[i].position);
    }
    EXPECT_EQ(row->currencyIcon->getTexturePath(), "Assets/UI/p2_iconUang.png");
    EXPECT_FLOAT_EQ(row->iconImage->getScale(), 0.94f);
    EXPECT_EQ(row->titleText->getFontName(), "Assets/Font/ADLIB.TTF");
    EXPECT_FLOAT_EQ(row->titleText->getFontSize(), 36.0f);
    EXPECT_EQ(row->titleText->getTextColor(), anvil::Color4B::BLACK);
    // The effect line is created with the row but stays hidden until updateIdleDes has something
    // to show.
    EXPECT_FALSE(row->effectText->isVisible());
    EXPECT_EQ(row->descText->getFontName(), "Assets/Font/ComicNeue-Bold.ttf");
    EXPECT_EQ(row->descText->getTextAreaSize(), anvil::Size(380.0f, 58.0f));
    EXPECT_FLOAT_EQ(row->priceText->getFontSize(), 40.0f);
    EXPECT_EQ(row->priceText->getTextColor(), anvil::Color4B::WHITE);
    EXPECT_EQ(row->buyButton->getNormalTexturePath(), "Assets/UI/ui_btnBeli.png");
    EXPECT_EQ(row->buyButton->getTitleFontName(), "Assets/Font/ADLIB.TTF");
    EXPECT_EQ(row->stringLang, &lang);
}

// The background depends on the kind of row, and so does the currency picture: the diamond sits at
// x 580 and 20 below the top, the coin of a cave row at x 560 and 16 below.
TEST_F(UpgradeItemRowTest, BackgroundAndCurrencyPictureFollowTheRowKind)
{
    EXPECT_EQ(draw(forge(0))->getTexturePath(), "Assets/UI/ui_lblItemRamadan.png");
    EXPECT_EQ(forge(0)->currencyIcon, nullptr) << "the Dragon Meat row has no coin picture";
    EXPECT_EQ(draw(forge(3))->getTexturePath(), "Assets/UI/ui_lblItemUpgradeEx.png");
    UpgradeItem* diamonds = draw(shop(0));
    ASSERT_NE(diamonds->currencyIcon, nullptr);
    EXPECT_EQ(diamonds->currencyIcon->getTexturePath(), "Assets/UI/icon_diamond.png");
    EXPECT_EQ(diamonds->currencyIcon->getPosition(), anvil::Vec2(580.0f, 150.0f - 20.0f));
}

TEST_F(UpgradeItemRowTest, RenderingAgainRebuildsTheRowInsteadOfAddingToIt)
{
    UpgradeItem* row = draw(forge(2));
    const std::size_t children = row->getChildrenCount();
    // The second draw skips addChild, so renderToScreen alone has to discard the old widgets.
    // Leftover ones would raise the child count, and leftover boxes would break the match between
    // boxes and skills.
    draw(row);
    EXPECT_EQ(row->getChildrenCount(), children);
    EXPECT_EQ(row->skillBoxes.size(), row->skills.size());
}

// ----- Cave rows -----

TEST_F(UpgradeItemRowTest, CaveRowAtEachLevel)
{
    UpgradeItem* grass = draw(cave(1));
    EXPECT_EQ(grass->titleText->getString(), "Grass Lv. 1 [2/10]");
    EXPECT_EQ(frameOf(grass), "Upgrade/ic_peralatan-masak1.png");
    EXPECT_EQ(grass->descText->getString(), "Reduce auto visit time by 0.10s");
    EXPECT_EQ(grass->priceText->getString(), Util::formatMoney(grass->getCurrentUpgradeCost()));
    EXPECT_EQ(grass->buyButton->getTitleText(), "Upgrade");

    struct Case {
        int level;
        int progress;
        bool confirm;
        const char* title;
        const char* frame;
        const char* button;
    };
    // From level 2 on, a progress of 1 reads "Buy", since it is the step into a new level; later
    // steps read "Upgrade". The confirm flag forces "Buy" at any step, as in the row with progress
    // 4. The frame number follows the level.
    const std::vector<Case> cases = {
        {1, 5, false, "Grass Lv. 1 [5/10]", "Upgrade/ic_peralatan-masak1.png", "Upgrade"},
        {2, 1, false, "Grass Lv. 2 [1/10]", "Upgrade/ic_peralatan-masak2.png", "Buy"},
        {2, 2, false, "Grass Lv. 2 [2/10]", "Upgrade/ic_peralatan-masak2.png", "Upgrade"},
        {2, 4, true, "Grass Lv. 2 [4/10]", "Upgrade/ic_peralatan-masak2.png", "Buy"},
        {3, 1, false, "Grass Lv. 3 [1/10]", "Upgrade/ic_peralatan-masak3.png", "Buy"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.title);
        // One row object serves all the cases, so each round sets all four fields and nothing
        // carries over from the case before.
        grass->setCurrentLevel(each.level);
        grass->setCurrentProgressLv(each.progress);
        grass->setMaxProgressLv(10);
        grass->setNeedConfirm(each.confirm);
        grass->updateUI();
        EXPECT_EQ(grass->titleText->getString(), each.title);
        EXPECT_EQ(frameOf(grass), each.frame);
        EXPECT_EQ(grass->buyButton->getTitleText(), each.button);
    }
}

TEST_F(UpgradeItemRowTest, SkullRowShowsItsMultiplierStep)
{
    UpgradeItem* skull = draw(cave(0));
    EXPECT_EQ(skull->descText->getString(), "Coin Multiplier: " + skull->getEffectDesc());
    EXPECT_EQ(skull->descText->getString(), "Coin Multiplier: 1->1.1");
    // Once maxed, the line switches from the step "1->1.1" to a fixed 34.0x, the same 34 that a
    // stored tap_multiplier is capped to on load.
    skull->setMaxed(true);
    skull->updateUI();
    EXPECT_EQ(skull->descText->getString(), "Max Level. Coin Multiplier: 34.0x");
}

TEST_F(UpgradeItemRowTest, MaxedCaveRow)
{
    UpgradeItem* grass = cave(1);
    // Maxed before the first draw, so the coin picture is not created at all and currencyIcon
    // stays null. A row maxed after drawing keeps the widget and hides it, so code that uses the
    // pointer must cope with both.
    grass->setMaxed(true);
    draw(grass);
    EXPECT_EQ(grass->currencyIcon, nullptr) << "a row maxed when built gets no coin picture";
    EXPECT_EQ(grass->priceText->getString(), "Max");
    EXPECT_EQ(grass->buyButton->getTitleText(), "N/A");
    EXPECT_FALSE(grass->buyButton->isEnabled());
    EXPECT_EQ(grass->buyButton->getNormalTexturePath(), "Assets/UI/p2_btnBeliDisabled.png");
    // The title shows the full 10 of 10 although the record's progress was left at 2: a maxed row
    // prints its maximum instead.
    EXPECT_EQ(grass->titleText->getString(), "Grass Lv. 1 [10/10]");
    EXPECT_EQ(grass->descText->getString(), "Max Level.");
    // Being maxed outranks having enough coins, so a coin update must not enable the button again.
    grass->updateButtonUpgrade(true);
    EXPECT_FALSE(grass->buyButton->isEnabled());
}

// Here the picture already exists when the row becomes maxed, so the refresh hides it instead of
// leaving the pointer null.
TEST_F(UpgradeItemRowTest, RowThatBecomesMaxedHidesItsCoinPicture)
{
    UpgradeItem* egg = draw(cave(2));
    ASSERT_NE(egg->currencyIcon, nullptr);
    egg->setMaxed(true);
    egg->updateUI();
    EXPECT_FALSE(egg->currencyIcon->isVisible());
    EXPECT_FALSE(egg->buyButton->isEnabled());
}

TEST_F(UpgradeItemRowTest, TitleOfAnotherAreaDropsTheAreaMark)
{
    UpgradeItem* grass = cave(1);
    // The part from the tilde on belongs to the record's title and must not reach the screen; the
    // level and progress are appended to "Grass" alone.
    grass->setTitle("Grass~3");
    draw(grass);
    EXPECT_EQ(grass->titleText->getString(), "Grass Lv. 1 [2/10]");
}

// ----- Weapon rows and skill boxes -----

TEST_F(UpgradeItemRowTest, WeaponRowMakesRoomForItsSkillBoxes)
{
    UpgradeItem* backpack = draw(forge(2));
    // A progress of 15 gives the backpack two skills, and so two boxes. The row grows from 150 to
    // 180 to fit them.
    setWeaponProgress(backpack, 15);
    const float h = backpack->getContentSize().height;
    EXPECT_FLOAT_EQ(h, 180.0f);
    EXPECT_EQ(backpack->titleText->getString(), "Backpack [15/9999]");
    EXPECT_EQ(frameOf(backpack), "Upgrade/ic_telor.png");
    ASSERT_EQ(backpack->skillBoxes.size(), 2u);
    for (std::size_t j = 0; j < 2; ++j) {
        const anvil::Button* box = backpack->skillBoxes[j];
        EXPECT_EQ(box->getParent(), backpack);
        EXPECT_EQ(box->getNormalTexturePath(), "Assets/ItemUpgrade/box.png");
        // Boxes stand 82 apart, at x 134 and 216, with y at 180 - 96 = 84.
        EXPECT_EQ(box->getPosition(), anvil::Vec2(134.0f + 82.0f * static_cast<float>(j), h - 96.0f));
        // The picture is itself a Button, but with touch turned off, so the box around it is the
        // one that reports a tap.
        auto* picture = dynamic_cast<anvil::Button*>(box->getChildByTag(0));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getNormalTexturePath(), "Assets/ItemUpgrade/backpack_" + std::to_string(j + 1) + ".png");
        EXPECT_FALSE(picture->isTouchEnabled());
        EXPECT_EQ(picture->getPosition(), anvil::Vec2(33.0f, 34.0f));
    }
    EXPECT_EQ(backpack->effectText->getAnchorPoint(), anvil::Vec2(1.0f, 1.0f));
    // On a weapon row the effect line is anchored by its right edge at x 750, leaving the left
    // side to the skill boxes; 164 is 180 - 16.
    EXPECT_EQ(backpack->effectText->getPosition(), anvil::Vec2(750.0f, 164.0f));
    EXPECT_FLOAT_EQ(backpack->priceText->getPositionY(), 116.0f);
    EXPECT_FLOAT_EQ(backpack->buyButton->getPositionY(), 72.0f);
    EXPECT_FLOAT_EQ(backpack->currencyIcon->getPositionY(), 118.0f);
}

TEST_F(UpgradeItemRowTest, SkillBoxesGreyUntilAffordableAndTheirPredecessorIsBought)
{
    UpgradeItem* backpack = draw(forge(2));
    setWeaponProgress(backpack, 15);
    anvil::Button* first = backpack->skillBoxes[0];
    anvil::Button* second = backpack->skillBoxes[1];
    EXPECT_FALSE(isGrey(first)) << "fresh boxes start bright until the next frame";

    // The argument is the number of coins owned. One coin pays for neither skill, so both boxes
    // get the overlay and the records' greyed flag is set along with it.
    backpack->updateSkillUpgrade(1.0);
    EXPECT_TRUE(isGrey(first));
    EXPECT_TRUE(isGrey(second));
    EXPECT_TRUE(backpack->skills[0]->greyed);

    // 1e12 coins cover both prices, so the overlay left on the second box can come only from the
    // unbought first skill.
    backpack->updateSkillUpgrade(1e12);
    EXPECT_FALSE(isGrey(first));
    EXPECT_FALSE(backpack->skills[0]->greyed);
    EXPECT_TRUE(isGrey(second)) << "the second waits for the first to be bought";

    backpack->skills[0]->unlocked = true;
    // updateUI throws the old boxes away, which is why the checks from here on read skillBoxes
    // again instead of using first and second.
    backpack->updateUI();
    backpack->updateSkillUpgrade(1e12);
    EXPECT_FALSE(isGrey(backpack->skillBoxes[1]));
    // The check mark carries no tag that the test relies on; it is found as the last child, so it
    // has to be added after the picture.
    const auto* check = dynamic_cast<anvil::Sprite*>(backpack->skillBoxes[0]->getChildren().back());
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->getTexturePath(), "Assets/UI/check.png");
    EXPECT_EQ(check->getPosition(), anvil::Vec2(56.0f, 64.0f));

    backpack->updateSkillUpgrade(0.0);
    EXPECT_FALSE(isGrey(backpack->skillBoxes[0])) << "a bought skill is never greyed";
    EXPECT_TRUE(isGrey(backpack->skillBoxes[1]));
    const auto* overlay = dynamic_cast<anvil::Sprite*>(backpack->skillBoxes[1]->getChildByTag(1));
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getTexturePath(), "Assets/ItemUpgrade/box_disable.png");
    EXPECT_EQ(overlay->getPosition(), anvil::Vec2(33.0f, 34.5f));
}

// With both skills bought and no coins, the price test fails on each call, yet no overlay may be
// built. A child count alone would miss one that is created and dropped at once, so the size of
// the release pool is compared as well.
TEST_F(UpgradeItemRowTest, BoughtSkillAboveTheCoinsLeavesItsBoxAlone)
{
    UpgradeItem* backpack = draw(forge(2));
    setWeaponProgress(backpack, 15);
    backpack->skills[0]->unlocked = true;
    backpack->skills[1]->unlocked = true;
    backpack->updateUI();
    const std::size_t children = backpack->skillBoxes[0]->getChildrenCount();
    const std::size_t pooled = anvil::ReleasePool::instance().size();
    for (int frame = 0; frame < 5; ++frame) backpack->updateSkillUpgrade(0.0);
    EXPECT_EQ(anvil::ReleasePool::instance().size(), pooled) << "no overlay was made and thrown away";
    EXPECT_EQ(backpack->skillBoxes[0]->getChildrenCount(), children);
    EXPECT_FALSE(isGrey(backpack->skillBoxes[0]));
}

TEST_F(UpgradeItemRowTest, SteadyGreyingMakesNothingNew)
{
    UpgradeItem* backpack = draw(forge(2));
    setWeaponProgress(backpack, 15);
    // The first call creates the overlays, so the pool is measured after it. The five repeats with
    // the same coins must then find the overlays in place and create nothing.
    backpack->updateSkillUpgrade(1.0);
    const std::size_t pooled = anvil::ReleasePool::instance().size();
    for (int frame = 0; frame < 5; ++frame) backpack->updateSkillUpgrade(1.0);
    EXPECT_EQ(anvil::ReleasePool::instance().size(), pooled);
    EXPECT_TRUE(isGrey(backpack->skillBoxes[1]));
}

TEST_F(UpgradeItemRowTest, BoxesAndSkillsOfDifferentCountsNeverReadPastEither)
{
    UpgradeItem* backpack = draw(forge(2));
    setWeaponProgress(backpack, 15);
    ASSERT_EQ(backpack->skillBoxes.size(), 2u);
    // The third skill has no box. Its predecessor is unbought, so processing it would set greyed
    // to true; a flag still false shows that the walk stopped at the last box.
    backpack->skills.pushBack(ItemUpgradeSkill::create(3, "Backpack 3", "backpack",
                                                       ItemUpgradeSkill::EffectType::ACTIVE_SKILL, 1.0f, 1e9));
    backpack->updateSkillUpgrade(1e12);
    EXPECT_FALSE(backpack->skills[2]->greyed) << "a skill without a box is left alone";

    // The opposite mismatch: two boxes and no skills. The per-frame update must leave the boxes as
    // they are, and updateUI is what brings the counts together.
    backpack->skills.clear();
    backpack->updateSkillUpgrade(1e12);
    EXPECT_EQ(backpack->skillBoxes.size(), 2u);
    backpack->updateUI();
    EXPECT_EQ(backpack->skillBoxes.size(), 0u) << "the next refresh makes them one to one again";
}

TEST_F(UpgradeItemRowTest, WeaponLineNamesThePriceStepOfItsProgress)
{
    UpgradeItem* glove = draw(forge(1));
    // The expected amounts are multiples of the coin step, so they hold only while it is 1.
    ASSERT_FLOAT_EQ(glove->coinStep, 1.0f);
    struct Case {
        int progress;
        bool firstSkillBought;
        const char* line;
    };
    // The step changes after a full block of progress: 10 still pays 1 and 11 pays 2, 25 still
    // pays 2 and 26 pays 4. With the first skill bought, progress 11 gives 2 * 20 = 40.
    const std::vector<Case> cases = {
        {10, false, "Weapon price +1 coins"},  {11, false, "Weapon price +2 coins"},
        {25, false, "Weapon price +2 coins"},  {26, false, "Weapon price +4 coins"},
        {41, false, "Weapon price +16 coins"}, {11, true, "Weapon price +40 coins"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.line);
        // This rebuilds the skill records, so the bought flag has to be set after it, and a second
        // updateUI is needed to bring that flag into the text.
        setWeaponProgress(glove, each.progress);
        glove->skills[0]->unlocked = each.firstSkillBought; // Glove 1: value 2000, a factor of 20
        glove->updateUI();
        EXPECT_EQ(glove->descText->getString(), each.line);
    }
}

// Cancelled and moved presses must leave the list empty; a completed tap reports once. The box's
// index selects the skill, so box 1 has to deliver skills[1] together with its own row.
TEST_F(UpgradeItemRowTest, SkillBoxReportsOnlyReleasesWithItsSkillAndItem)
{
    UpgradeItem* backpack = draw(forge(2));
    setWeaponProgress(backpack, 15);
    std::vector<std::pair<ItemUpgradeSkill*, UpgradeItem*>> reported;
    backpack->skillCallback = [&](ItemUpgradeSkill* skill, UpgradeItem* item) { reported.emplace_back(skill, item); };
    frames(1);

    cancelledPress(backpack->skillBoxes[1]);
    movedPress(backpack->skillBoxes[1]);
    anvil::events().touchCancelled(1, centreOf(backpack->skillBoxes[1]));
    EXPECT_TRUE(reported.empty());

    tap(backpack->skillBoxes[1]);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].first, backpack->skills[1]);
    EXPECT_EQ(reported[0].second, backpack);
    EXPECT_EQ(clicks(), 0) << "skill boxes play no sound";
}

TEST_F(UpgradeItemRowTest, SkillBoxWithoutCallbackDoesNothing)
{
    UpgradeItem* backpack = draw(forge(2));
    setWeaponProgress(backpack, 15);
    // An empty callback is a valid state, so the box has to test it before calling; invoking an
    // empty std::function would throw.
    backpack->skillCallback = nullptr;
    tap(backpack->skillBoxes[0]);
    EXPECT_EQ(clicks(), 0);
}

TEST_F(UpgradeItemRowTest, SkillCallbackMayRebuildTheRowItWasCalledFrom)
{
    UpgradeItem* backpack = draw(forge(2));
    setWeaponProgress(backpack, 15);
    int calls = 0;
    // The callback replaces both the skill it was given and the box whose touch is still being
    // handled. The row must therefore keep what it needs alive until the callback returns and must
    // not read the old box or skill afterwards.
    backpack->skillCallback = [&](ItemUpgradeSkill* skill, UpgradeItem* item) {
        ++calls;
        skill->unlocked = true;
        db.updateItemSkills(item); // new records replace the touched one
        item->updateUI();          // and the touched box is thrown away
    };
    tap(backpack->skillBoxes[0]);
    // Frames run after the rebuild let the engine carry on without the old box, and the count of 1
    // shows that the new box does not report the same tap again.
    frames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(backpack->skillBoxes.size(), 2u);
}

// ----- Buy button -----

TEST_F(UpgradeItemRowTest, BuyButtonClicksThenCallsOnBuyOnReleaseOnly)
{
    UpgradeItem* grass = draw(cave(1));
    cancelledPress(grass->buyButton);
    movedPress(grass->buyButton);
    anvil::events().touchCancelled(1, centreOf(grass->buyButton));
    EXPECT_TRUE(bought.empty());

    // The handler logs the click count at the moment it is called, so a logged 1 means the sound
    // had already been played. Calling the handler first would log 0.
    tap(grass->buyButton);
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0], 1) << "the click sound comes before the handler";
    EXPECT_EQ(clicks(), 1);
}

TEST_F(UpgradeItemRowTest, BuyButtonWithoutHandlerDoesNothing)
{
    UpgradeItem* grass = cave(1);
    // Rendered directly because draw would install its logging handler. With an empty handler the
    // tap is dropped before the click sound, not just before the call.
    grass->renderToScreen(&lang, {});
    scene->addChild(grass);
    frames(1);
    tap(grass->buyButton);
    EXPECT_EQ(clicks(), 0);
}

TEST_F(UpgradeItemRowTest, ButtonFollowsTheCoins)
{
    UpgradeItem* grass = draw(cave(1));
    // The flag says whether the coins suffice. False both disables the button and greys its title,
    // and true must undo the two together.
    grass->updateButtonUpgrade(false);
    EXPECT_FALSE(grass->buyButton->isEnabled());
    // The parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(grass->buyButton->getTitleColor(), (anvil::Color3B{180, 180, 180}));
    tap(grass->buyButton);
    EXPECT_TRUE(bought.empty()) << "a disabled button takes no touch";
    grass->updateButtonUpgrade(true);
    EXPECT_TRUE(grass->buyButton->isEnabled());
    EXPECT_EQ(grass->buyButton->getTitleColor(), anvil::Color3B::WHITE);
}

// ----- Summon rows -----

TEST_F(UpgradeItemRowTest, BuyerBeforeAndAfterItsFirstPurchase)
{
    UpgradeItem* girl = draw(summon(1));
    EXPECT_EQ(girl->descText->getString(), "Summon fearsome warriors");
    EXPECT_EQ(girl->buyButton->getTitleText(), "Buy");
    EXPECT_EQ(girl->titleText->getString(), "The Girl [1/" + std::to_string(girl->getMaxProgressLv()) + "]");

    db.currentGold = 1e15;
    // The failure callback must not run, as 1e15 coins cover the price. The test makes no updateUI
    // call afterwards, so the purchase has to refresh the row's texts by itself.
    db.upgradeItem(girl, [] { FAIL() << "enough coins"; });
    EXPECT_EQ(girl->getCurrentProgressLv(), 2);
    // rfind with position 0 is a prefix check: it pins the number of weapons and leaves the visit
    // period open.
    EXPECT_EQ(girl->descText->getString().rfind("Buy: " + std::to_string(girl->getBuyNumber()) + " Weapons/", 0), 0u)
        << girl->descText->getString();
    EXPECT_EQ(girl->buyButton->getTitleText(), "Upgrade");
    EXPECT_EQ(girl->titleText->getString(), "The Girl [2/" + std::to_string(girl->getMaxProgressLv()) + "]");
}

// The same effect value of 0.3 is shown in two ways: as a whole "3 sec" while the buyer can be
// upgraded, and as the plain "0.3 sec" once maxed.
TEST_F(UpgradeItemRowTest, BuyerLineGivesTheVisitPeriod)
{
    UpgradeItem* girl = draw(summon(1));
    girl->setEffectValue(0.3f);
    girl->setBuyNumber(1);
    girl->setCurrentProgressLv(2);
    girl->updateUI();
    EXPECT_EQ(girl->descText->getString(), "Buy: 1 Weapons/3 sec");

    girl->setMaxed(true);
    girl->updateUI();
    EXPECT_EQ(girl->descText->getString(), "Max Level. " + girl->getBuyerName() + " buy 1 Weapons / 0.3 sec");
}

TEST_F(UpgradeItemRowTest, ShippingRowByLevel)
{
    UpgradeItem* shipping = draw(summon(0));
    EXPECT_EQ(frameOf(shipping), "Vendaro/ic_vendaro1.png");
    EXPECT_EQ(shipping->descText->getString(), "Sell one Weapon every 5 sec") << "not yet bought";

    struct Case {
        int level;
        int progress;
        const char* line;
        const char* frame;
    };
    // In these rows the current count is 0, 10, 80 or 200 by level, plus the progress minus one:
    // level 2 at progress 3 gives 80 + 2 = 82, and the line offers 83 next. Levels count from 0
    // while the frames count from 1, so level 2 shows ic_vendaro3.
    const std::vector<Case> cases = {
        {0, 2, "Sell Weapons:\n1 -> 2 Weapons / 5 sec", "Vendaro/ic_vendaro1.png"},
        {1, 1, "Sell Weapons:\n10 -> 11 Weapons / 3 sec", "Vendaro/ic_vendaro2.png"},
        {2, 3, "Sell Weapons:\n82 -> 83 Weapons / 2 sec", "Vendaro/ic_vendaro3.png"},
        {3, 5, "Sell Weapons:\n204 -> 205 Weapons / 1 sec", "Vendaro/ic_vendaro4.png"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.line);
        shipping->setCurrentLevel(each.level);
        shipping->setCurrentProgressLv(each.progress);
        shipping->setEffectValue(1.0f);
        shipping->updateUI();
        EXPECT_EQ(shipping->getDesc(), each.line) << "the text is written into the record";
        EXPECT_EQ(shipping->descText->getString(), each.line);
        EXPECT_EQ(frameOf(shipping), each.frame);
        EXPECT_EQ(shipping->titleText->getString().rfind("Dino Shipping [", 0), 0u);
    }
    // The record still holds level 3 and progress 5 from the last case, which is where the 204
    // weapons come from. The maxed line drops the arrow and the next count.
    shipping->setMaxed(true);
    shipping->updateUI();
    EXPECT_EQ(shipping->descText->getString(), "Max Level. Dino Shipping: 204 Weapons / 1 sec");
}

// ----- Dragon Meat and the shop -----

TEST_F(UpgradeItemRowTest, DragonMeatPriceByTheHour)
{
    struct Case {
        int hour;
        int minute;
        const char* price;
    };
    // The price is offered from 18:00 up to but not including 21:00; the cases stand on both sides
    // of each edge.
    const std::vector<Case> cases = {{17, 59, "N/A"}, {18, 0, "5 M"}, {20, 59, "5 M"}, {21, 0, "N/A"}};
    UpgradeItem* meat = draw(forge(0));
    for (const Case& each : cases) {
        SCOPED_TRACE(each.price);
        clock->setLocalHour(each.hour, each.minute);
        // The hour is read during the refresh, so moving the clock shows nothing until updateUI is
        // called.
        meat->updateUI();
        EXPECT_EQ(meat->priceText->getString(), each.price);
    }
    EXPECT_EQ(meat->titleText->getString(), meat->getTitle());
    EXPECT_EQ(meat->descText->getString(), meat->getDesc());
    EXPECT_EQ(meat->buyButton->getTitleText(), "Buy");
}

TEST_F(UpgradeItemRowTest, DragonMeatCountdownMovesThePriceAndGreysTheButton)
{
    UpgradeItem* meat = draw(forge(0));
    // A countdown shifts the price from x 660 to 645 and swaps in the disabled picture. Passing
    // "N/A" reverses both, so each call has to set position and picture in either direction.
    meat->updatePriceText("09:59:59");
    EXPECT_EQ(meat->priceText->getString(), "09:59:59");
    EXPECT_FLOAT_EQ(meat->priceText->getPositionX(), 645.0f);
    EXPECT_EQ(meat->buyButton->getNormalTexturePath(), "Assets/UI/p2_btnBeliDisabled.png");
    meat->updatePriceText("N/A");
    EXPECT_FLOAT_EQ(meat->priceText->getPositionX(), 660.0f);
    EXPECT_EQ(meat->buyButton->getNormalTexturePath(), "Assets/UI/ui_btnBeli.png");

    // Without an argument the text comes from priceString, in size 36 at x 650, a third layout
    // beside the countdown and the plain price.
    meat->priceString = "later";
    meat->updatePriceText();
    EXPECT_EQ(meat->priceText->getString(), "later");
    EXPECT_FLOAT_EQ(meat->priceText->getFontSize(), 36.0f);
    EXPECT_FLOAT_EQ(meat->priceText->getPositionX(), 650.0f);
}

TEST_F(UpgradeItemRowTest, ShopRowPaysInDiamonds)
{
    UpgradeItem* book = draw(shop(0));
    EXPECT_EQ(book->titleText->getString(), "Book");
    EXPECT_EQ(book->iconImage->getTexturePath(), "Assets/IAP/1.png");
    // A shop icon is loaded as a file of its own, not as a frame of a sprite sheet, so the
    // resource type has to be LOCAL.
    EXPECT_EQ(book->iconImage->getTextureResType(), anvil::TextureResType::LOCAL);
    EXPECT_EQ(book->priceText->getString(), to_string_with_precision(book->getCurrentUpgradeCost(), 0));
    EXPECT_EQ(book->buyButton->getTitleText(), "Buy");
    EXPECT_TRUE(book->buyButton->isEnabled());
    EXPECT_EQ(book->descText->getString(), book->getDesc());

    book->setCurrentUpgradeCost(15.0);
    // Captured before the row is maxed, to compare with afterwards. Unlike a cave row, a maxed
    // shop row keeps its price, its line and its diamond picture; just the button changes.
    const std::string line = book->descText->getString();
    book->setMaxed(true);
    book->updateUI();
    EXPECT_EQ(book->priceText->getString(), "15");
    EXPECT_EQ(book->buyButton->getTitleText(), "N/A");
    EXPECT_FALSE(book->buyButton->isEnabled());
    EXPECT_EQ(book->descText->getString(), line) << "a maxed shop row keeps its line";
    EXPECT_TRUE(book->currencyIcon->isVisible());
}

TEST_F(UpgradeItemRowTest, MissingFrameGivesAnEmptyPicture)
{
    UpgradeItem* grass = cave(1);
    // An unknown icon name must leave a picture of zero size and let the rest of the row be built,
    // as the title check shows.
    grass->setIcon("no_such_icon");
    draw(grass);
    EXPECT_EQ(grass->iconImage->getContentSize(), anvil::Size());
    EXPECT_EQ(grass->titleText->getString(), "Grass Lv. 1 [2/10]");
}

TEST_F(UpgradeItemRowTest, RecordsThatWereNeverDrawnIgnoreRowCalls)
{
    // The clone is never rendered, so it has no widgets. Each call below must notice that and
    // return without touching a widget or creating one, which the final child count confirms.
    UpgradeItem* copy = db.cloneItem(cave(1));
    copy->updateUI();
    copy->updateSkillUpgrade(5.0);
    copy->updateButtonUpgrade(true);
    copy->updateIdleDes(2.0, 1.0);
    copy->updatePriceText("N/A");
    copy->updatePriceText();
    copy->hideEffectDesc();
    EXPECT_EQ(copy->getChildrenCount(), 0u);
}

// ----- Idle preview -----

TEST_F(UpgradeItemRowTest, IdlePreviewShowsTheGainAndItsShare)
{
    UpgradeItem* grass = draw(cave(1));
    struct Case {
        double after;
        double before;
        const char* line;
    };
    // The gain is after minus before, and the share is the gain relative to before. Both are cut,
    // not rounded: 234.9 shows as 234, and 23.49% as 23.4%. With a before of 0 there is no share
    // to give, so the bracket is left out.
    const std::vector<Case> cases = {
        {150.0, 100.0, "Idle: +50 (+50%)"},
        {100.0, 100.0, "Idle: +0 (+0%)"},
        {1234.9, 1000.0, "Idle: +234 (+23.4%)"},
        {5.0, 0.0, "Idle: +5"},
        {0.0, 0.0, "Idle: +0"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.line);
        grass->updateIdleDes(each.after, each.before);
        EXPECT_EQ(grass->effectText->getString(), each.line);
        EXPECT_TRUE(grass->effectText->isVisible());
    }
}

TEST_F(UpgradeItemRowTest, IdlePreviewNeverPrintsInfNanOrAWrappedNumber)
{
    UpgradeItem* grass = draw(cave(1));
    // Each pair strains a different step: 1e300 / 1e-300 overflows the share, 9.3e18 lies above
    // the signed 64-bit maximum of about 9.22e18, and 1e308 minus -1e308 overflows the gain
    // itself. From -2 to -1 the gain is positive, but dividing it by -2 would give a share of
    // -50%.
    const std::vector<std::pair<double, double>> extremes = {
        {1e300, 1.0}, {1e300, 1e-300}, {9.3e18, 1.0}, {1e25, 0.0}, {1e308, -1e308}, {-1.0, -2.0}};
    for (const auto& [after, before] : extremes) {
        SCOPED_TRACE(after);
        grass->updateIdleDes(after, before);
        const std::string line = grass->effectText->getString();
        EXPECT_EQ(line.find("inf"), std::string::npos) << line;
        EXPECT_EQ(line.find("nan"), std::string::npos) << line;
        EXPECT_EQ(line.find('-'), std::string::npos) << line;
    }
}

TEST_F(UpgradeItemRowTest, IdlePreviewChangesNothingWhenTheNextPurchaseEarnsLess)
{
    UpgradeItem* grass = draw(cave(1));
    grass->updateIdleDes(150.0, 100.0);
    // 90 is below 100, so the call leaves the earlier text standing instead of clearing it or
    // showing a loss.
    grass->updateIdleDes(90.0, 100.0);
    EXPECT_EQ(grass->effectText->getString(), "Idle: +50 (+50%)");
    // Comparisons with NaN are false, so a check for after < before would let this value through;
    // it has to be turned away explicitly or by a test for a gain.
    grass->updateIdleDes(std::numeric_limits<double>::quiet_NaN(), 100.0);
    EXPECT_EQ(grass->effectText->getString(), "Idle: +50 (+50%)");

    // A maxed row has no next purchase to preview. Even a real gain of 50 must empty the line and
    // hide it, unlike the two calls above, which keep the old text.
    grass->setMaxed(true);
    grass->updateIdleDes(150.0, 100.0);
    EXPECT_EQ(grass->effectText->getString(), "");
    EXPECT_FALSE(grass->effectText->isVisible());
}

} // namespace
