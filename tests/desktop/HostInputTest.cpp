// Scripted and window input reaching widgets: drags over frames, presses by button title, the mouse wheel.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "desktop/Host.h"
#include "desktop/HostProcess.h"
#include "desktop/InputScript.h"
#include "desktop/SceneQuery.h"
#include "desktop/WindowInput.h"
#include "engine/Engine.h"
#include "engine/TempFolder.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/node/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

namespace host {
namespace {

/// The game started headless, with a scene of our own pushed over it: buttons titled "OK" at three heights
/// (one hidden, one clipped away), one "Cancel", and a list that scrolls.
class HostInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.ok());
        HostOptions options;
        options.headless = true;
        options.dataDir = folder.path();
        options.startTimeMs = 1700000000000;
        options.seconds = 2.0;
        game = std::make_unique<Host>(options);
        std::string error;
        ASSERT_TRUE(game->start(error)) << error;
        // The game plays 45 frames by itself first, so the test's scene is pushed over one that is
        // already running.
        for (int i = 0; i < 45; ++i) game->stepFrame();

        auto* scene = anvil::Scene::create();
        list = anvil::ScrollView::create();
        // With the anchor at the lower left corner the list covers x 20 to 320 and y 100 to 500,
        // the numbers the drag and wheel tests aim at.
        list->setAnchorPoint({0.0f, 0.0f});
        list->setContentSize({300.0f, 400.0f});
        list->setPosition(20.0f, 100.0f);
        // 1200 points of content behind a 400 point window leave 800 points to scroll.
        list->setInnerContainerSize({300.0f, 1200.0f});
        list->setClippingEnabled(true);
        scene->addChild(list);
        // The three visible "OK" buttons are added at heights 300, 900 and 600, so the last drawn
        // is neither the highest nor the lowest and the two ways of choosing a button cannot be
        // confused.
        addButton(scene, "OK", {500.0f, 300.0f});
        addButton(scene, "OK", {500.0f, 900.0f});
        addButton(scene, "Cancel", {400.0f, 700.0f});
        addButton(scene, "OK", {560.0f, 600.0f});
        // Higher than the other "OK" buttons, so it would be the first from the top if hidden
        // buttons counted.
        addButton(scene, "OK", {500.0f, 1000.0f})->setVisible(false);
        // Inside the list, below what the list shows but still on screen.
        buried = anvil::Button::create();
        buried->ignoreContentAdaptWithSize(false);
        buried->setContentSize({100.0f, 60.0f});
        buried->setTitleText("OK");
        buried->setName("buried_ok");
        // At its top the list shows content y 800 to 1200, so this centre at 750 lies 50 points
        // below the window's lower edge, at screen y 50.
        buried->setPosition(150.0f, 750.0f);
        list->addChild(buried);
        buried->addTouchEventListener([this](anvil::Ref*, anvil::Widget::TouchEventType type) {
            if (type == anvil::Widget::TouchEventType::ENDED) pressed.push_back("buried");
        });
        anvil::director().pushScene(scene);
        // The frame lets the pushed scene take over before a test presses anything.
        game->stepFrame();
    }

    anvil::Button* addButton(anvil::Scene* scene, const std::string& title, anvil::Vec2 at)
    {
        auto* button = anvil::Button::create();
        button->ignoreContentAdaptWithSize(false);
        button->setContentSize({100.0f, 60.0f});
        button->setTitleText(title);
        button->setPosition(at);
        // The label joins title and height, as in "OK@600", which tells buttons of the same title
        // apart in pressed.
        const std::string label = title + "@" + std::to_string(static_cast<int>(at.y));
        // The label is captured by value because the listener outlives this call. Only a touch
        // that ends on the button is recorded, so a cancelled one leaves no entry.
        button->addTouchEventListener([this, label](anvil::Ref*, anvil::Widget::TouchEventType type) {
            if (type == anvil::Widget::TouchEventType::ENDED) pressed.push_back(label);
        });
        scene->addChild(button);
        return button;
    }

    anvil::testing::TempFolder folder;
    // Declared after the folder and so destroyed before it: the game is gone by the time its data
    // folder goes.
    std::unique_ptr<Host> game;
    // Both pointers lead into the pushed scene and are not owned here.
    anvil::ScrollView* list = nullptr;
    anvil::Button* buried = nullptr;
    std::vector<std::string> pressed;
};

TEST_F(HostInputTest, PressByTitleFindsTheFrontMostOrTheNthFromTheTop)
{
    std::string why;
    // Number 0 means the front-most button; numbers from 1 count down from the top of the screen.
    ASSERT_TRUE(game->pressTitled("OK", 0, why)) << why;
    EXPECT_EQ(pressed, std::vector<std::string>{"OK@600"}) << "the last drawn is in front";
    pressed.clear();
    const float buriedY = centreOf(buried).y;
    // Proves that the buried button is left out because the list clips it, not because it is off
    // the screen.
    ASSERT_TRUE(buriedY > 0.0f && buriedY < 100.0f) << "on screen, below the list's window: " << buriedY;
    for (int nth : {1, 2, 3}) ASSERT_TRUE(game->pressTitled("OK", nth, why)) << nth << ": " << why;
    EXPECT_EQ(pressed, (std::vector<std::string>{"OK@900", "OK@600", "OK@300"}))
        << "counted from the top of the screen; the hidden and the clipped buttons do not count";
    pressed.clear();
    // With a single button of that title, number 1 finds it just as 0 would.
    ASSERT_TRUE(game->pressTitled("Cancel", 1, why)) << why;
    EXPECT_EQ(pressed, std::vector<std::string>{"Cancel@700"});
}

TEST_F(HostInputTest, PressByTitleSaysWhyNothingWasPressed)
{
    // The lower-case "ok" shows that titles match by case. Asking for a fourth "OK" shows that the
    // hidden and the buried button are missing from the count too, and the last case pins the
    // singular wording.
    const std::pair<std::pair<std::string, int>, std::string> cases[] = {
        {{"Nope", 0}, "no visible button titled \"Nope\""},
        {{"ok", 0}, "no visible button titled \"ok\""},
        {{"OK", 4}, "3 visible buttons titled \"OK\", not 4"},
        {{"Cancel", 2}, "1 visible button titled \"Cancel\", not 2"},
    };
    for (const auto& [press, expected] : cases) {
        // A fresh string for each case, so no message can be left over from the case before.
        std::string why;
        EXPECT_FALSE(game->pressTitled(press.first, press.second, why));
        EXPECT_EQ(why, expected);
    }
    EXPECT_TRUE(pressed.empty());
}

TEST_F(HostInputTest, PressByNameTouchesOnlyWhatTheListShows)
{
    // Its centre lies on screen, below the list's window: a touch there would reach nothing of the list.
    std::string why;
    EXPECT_FALSE(game->press("buried_ok", why));
    EXPECT_EQ(why, "widget 'buried_ok' is out of sight (off screen or scrolled out of its list); drag it into view first");
    EXPECT_TRUE(pressed.empty());

    // The button's centre rises from screen y 50 to 350, well inside the list's 100 to 500.
    list->scrollBy({0.0f, 300.0f}); // what lay 300 points further down now shows
    ASSERT_TRUE(game->press("buried_ok", why)) << why;
    EXPECT_EQ(pressed, std::vector<std::string>{"buried"});

    // A name that is not there gets another message than a widget that is merely out of sight.
    EXPECT_FALSE(game->press("nothing_of_that_name", why));
    EXPECT_EQ(why, "no visible widget 'nothing_of_that_name'");
}

TEST_F(HostInputTest, DragMovesTheFingerOverTheFramesAndScrollsTheList)
{
    int moves = 0;
    auto* watcher = anvil::TouchListener::create();
    // Answering true claims the touch, so the watcher is told of its moves. The list must still
    // receive them as well, which the scroll offset below confirms.
    watcher->onTouchBegan = [](anvil::Touch*) { return true; };
    watcher->onTouchMoved = [&moves](anvil::Touch*) { ++moves; };
    anvil::events().addEventListenerWithFixedPriority(watcher, -1000);

    // Dragging the content up by 300 points shows what lies 300 points further down.
    const InputScript script = parseInputScript("0.5 drag 170 150 170 450 0.5\n", "drag.txt");
    ASSERT_TRUE(script.ok()) << script.error;
    game->runHeadless(script);
    EXPECT_FALSE(game->isDragging());
    // The finger travels from y 150 to 450, both inside the list, and the content follows it point
    // for point.
    EXPECT_NEAR(list->getScrollOffset().y, 300.0f, 0.5f);
    EXPECT_GE(moves, 14) << "about one move a frame for half a second";
    // The finger passes over the list without pressing any button.
    EXPECT_TRUE(pressed.empty());
}

TEST_F(HostInputTest, ADragCutShortByTheBackgroundIsCancelled)
{
    // No frame is stepped after this, so the two-second drag is certain to be unfinished when the
    // game goes to the background.
    game->startDrag({170.0f, 150.0f}, {170.0f, 450.0f}, 2.0);
    EXPECT_TRUE(game->isDragging());
    game->enterBackground();
    EXPECT_FALSE(game->isDragging());
    game->enterForeground(0.0);
    // The host dropping its drag is not enough: the list must have let go of the finger too, or it
    // would still be held after the return.
    EXPECT_FALSE(list->isDragging());
}

TEST_F(HostInputTest, TheWheelScrollsTheListUnderThePointer)
{
    WindowInput input;
    // Window and design have the same size, so a window pixel equals a design point and only the
    // direction of y differs.
    input.setFit(WindowFit::of({640.0f, 1136.0f}, {640.0f, 1136.0f}));
    // Window pixels count down from the top: the list shows design y 100 to 500.
    const anvil::Vec2 overTheList{170.0f, 1136.0f - 300.0f};
    // The pointer is at window y 836, which is design y 300, the middle of the list. A negative
    // turn raises the offset, so three notches down and one back leave two.
    ASSERT_TRUE(input.mouseWheel(overTheList, -3.0f)); // towards the user: further down the list
    EXPECT_FLOAT_EQ(list->getScrollOffset().y, 3.0f * WindowInput::kPointsPerNotch);
    ASSERT_TRUE(input.mouseWheel(overTheList, 1.0f));
    EXPECT_FLOAT_EQ(list->getScrollOffset().y, 2.0f * WindowInput::kPointsPerNotch);
    // Ten notches up are more than the two that remain, so the offset stops at 0 instead of going
    // negative.
    ASSERT_TRUE(input.mouseWheel(overTheList, 10.0f));
    EXPECT_FLOAT_EQ(list->getScrollOffset().y, 0.0f) << "kept at the top";
    // This point is at x 600, right of the list's edge at 320, so the wheel reports that nothing
    // took it and the offset stays as it was.
    EXPECT_FALSE(input.mouseWheel({600.0f, 100.0f}, -1.0f)) << "no list under the pointer";
    EXPECT_FLOAT_EQ(list->getScrollOffset().y, 0.0f);
}

class HostScript : public testing::HostDataFolder {
protected:
    std::string writeScript(const std::string& text)
    {
        // Each call overwrites the same file, so a test has one script at a time. The temporary
        // stream closes within its statement, and the text is on disk before the path is returned.
        const std::string path = folder.file("input.txt");
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(HostScript, APressThatFindsNoButtonSaysSoInOneLineNamingTheLine)
{
    const testing::HostOutput run = testing::runHost(
        "--headless --seconds 2 --data-dir " + dataDir + " --input " + writeScript("# nothing to press yet\n1 press \"Nope\" 2\n"));
    // A press that finds nothing is reported but does not fail the run.
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("klonkwerk: line 2: no visible button titled \"Nope\"\n"), std::string::npos) << run.out;
}

TEST_F(HostScript, AnsweringTheFirstMessageLetsTheTapsGoOnEarning)
{
    // 25 coins by hand open the forge with a message; its "OK" must be pressed for taps to count again.
    const testing::HostOutput run = testing::runHost(
        "--headless --seconds 20 --tap-rate 3 --start-time 1700000000000 --summary --data-dir " + dataDir +
            " --input " + writeScript("10 press \"OK\"\n"),
        testing::HostErrors::Dropped);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const nlohmann::json summary = testing::summaryOf(run.out);
    ASSERT_TRUE(summary.is_object()) << run.out;
    // Three taps a second for 20 seconds make about 60 taps, some 30 of them after the press at 10
    // seconds. If the message stayed open, earning would stop soon after 25 coins, so a total
    // above 40 shows that the taps counted again.
    EXPECT_GT(summary["collected_gold"].get<double>(), 40.0);
}

class HostServiceButtons : public testing::HostSaveFolder {};

TEST_F(HostServiceButtons, TheShareButtonBelowTheStatisticsFoldIsPressedOnceScrolledTo)
{
    // The save holds 1000 coins in area 1, past the first 25 that bring the tabs, so the script
    // can open the statistics at once.
    seedSave({{1, 1000.0, 1000.0}});
    const std::string shot = dataDir + "/sdcard/screenshot.png";
    // The statistics view opens at its top; the share button lies below what it shows.
    testing::HostOutput output = run("1 press button_menu_more\n1.5 press button_share\n", 3.0);
    ASSERT_EQ(output.exitCode, 0) << output.out;
    EXPECT_NE(output.out.find("klonkwerk: line 2: widget 'button_share' is out of sight"), std::string::npos)
        << output.out;
    // The refused press must not have reached the button, or the picture would be there.
    EXPECT_FALSE(std::filesystem::exists(shot));

    // The same save is played again, now with a drag that ends at 2 seconds; the half second
    // before the press lets the view come to rest.
    play("1 press button_menu_more\n1.5 drag 320 100 320 500 0.5\n2.5 press button_share\n", 4.0);
    EXPECT_TRUE(std::filesystem::exists(shot)) << "the share captures the screen into the phone's folder";
}

} // namespace
} // namespace host
