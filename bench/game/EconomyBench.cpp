// Benchmarks of the economy: the save with its commit, loading the item file, a purchase and a preview.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "bench/common/AllocationCounter.h"
#include "bench/game/BenchEngine.h"
#include "engine/Engine.h"
#include "engine/base/Ref.h"
#include "engine/storage/KeyValueStore.h"
#include "game/economy/City.h"
#include "game/economy/UpgradeDatabase.h"
#include "game/text/StringLang.h"

namespace {

/// An engine on a fresh temporary folder with its store in a real file there, playing the first area.
class EconomyBench : public BenchEngine {
public:
    EconomyBench() : BenchEngine("econ")
    {
        lang_.init("en");
        CurrentCity = City::getCityById(1);
    }

    // True when both the temporary folder and the store's file path are non-empty. The benchmarks
    // that time file work check it first and skip with an error, so that a failed setup does not
    // pass for a fast result.
    [[nodiscard]] bool usable() const { return !folder().empty() && !anvil::store().path().empty(); }
    // Each call builds a new database, which the caller owns. It gets a plain pointer to lang_
    // before init() runs, so it must be destroyed before this bench; callers ensure that by
    // declaring the bench first.
    std::unique_ptr<UpgradeDatabase> economy()
    {
        auto db = std::make_unique<UpgradeDatabase>();
        db->stringLang = &lang_;
        db->init();
        return db;
    }
    // The folder and the name are joined without a separator, so folder() has to end with one. A
    // failed removal is ignored, and an absent file is no error at all.
    void removeItemFile() const
    {
        std::error_code ignored;
        std::filesystem::remove(folder() + "gamedata.db3", ignored);
    }

private:
    StringLang lang_;
};

void BM_SaveToLocal(benchmark::State& state)
{
    EconomyBench bench;
    UpgradeDatabase db;
    db.loadSavedValues();
    for (auto _ : state) {
        db.currentGold += 17.0;
        db.saveToLocal();
    }
    // Kept out of the loop so that the timing covers saveToLocal() alone; BM_SaveToLocalAndCommit
    // measures the pair.
    anvil::store().commit();
}
BENCHMARK(BM_SaveToLocal);

void BM_SaveToLocalAndCommit(benchmark::State& state)
{
    EconomyBench bench;
    if (!bench.usable()) {
        state.SkipWithError("no store file");
        return;
    }
    UpgradeDatabase db;
    db.loadSavedValues();
    bench::AllocationTally allocations;
    for (auto _ : state) {
        const bench::AllocationScope save;
        db.currentGold += 17.0;
        db.collectedGold += 17.0;
        db.saveToLocal();
        benchmark::DoNotOptimize(anvil::store().commit());
        allocations.add(save.count());
    }
    allocations.report(state, "allocs_per_save");
}
BENCHMARK(BM_SaveToLocalAndCommit)->Unit(benchmark::kMicrosecond);

void BM_InitFirstStart(benchmark::State& state)
{
    EconomyBench bench;
    if (!bench.usable()) {
        state.SkipWithError("no store file");
        return;
    }
    for (auto _ : state) {
        // Each timed init() has to start without the item file that the previous iteration left
        // behind.
        state.PauseTiming();
        bench.removeItemFile();
        state.ResumeTiming();
        auto db = bench.economy();
        benchmark::DoNotOptimize(db->zibbetPrice);
        // Teardown is untimed, and the database goes before the pool is drained and before the
        // next iteration removes its file.
        state.PauseTiming();
        db.reset();
        anvil::ReleasePool::instance().drain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InitFirstStart)->Unit(benchmark::kMillisecond);

void BM_InitLaterStart(benchmark::State& state)
{
    EconomyBench bench;
    if (!bench.usable()) {
        state.SkipWithError("no store file");
        return;
    }
    // The returned database is dropped at once; the call is made for the item file it leaves, so
    // that the timed ones take the later-start path.
    bench.economy();
    anvil::ReleasePool::instance().drain();
    std::fflush(stdout);
    for (auto _ : state) {
        auto db = bench.economy();
        benchmark::DoNotOptimize(db->zibbetPrice);
        state.PauseTiming();
        db.reset();
        anvil::ReleasePool::instance().drain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InitLaterStart)->Unit(benchmark::kMillisecond);

void BM_UpgradeItemWithRowUpdate(benchmark::State& state)
{
    EconomyBench bench;
    if (!bench.usable()) {
        state.SkipWithError("no store file");
        return;
    }
    auto db = bench.economy();
    UpgradeItem* glove = db->forgeItems[1];
    for (auto _ : state) {
        // Keep the Glove cheap and the coins plentiful so that every call is a full purchase.
        glove->setCurrentProgressLv(2);
        db->currentGold = 1e12;
        db->upgradeItem(glove, [] {});
    }
    // Progress is put back to 2 before each purchase, so a reading above 2 shows that the last one
    // went through.
    state.counters["progress"] = glove->getCurrentProgressLv();
}
BENCHMARK(BM_UpgradeItemWithRowUpdate)->Unit(benchmark::kMicrosecond);

void BM_SimulateItemUpgrade(benchmark::State& state)
{
    EconomyBench bench;
    auto db = bench.economy();
    UpgradeItem* skull = db->caveItems[0];
    int calls = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(db->simulateItemUpgrade(skull));
        // Objects left in the release pool are freed untimed after calls 1000, 2000 and so on, so
        // they do not pile up over a long run.
        if (++calls % 1000 == 0) {
            state.PauseTiming();
            anvil::ReleasePool::instance().drain();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_SimulateItemUpgrade)->Unit(benchmark::kMicrosecond);

} // namespace
