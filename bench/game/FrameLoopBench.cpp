// Benchmarks of the main scene's frame update in steady play and of one payment of idle earnings.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/common/AllocationCounter.h"
#include "bench/common/FrameSink.h"
#include "bench/game/BenchEngine.h"
#include "engine/Engine.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/platform/Clock.h"
#include "engine/storage/KeyValueStore.h"
#include "game/economy/UpgradeDatabase.h"
#include "game/economy/UpgradeItem.h"
#include "game/scene/MainScene.h"
#include "game/ui/Popup.h"

namespace {

constexpr float kFrame = BenchScene::kFrame;

/// The game's main scene in the second area on a fresh folder, with every row drawn, a friend and all six
/// buyer types bought, and plenty of coins.
class RunningForge : public BenchScene {
public:
    RunningForge() : BenchScene("frame")
    {
        anvil::store().setInt("current_city", 2);
        anvil::store().setDouble("collected_gold_2", 1e9);
        anvil::store().setDouble("current_gold_2", 1e9);

        runMainScene();
        scene_ = runningMainScene();
        if (scene_ == nullptr) return;
        UpgradeDatabase& db = *scene_->getDb();
        for (auto* list : {&db.caveItems, &db.forgeItems, &db.summonItems, &db.shopItems}) {
            for (UpgradeItem* item : *list) {
                if (item->buyButton == nullptr) scene_->setupListItem(item);
            }
        }
        db.murrowFriendDelay = 20.0f;
        for (std::size_t i = 1; i < db.summonItems.size(); ++i) db.summonItems[i]->setCurrentProgressLv(5);
        // The visit timers take their periods and the first save stamps the area.
        for (int i = 0; i < 40; ++i) anvil::director().mainLoop(kFrame);
    }

    [[nodiscard]] MainScene* scene() const { return scene_; }

    void removePopups() const
    {
        std::vector<anvil::Node*> popups;
        for (anvil::Node* child : scene_->getRoot()->getChildren()) {
            if (dynamic_cast<Popup*>(child) != nullptr) popups.push_back(child);
        }
        for (anvil::Node* popup : popups) popup->removeFromParent();
        anvil::ReleasePool::instance().drain();
    }

private:
    MainScene* scene_ = nullptr;
};

/// The scene's own frame update alone, every timer running: friends, buyers, customers, fever, the save.
void BM_MainSceneFrameUpdate(benchmark::State& state)
{
    RunningForge forge;
    MainScene* scene = RunningForge::sceneOrSkip(state, forge.scene());
    if (scene == nullptr) return;
    int frames = 0;
    const double before = scene->getDb()->currentGold;
    for (auto _ : state) {
        scene->setFeverTimeLeft(10.0f);
        scene->update(kFrame);
        if (++frames % 300 == 0) {
            // The buyers sent walk off and the store commits, as whole frames do in play.
            state.PauseTiming();
            for (int i = 0; i < 90; ++i) anvil::director().mainLoop(kFrame);
            state.ResumeTiming();
        }
    }
    // Coins the timers brought per frame (the pauses' frames included): proof that they ran.
    state.counters["coins_per_frame"] = (scene->getDb()->currentGold - before) / (frames + frames / 300 * 90);
}
BENCHMARK(BM_MainSceneFrameUpdate)->Unit(benchmark::kMicrosecond);

/// A whole engine frame of the running forge: actions, the update, drawing (as for a window) and the store
/// commit.
void BM_MainSceneWholeFrame(benchmark::State& state)
{
    RunningForge forge;
    bench::FrameSink::install(anvil::Engine::current());
    MainScene* scene = RunningForge::sceneOrSkip(state, forge.scene());
    if (scene == nullptr) return;
    bench::AllocationTally allocations;
    for (auto _ : state) {
        scene->setFeverTimeLeft(10.0f);
        const bench::AllocationScope frame;
        anvil::director().mainLoop(kFrame);
        allocations.add(frame.count());
    }
    allocations.report(state, "allocs_per_frame");
}
BENCHMARK(BM_MainSceneWholeFrame)->Unit(benchmark::kMicrosecond);

/// One return after an hour away: the earnings, the save, the refreshed display and the report.
void BM_IdleEarningsPayment(benchmark::State& state)
{
    RunningForge forge;
    MainScene* scene = RunningForge::sceneOrSkip(state, forge.scene());
    if (scene == nullptr) return;
    for (auto _ : state) {
        state.PauseTiming();
        forge.removePopups();
        forge.clock().setNowMs(forge.clock().nowMs() + 3'600'000);
        state.ResumeTiming();
        scene->appResume();
    }
}
BENCHMARK(BM_IdleEarningsPayment)->Unit(benchmark::kMicrosecond);

} // namespace
