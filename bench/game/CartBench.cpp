// Benchmarks of the cart and the main layout: one sale shown on the cart, dressing it, building the layout.
#include <benchmark/benchmark.h>

#include "bench/game/BenchEngine.h"
#include "engine/Engine.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "game/economy/UpgradeDatabase.h"
#include "game/economy/UpgradeItem.h"
#include "game/scene/Car.h"
#include "game/scene/CarReader.h"
#include "game/scene/ZibbetFeverReader.h"

namespace {

/// An engine on the project's resources with the readers registered and the main layout on a running scene.
class CartBench : public BenchEngine {
public:
    CartBench()
    {
        loadResources();
        CarReader::registerWith(anvil::layouts());
        ZibbetFeverReader::registerWith(anvil::layouts());
        scene_ = anvil::Scene::create();
        anvil::director().runWithScene(scene_);
        anvil::director().mainLoop(1.0f / 30.0f);
    }
    ~CartBench()
    {
        anvil::ReleasePool::instance().drain();
        CarReader::purge();
        ZibbetFeverReader::purge();
    }

    /// The cart of a freshly loaded main layout, dressed with its television.
    Car* cart()
    {
        anvil::Node* root = anvil::layouts().load("MainScene");
        if (root == nullptr) return nullptr;
        scene_->addChild(root);
        anvil::Node* background = root->getChildByName("main_background");
        Car* car = background->getChildByName<Car>("car");
        car->initCarItems(background->getChildByName<anvil::Sprite>("tv"));
        return car;
    }
    [[nodiscard]] anvil::Scene* scene() const { return scene_; }

private:
    anvil::Scene* scene_ = nullptr;
};

/// Takes the sale pop-ups off the cart, keeping its own pieces.
void clearSales(Car* car, std::size_t pieces)
{
    while (car->getChildrenCount() > pieces) car->removeChild(car->getChildren().back());
    anvil::ReleasePool::instance().drain();
}

void BM_CartShowsOneSale(benchmark::State& state)
{
    CartBench bench;
    Car* car = bench.cart();
    if (car == nullptr) {
        state.SkipWithError("the main layout did not load");
        return;
    }
    const std::size_t pieces = car->getChildrenCount();
    int shown = 0;
    for (auto _ : state) {
        car->onTap(37, 1.7f, true, false, 1.0f, false);
        if (++shown == 1000) {
            state.PauseTiming();
            clearSales(car, pieces);
            shown = 0;
            state.ResumeTiming();
        }
    }
    clearSales(car, pieces);
}
BENCHMARK(BM_CartShowsOneSale);

void BM_CartDressesFromTheCaveList(benchmark::State& state)
{
    CartBench bench;
    Car* car = bench.cart();
    if (car == nullptr) {
        state.SkipWithError("the main layout did not load");
        return;
    }
    UpgradeDatabase db;
    for (int i = 0; i < 7; ++i) {
        UpgradeItem* item = UpgradeItem::create();
        item->setCurrentLevel(2);
        item->setCurrentProgressLv(3);
        db.caveItems.pushBack(item);
    }
    for (auto _ : state) car->changeUI(&db);
}
BENCHMARK(BM_CartDressesFromTheCaveList);

void BM_MainLayoutBuildsWithCartAndBanner(benchmark::State& state)
{
    CartBench bench;
    anvil::RefPtr<anvil::Node> warm(anvil::layouts().load("MainScene")); // the file is read once and kept
    for (auto _ : state) {
        anvil::RefPtr<anvil::Node> root(anvil::layouts().load("MainScene"));
        benchmark::DoNotOptimize(root.get());
        root.reset();
        anvil::ReleasePool::instance().drain();
    }
}
BENCHMARK(BM_MainLayoutBuildsWithCartAndBanner)->Unit(benchmark::kMicrosecond);

} // namespace
