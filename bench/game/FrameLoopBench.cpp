// Benchmarks of the main scene's frame update in steady play and of one payment of idle earnings.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/KeyValueStore.h"
#include "game/economy/City.h"
#include "game/economy/UpgradeDatabase.h"
#include "game/economy/UpgradeItem.h"
#include "game/scene/MainScene.h"
#include "game/ui/Popup.h"
#include "services/FakeServices.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;
constexpr std::int64_t kStartMs = 1'700'000'000'000;

/// The game's main scene in the second area on a fresh folder, with every row drawn, a friend and all six
/// buyer types bought, and plenty of coins.
class RunningForge {
public:
    RunningForge()
    {
        char pattern[] = "/tmp/kw-frame-bench-XXXXXX";
        if (const char* made = ::mkdtemp(pattern)) folder_ = std::string(made) + "/";
        anvil::EngineConfig config;
        config.resourceRoot = KW_RESOURCE_ROOT;
        config.writablePath = folder_;
        engine_ = std::make_unique<anvil::Engine>(config);
        auto clock = std::make_unique<anvil::ManualClock>(kStartMs);
        clock_ = clock.get();
        engine_->setClock(std::move(clock));
        engine_->setStore(anvil::KeyValueStore::open(folder_ + "settings.db3"));
        services_ = std::make_unique<kit::FakeServices>();
        scoped_ = std::make_unique<kit::ScopedServices>(*services_);
        anvil::setLogToStdout(false);
        anvil::files().addSearchPath("res");
        anvil::spriteFrames().addSpriteFramesWithFile("Assets/blacksmith_spritesheet.plist");
        anvil::store().setBool("first_time_welcome", true);
        anvil::store().setInt("current_city", 2);
        anvil::store().setDouble("collected_gold_2", 1e9);
        anvil::store().setDouble("current_gold_2", 1e9);

        anvil::director().runWithScene(MainScene::createScene());
        anvil::director().mainLoop(kFrame);
        scene_ = dynamic_cast<MainScene*>(anvil::director().getRunningScene()->getChildByTag(MainScene::kLayerTag));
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
    ~RunningForge()
    {
        anvil::director().replaceScene(anvil::Scene::create());
        anvil::director().mainLoop(kFrame);
        anvil::ReleasePool::instance().drain();
        scoped_.reset();
        services_.reset();
        CurrentCity.reset();
        engine_.reset();
        anvil::setLogToStdout(true);
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    RunningForge(const RunningForge&) = delete;
    RunningForge& operator=(const RunningForge&) = delete;

    [[nodiscard]] MainScene* scene() const { return scene_; }
    [[nodiscard]] anvil::ManualClock& clock() const { return *clock_; }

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
    std::string folder_;
    std::unique_ptr<anvil::Engine> engine_;
    anvil::ManualClock* clock_ = nullptr;
    std::unique_ptr<kit::FakeServices> services_;
    std::unique_ptr<kit::ScopedServices> scoped_;
    MainScene* scene_ = nullptr;
};

/// The scene's own frame update alone, every timer running: friends, buyers, customers, fever, the save.
void BM_MainSceneFrameUpdate(benchmark::State& state)
{
    RunningForge forge;
    MainScene* scene = forge.scene();
    if (scene == nullptr) {
        state.SkipWithError("no main scene");
        return;
    }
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

/// A whole engine frame of the running forge: actions, the update, drawing and the store commit.
void BM_MainSceneWholeFrame(benchmark::State& state)
{
    RunningForge forge;
    MainScene* scene = forge.scene();
    if (scene == nullptr) {
        state.SkipWithError("no main scene");
        return;
    }
    for (auto _ : state) {
        scene->setFeverTimeLeft(10.0f);
        anvil::director().mainLoop(kFrame);
    }
}
BENCHMARK(BM_MainSceneWholeFrame)->Unit(benchmark::kMicrosecond);

/// One return after an hour away: the earnings, the save, the refreshed display and the report.
void BM_IdleEarningsPayment(benchmark::State& state)
{
    RunningForge forge;
    MainScene* scene = forge.scene();
    if (scene == nullptr) {
        state.SkipWithError("no main scene");
        return;
    }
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
