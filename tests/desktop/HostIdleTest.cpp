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

class HostIdle : public testing::HostDataFolder {
protected:
    /// Runs the game for seconds, tapping enough to pass the first area's 25 coins, with the script.
    MainScene* run(const std::string& script, double seconds)
    {
        HostOptions options;
        options.headless = true;
        options.dataDir = folder.file("data");
        options.startTimeMs = 1700000000000;
        options.seconds = seconds;
        options.tapRate = 10.0;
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
    MainScene* scene = run("6 background\n7 foreground 20\n", 8.0);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(popupsTitled(*scene, "Work Report!"), 0);
    EXPECT_LT(scene->getDb()->currentGold, scene->getAwayEarnings(3600));
}

} // namespace
} // namespace host
