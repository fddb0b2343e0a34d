// Benchmarks of an area switch: the switch itself (the new main scene built), and the whole flip until it runs.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/node/Scene.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/KeyValueStore.h"
#include "game/economy/City.h"
#include "game/scene/MainScene.h"
#include "services/FakeServices.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;

/// A player with areas 1 and 3 open, on an engine with a real store file and the game's resources.
class AreaBench {
public:
    AreaBench()
    {
        char pattern[] = "/tmp/kw-area-bench-XXXXXX";
        if (const char* made = ::mkdtemp(pattern)) folder_ = std::string(made) + "/";
        anvil::EngineConfig config;
        config.resourceRoot = KW_RESOURCE_ROOT;
        config.writablePath = folder_;
        engine_ = std::make_unique<anvil::Engine>(config);
        engine_->setClock(std::make_unique<anvil::ManualClock>(1'700'000'000'000));
        services_ = std::make_unique<kit::FakeServices>();
        scoped_ = std::make_unique<kit::ScopedServices>(*services_);
        anvil::setLogToStdout(false);
        anvil::files().addSearchPath("res");
        anvil::spriteFrames().addSpriteFramesWithFile("Assets/blacksmith_spritesheet.plist");
        anvil::store().setBool("first_time_welcome", true);
        for (int id : {1, 3}) {
            anvil::store().setDouble("current_gold_" + std::to_string(id), 1000.0);
            anvil::store().setDouble("collected_gold_" + std::to_string(id), 1000.0);
        }
        anvil::director().runWithScene(MainScene::createScene());
        anvil::director().mainLoop(kFrame);
    }
    ~AreaBench()
    {
        anvil::director().replaceScene(anvil::Scene::create());
        anvil::director().mainLoop(kFrame);
        anvil::ReleasePool::instance().drain();
        scoped_.reset();
        services_.reset();
        CurrentCity.reset();
        engine_.reset();
        anvil::setLogToStdout(true);
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    AreaBench(const AreaBench&) = delete;
    AreaBench& operator=(const AreaBench&) = delete;

    [[nodiscard]] static MainScene* mainScene()
    {
        return dynamic_cast<MainScene*>(anvil::director().getRunningScene()->getChildByTag(MainScene::kLayerTag));
    }
    /// The area the next switch goes to: the other of the two open ones.
    [[nodiscard]] static int otherArea() { return CurrentCity && CurrentCity->id == 1 ? 3 : 1; }
    /// Steps frames until the flip has ended and the new scene runs.
    static void runFlip()
    {
        do {
            anvil::director().mainLoop(kFrame);
        } while (dynamic_cast<anvil::TransitionScene*>(anvil::director().getRunningScene()) != nullptr);
        anvil::director().mainLoop(kFrame);
    }

private:
    std::string folder_;
    std::unique_ptr<anvil::Engine> engine_;
    std::unique_ptr<kit::FakeServices> services_;
    std::unique_ptr<kit::ScopedServices> scoped_;
};

/// The switch as the card's handler runs it: the area stored, the listeners dropped, the new scene built.
void BM_AreaSwitch(benchmark::State& state)
{
    AreaBench bench;
    for (auto _ : state) {
        AreaBench::mainScene()->switchCity(AreaBench::otherArea());
        state.PauseTiming();
        AreaBench::runFlip();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AreaSwitch)->Unit(benchmark::kMillisecond);

/// The switch and the 1 s flip's 31 frames (both scenes drawn) until the new area's scene runs.
void BM_AreaSwitchThroughTheFlip(benchmark::State& state)
{
    AreaBench bench;
    for (auto _ : state) {
        AreaBench::mainScene()->switchCity(AreaBench::otherArea());
        AreaBench::runFlip();
    }
}
BENCHMARK(BM_AreaSwitchThroughTheFlip)->Unit(benchmark::kMillisecond);

} // namespace
