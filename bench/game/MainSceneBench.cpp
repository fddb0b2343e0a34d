// Benchmarks of the main scene: building it on a later start, and one manual tap with its buyer, called
// directly and delivered as the host delivers it.
#include <benchmark/benchmark.h>

#include "bench/common/AllocationCounter.h"
#include "bench/game/BenchEngine.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/node/Scene.h"
#include "game/scene/MainScene.h"

namespace {

/// An engine on a fresh temporary folder with the game's resources, the fake services and a real store file.
class SceneBench : public BenchScene {
public:
    SceneBench() : BenchScene("scene") {}

    /// Builds one scene and lets it go, so the item file and the store exist as on a later start.
    void warmUp()
    {
        anvil::RefPtr<anvil::Scene> first(MainScene::createScene());
        anvil::ReleasePool::instance().drain();
    }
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
    SceneBench::runMainScene();
    MainScene* scene = SceneBench::sceneOrSkip(state, SceneBench::runningMainScene());
    if (scene == nullptr) return;
    int taps = 0;
    bench::AllocationTally allocations;
    for (auto _ : state) {
        const bench::AllocationScope tap;
        scene->onTap(false, false);
        allocations.add(tap.count());
        if (++taps % 64 == 0) {
            // Let the buyers walk off now and then, as they do between taps in play.
            state.PauseTiming();
            for (int i = 0; i < 45; ++i) anvil::director().mainLoop(1.0f / 30.0f);
            state.ResumeTiming();
        }
    }
    allocations.report(state, "allocs_per_tap");
}
BENCHMARK(BM_ManualTapWithBuyer)->Unit(benchmark::kMicrosecond);

/// The same tap as a touch that begins and ends on the tap band, through the event dispatcher: every
/// listener in front of the scene's own sees it first.
void BM_ManualTapThroughDispatcher(benchmark::State& state)
{
    SceneBench bench;
    SceneBench::runMainScene();
    if (SceneBench::sceneOrSkip(state, SceneBench::runningMainScene()) == nullptr) return;
    const anvil::Size visible = anvil::director().getVisibleSize();
    const anvil::Vec2 band(visible.width * 0.5f, visible.height * 0.67f);
    int taps = 0;
    bench::AllocationTally allocations;
    for (auto _ : state) {
        const bench::AllocationScope tap;
        ++taps;
        anvil::events().touchBegan(taps, band);
        anvil::events().touchEnded(taps, band);
        allocations.add(tap.count());
        if (taps % 64 == 0) {
            state.PauseTiming();
            for (int i = 0; i < 45; ++i) anvil::director().mainLoop(1.0f / 30.0f);
            state.ResumeTiming();
        }
    }
    allocations.report(state, "allocs_per_tap");
}
BENCHMARK(BM_ManualTapThroughDispatcher)->Unit(benchmark::kMicrosecond);

} // namespace
