// Stepping the action manager with 200 running actions of the kinds the game uses.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/action/Actions.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"

namespace anvil {
namespace {

// One cycle lasts 0.25 + 1 + 1 + 0.1 = 2.35 s: Show takes no time, and the two halves of the Spawn
// run side by side. It covers a delay, an instant action, nested moves and fades.
FiniteTimeAction* coinRise()
{
    return Sequence::create(DelayTime::create(0.25f), Show::create(), MoveBy::create(1.0f, Vec2(0, 150)),
                            Spawn::create(MoveBy::create(1.0f, Vec2(0, 150)), FadeOut::create(1.0f)),
                            FadeIn::create(0.1f));
}

// One cycle lasts 0.5 + 0.3 + 0.5 + 0.3 = 1.6 s. The moves cancel out and the scale returns to 1,
// so each repeat starts where the last one did. The empty callback adds the cost of a call without
// any work in it.
FiniteTimeAction* bob()
{
    return Sequence::create(MoveBy::create(0.5f, Vec2(0, 20)), ScaleTo::create(0.3f, 1.2f),
                            MoveBy::create(0.5f, Vec2(0, -20)), ScaleTo::create(0.3f, 1.0f),
                            CallFunc::create([] {}));
}

void BM_StepTwoHundredActions(benchmark::State& state)
{
    EngineConfig config;
    config.resourceRoot = KW_RESOURCE_ROOT;
    Engine engine(config);
    Scene* scene = Scene::create();
    engine.director().runWithScene(scene);
    for (int i = 0; i < 200; ++i) {
        Node* node = Node::create();
        scene->addChild(node);
        // Even nodes get coinRise and odd ones bob, 100 of each. Repeating forever keeps the
        // number of running actions constant however many iterations are timed.
        node->runAction(RepeatForever::create(i % 2 == 0 ? coinRise() : bob()));
    }
    // Lets go of what the set-up left in the pool before timing starts. The nodes stay alive
    // through the scene that holds them.
    ReleasePool::instance().drain();
    ActionManager& actions = engine.actions();
    for (auto _ : state) {
        // Steps the manager directly, so scene traversal and drawing stay out of the time.
        actions.update(1.0f / 30.0f);
        benchmark::ClobberMemory();
    }
    state.counters["actions"] = static_cast<double>(actions.getNumberOfRunningActions());
}
BENCHMARK(BM_StepTwoHundredActions);

} // namespace
} // namespace anvil
