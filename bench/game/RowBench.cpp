// Benchmark of one frame's row refresh: buy buttons and skill boxes of every row of an area follow the coins.
#include <benchmark/benchmark.h>

#include "bench/common/AllocationCounter.h"
#include "bench/game/BenchEngine.h"
#include "engine/base/Ref.h"
#include "engine/node/Scene.h"
#include "game/economy/City.h"
#include "game/economy/UpgradeDatabase.h"
#include "game/economy/UpgradeItem.h"
#include "game/text/StringLang.h"

namespace {

/// The first area's economy on a temporary folder, every row of its cave, forge and summon lists drawn.
class RowBench : public BenchEngine {
public:
    RowBench() : BenchEngine("row")
    {
        loadResources();
        lang_.init("en");
        CurrentCity = City::getCityById(1);
        db_.stringLang = &lang_;
        db_.init();
        scene_ = anvil::Scene::create();
        for (const auto* list : {&db_.caveItems, &db_.forgeItems, &db_.summonItems}) {
            for (UpgradeItem* item : *list) {
                item->renderToScreen(&lang_, [] {});
                scene_->addChild(item);
            }
        }
    }
    ~RowBench()
    {
        scene_.reset();
        anvil::ReleasePool::instance().drain();
    }

    /// Every weapon far along, with all of its skills and the first two bought: the most boxes per row.
    void advanceWeapons()
    {
        for (std::size_t i = 1; i < db_.forgeItems.size(); ++i) {
            UpgradeItem* weapon = db_.forgeItems[i];
            weapon->setCurrentProgressLv(60);
            db_.updateItemSkills(weapon);
            for (std::size_t s = 0; s < weapon->skills.size() && s < 2; ++s) weapon->skills[s]->unlocked = true;
            weapon->updateUI();
        }
    }

    /// What the frame loop does for the rows each frame.
    void frame(double coins)
    {
        for (UpgradeItem* item : db_.caveItems) item->updateButtonUpgrade(coins >= item->getCurrentUpgradeCost());
        for (UpgradeItem* item : db_.forgeItems) {
            item->updateButtonUpgrade(coins >= item->getCurrentUpgradeCost());
            item->updateSkillUpgrade(coins);
        }
        for (UpgradeItem* item : db_.summonItems) item->updateButtonUpgrade(coins >= item->getCurrentUpgradeCost());
    }

    [[nodiscard]] std::size_t boxCount() const
    {
        std::size_t boxes = 0;
        for (UpgradeItem* item : db_.forgeItems) boxes += item->skillBoxes.size();
        return boxes;
    }

private:
    StringLang lang_;
    UpgradeDatabase db_;
    anvil::RefPtr<anvil::Scene> scene_;
};

/// Times the frames, then counts what 1000 further frames allocate (the steady state: it should be 0).
void runFrames(benchmark::State& state, RowBench& bench, double coins)
{
    bench.frame(coins); // the first frame settles the overlays; from then on nothing changes
    for (auto _ : state) bench.frame(coins);

    constexpr int kCountedFrames = 1000;
    const bench::AllocationScope counted;
    for (int i = 0; i < kCountedFrames; ++i) bench.frame(coins);
    state.counters["allocs_per_1000_frames"] = static_cast<double>(counted.count());
    state.counters["skill_boxes"] = static_cast<double>(bench.boxCount());
}

void BM_RowFrameNewGame(benchmark::State& state)
{
    RowBench bench;
    runFrames(state, bench, 250.0);
}
BENCHMARK(BM_RowFrameNewGame)->Unit(benchmark::kMicrosecond);

void BM_RowFrameAllSkills(benchmark::State& state)
{
    RowBench bench;
    bench.advanceWeapons();
    runFrames(state, bench, 5e12);
}
BENCHMARK(BM_RowFrameAllSkills)->Unit(benchmark::kMicrosecond);

} // namespace
