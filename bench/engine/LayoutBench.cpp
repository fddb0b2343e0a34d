// Loading a layout of 150 nodes: the first load (read, check, build) and later loads (build only).
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/node/Node.h"
#include "engine/platform/FileUtils.h"

namespace anvil {
namespace {

/// A main-screen-like tree: panels with pictures, texts and buttons, a list of rows, percent layout.
nlohmann::json benchLayout()
{
    using nlohmann::json;
    // The child list is an explicit json::array(), since empty braces would make a null value.
    // count starts at 1 for this root and goes up with each node added.
    json root = {{"kind", "Node"}, {"name", "bench"}, {"size", {640, 1136}}, {"children", json::array()}};
    int count = 1;
    // Each panel adds itself and 16 children, so seven panels bring the count from 1 to 1 + 7 * 17
    // = 120.
    for (int panel = 0; panel < 7; ++panel) {
        // Each panel is a tenth of the parent's height and starts a tenth further on than the one
        // before, so the seven stack without overlapping.
        json layout = {{"kind", "Layout"},
                       {"name", "panel_" + std::to_string(panel)},
                       {"percentSize", {1, 0.1}},
                       {"percentPosition", {0, 0.1 * panel}},
                       {"backgroundType", "solid"},
                       {"backgroundColor", {20, 20, 20}},
                       {"backgroundOpacity", 120},
                       {"children", json::array()}};
        ++count;
        for (int i = 0; i < 16; ++i) {
            const std::string name = "w_" + std::to_string(panel) + "_" + std::to_string(i);
            json child;
            // Sixteen children over four cases give each panel four sprites, four texts, four
            // buttons and four image views.
            switch (i % 4) {
            case 0: child = {{"kind", "Sprite"}, {"texture", "Assets/UI/icon_diamond.png"}, {"position", {40 * i, 20}}}; break;
            case 1: child = {{"kind", "Text"}, {"text", "1.23 K"}, {"fontSize", 30}, {"anchor", {1, 0.5}}}; break;
            case 2:
                child = {{"kind", "Button"}, {"normal", "Assets/UI/ui_btnBeli.png"}, {"titleText", "Buy"},
                         {"titleFontSize", 28}, {"percentPosition", {0.8, 0.5}}};
                break;
            default: child = {{"kind", "ImageView"}, {"texture", "Assets/UI/check.png"}, {"scale", 1.5}}; break;
            }
            child["name"] = name;
            // push_back copies the value, so the name has to be set before this line. For the same
            // reason the finished panel is added to the root only after its children are in.
            layout["children"].push_back(child);
            ++count;
        }
        root["children"].push_back(layout);
    }
    json list = {{"kind", "ListView"}, {"name", "rows"}, {"size", {640, 520}}, {"children", json::array()}};
    ++count;
    // Fills the list up to the total: the list itself is node 121, so 29 rows bring the count to
    // 150. If the panels change, the number of rows adjusts itself.
    while (count < 150) {
        list["children"].push_back({{"kind", "ImageView"}, {"name", "row_" + std::to_string(count)},
                                    {"texture", "Assets/UI/ui_lblItemUpgrade.png"}});
        ++count;
    }
    root["children"].push_back(list);
    return {{"version", 1}, {"root", root}};
}

// Both benchmarks share this set-up. The library calls SetUp and TearDown around each run, so each
// run gets a newly written layout file and a new engine with nothing cached.
class LayoutBench : public benchmark::Fixture {
public:
    void SetUp(benchmark::State&) override
    {
        setLogToStdout(false);
        // The process id keeps two benchmark processes running at once from sharing, and deleting,
        // one folder.
        folder_ = std::filesystem::temp_directory_path() / ("anvil_layout_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_ / "layouts");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the engine can read it.
        std::ofstream(folder_ / "layouts" / "Bench150.json") << benchLayout().dump(1);
        EngineConfig config;
        config.resourceRoot = KW_RESOURCE_ROOT;
        engine_ = std::make_unique<Engine>(config);
        // Two search paths: "res" for the game's pictures named in the layout, and the temporary
        // folder for the layout itself.
        engine_->files().addSearchPath("res");
        engine_->files().addSearchPath(folder_.string());
    }
    void TearDown(benchmark::State&) override
    {
        // The engine goes first, while the folder on its search path still exists.
        engine_.reset();
        std::filesystem::remove_all(folder_);
        setLogToStdout(true);
    }

protected:
    // One timed load. With cold set, the cache is cleared first, inside the timed part, so the
    // loader has to read and check the file again.
    void loadOnce(benchmark::State& state, bool cold)
    {
        LayoutLoader& loader = engine_->layouts();
        if (cold) loader.clearCache();
        Node* root = loader.load("Bench150");
        if (root == nullptr) {
            state.SkipWithError("the bench layout did not load");
            return;
        }
        benchmark::DoNotOptimize(root);
        state.PauseTiming();
        // The loaded tree has no parent, so draining the pool lets it go. This is done with the
        // clock paused to keep its destruction out of the result, and done each time so that trees
        // do not pile up.
        ReleasePool::instance().drain();
        state.ResumeTiming();
    }

    std::filesystem::path folder_;
    // Held by pointer because the fixture object outlives a single run, while the engine must be
    // created in SetUp and destroyed in TearDown.
    std::unique_ptr<Engine> engine_;
};

BENCHMARK_F(LayoutBench, FirstLoadOf150Nodes)(benchmark::State& state)
{
    for (auto _ : state) loadOnce(state, true);
}

// The first iteration of a run still reads the file, since SetUp made a new engine. The ones after
// it build from the cache.
BENCHMARK_F(LayoutBench, LaterLoadOf150Nodes)(benchmark::State& state)
{
    for (auto _ : state) loadOnce(state, false);
}

} // namespace
} // namespace anvil
