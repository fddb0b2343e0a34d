// Test fixture for the main scene: an engine on a fresh data folder, a manual clock, the fake services kit,
// a main layout with every widget the scene looks up, and helpers to run the scene and touch it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/LogCapture.h"
#include "engine/TempFolder.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/node/Scene.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/economy/City.h"
#include "game/economy/UpgradeDatabase.h"
#include "game/economy/UpgradeItem.h"
#include "game/scene/MainScene.h"
#include "game/ui/Popup.h"
#include "services/FakeServices.h"
#include "services/Services.h"

namespace scene_testing {

inline constexpr std::int64_t kStartMs = 1'700'000'000'000;

/// A main layout with every widget the scene looks up, by name and kind, and nothing in the tap band.
inline std::string fullLayout()
{
    std::string buttons;
    const char* topButtons[] = {"button_skill_1", "button_skill_2", "button_skill_3", "button_skill_4",
                                "button_skill_5", "button_menu_1",  "button_menu_2",  "button_menu_3",
                                "button_menu_4",  "button_menu_more"};
    for (const char* name : topButtons) {
        buttons += std::string(R"({"kind": "Button", "name": ")") + name + R"(", "position": [20, 1100]},)";
    }
    return std::string(R"({
  "version": 1,
  "root": {
    "kind": "Node", "name": "MainScene", "size": [640, 1136],
    "children": [
      {"kind": "ImageView", "name": "main_background", "size": [640, 1136], "children": [
        {"kind": "Button", "name": "button_city", "position": [600, 1000]},
        {"kind": "ImageView", "name": "tap_progress_bar_bg", "position": [320, 1000], "children": [
          {"kind": "LoadingBar", "name": "tap_progress_bar"}
        ]},
        {"kind": "Sprite", "name": "tv"},
        {"kind": "Node", "name": "car", "customClass": "CarReader", "file": "Car", "position": [320, 200]}
      ]},
      {"kind": "Node", "name": "zibbet_fever", "customClass": "ZibbetFeverReader", "visible": false},
      {"kind": "Text", "name": "text_city_name", "text": "", "position": [320, 1120]},
      {"kind": "Text", "name": "text_city_des", "text": "", "position": [320, 1110]},
      {"kind": "Layout", "name": "panel_info", "position": [0, 1050], "children": [
        {"kind": "Text", "name": "text_collected_gold", "text": ""},
        {"kind": "Text", "name": "text_zibbet_price", "text": ""},
        {"kind": "Text", "name": "text_zibbet_min", "text": ""}
      ]},
      {"kind": "Sprite", "name": "bg_x2_time", "position": [500, 1050], "children": [
        {"kind": "Text", "name": "text_x2_time", "text": ""}
      ]},
      {"kind": "Sprite", "name": "button_summon", "visible": false},
      {"kind": "Sprite", "name": "vendaro", "visible": false},
      )") + buttons + R"(
      {"kind": "ImageView", "name": "menu_listview_bg", "size": [640, 500], "children": [
        {"kind": "ListView", "name": "car_menu_list_view", "size": [640, 400]},
        {"kind": "ListView", "name": "recipe_menu_list_view", "size": [640, 400]},
        {"kind": "ListView", "name": "promo_menu_list_view", "size": [640, 400]},
        {"kind": "ListView", "name": "item_menu_list_view", "size": [640, 400]},
        {"kind": "ScrollView", "name": "statistic_scroll_view", "size": [640, 400], "children": [
          {"kind": "Button", "name": "button_setting"},
          {"kind": "Button", "name": "button_game_center", "visible": false},
          {"kind": "Button", "name": "button_rate"},
          {"kind": "Button", "name": "button_leaderboard"},
          {"kind": "Button", "name": "button_achievement"},
          {"kind": "Button", "name": "button_share"},
          {"kind": "Text", "name": "stat_total_income", "text": ""},
          {"kind": "Text", "name": "stat_speaker_multiplier", "text": ""},
          {"kind": "Text", "name": "stat_customer_delay", "text": ""},
          {"kind": "Text", "name": "stat_murrow_friend_delay", "text": ""},
          {"kind": "Text", "name": "stat_zibbet_min_record", "text": ""},
          {"kind": "Text", "name": "stat_customer_type", "text": ""}
        ]},
        {"kind": "Layout", "name": "layout_welcome", "size": [640, 400], "visible": false}
      ]},
      {"kind": "Layout", "name": "dim_layout", "size": [640, 1136], "visible": false}
    ]
  }
})";
}

class SceneTest : public ::testing::Test {
protected:
    SceneTest() : engine(makeConfig(folder.path())), scopedServices(services)
    {
        auto manual = std::make_unique<anvil::ManualClock>(kStartMs);
        clock = manual.get();
        engine.setClock(std::move(manual));
        clock->setLocalHour(10);
        anvil::files().addSearchPath("res");
        anvil::spriteFrames().addSpriteFramesWithFile("Assets/blacksmith_spritesheet.plist");
        useLayout(fullLayout());
    }

    ~SceneTest() override
    {
        if (anvil::director().getRunningScene() != nullptr) {
            anvil::director().replaceScene(anvil::Scene::create());
            frames(2);
        }
        anvil::ReleasePool::instance().drain();
        CurrentCity.reset();
    }

    static anvil::EngineConfig makeConfig(const std::string& writable)
    {
        anvil::EngineConfig config;
        config.resourceRoot = KW_RESOURCE_ROOT;
        config.writablePath = writable;
        return config;
    }

    /// Makes the main layout of the next scenes this text (a folder searched before the game's resources).
    void useLayout(const std::string& text)
    {
        const std::string folderPath = folder.file("layouts-override/");
        std::filesystem::create_directories(folderPath + "layouts");
        std::ofstream(folderPath + "layouts/MainScene.json") << text;
        anvil::files().addSearchPath(folderPath, true);
        anvil::layouts().clearCache();
    }

    /// Builds and runs a main scene, lets it enter the stage, and returns its layer.
    MainScene* start()
    {
        anvil::Scene* built = MainScene::createScene();
        if (anvil::director().getRunningScene() == nullptr) {
            anvil::director().runWithScene(built);
        } else {
            anvil::director().replaceScene(built);
        }
        frames(1);
        scene = dynamic_cast<MainScene*>(anvil::director().getRunningScene()->getChildByTag(MainScene::kLayerTag));
        return scene;
    }

    void frames(int n, float dt = 1.0f / 30.0f)
    {
        for (int i = 0; i < n; ++i) anvil::director().mainLoop(dt);
    }
    void seconds(float s) { frames(static_cast<int>(s * 30.0f + 0.5f)); }
    /// Moves the clock on by whole seconds, then plays a second of frames so that the one-second checks see it.
    void waitSeconds(std::int64_t s)
    {
        clock->advanceMs(s * 1000);
        frames(31);
    }

    /// A press and release at a scene point.
    void touch(anvil::Vec2 point)
    {
        const int id = nextTouch++;
        anvil::events().touchBegan(id, point);
        anvil::events().touchEnded(id, point);
    }
    /// A press and release at a height of the screen, given as a fraction.
    void touchAtHeight(float fraction)
    {
        const anvil::Size visible = anvil::director().getVisibleSize();
        touch(anvil::Vec2(visible.width / 2.0f, visible.height * fraction));
    }
    /// A manual tap in the middle of the tap band.
    void tapBand() { touchAtHeight(0.67f); }
    /// A press and release at the middle of a node.
    void press(const anvil::Node* node)
    {
        const anvil::Size& size = node->getContentSize();
        touch(node->convertToWorldSpace(anvil::Vec2(size.width / 2.0f, size.height / 2.0f)));
    }

    /// A release on the row's buy button, as a finger gives it.
    static void buy(UpgradeItem* item) { item->upgradeClicked(item->buyButton, anvil::Widget::TouchEventType::ENDED); }

    /// The first button with the tag among the node's descendants (the close button sits on the title piece).
    static anvil::Button* buttonTagged(const anvil::Node* node, int tag)
    {
        for (anvil::Node* child : node->getChildren()) {
            auto* button = dynamic_cast<anvil::Button*>(child);
            if (button != nullptr && button->getTag() == tag) return button;
            if (anvil::Button* found = buttonTagged(child, tag)) return found;
        }
        return nullptr;
    }

    /// Lets the popup's pop-in finish, then presses its button with the tag (action or close).
    void pressPopupButton(Popup* popup, int tag)
    {
        seconds(0.3f);
        anvil::Button* button = buttonTagged(popup, tag);
        ASSERT_NE(button, nullptr) << "the popup has no button with tag " << tag;
        press(button);
        frames(1);
    }
    /// Presses the popup's action button (after its pop-in).
    void confirm(Popup* popup) { pressPopupButton(popup, Popup::kActionTag); }

    [[nodiscard]] bool wasLogged(const std::string& part) const { return logs.countContaining({part}) > 0; }

    /// The popups on the scene's root, in draw order.
    [[nodiscard]] std::vector<Popup*> popups() const
    {
        std::vector<Popup*> found;
        for (anvil::Node* child : scene->getRoot()->getChildren())
            if (auto* popup = dynamic_cast<Popup*>(child)) found.push_back(popup);
        return found;
    }

    /// The popup's buttons (its own children), in the order added.
    static std::vector<anvil::Button*> buttonsOf(const anvil::Node* popup)
    {
        std::vector<anvil::Button*> buttons;
        for (anvil::Node* child : popup->getChildren())
            if (auto* button = dynamic_cast<anvil::Button*>(child)) buttons.push_back(button);
        return buttons;
    }

    anvil::KeyValueStore& store() { return anvil::store(); }
    [[nodiscard]] UpgradeDatabase& db() const { return *scene->getDb(); }

    anvil::testing::TempFolder folder;
    anvil::Engine engine;
    kit::FakeServices services;
    kit::ScopedServices scopedServices;
    anvil::ManualClock* clock = nullptr;
    MainScene* scene = nullptr;
    anvil::testing::LogCapture logs;
    int nextTouch = 1;
};

} // namespace scene_testing
