// Benchmarks of an area switch: the switch itself (the new main scene built), and the whole flip until it runs.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/game/BenchEngine.h"
#include "engine/Engine.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/node/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "game/economy/City.h"
#include "game/scene/MainScene.h"

namespace {

constexpr float kFrame = BenchScene::kFrame;

/// A player with areas 1 and 3 open, on an engine with a real store file and the game's resources.
class AreaBench : public BenchScene {
public:
    AreaBench() : BenchScene("area")
    {
        for (int id : {1, 3}) {
            anvil::store().setDouble("current_gold_" + std::to_string(id), 1000.0);
            anvil::store().setDouble("collected_gold_" + std::to_string(id), 1000.0);
        }
        runMainScene();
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
};

/// The switch as the card's handler runs it: the area stored, the listeners dropped, the new scene built.
void BM_AreaSwitch(benchmark::State& state)
{
    AreaBench bench;
    for (auto _ : state) {
        AreaBench::runningMainScene()->switchCity(AreaBench::otherArea());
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
        AreaBench::runningMainScene()->switchCity(AreaBench::otherArea());
        AreaBench::runFlip();
    }
}
BENCHMARK(BM_AreaSwitchThroughTheFlip)->Unit(benchmark::kMillisecond);

} // namespace
