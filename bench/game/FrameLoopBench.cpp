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
/// buyer types bought, and plenty of coins; with the timed offers, the video doubler and Dragon Meat were
/// bought a minute before it was built.
class RunningForge : public BenchScene {
public:
    explicit RunningForge(bool timedOffers = false) : BenchScene("frame")
    {
        anvil::store().setInt("current_city", 2);
        anvil::store().setDouble("collected_gold_2", 1e9);
        anvil::store().setDouble("current_gold_2", 1e9);
        if (timedOffers) {
            const double minuteAgo = static_cast<double>(kStartMs - 60'000);
            anvil::store().setDouble("murrow_video_2", minuteAgo);
            anvil::store().setDouble("orange_juice_2", minuteAgo);
        }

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
        allocations.add(frame);
    }
    allocations.report(state, "allocs_per_frame");
}
BENCHMARK(BM_MainSceneWholeFrame)->Unit(benchmark::kMicrosecond);

/// The running forge with every timed extra at work as well: the video doubler counting down its four
/// hours, a warrior summon, the shipping service with its status open (refreshed every frame), and Dragon
/// Meat raising the price.
class ForgeWithExtras : public RunningForge {
public:
    ForgeWithExtras() : RunningForge(true)
    {
        if (scene() == nullptr) return;
        MainScene& main = *scene();
        UpgradeDatabase& db = *main.getDb();
        UpgradeItem* shipping = db.summonItems[0];
        shipping->setCurrentProgressLv(2);
        main.setupVendaro(true);
        main.showShippingStatus();
        main.setVisitWarrior(db.summonItems[1]);
        // Let the status pop in and the one-second checks see every extra once.
        for (int i = 0; i < 40; ++i) {
            keepSummonRunning();
            anvil::director().mainLoop(kFrame);
        }
    }

    /// Keeps the summon from ending (and its report from opening), as fever is kept on.
    void keepSummonRunning() const { scene()->setVisitTimeLeft(30.0f); }

    /// Whether every extra is running.
    [[nodiscard]] bool allRunning() const
    {
        const MainScene& main = *scene();
        return main.getSalesMultiplier() == 2 && !main.isX2Forever() && main.getShippingPopup() != nullptr &&
               main.getDragonMeatStartTime() != 0 && main.getDb()->priceBonus > 0.0f && main.getVisitWarrior() != nullptr;
    }

};

/// The scene's own frame update with every timed extra running beside the forge's timers.
void BM_MainSceneFrameUpdateWithExtras(benchmark::State& state)
{
    ForgeWithExtras forge;
    MainScene* scene = RunningForge::sceneOrSkip(state, forge.scene());
    if (scene == nullptr) return;
    if (!forge.allRunning()) {
        state.SkipWithError("a timed extra is not running");
        return;
    }
    int frames = 0;
    for (auto _ : state) {
        scene->setFeverTimeLeft(10.0f);
        forge.keepSummonRunning();
        scene->update(kFrame);
        if (++frames % 300 == 0) {
            state.PauseTiming();
            for (int i = 0; i < 90; ++i) {
                forge.keepSummonRunning();
                anvil::director().mainLoop(kFrame);
            }
            state.ResumeTiming();
        }
    }
    state.counters["extras_running"] = forge.allRunning() ? 1 : 0;
}
BENCHMARK(BM_MainSceneFrameUpdateWithExtras)->Unit(benchmark::kMicrosecond);

/// A whole engine frame of the forge with every timed extra running.
void BM_MainSceneWholeFrameWithExtras(benchmark::State& state)
{
    ForgeWithExtras forge;
    MainScene* scene = RunningForge::sceneOrSkip(state, forge.scene());
    if (scene == nullptr) return;
    bench::AllocationTally allocations;
    for (auto _ : state) {
        scene->setFeverTimeLeft(10.0f);
        forge.keepSummonRunning();
        const bench::AllocationScope frame;
        anvil::director().mainLoop(kFrame);
        allocations.add(frame);
    }
    allocations.report(state, "allocs_per_frame");
    state.counters["extras_running"] = forge.allRunning() ? 1 : 0;
}
BENCHMARK(BM_MainSceneWholeFrameWithExtras)->Unit(benchmark::kMicrosecond);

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
