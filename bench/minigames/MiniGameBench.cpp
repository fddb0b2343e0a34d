// Benchmarks of the mini-games and visitors: one frame of each while it plays, with the player's touches.
#include <benchmark/benchmark.h>

#include <functional>

#include "bench/game/BenchEngine.h"
#include "engine/Engine.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/node/Scene.h"
#include "engine/ui/Button.h"
#include "game/app/SplashScene.h"
#include "game/economy/UpgradeDatabase.h"
#include "game/minigames/AttackMonsterScene.h"
#include "game/minigames/GuideLissoScene.h"
#include "game/minigames/TouristVisit.h"
#include "game/minigames/UFO.h"
#include "game/minigames/UFOScene.h"
#include "game/scene/SceneReaders.h"
#include "game/text/StringLang.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;

/// A quiet engine with the game's resources and readers, a plain scene under the game and a text table.
class MiniGameBench : public BenchEngine {
public:
    MiniGameBench()
    {
        quietLog();
        loadResources();
        SplashScene::loadSpriteSheets();
        registerSceneReaders(anvil::layouts());
        lang.init("en");
        base_ = anvil::Scene::create();
        anvil::director().runWithScene(base_);
        anvil::director().mainLoop(kFrame);
    }
    ~MiniGameBench() { anvil::ReleasePool::instance().drain(); }

    /// Pushes the game's scene, lets it come in and returns its layer.
    template <class T>
    T* open(anvil::Scene* scene)
    {
        anvil::director().pushScene(scene);
        anvil::director().mainLoop(kFrame);
        return dynamic_cast<T*>(scene->getChildByTag(1));
    }
    /// Closes the game on top, if any, and lets it go.
    static void close()
    {
        if (anvil::director().sceneStackDepth() > 1) anvil::director().popScene();
        anvil::director().mainLoop(kFrame);
        anvil::ReleasePool::instance().drain();
    }
    [[nodiscard]] anvil::Scene* base() const { return base_; }

    StringLang lang;
    UpgradeDatabase db;

private:
    anvil::Scene* base_ = nullptr;
};

void touch(anvil::Vec2 at)
{
    static int id = 1;
    anvil::events().touchBegan(++id, at);
    anvil::events().touchEnded(id, at);
}

/// Plays frames of a game that open() starts; every touchEvery frames touchAt() says where the player
/// touches; a game is opened afresh, outside the timing, every `frames` frames.
template <class Opener>
void playFrames(benchmark::State& state, int gameFrames, int touchEvery, Opener open,
                const std::function<anvil::Vec2(int)>& touchAt)
{
    open();
    int frame = 0;
    for (auto _ : state) {
        if (++frame % gameFrames == 0) {
            state.PauseTiming();
            MiniGameBench::close();
            open();
            state.ResumeTiming();
        }
        if (touchEvery > 0 && frame % touchEvery == 0) touch(touchAt(frame));
        anvil::director().mainLoop(kFrame);
    }
    MiniGameBench::close();
}

void BM_MonsterAttackFrame(benchmark::State& state)
{
    MiniGameBench bench;
    // Five touches a second on the monster; the countdown runs from the first.
    playFrames(
        state, 900, 6,
        [&] {
            AttackMonsterScene* game = bench.open<AttackMonsterScene>(AttackMonsterScene::createScene(0, nullptr));
            game->onTap();
        },
        [](int) { return anvil::Vec2(320, 760); });
}
BENCHMARK(BM_MonsterAttackFrame);

void BM_GuideGameFrame(benchmark::State& state)
{
    MiniGameBench bench;
    // A walk started every second to a new spot; the game is played for 60 s at a time.
    playFrames(
        state, 1800, 30,
        [&] {
            GuideLissoScene* game = bench.open<GuideLissoScene>(GuideLissoScene::createScene(&bench.lang, nullptr));
            game->start();
        },
        [](int frame) {
            return anvil::Vec2(static_cast<float>(60 + frame * 37 % 520), static_cast<float>(80 + frame * 53 % 800));
        });
}
BENCHMARK(BM_GuideGameFrame);

void BM_UfoGameFrame(benchmark::State& state)
{
    MiniGameBench bench;
    // Ten taps a second for the 15 s of play.
    playFrames(
        state, 440, 3,
        [&] {
            UFOScene* game = bench.open<UFOScene>(UFOScene::createScene(&bench.db, &bench.lang, nullptr));
            game->start();
        },
        [](int) { return anvil::Vec2(320, 760); });
}
BENCHMARK(BM_UfoGameFrame);

void BM_BalloonVisitorFrame(benchmark::State& state)
{
    MiniGameBench bench;
    TouristVisit* balloon = TouristVisit::create();
    bench.base()->addChild(balloon);
    balloon->show([] {});
    for (auto _ : state) anvil::director().mainLoop(kFrame);
}
BENCHMARK(BM_BalloonVisitorFrame);

void BM_UfoVisitorFrame(benchmark::State& state)
{
    MiniGameBench bench;
    // A visit lasts 19.8 s (594 frames); a new one starts after it, outside the timing.
    const auto visit = [&] {
        UFO* ufo = UFO::create();
        bench.base()->addChild(ufo);
        ufo->show([] {});
    };
    visit();
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 590 == 0) {
            state.PauseTiming();
            bench.base()->removeAllChildren();
            visit();
            state.ResumeTiming();
        }
        anvil::director().mainLoop(kFrame);
    }
}
BENCHMARK(BM_UfoVisitorFrame);

} // namespace
