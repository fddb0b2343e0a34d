// Test fixture for the cart, the fever banner and the flying friend: engine, running scene and both readers.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/LogCapture.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/node/Scene.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/economy/City.h"
#include "game/economy/UpgradeDatabase.h"
#include "game/economy/UpgradeItem.h"
#include "game/scene/CarReader.h"
#include "game/scene/ZibbetFeverReader.h"
#include "tests/game/ui/UiFixture.h"

namespace cart_testing {

inline constexpr std::int64_t kStartMs = 1'700'000'000'000;

inline anvil::EngineConfig configWithFrame(anvil::Size frame = anvil::Size(640.0f, 1136.0f))
{
    anvil::EngineConfig config = ui_testing::defaultConfig();
    config.frameSize = frame;
    return config;
}

/// An engine on the project's resources with a manual clock, a running scene and both layout readers
/// registered; cave lists are made by hand.
class CartTest : public ui_testing::UiTest {
protected:
    explicit CartTest(const anvil::EngineConfig& config = configWithFrame()) : UiTest(config)
    {
        CarReader::registerWith(anvil::layouts());
        ZibbetFeverReader::registerWith(anvil::layouts());
    }

    ~CartTest() override
    {
        CurrentCity.reset();
        CarReader::purge();
        ZibbetFeverReader::purge();
    }

    /// The main layout, loaded with the readers, added to the running scene.
    anvil::Node* loadMainLayout()
    {
        anvil::Node* root = anvil::layouts().load("MainScene");
        if (root != nullptr) scene->addChild(root);
        return root;
    }

    /// Sets the cave item at index (0 to 6) of db to a level and progress, adding items up to it.
    static void setCave(UpgradeDatabase& db, std::size_t index, int level, int progress, bool maxed = false)
    {
        while (db.caveItems.size() <= index) {
            UpgradeItem* item = UpgradeItem::create();
            item->setCurrentLevel(1);
            item->setCurrentProgressLv(1);
            db.caveItems.pushBack(item);
        }
        UpgradeItem* item = db.caveItems[index];
        item->setCurrentLevel(level);
        item->setCurrentProgressLv(progress);
        item->setMaxed(maxed);
    }

    [[nodiscard]] bool wasLogged(const std::string& part) const { return logs.countContaining({part}) > 0; }

    anvil::testing::LogCapture logs;
};

} // namespace cart_testing
