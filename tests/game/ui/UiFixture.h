// A fresh engine with a running scene, a manual clock and touch helpers for the popup and panel tests.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/node/Scene.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"

namespace ui_testing {

inline constexpr const char* kClickSound = "Assets/Music/sfx/click.mp3";

inline anvil::RecordingAudio& recordingAudio() { return dynamic_cast<anvil::RecordingAudio&>(anvil::audio()); }
/// How many click sounds were played so far.
inline int clickCount() { return recordingAudio().effectCount(kClickSound); }

/// The engine settings of these tests: the project's resources, everything else in memory.
inline anvil::EngineConfig defaultConfig()
{
    anvil::EngineConfig config;
    config.resourceRoot = KW_RESOURCE_ROOT;
    return config;
}

class UiTest : public ::testing::Test {
protected:
    explicit UiTest(const anvil::EngineConfig& config = defaultConfig()) : engine(config)
    {
        auto manual = std::make_unique<anvil::ManualClock>(1'700'000'000'000LL);
        clock = manual.get();
        engine.setClock(std::move(manual));
        anvil::files().addSearchPath("res");
        anvil::spriteFrames().addSpriteFramesWithFile("Assets/blacksmith_spritesheet.plist");
        scene = anvil::Scene::create();
        anvil::director().runWithScene(scene);
        frames(1);
    }

    /// Runs n frames of dt seconds each.
    void frames(int n, float dt = 1.0f / 30.0f)
    {
        for (int i = 0; i < n; ++i) anvil::director().mainLoop(dt);
    }

    /// Runs frames of 1/30 s until about the given number of seconds has passed.
    void seconds(float s) { frames(static_cast<int>(s * 30.0f + 0.5f)); }

    static int clicks() { return clickCount(); }

    /// The scene point at the middle of a node's rectangle.
    static anvil::Vec2 centreOf(const anvil::Node* node)
    {
        const anvil::Size& size = node->getContentSize();
        return node->convertToWorldSpace(anvil::Vec2(size.width / 2.0f, size.height / 2.0f));
    }

    /// A press and release at the middle of the node.
    static void tap(const anvil::Node* node)
    {
        const anvil::Vec2 point = centreOf(node);
        anvil::events().touchBegan(1, point);
        anvil::events().touchEnded(1, point);
    }

    /// A press at the node that ends as cancelled.
    static void cancelledPress(const anvil::Node* node)
    {
        const anvil::Vec2 point = centreOf(node);
        anvil::events().touchBegan(1, point);
        anvil::events().touchCancelled(1, point);
    }

    /// A press at the node that only moves and is still held.
    static void movedPress(const anvil::Node* node)
    {
        const anvil::Vec2 point = centreOf(node);
        anvil::events().touchBegan(1, point);
        anvil::events().touchMoved(1, point + anvil::Vec2(1.0f, 0.0f));
    }

    anvil::Engine engine;
    anvil::ManualClock* clock = nullptr;
    anvil::Scene* scene = nullptr;
};

} // namespace ui_testing
