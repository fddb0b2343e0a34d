// The cost of one frame's saving: nine sets and the end-of-frame commit on a store file.
#include "engine/storage/KeyValueStore.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

void nineSetsAndCommit(benchmark::State& state)
{
    // mkdtemp replaces the X characters in place, so this must be a writable array. The returned
    // pointer refers to the same array.
    char pattern[] = "/tmp/kw-bench-XXXXXX";
    const char* folder = ::mkdtemp(pattern);
    if (!folder) {
        state.SkipWithError("no temp folder");
        return;
    }
    {
        // Opened in an inner block so that the store is closed before its folder is removed below.
        auto store = anvil::KeyValueStore::open(std::string(folder) + "/settings.db3");
        // An empty path means there is no file behind the store, and timing it would say nothing
        // about the cost of saving.
        if (store->path().empty()) {
            state.SkipWithError("the store fell back to memory");
        } else {
            int frame = 0;
            for (auto _ : state) {
                ++frame;
                // The value must differ each frame, or there could be nothing new to save. Doubles
                // near 1.5e22 are about 2.1e6 apart, so a step of 1e7 is large enough to change
                // the stored number.
                store->setDouble("current_gold_1", 1.5e22 + frame * 1e7);
                store->setDouble("collected_gold_1", 3.25e22 + frame * 1e7);
                store->setDouble("enter_bg_time_1", 1712345678901.0 + frame);
                store->setFloat("tap_multiplier_1", 1.2f * static_cast<float>(frame % 100));
                store->setFloat("customer_delay_1", 0.5f + static_cast<float>(frame % 7));
                store->setInt("zibbet_price_1", frame);
                store->setInt("zibbet_record_1", frame * 3);
                // The flag flips each frame, and the string below alternates between "x2" and
                // empty, so these two change as well.
                store->setBool("orange_juice", frame % 2 == 0);
                store->setString("reward_video_ad", frame % 2 == 0 ? "x2" : "");
                benchmark::DoNotOptimize(store->commit());
            }
        }
    }
    std::error_code error;
    // The error_code form does not throw, so a failed clean-up leaves the measured result
    // standing.
    std::filesystem::remove_all(folder, error);
}

} // namespace

BENCHMARK(nineSetsAndCommit)->Unit(benchmark::kMicrosecond);
