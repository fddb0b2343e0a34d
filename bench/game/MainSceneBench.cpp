// Benchmarks of the main scene: building it on a later start, and one manual tap with its buyer.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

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

namespace {

/// An engine on a fresh temporary folder with the game's resources, the fake services and a real store file.
class SceneBench {
public:
    SceneBench()
    {
        char pattern[] = "/tmp/kw-scene-bench-XXXXXX";
        if (const char* made = ::mkdtemp(pattern)) folder_ = std::string(made) + "/";
        anvil::EngineConfig config;
        config.resourceRoot = KW_RESOURCE_ROOT;
        config.writablePath = folder_;
        engine_ = std::make_unique<anvil::Engine>(config);
        engine_->setClock(std::make_unique<anvil::ManualClock>(1'700'000'000'000));
        engine_->setStore(anvil::KeyValueStore::open(folder_ + "settings.db3"));
        services_ = std::make_unique<kit::FakeServices>();
        scoped_ = std::make_unique<kit::ScopedServices>(*services_);
        anvil::setLogToStdout(false);
        anvil::files().addSearchPath("res");
        anvil::spriteFrames().addSpriteFramesWithFile("Assets/blacksmith_spritesheet.plist");
        anvil::store().setBool("first_time_welcome", true);
    }
    ~SceneBench()
    {
        anvil::director().replaceScene(anvil::Scene::create());
        anvil::director().mainLoop(1.0f / 30.0f);
        anvil::ReleasePool::instance().drain();
        scoped_.reset();
        services_.reset();
        CurrentCity.reset();
        engine_.reset();
        anvil::setLogToStdout(true);
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    SceneBench(const SceneBench&) = delete;
    SceneBench& operator=(const SceneBench&) = delete;

    /// Builds one scene and lets it go, so the item file and the store exist as on a later start.
    void warmUp()
    {
        anvil::RefPtr<anvil::Scene> first(MainScene::createScene());
        anvil::ReleasePool::instance().drain();
    }

private:
    std::string folder_;
    std::unique_ptr<anvil::Engine> engine_;
    std::unique_ptr<kit::FakeServices> services_;
    std::unique_ptr<kit::ScopedServices> scoped_;
};

void BM_BuildMainSceneOnALaterStart(benchmark::State& state)
{
    SceneBench bench;
    bench.warmUp();
    for (auto _ : state) {
        anvil::RefPtr<anvil::Scene> scene(MainScene::createScene());
        benchmark::DoNotOptimize(scene.get());
        state.PauseTiming();
        scene.reset();
        anvil::ReleasePool::instance().drain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildMainSceneOnALaterStart)->Unit(benchmark::kMillisecond);

void BM_ManualTapWithBuyer(benchmark::State& state)
{
    SceneBench bench;
    anvil::director().runWithScene(MainScene::createScene());
    anvil::director().mainLoop(1.0f / 30.0f);
    auto* scene = dynamic_cast<MainScene*>(anvil::director().getRunningScene()->getChildByTag(MainScene::kLayerTag));
    if (scene == nullptr) {
        state.SkipWithError("no main scene");
        return;
    }
    int taps = 0;
    for (auto _ : state) {
        scene->onTap(false, false);
        if (++taps % 64 == 0) {
            // Let the buyers walk off now and then, as they do between taps in play.
            state.PauseTiming();
            for (int i = 0; i < 45; ++i) anvil::director().mainLoop(1.0f / 30.0f);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_ManualTapWithBuyer)->Unit(benchmark::kMicrosecond);

} // namespace
