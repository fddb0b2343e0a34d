// The game in the headless host going to the background and coming back an hour later: the hour is paid
// with its work report.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "desktop/Host.h"
#include "desktop/HostProcess.h"
#include "desktop/InputScript.h"
#include "desktop/SceneQuery.h"
#include "engine/Engine.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "game/economy/UpgradeDatabase.h"
#include "game/scene/MainScene.h"
#include "game/ui/Popup.h"

namespace host {
namespace {

/// The main scene's open popups with this title.
int popupsTitled(const MainScene& scene, const std::string& title)
{
    int count = 0;
    for (anvil::Node* child : scene.getRoot()->getChildren()) {
        auto* popup = dynamic_cast<Popup*>(child);
        if (popup != nullptr && popup->getTitle() == title) ++count;
    }
    return count;
}

/// How many popups the main scene has open.
int openPopups(const MainScene& scene)
{
    int count = 0;
    for (anvil::Node* child : scene.getRoot()->getChildren()) count += dynamic_cast<Popup*>(child) != nullptr ? 1 : 0;
    return count;
}

class HostIdle : public testing::HostDataFolder {
protected:
    /// Runs the game for seconds with the script, tapping (by default) enough to pass the first area's 25 coins.
    MainScene* run(const std::string& script, double seconds, const std::string& data = "data", double tapRate = 10.0)
    {
        HostOptions options;
        options.headless = true;
        options.dataDir = folder.file(data);
        options.startTimeMs = 1700000000000;
        options.seconds = seconds;
        options.tapRate = tapRate;
        game = std::make_unique<Host>(options);
        std::string error;
        EXPECT_TRUE(game->start(error)) << error;
        const InputScript input = parseInputScript(script, "away.txt");
        EXPECT_TRUE(input.ok()) << input.error;
        game->runHeadless(input);
        return dynamic_cast<MainScene*>(sceneLayer(anvil::director().getRunningScene()));
    }

    std::unique_ptr<Host> game;
};

TEST_F(HostIdle, AnHourAwayIsPaidWithItsReport)
{
    MainScene* scene = run("6 background\n7 foreground 3600\n", 8.0);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(popupsTitled(*scene, "Work Report!"), 1);
    // The report's hour alone is worth more than the eight seconds of play could bring.
    const double hour = scene->getAwayEarnings(3600);
    ASSERT_GT(hour, 0.0);
    EXPECT_GE(scene->getDb()->currentGold, hour);
}

TEST_F(HostIdle, ShortTimeAwayPaysNothing)
{
    // The run ends at the return: its coins are those of the moment it left, not a coin more.
    MainScene* scene = run("6 background\n", 6.0, "stayed");
    ASSERT_NE(scene, nullptr);
    const double whenLeaving = scene->getDb()->currentGold;
    ASSERT_GT(whenLeaving, 0.0);

    scene = run("6 background\n7 foreground 20\n", 7.0);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(popupsTitled(*scene, "Work Report!"), 0);
    EXPECT_EQ(scene->getDb()->currentGold, whenLeaving);
}

TEST_F(HostIdle, ScriptedInputWhileInTheBackgroundNeverReachesTheGame)
{
    // Scripted taps alone, below the 25 coins whose greeting would take every touch.
    const std::string before = "1 tap\n1.5 tap\n2 background\n";
    const std::string after = "3 foreground 0\n3.5 tap\n";
    MainScene* scene = run(before + after, 4.0, "untouched", 0.0);
    ASSERT_NE(scene, nullptr);
    const double coins = scene->getDb()->currentGold;
    const long taps = scene->getDb()->tapCount;
    const int popups = openPopups(*scene);
    ASSERT_GT(coins, 0.0);

    const std::string away = "2.2 tap\n2.3 touch 320 700\n2.4 drag 320 700 320 650 0.1\n2.6 key back\n";
    scene = run(before + away + after, 4.0, "touched", 0.0);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getDb()->tapCount, taps);
    EXPECT_EQ(scene->getDb()->currentGold, coins);
    EXPECT_EQ(openPopups(*scene), popups) << "the back key asked nothing";
}

} // namespace
} // namespace host
