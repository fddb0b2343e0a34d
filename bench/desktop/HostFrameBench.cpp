// One frame of the game's main screen as the headless program runs it, with the software renderer installed.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/common/AllocationCounter.h"
#include "bench/common/HeadlessGame.h"
#include "engine/base/Log.h"
#include "tests/engine/TempFolder.h"

namespace {

/// The main screen of a game some minutes in, frame after frame without input; a customer now and then.
void BM_HeadlessHostFrame(benchmark::State& state)
{
    anvil::setLogToStdout(false);
    const anvil::testing::TempFolder folder;
    if (!folder.ok()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    host::Host game(bench::headlessOptions(folder.file("data"), 120.0, 3.0));
    std::string error;
    if (!bench::startHeadless(game, folder.file("data"), error)) {
        state.SkipWithError(("the game did not start: " + error).c_str());
        return;
    }
    game.runHeadless(host::InputScript{}); // two minutes of taps: the forge open, the rows shown
    bench::AllocationTally allocations;
    for (auto _ : state) {
        const bench::AllocationScope frame;
        game.stepFrame();
        allocations.add(frame);
    }
    allocations.report(state, "allocs_per_frame");
}
BENCHMARK(BM_HeadlessHostFrame)->Unit(benchmark::kMicrosecond);

} // namespace
