// Engines for the game's benchmarks: a fresh folder with a real store file, a hand-set clock, the resources.
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/KeyValueStore.h"
#include "game/economy/City.h"
#include "game/scene/MainScene.h"
#include "services/FakeServices.h"

/// An engine for one benchmark on the project's resources with a manual clock; given a name, it plays on a
/// fresh folder "/tmp/kw-NAME-bench-XXXXXX" with its store in a real "settings.db3" there, removed at the end.
class BenchEngine {
public:
    static constexpr std::int64_t kStartMs = 1'700'000'000'000;

    /// No writable folder: the store stays in memory.
    BenchEngine() { start(); }
    explicit BenchEngine(const std::string& name)
    {
        std::string pattern = "/tmp/kw-" + name + "-bench-XXXXXX";
        if (const char* made = ::mkdtemp(pattern.data())) folder_ = std::string(made) + "/";
        start();
        if (!folder_.empty()) engine_->setStore(anvil::KeyValueStore::open(folder_ + "settings.db3"));
    }
    ~BenchEngine()
    {
        anvil::ReleasePool::instance().drain();
        CurrentCity.reset();
        engine_.reset();
        if (quiet_) anvil::setLogToStdout(true);
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    BenchEngine(const BenchEngine&) = delete;
    BenchEngine& operator=(const BenchEngine&) = delete;

    /// The writable folder with its closing slash; empty when there is none.
    [[nodiscard]] const std::string& folder() const { return folder_; }
    [[nodiscard]] anvil::ManualClock& clock() const { return *clock_; }

    /// The "res" search path and the game's sprite sheet.
    static void loadResources()
    {
        anvil::files().addSearchPath("res");
        anvil::spriteFrames().addSpriteFramesWithFile("Assets/blacksmith_spritesheet.plist");
    }
    /// Keeps the log off standard output until the engine is gone.
    void quietLog()
    {
        anvil::setLogToStdout(false);
        quiet_ = true;
    }

private:
    void start()
    {
        anvil::EngineConfig config;
        config.resourceRoot = KW_RESOURCE_ROOT;
        config.writablePath = folder_;
        engine_ = std::make_unique<anvil::Engine>(config);
        auto clock = std::make_unique<anvil::ManualClock>(kStartMs);
        clock_ = clock.get();
        engine_->setClock(std::move(clock));
    }

    std::string folder_;
    std::unique_ptr<anvil::Engine> engine_;
    anvil::ManualClock* clock_ = nullptr;
    bool quiet_ = false;
};

/// A benchmark engine for the game's scenes: the fake services installed, the log quiet, the resources loaded
/// and the welcome already seen; whatever scene runs is replaced and let go at the end.
class BenchScene : public BenchEngine {
public:
    static constexpr float kFrame = 1.0f / 30.0f;

    explicit BenchScene(const std::string& name) : BenchEngine(name)
    {
        quietLog();
        loadResources();
        anvil::store().setBool("first_time_welcome", true);
    }
    ~BenchScene()
    {
        anvil::director().replaceScene(anvil::Scene::create());
        anvil::director().mainLoop(kFrame);
        anvil::ReleasePool::instance().drain();
    }
    BenchScene(const BenchScene&) = delete;
    BenchScene& operator=(const BenchScene&) = delete;

    /// Runs a new main scene and plays its first frame.
    static void runMainScene()
    {
        anvil::director().runWithScene(MainScene::createScene());
        anvil::director().mainLoop(kFrame);
    }
    /// The main scene's layer in the running scene, or null.
    [[nodiscard]] static MainScene* runningMainScene()
    {
        return dynamic_cast<MainScene*>(anvil::director().getRunningScene()->getChildByTag(MainScene::kLayerTag));
    }
    /// The scene given; null, with the benchmark skipped, when there is none.
    [[nodiscard]] static MainScene* sceneOrSkip(benchmark::State& state, MainScene* scene)
    {
        if (scene == nullptr) state.SkipWithError("no main scene");
        return scene;
    }

private:
    kit::FakeServices services_;
    kit::ScopedServices scoped_{services_};
};
