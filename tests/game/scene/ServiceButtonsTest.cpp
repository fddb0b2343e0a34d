// The shared button handler: service buttons, menu tabs and the area button; sharing; game-services notices.
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/platform/JavaBridge.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "SceneFixture.h"

namespace scene_testing {
namespace {

using TouchType = anvil::Widget::TouchEventType;

// Calls the main scene's button handler and service callbacks directly, then reads the results
// from the fake services' call log, the recorded audio, the popups and the store. Each test must
// run start() first, because the helpers look widgets up through the current scene. Call counts
// add up over a whole test, so later expectations include earlier calls. Real touches are used
// only where hit testing or a popup's own button matters.
class ServiceButtons : public SceneTest {
protected:
    anvil::Button* serviceButton(const std::string& name) const
    {
        // A wrong button name gives null, which the handler ignores, so the mistake shows up as a
        // missing call in the test and not here. The outer panel is not checked and must be in the
        // layout.
        auto* view = scene->getRoot()->getChildByName("menu_listview_bg")->getChildByName("statistic_scroll_view");
        return view ? view->getChildByName<anvil::Button>(name) : nullptr;
    }
    // Skips hit testing, so a button the layout hides, such as button_game_center, can be clicked
    // too.
    void click(anvil::Button* button, TouchType type = TouchType::ENDED) { scene->buttonClicked(button, type); }
    [[nodiscard]] std::size_t calls(const char* service, const char* method) const
    {
        return services.calls().count(service, method);
    }
    // The cast is to a reference, so it throws std::bad_cast if the engine runs with another audio
    // backend.
    anvil::RecordingAudio& audio() { return dynamic_cast<anvil::RecordingAudio&>(anvil::audio()); }
};

TEST_F(ServiceButtons, EachServiceButtonReachesItsService)
{
    ASSERT_NE(start(), nullptr);
    // Drops whatever start() played, so the sound count at the end covers the service buttons
    // alone.
    audio().clearCalls();
    click(serviceButton("button_rate"));
    click(serviceButton("button_leaderboard"));
    click(serviceButton("button_achievement"));
    EXPECT_EQ(calls("reviewPrompt", "rate"), 1u);
    EXPECT_EQ(calls("gameServices", "showLeaderboards"), 1u);
    EXPECT_EQ(calls("gameServices", "showAchievements"), 1u);

    click(serviceButton("button_game_center"));
    EXPECT_EQ(calls("gameServices", "signIn"), 1u);
    EXPECT_TRUE(wasLogged("press btnGameCenter"));
    // The same button signs in or out depending on this state, so it is set by hand before the
    // second click.
    services.gameServices().setSignedIn(true);
    click(serviceButton("button_game_center"));
    EXPECT_EQ(calls("gameServices", "signOut"), 1u);
    EXPECT_EQ(audio().effectCount("Assets/Music/sfx/click.mp3"), 0) << "service buttons play no sound";
}

TEST_F(ServiceButtons, OnlyTheEndOfATouchActs)
{
    ASSERT_NE(start(), nullptr);
    for (TouchType type : {TouchType::BEGAN, TouchType::MOVED, TouchType::CANCELED}) click(serviceButton("button_rate"), type);
    // A release without a button must be ignored as well, not dereferenced.
    scene->buttonClicked(nullptr, TouchType::ENDED);
    EXPECT_EQ(calls("reviewPrompt", "rate"), 0u);
}

TEST_F(ServiceButtons, SettingsOpensTheVolumePanelOverTheDimLayer)
{
    ASSERT_NE(start(), nullptr);
    click(serviceButton("button_setting"));
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(popups()[0]->getTag(), anvil::kInvalidTag);
    // The layout starts with this layer hidden, so its being visible comes from opening the panel.
    EXPECT_TRUE(scene->getRoot()->getChildByName("dim_layout")->isVisible());
}

TEST_F(ServiceButtons, MenuTabsSwitchTheListsAndTheAreaButtonOpensThePanel)
{
    ASSERT_NE(start(), nullptr);
    auto* tabs = scene->getRoot();
    click(tabs->getChildByName<anvil::Button>("button_menu_3"));
    // Tab names count from 1 and menus from 0, so button_menu_3 selects menu 2; button_menu_more
    // selects menu 4.
    EXPECT_EQ(scene->getCurrentMenu(), 2);
    auto* lists = tabs->getChildByName("menu_listview_bg");
    EXPECT_TRUE(lists->getChildByName("promo_menu_list_view")->isVisible());
    EXPECT_FALSE(lists->getChildByName("car_menu_list_view")->isVisible());
    click(tabs->getChildByName<anvil::Button>("button_menu_more"));
    EXPECT_EQ(scene->getCurrentMenu(), 4);
    EXPECT_TRUE(lists->getChildByName("statistic_scroll_view")->isVisible());

    // Clears the tabs' sounds so that the single click counted below belongs to the area button.
    audio().clearCalls();
    click(tabs->getChildByName("main_background")->getChildByName<anvil::Button>("button_city"));
    EXPECT_EQ(audio().effectCount("Assets/Music/sfx/click.mp3"), 1);
    EXPECT_NE(scene->getRoot()->getChildByTag(90), nullptr) << "the area panel";
}

TEST_F(ServiceButtons, TabsRespondToRealTouchesInTheGameLayout)
{
    // The fixture's layout puts all the tabs at one point, where a touch could not tell them
    // apart. The game's own layout has to be read and set before start() builds the scene.
    std::ifstream file(std::string(KW_RESOURCE_ROOT) + "/res/layouts/MainScene.json");
    std::stringstream text;
    text << file.rdbuf();
    useLayout(text.str());
    store().setBool("first_time_welcome", true);
    ASSERT_NE(start(), nullptr);
    auto* tab = scene->getRoot()->getChildByName<anvil::Button>("button_menu_2");
    ASSERT_NE(tab, nullptr);
    press(tab);
    EXPECT_EQ(scene->getCurrentMenu(), 1);
}

TEST_F(ServiceButtons, FailedCaptureAsksForPermissionWhichCallsTheActivity)
{
    ASSERT_NE(start(), nullptr);
    click(serviceButton("button_share")); // the null renderer cannot capture
    // The capture is answered on a later frame, so the popup does not exist right after the click.
    frames(2);
    ASSERT_EQ(popups().size(), 1u);
    Popup* message = popups()[0];
    EXPECT_EQ(message->getTitle(), "Permission");
    EXPECT_EQ(message->getMessage(), "Please grant permission and press again to share image");
    EXPECT_EQ(calls("share", "share"), 0u);
    // buttonsOf keeps the order of adding, so back() is the popup's last added button, the one
    // that asks the activity.
    press(buttonsOf(message).back());
    ASSERT_EQ(anvil::java().calls().size(), 1u);
    EXPECT_EQ(anvil::java().calls()[0].method, "requestStoragePermission");
    EXPECT_EQ(anvil::java().calls()[0].signature, "()V");
}

TEST_F(ServiceButtons, ACaptureAnsweredAfterItsSceneWentReachesNothing)
{
    // Two moments are tried: 2 frames after the switch, while the old scene is being replaced, and
    // 60 frames, about two seconds, when it has left the stage.
    for (const bool flipDone : {false, true}) {
        SCOPED_TRACE(flipDone ? "scene gone from the stage" : "scene being replaced");
        ASSERT_NE(start(), nullptr);
        const anvil::RefPtr<MainScene> old(scene); // kept to look at; the game must not touch it
        click(serviceButton("button_share"));     // answered, as a failure, on a later frame
        scene->switchCity(2);
        frames(flipDone ? 60 : 2);
        std::size_t messages = 0;
        // The old layer may have no root by now; an empty list then stands in and the count stays
        // 0.
        for (anvil::Node* child : old->getRoot() ? old->getRoot()->getChildren() : std::vector<anvil::Node*>{})
            if (dynamic_cast<Popup*>(child) != nullptr) ++messages;
        EXPECT_EQ(messages, 0u) << "no permission message on the scene that went";
        EXPECT_EQ(calls("share", "share"), 0u);
        // switchCity left area 2 as the current one; going back to 1 makes the next pass a real
        // switch again.
        store().setInt("current_city", 1);
    }
}

TEST_F(ServiceButtons, SuccessfulCaptureSharesTheImageWithTheStoreLink)
{
    ASSERT_NE(start(), nullptr);
    // The callback is called by hand because the null renderer cannot give a successful capture.
    scene->afterCaptured(true, "/sdcard/screenshot.png");
    ASSERT_EQ(calls("share", "share"), 1u);
    const auto lines = services.calls().lines();
    // This refers into the local copy above, so lines must live as long as shared is used.
    const std::string& shared = lines.back();
    EXPECT_NE(shared.find("#klonkwerk"), std::string::npos) << shared;
    EXPECT_NE(shared.find("/sdcard/screenshot.png"), std::string::npos) << shared;
    EXPECT_NE(shared.find(services.getStorePageLink()), std::string::npos) << shared;
}

TEST_F(ServiceButtons, ConnectionStatusShowsOrHidesTheTwoButtonsAndUnlocksAreStored)
{
    ASSERT_NE(start(), nullptr);
    scene->onConnectionStatus(1000);
    EXPECT_TRUE(serviceButton("button_leaderboard")->isVisible());
    EXPECT_TRUE(serviceButton("button_achievement")->isVisible());
    scene->onConnectionStatus(1001);
    EXPECT_FALSE(serviceButton("button_leaderboard")->isVisible());
    EXPECT_FALSE(serviceButton("button_achievement")->isVisible());

    scene->onAchievementUnlocked("Blacksmith Rookie", false);
    EXPECT_TRUE(store().getBool("Blacksmith Rookie"));
}

TEST_F(ServiceButtons, ScoresGoOutEveryFiveSecondsOnlyWhileSignedInClampedToInt32)
{
    ASSERT_NE(start(), nullptr);
    db().collectedGold = 5e12;
    db().zibbetRecord = 321;
    // 5.1 s runs the timer out while signed out: nothing is sent, yet the timer starts again at 5.
    // After 4.9 s more about 0.1 s is left, and the 0.2 s step then sends the scores.
    scene->updateLeaderboardScores(5.1f);
    EXPECT_EQ(calls("gameServices", "submitScore"), 0u) << "not signed in";

    services.gameServices().setSignedIn(true);
    scene->updateLeaderboardScores(4.9f);
    EXPECT_EQ(calls("gameServices", "submitScore"), 0u) << "the timer was set back to 5";
    scene->updateLeaderboardScores(0.2f);
    ASSERT_EQ(calls("gameServices", "submitScore"), 2u);
    const auto lines = services.calls().lines();
    // Gold is submitted before the record, so it is the last line but one. 5e12 does not fit in 32
    // bits and goes out as the largest value that does.
    EXPECT_NE(lines[lines.size() - 2].find("2147483647"), std::string::npos) << lines[lines.size() - 2];
    EXPECT_NE(lines.back().find("321"), std::string::npos) << lines.back();

    db().collectedGold = -3e12; // a save from before the penalty was bounded, or a hostile one
    scene->updateLeaderboardScores(5.1f);
    const auto after = services.calls().lines();
    // Four in all: the two from the first round and two more from this one.
    ASSERT_EQ(calls("gameServices", "submitScore"), 4u);
    EXPECT_NE(after[after.size() - 2].find("-2147483648"), std::string::npos) << after[after.size() - 2];
}

} // namespace
} // namespace scene_testing
