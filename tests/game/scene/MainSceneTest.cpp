// The main scene's set-up: area, first start, lists, timed extras, services, welcome, back key, teardown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/node/Label.h"
#include "engine/node/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/economy/UpgradeItem.h"
#include "game/text/StringLang.h"
#include "game/text/Util.h"
#include "tests/game/scene/SceneFixture.h"

namespace scene_testing {
namespace {

using MainSceneSetUp = SceneTest;

// Gives access to what the audio back end recorded. The cast is to a reference, so any other back
// end makes it throw std::bad_cast instead of returning null.
anvil::RecordingAudio& recordingAudio() { return dynamic_cast<anvil::RecordingAudio&>(anvil::audio()); }

// Each case starts a new scene on the same store, so the key has to be set or removed every time
// or the previous case's value would remain.
TEST_F(MainSceneSetUp, StoredAreaOutsideTheTableReadsAsTheFirstArea)
{
    struct Case {
        // False means the key is absent, and value is then ignored. This separates a missing key
        // from a stored 0, though both must read as area 1.
        bool stored;
        int value;
        int expected;
    };
    // 0, 8 and -2 fall outside the table and give 1, while 3 and the last area, 7, are kept.
    const Case cases[] = {{false, 0, 1}, {true, 0, 1}, {true, 8, 1}, {true, -2, 1}, {true, 3, 3}, {true, 7, 7}};
    for (const Case& c : cases) {
        if (c.stored) {
            store().setInt("current_city", c.value);
        } else {
            store().remove("current_city");
        }
        ASSERT_NE(start(), nullptr);
        EXPECT_EQ(CurrentCity->id, c.expected) << "stored " << c.stored << " value " << c.value;
        // The first summary figure is the area, so it must show the corrected number and not the
        // stored one.
        EXPECT_EQ(scene->summaryFigures().front().second, c.expected);
    }
}

// The key ends in the area's number. A second start in area 1 a minute later leaves the first time
// alone, while the first start in area 2 writes its own, 60,000 ms later.
TEST_F(MainSceneSetUp, FirstStartTimeIsWrittenOnlyOncePerArea)
{
    const auto first = static_cast<double>(clock->nowMs());
    start();
    EXPECT_EQ(store().getDouble("game_started_time_1"), first);
    clock->advanceMs(60'000);
    start();
    EXPECT_EQ(store().getDouble("game_started_time_1"), first);
    store().setInt("current_city", 2);
    start();
    EXPECT_EQ(store().getDouble("game_started_time_2"), first + 60'000);
}

// Rows appear in the order of the database lists. The shop has a header in front, so its row n
// sits at index n + 1 and the list is one longer than the data.
TEST_F(MainSceneSetUp, ListsHoldTheRowsAndTheShopItsDiamondHeader)
{
    store().setInt("num_of_diamond", 37);
    start();
    auto* background = scene->getRoot()->getChildByName("menu_listview_bg");
    auto* cave = background->getChildByName<anvil::ListView>("car_menu_list_view");
    auto* forge = background->getChildByName<anvil::ListView>("recipe_menu_list_view");
    auto* summon = background->getChildByName<anvil::ListView>("promo_menu_list_view");
    auto* shop = background->getChildByName<anvil::ListView>("item_menu_list_view");
    // Fatal, because all four pointers are used without further checks below.
    ASSERT_TRUE(cave && forge && summon && shop);

    ASSERT_EQ(cave->getItems().size(), db().caveItems.size());
    EXPECT_EQ(forge->getItems().size(), db().forgeItems.size());
    EXPECT_EQ(summon->getItems().size(), db().summonItems.size());
    ASSERT_EQ(shop->getItems().size(), db().shopItems.size() + 1);
    // Compares pointers: the list shows the database's own row object, so a change to the item is
    // a change to the row on screen.
    EXPECT_EQ(cave->getItem(0), db().caveItems[0]);
    EXPECT_EQ(shop->getItem(1), db().shopItems[0]);

    EXPECT_EQ(shop->getItem(0), scene->getShopHeader());
    // The diamond count is found by tag 0 within the header, not by name.
    auto* count = dynamic_cast<anvil::Label*>(scene->getShopHeader()->getChildByTag(0));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getString(), "37");

    // One list shows at a time. Menu 0 is the cave list, and the other three and the statistics
    // view must be hidden to match it.
    EXPECT_TRUE(cave->isVisible());
    EXPECT_FALSE(forge->isVisible());
    EXPECT_FALSE(summon->isVisible());
    EXPECT_FALSE(shop->isVisible());
    EXPECT_FALSE(background->getChildByName("statistic_scroll_view")->isVisible());
    EXPECT_EQ(scene->getCurrentMenu(), 0);
}

// -1 marks a timer that is not running, for the warrior types and the friend alike. The customer
// timer begins at the full delay, so the first customer is a whole interval away.
TEST_F(MainSceneSetUp, UnboughtWarriorTypesHaveNoTimer)
{
    start();
    for (float timer : scene->getWarriorTimers()) EXPECT_EQ(timer, -1.0f);
    EXPECT_EQ(scene->getCustomerTimer(), db().getCustomerDelay());
    EXPECT_EQ(scene->getFriendTimer(), -1.0f);
}

// Four hours are 14,400 seconds. Started 14,399 seconds ago, the doubler has one second left and
// reads 00:00:01; at exactly 14,400 it is over, so the end of the span is exclusive.
TEST_F(MainSceneSetUp, SalesDoublerBadgeFollowsItsFourHours)
{
    struct Case {
        std::int64_t agoSeconds;
        bool running;
        const char* badge;
    };
    const Case cases[] = {{14399, true, "00:00:01"}, {14400, false, ""}, {0, true, "04:00:00"}};
    for (const Case& c : cases) {
        // The store keeps the start time in milliseconds as a double, so the age in seconds is
        // multiplied by 1000 before it is subtracted.
        store().setDouble("murrow_video_1", static_cast<double>(clock->nowMs() - c.agoSeconds * 1000));
        start();
        // Looked up again in every round, because start() builds a new scene and widgets of the
        // previous one must not be reused.
        auto* badge = scene->getRoot()->getChildByName<anvil::Sprite>("bg_x2_time");
        auto* text = badge->getChildByName<anvil::Text>("text_x2_time");
        EXPECT_EQ(scene->getSalesMultiplier(), c.running ? 2 : 1) << c.agoSeconds;
        EXPECT_EQ(badge->isVisible(), c.running) << c.agoSeconds;
        // The text is compared while the badge is showing; on a hidden badge its content does not
        // matter.
        if (c.running) {
            EXPECT_EQ(text->getString(), c.badge);
        }
    }
}

// No start time is stored here, so the doubled sales and the visible badge come from the ownership
// flag alone, and the badge shows a word in place of a countdown.
TEST_F(MainSceneSetUp, DoublerOwnedForGoodReadsForever)
{
    store().setBool("murrow_x2_1", true);
    start();
    EXPECT_TRUE(scene->isX2Forever());
    EXPECT_EQ(scene->getSalesMultiplier(), 2);
    auto* badge = scene->getRoot()->getChildByName<anvil::Sprite>("bg_x2_time");
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(badge->getChildByName<anvil::Text>("text_x2_time")->getString(), "FOREVER");
}

// Ten hours are 36,000,000 ms. One second before the end the bonus is 5% of the price, for example
// 10 on a price of 200; at exactly ten hours it is back to 0.
TEST_F(MainSceneSetUp, DragonMeatRaisesThePriceForTenHours)
{
    store().setDouble("orange_juice_1", static_cast<double>(clock->nowMs() - 35'999'000));
    start();
    EXPECT_FLOAT_EQ(db().priceBonus, static_cast<float>(db().zibbetPrice) * 0.05f);
    store().setDouble("orange_juice_1", static_cast<double>(clock->nowMs() - 36'000'000));
    start();
    EXPECT_EQ(db().priceBonus, 0.0f);
}

// The scene adds itself once to each of the five services and must remove itself when it goes. A
// listener left behind would be called after the scene was destroyed.
TEST_F(MainSceneSetUp, ListensToTheServicesWhileItLives)
{
    start();
    EXPECT_EQ(services.adColony().getListenerCount(), 1u);
    EXPECT_EQ(services.gameServices().getListenerCount(), 1u);
    EXPECT_EQ(services.chartboost().getListenerCount(), 1u);
    EXPECT_EQ(services.reviewPrompt().getListenerCount(), 1u);
    EXPECT_EQ(services.adMob().getListenerCount(), 1u);
    // One request per service. A second would mean that the set-up asks twice for the same video.
    EXPECT_EQ(services.calls().count("adMob", "cache"), 1u);
    EXPECT_EQ(services.calls().count("chartboost", "cache"), 1u);
    const auto lines = services.calls().lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "adMob.cache(rewarded)"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "chartboost.cache(MurrowVideo)"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "analytics.logScreen(Main Scene)"), lines.end());

    // Replacing the scene does not destroy it on the spot. The frames let the director switch over
    // and the drain drops references still waiting in the pool, so the counts are read after both.
    anvil::director().replaceScene(anvil::Scene::create());
    frames(2);
    anvil::ReleasePool::instance().drain();
    EXPECT_EQ(services.adColony().getListenerCount(), 0u);
    EXPECT_EQ(services.gameServices().getListenerCount(), 0u);
    EXPECT_EQ(services.chartboost().getListenerCount(), 0u);
    EXPECT_EQ(services.reviewPrompt().getListenerCount(), 0u);
    EXPECT_EQ(services.adMob().getListenerCount(), 0u);
}

// An achievement is asked for at every start while its threshold is met and no flag is stored
// under its own name. Asking does not count as having it; the stored flag is what ends the
// requests.
TEST_F(MainSceneSetUp, AchievementsAreAskedForAtTheirThresholdUntilStored)
{
    store().setInt("zibbet_record_1", 100);
    store().setDouble("collected_gold_1", 1e7);
    start();
    EXPECT_EQ(services.calls().count("gameServices", "unlockAchievement"), 2u);
    const auto lines = services.calls().lines();
    // Matches the whole recorded line, so a name that merely contains another one is not taken for
    // it.
    const auto asked = [&lines](const std::string& name) {
        return std::find(lines.begin(), lines.end(), "gameServices.unlockAchievement(" + name + ")") != lines.end();
    };
    EXPECT_TRUE(asked("Blacksmith Rookie"));
    EXPECT_TRUE(asked("Weapon Millionaire"));

    // The record runs across starts, so it is cleared to count the next start alone. With one flag
    // stored, one request of the two remains.
    services.calls().clear();
    store().setBool("Blacksmith Rookie", true);
    start();
    EXPECT_EQ(services.calls().count("gameServices", "unlockAchievement"), 1u);

    services.calls().clear();
    // One below each limit, 99 and 9,999,999, so nothing is asked for: the thresholds are
    // inclusive at 100 and 10,000,000.
    store().setInt("zibbet_record_1", 99);
    store().setDouble("collected_gold_1", 9'999'999);
    start();
    EXPECT_EQ(services.calls().count("gameServices", "unlockAchievement"), 0u);
}

// With no welcome flag, in area 1 and without coins, the set-up replaces the stored volumes. The 7
// and 6 written first show that existing settings are lowered to 1 and not just missing ones
// filled in.
TEST_F(MainSceneSetUp, NewPlayerGetsTheWelcomePanelAndQuietSound)
{
    store().setInt("bgm_volume", 7);
    store().setInt("sfx_volume", 6);
    start();
    ASSERT_NE(scene->getLayoutWelcome(), nullptr);
    EXPECT_TRUE(scene->getLayoutWelcome()->isVisible());
    EXPECT_EQ(scene->getLayoutWelcome()->getChildrenCount(), 1u);
    EXPECT_EQ(store().getInt("bgm_volume"), 1);
    EXPECT_EQ(store().getInt("sfx_volume"), 1);
    // A stored step is a tenth of full volume, so 1 plays at 0.1. The new value must reach the
    // player at once as well as the store.
    EXPECT_FLOAT_EQ(recordingAudio().getBackgroundMusicVolume(), 0.1f);
    EXPECT_FLOAT_EQ(recordingAudio().getEffectsVolume(), 0.1f);
    // The menu and skill buttons stay hidden behind the welcome, so a new player does not see the
    // full screen yet.
    EXPECT_FALSE(scene->getRoot()->getChildByName("button_menu_1")->isVisible());
    EXPECT_FALSE(scene->getRoot()->getChildByName("button_skill_1")->isVisible());
    EXPECT_EQ(recordingAudio().currentMusic(), "Assets/Music/bgm/theme-1.mp3");
}

// Two separate reasons to skip the welcome: the stored flag, and then an area other than the first
// with the flag cleared. In both cases the welcome layout is gone and the volumes stay at 7 and 6.
TEST_F(MainSceneSetUp, KnownPlayerOrOtherAreaKeepsTheStoredVolumes)
{
    store().setInt("bgm_volume", 7);
    store().setInt("sfx_volume", 6);
    store().setBool("first_time_welcome", true);
    start();
    EXPECT_EQ(scene->getLayoutWelcome(), nullptr);
    EXPECT_FLOAT_EQ(recordingAudio().getBackgroundMusicVolume(), 0.7f);
    EXPECT_FLOAT_EQ(recordingAudio().getEffectsVolume(), 0.6f);

    // The flag is cleared so that the area number alone decides the second half.
    store().setBool("first_time_welcome", false);
    store().setInt("current_city", 3);
    start();
    EXPECT_EQ(scene->getLayoutWelcome(), nullptr);
    EXPECT_EQ(store().getInt("bgm_volume"), 7);
    EXPECT_EQ(recordingAudio().currentMusic(), "Assets/Music/bgm/theme-3.mp3");
}

// With 25 coins collected, the player counts as past the welcome although the flag was never set.
// The empty layout still exists at this point, but it gets no panel and the volumes are left as
// stored.
TEST_F(MainSceneSetUp, PlayerPastTheWelcomeCoinsGetsNoPanel)
{
    store().setInt("bgm_volume", 7);
    store().setDouble("collected_gold_1", 25.0);
    // Looked at before the first frame, whose reveal of the full screen takes the welcome place away.
    anvil::RefPtr<anvil::Scene> built(MainScene::createScene());
    // The scene is built without being run, so the fixture's pointer is filled in by hand from the
    // layer's tag. The local reference keeps the scene alive while that pointer is used.
    scene = dynamic_cast<MainScene*>(built->getChildByTag(MainScene::kLayerTag));
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->getLayoutWelcome(), nullptr);
    EXPECT_EQ(scene->getLayoutWelcome()->getChildrenCount(), 0u);
    EXPECT_FALSE(scene->getLayoutWelcome()->isVisible());
    EXPECT_EQ(store().getInt("bgm_volume"), 7);
    EXPECT_TRUE(scene->getRoot()->getChildByName("button_menu_1")->isVisible());
}

// Pieces are reached by their position in the child list: the message is at index 1 and the
// title's holder at index 2. Adding a piece in front of them, or changing their order, means
// changing these numbers.
TEST_F(MainSceneSetUp, WelcomePanelHoldsItsFourPieces)
{
    start();
    ASSERT_EQ(scene->getLayoutWelcome()->getChildrenCount(), 1u);
    const anvil::Node* panel = scene->getLayoutWelcome()->getChildren().front();
    ASSERT_EQ(panel->getChildrenCount(), 4u);
    auto* message = dynamic_cast<anvil::Label*>(panel->getChildren()[1]);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getString(), scene->getStringLang()->getText(8));
    const anvil::Node* top = panel->getChildren()[2];
    ASSERT_EQ(top->getChildrenCount(), 1u);
    auto* title = dynamic_cast<anvil::Text*>(top->getChildren().front());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "WELCOME");
}

// The welcome flag is set in every round so that in area 1 the button is hidden because of the
// area and not because of the welcome screen.
TEST_F(MainSceneSetUp, SummonOfferShowsOutsideTheFirstArea)
{
    for (int area : {1, 2, 7}) {
        store().setInt("current_city", area);
        store().setBool("first_time_welcome", true);
        start();
        EXPECT_EQ(scene->getRoot()->getChildByName("button_summon")->isVisible(), area > 1) << area;
    }
    auto* background = scene->getRoot()->getChildByName("main_background");
    // Read from the last scene built, area 7. The high orders keep these two drawn above siblings
    // with lower ones, with the tv at 10000 in front of the bar at 101.
    EXPECT_EQ(background->getChildByName("tv")->getLocalZOrder(), 10000);
    EXPECT_EQ(background->getChildByName("tap_progress_bar_bg")->getLocalZOrder(), 101);
}

// Missing keys read as 0, which is silence and not some default loudness. The welcome flag matters
// here: without it the set-up would store 1 for both.
TEST_F(MainSceneSetUp, NoVolumesStoredPlaysSilently)
{
    store().setBool("first_time_welcome", true);
    start();
    EXPECT_EQ(recordingAudio().getBackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(recordingAudio().getEffectsVolume(), 0.0f);
}

// Day runs from 7:00 up to 19:59 and night from 20:00 to 6:59, so the cases sit on both sides of
// each change and at midnight. The hour is read at set-up, hence a new start for each case.
TEST_F(MainSceneSetUp, DayAndNightFollowTheLocalHour)
{
    struct Case {
        int hour;
        int minute;
        bool day;
    };
    const Case cases[] = {{19, 59, true}, {20, 0, false}, {7, 0, true}, {6, 59, false}, {0, 0, false}};
    for (const Case& c : cases) {
        clock->setLocalHour(c.hour, c.minute);
        start();
        auto* background = scene->getRoot()->getChildByName<anvil::ImageView>("main_background");
        EXPECT_EQ(scene->getIsDay(), c.day) << c.hour << ":" << c.minute;
        EXPECT_EQ(background->getTexturePath(), c.day ? "Assets/UI/bgSiang.png" : "Assets/UI/bgMalam.png");
        auto* name = scene->getRoot()->getChildByName<anvil::Text>("text_city_name");
        // The city name is dark by day and light by night, to stand out from the picture behind
        // it, with the same slight transparency in both.
        EXPECT_EQ(name->getTextColor().r, c.day ? 0 : 255);
        EXPECT_EQ(name->getTextColor().a, 240);
        EXPECT_EQ(name->getString(), CurrentCity->name);
    }
    // Area 6 has its own pictures, so the choice depends on the area as well as on the hour.
    store().setInt("current_city", 6);
    clock->setLocalHour(21);
    start();
    EXPECT_EQ(scene->getRoot()->getChildByName<anvil::ImageView>("main_background")->getTexturePath(),
              "Assets/City/bgBaliMalam.png");
}

// A tab takes its title from text number 50 plus its own number: tab 1 from 51 and tab 4 from 54.
TEST_F(MainSceneSetUp, MenuTabsAndShareButtonTakeTheirTexts)
{
    start();
    EXPECT_EQ(scene->getRoot()->getChildByName<anvil::Button>("button_menu_1")->getTitleText(),
              scene->getStringLang()->getText(51));
    EXPECT_EQ(scene->getRoot()->getChildByName<anvil::Button>("button_menu_4")->getTitleText(),
              scene->getStringLang()->getText(54));
    auto* view = scene->getRoot()->getChildByName("menu_listview_bg")->getChildByName("statistic_scroll_view");
    EXPECT_EQ(view->getChildByName<anvil::Button>("button_share")->getTitleText(), "Share");
    EXPECT_TRUE(view->getChildByName("button_game_center")->isVisible());
}

// The first release opens the question and disarms the key, so the second adds nothing. Answering
// "No" arms it again, without which the player could not ask to leave a second time.
TEST_F(MainSceneSetUp, BackKeyShowsOneExitQuestionUntilAnswered)
{
    store().setBool("first_time_welcome", true);
    start();
    anvil::events().keyReleased(anvil::KeyCode::Back);
    anvil::events().keyReleased(anvil::KeyCode::Back);
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(popups()[0]->getTag(), MainScene::kChoiceTag);
    EXPECT_FALSE(scene->isBackKeyArmed());

    // The popup is given time to open before its buttons are collected and pressed.
    seconds(0.3f);
    const auto answers = buttonsOf(popups()[0]);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0]->getTitleText(), "Yes");
    EXPECT_EQ(answers[1]->getTitleText(), "No");
    press(answers[1]); // "No"
    // One frame passes before the popup is expected to be gone and the key armed again.
    frames(1);
    EXPECT_TRUE(popups().empty());
    EXPECT_TRUE(scene->isBackKeyArmed());
    EXPECT_FALSE(anvil::director().isEndRequested());

    // A different key leaves the screen alone even while the back key is armed.
    anvil::events().keyReleased(anvil::KeyCode::Menu);
    EXPECT_TRUE(popups().empty());
    anvil::events().keyReleased(anvil::KeyCode::Back);
    ASSERT_EQ(popups().size(), 1u);
    seconds(0.3f);
    press(buttonsOf(popups()[0])[0]); // "Yes"
    // "Yes" just sets the director's request to end, so the test can go on and read it.
    EXPECT_TRUE(anvil::director().isEndRequested());
}

// The layout holds nothing but the background. Each missing widget must be logged with its name in
// quotes, and later code has to cope with the null pointers this leaves.
TEST_F(MainSceneSetUp, MissingWidgetsAreLoggedByNameAndTheSceneStillRuns)
{
    useLayout(R"({"version": 1, "root": {"kind": "Node", "name": "MainScene", "size": [640, 1136], "children": [
        {"kind": "ImageView", "name": "main_background", "size": [640, 1136]}]}})");
    ASSERT_NE(start(), nullptr);
    EXPECT_TRUE(wasLogged("\"dim_layout\""));
    EXPECT_TRUE(wasLogged("\"tap_progress_bar_bg\""));
    EXPECT_TRUE(wasLogged("\"car_menu_list_view\""));
    EXPECT_TRUE(wasLogged("\"text_collected_gold\""));
    // Selling must not depend on labels or bars: after a tap and two seconds of updates the
    // balance has to be higher even though no widget can show it.
    const double before = db().currentGold;
    tapBand();
    seconds(2.0f);
    EXPECT_GT(db().currentGold, before);
    // A popup must also open without the dim layer, which this layout lacks.
    scene->showPopup("Title", "Message", "OK", nullptr, true);
    EXPECT_EQ(popups().size(), 1u);
}

// Changes the kind of one node in the full layout's text. The search text must match the layout's
// spacing exactly; if it is not found, replace throws std::out_of_range and the test fails there.
TEST_F(MainSceneSetUp, WidgetOfTheWrongKindIsLoggedNotUsed)
{
    std::string layout = fullLayout();
    const std::string wrong = R"({"kind": "Layout", "name": "dim_layout")";
    layout.replace(layout.find(wrong), wrong.size(), R"({"kind": "Sprite", "name": "dim_layout")");
    useLayout(layout);
    ASSERT_NE(start(), nullptr);
    // The pointer stays null although a node of that name exists, and the log gives the kind that
    // was found.
    EXPECT_EQ(scene->getDimLayout(), nullptr);
    EXPECT_TRUE(wasLogged("\"dim_layout\" is a Sprite"));
}

// Rows belong to the database lists and can outlive the scene, while the text table goes with it.
// A row that kept its pointer would read freed memory, so the scene has to clear it on its way
// out.
TEST_F(MainSceneSetUp, RowsLoseTheTextTableBeforeItGoes)
{
    start();
    // These references keep the two rows alive past the teardown, so that their fields can still
    // be read afterwards.
    anvil::RefPtr<UpgradeItem> row(db().caveItems[0]);
    anvil::RefPtr<UpgradeItem> shopRow(db().shopItems[0]);
    row->stringLang = scene->getStringLang();
    shopRow->stringLang = scene->getStringLang();
    // A purchase callback may refer to the scene, so it must be emptied too. An empty lambda is
    // enough to tell a cleared callback from one that is still set.
    row->onBuy = [] {};
    anvil::director().replaceScene(anvil::Scene::create());
    frames(2);
    anvil::ReleasePool::instance().drain();
    EXPECT_EQ(row->stringLang, nullptr);
    EXPECT_EQ(shopRow->stringLang, nullptr);
    EXPECT_EQ(row->getParent(), nullptr);
    EXPECT_FALSE(row->onBuy);
}

// Runs on the game's own layout file instead of the test's. The cache is cleared after the search
// path is added, since a layout loaded earlier would otherwise be used again.
TEST_F(MainSceneSetUp, HeadlessRunOnTheGameLayoutBuildsAndSells)
{
    anvil::files().addSearchPath("res", true);
    anvil::layouts().clearCache();
    ASSERT_NE(start(), nullptr);
    // Missing widgets are logged with this prefix, so its absence means that every lookup
    // succeeded.
    EXPECT_FALSE(wasLogged("MainScene: ")) << "a widget of the game's main layout was not found";
    EXPECT_NE(scene->getCar(), nullptr);
    EXPECT_NE(scene->getZibbetFever(), nullptr);
    const double before = db().currentGold;
    tapBand();
    // Checked before any frame is run, so the sale has to happen within the tap itself. The second
    // that follows lets the updates run on the real widgets.
    EXPECT_GT(db().currentGold, before);
    seconds(1.0f);
}

} // namespace
} // namespace scene_testing

namespace scene_testing {
namespace {

using ProfitByTime = SceneTest;

// Profit is the number of visits in the span times the weapons per visit, the multiplier and the
// price. In 60 seconds a delay of 15 gives 4 customers, so at price 1 and multiplier 3 the result
// is 12.
TEST_F(ProfitByTime, CustomersAndFriendsByTheirDelays)
{
    store().setBool("first_time_welcome", true);
    start();
    // With an empty list the summoned buyers add nothing, which leaves customers and friends to be
    // checked alone.
    const anvil::RefVector<UpgradeItem> none;
    struct Case {
        float customerDelay;
        float friendDelay;
        double expected;
    };
    const Case cases[] = {
        {15.0f, -1.0f, 4.0 * 3.0},            // 4 customers, one weapon each at price 1 x multiplier 3
        {15.0f, 30.0f, (4.0 + 2.0 * 10.0) * 3.0}, // and 2 friends buying ten each
        {15.0f, 60.0f, (4.0 + 10.0) * 3.0},   {15.0f, 61.0f, 4.0 * 3.0},
        {0.0f, -1.0f, 0.0},                   // a delay of 0 counts no visits rather than dividing by zero
        {-2.0f, 0.0f, 0.0},
    };
    for (const Case& c : cases) {
        const double profit = scene->getProfitByTime(60, c.customerDelay, c.friendDelay, 3.0f, 1, none);
        EXPECT_TRUE(std::isfinite(profit)) << c.customerDelay;
        EXPECT_NEAR(profit, c.expected, 1e-4) << c.customerDelay << " / " << c.friendDelay;
    }
    // A negative span is not cut off at 0: it gives a negative profit, so a caller that passes a
    // time difference must expect one if the clock went back.
    EXPECT_LT(scene->getProfitByTime(-60, 15.0f, -1.0f, 1.0f, 1, none), 0.0);
}

// Checks the profit without buyers first and then the difference one buyer makes, so that the
// customers' share drops out.
TEST_F(ProfitByTime, SummonedBuyersAddTheirPurchasesAndTheDoublerDoubles)
{
    store().setBool("murrow_x2_5", true);
    store().setInt("current_city", 5);
    start();
    // Copies the list but not the items. The level set through buyer below is therefore seen by
    // the second call, although the same list is passed.
    anvil::RefVector<UpgradeItem> buyers = db().summonItems;
    ASSERT_GE(buyers.size(), 3u);
    UpgradeItem* buyer = buyers[2];
    const double without = scene->getProfitByTime(60, 15.0f, -1.0f, 1.0f, 2, buyers);
    // 4 customers at price 2, doubled by the area and doubled again by the doubler, make 32.
    EXPECT_NEAR(without, 4.0 * 2.0 * 2.0 * 2.0, 1e-4); // area 5 doubles, the doubler doubles
    buyer->setCurrentProgressLv(2);
    // The effect value is in steps of ten seconds and gives the time between two purchases. With
    // an interval of 20 and 3 weapons per purchase, a minute would add 3 x 3 x 8 = 72.
    const float interval = buyer->getEffectValue() * 10.0f;
    const double with = scene->getProfitByTime(60, 15.0f, -1.0f, 1.0f, 2, buyers);
    const double purchases = buyer->getBuyNumber() * (60.0 / interval) * 2.0 * 2.0 * 2.0;
    // The tolerance grows with the amount, because the delays are floats and their rounding error
    // scales with the result.
    EXPECT_NEAR(with - without, purchases, purchases * 1e-5);

    buyer->setCurrentProgressLv(12); // an interval of 0: no division by zero
    EXPECT_TRUE(std::isfinite(scene->getProfitByTime(60, 15.0f, -1.0f, 1.0f, 2, buyers)));
}

} // namespace
} // namespace scene_testing

namespace scene_testing {
namespace {

using MainScreenDisplay = SceneTest;

// Recomputes the previewed gain independently: the profit per minute with the upgraded buyer in
// the list, less the profit as it stands. The row's text must show that number.
TEST_F(MainScreenDisplay, SummonPreviewReplacesTheBuyerWithTheSameNumber)
{
    store().setBool("first_time_welcome", true);
    start();
    auto& summons = db().summonItems;
    ASSERT_GE(summons.size(), 3u);
    for (UpgradeItem* item : summons) item->renderToScreen(scene->getStringLang(), nullptr);
    // With a later buyer already active, the preview must exchange the item at its own place.
    // Changing or leaving out its neighbour would give a different gain.
    summons[2]->setCurrentProgressLv(2); // the buyer after it is bought already
    UpgradeItem* previewed = summons[1];
    scene->updateUI();

    // All arguments but the buyers are fixed here, so the difference between two calls comes from
    // the buyers alone.
    const auto figures = [this](const anvil::RefVector<UpgradeItem>& buyers) {
        return scene->getProfitByTime(60, db().getCustomerDelay(), db().getMurrowFriendDelay(),
                                      db().getTapMultiplier(), db().getZibbetPrice(), buyers);
    };
    const double before = figures(summons);
    anvil::RefVector<UpgradeItem> upgraded = summons;
    // The change is made in a copy of the list, so the real purchase state stays as it was.
    upgraded.replace(1, db().simulateItemUpgrade(previewed));
    // The fraction is cut off and not rounded before formatting, so a gain of 7.9 shows as 7. It
    // must still be above 0, or the comparison would prove little.
    const double gain = std::trunc(figures(upgraded) - before);
    ASSERT_GT(gain, 0.0);
    ASSERT_NE(previewed->effectText, nullptr);
    // rfind with a start of 0 can match at the beginning alone, so this tests a prefix. What
    // follows the bracket is left open.
    EXPECT_EQ(previewed->effectText->getString().rfind("Idle: +" + Util::formatMainMoney(gain) + " (", 0), 0u)
        << previewed->effectText->getString();
    EXPECT_TRUE(previewed->effectText->isVisible());
}

// Each label is compared with the matching formatter. The balance uses formatMainMoney while price
// and rate use formatMoney, so the two must not be swapped.
TEST_F(MainScreenDisplay, LabelsShowBalancePriceAndRate)
{
    store().setBool("first_time_welcome", true);
    store().setDouble("current_gold_1", 12345.0);
    store().setDouble("collected_gold_1", 12345.0);
    start();
    auto* panel = scene->getRoot()->getChildByName("panel_info");
    // Compared with the balance in the database and not with the stored 12345, so coins earned
    // while starting up do not break the test.
    EXPECT_EQ(panel->getChildByName<anvil::Text>("text_collected_gold")->getString(),
              Util::formatMainMoney(db().currentGold));
    EXPECT_EQ(panel->getChildByName<anvil::Text>("text_zibbet_price")->getString(),
              Util::formatMoney(db().getZibbetPrice()));
    // The rate label is the profit over a span of 60 seconds, computed with the same figures the
    // screen uses.
    const double rate = scene->getProfitByTime(60, db().getCustomerDelay(), db().getMurrowFriendDelay(),
                                               db().getTapMultiplier(), db().getZibbetPrice(), db().summonItems);
    EXPECT_EQ(panel->getChildByName<anvil::Text>("text_zibbet_min")->getString(), Util::formatMoney(rate));
}

} // namespace
} // namespace scene_testing
