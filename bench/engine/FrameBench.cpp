// One engine frame over a tree of 1,000 nodes with 200 running actions, its draw list built as for a window.
#include <benchmark/benchmark.h>

#include "bench/common/AllocationCounter.h"
#include "bench/common/FrameSink.h"
#include "engine/Engine.h"
#include "engine/action/Actions.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"

namespace {

// Times whole director frames, so stepping the actions, walking the tree and building the draw
// list are all included.
void BM_EngineFrame(benchmark::State& state)
{
    anvil::EngineConfig config;
    config.resourceRoot = KW_RESOURCE_ROOT;
    anvil::Engine engine(config);
    // Must be in place before the first mainLoop, so that the warm-up frame does the same work as
    // the timed ones.
    bench::FrameSink::install(engine);
    anvil::Scene* scene = anvil::Scene::create();
    // Ten branches of a hundred nodes each, every fifth one moving back and forth forever.
    int actions = 0;
    for (int branch = 0; branch < 10; ++branch) {
        anvil::Node* parent = anvil::Node::create();
        scene->addChild(parent, branch);
        // 99 sprites and their parent make 100 nodes a branch. Ten branches and the scene give the
        // 1001 reported below.
        for (int i = 0; i < 99; ++i) {
            anvil::Sprite* sprite = anvil::Sprite::create();
            sprite->setTextureRect(anvil::Rect(0, 0, 20, 20));
            sprite->setPosition(static_cast<float>(i * 6), static_cast<float>(branch * 100));
            // The order value cycles through 0, 1, 2, so the children are not added in the order
            // they are drawn.
            parent->addChild(sprite, i % 3);
            // i = 0, 5, ..., 95 gives 20 moving sprites a branch, so ten branches reach exactly
            // 200.
            if (i % 5 == 0 && actions < 200) {
                // The two moves cancel out, so the sprites never drift away however long the
                // benchmark runs.
                auto* there = anvil::MoveBy::create(1.0f, anvil::Vec2(30, 0));
                auto* back = anvil::MoveBy::create(1.0f, anvil::Vec2(-30, 0));
                sprite->runAction(anvil::RepeatForever::create(anvil::Sequence::create(there, back)));
                ++actions;
            }
        }
    }
    engine.director().runWithScene(scene);
    // The first frame brings the scene in and does the one-time work, so it is kept out of both
    // the time and the tally.
    engine.director().mainLoop(1.0f / 30.0f);
    bench::AllocationTally allocations;
    for (auto _ : state) {
        const bench::AllocationScope frame;
        engine.director().mainLoop(1.0f / 30.0f);
        // Passing the scope itself also classifies the frame, so the report includes the "steady_"
        // counters.
        allocations.add(frame);
    }
    allocations.report(state, "allocs_per_frame");
    state.counters["nodes"] = 1001;
    state.counters["actions"] = actions;
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

} // namespace
