// The engine context: creates the services in dependency order and tears them down in reverse.
#include "engine/Engine.h"

#include <cassert>

#include "engine/action/ActionManager.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/input/EventDispatcher.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextMetrics.h"
#include "engine/render/TextureCache.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/storage/KeyValueStore.h"

namespace anvil {
namespace {
// Holds the one current engine, through which the free functions find their services. The
// constructor registers the engine, builds working defaults for its services and gives the
// director a view; the setters then replace single services. The destructor takes the scene side
// down first and clears the pointer last, so code run during teardown can still reach the
// remaining services.
Engine* currentEngine = nullptr;
} // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config))
{
    assert(currentEngine == nullptr && "one engine at a time");
    // Registered before any service exists, so a constructor below that uses Engine::current() may
    // reach only the services created above it.
    currentEngine = this;

    files_ = std::make_unique<FileUtils>(config_.resourceRoot);
    if (!config_.writablePath.empty()) files_->setWritablePath(config_.writablePath);
    clock_ = std::make_unique<SystemClock>();
    random_ = std::make_unique<Random>();
    // The path comes from files_, which must already have its writable folder. With no folder
    // configured, nothing is stored on disk.
    store_ = config_.writablePath.empty() ? KeyValueStore::inMemory()
                                          : KeyValueStore::open(files_->getWritablePath() + config_.storeFileName);
    audio_ = std::make_unique<RecordingAudio>();
    textMetrics_ = std::make_unique<FixedTextMetrics>();
    renderer_ = std::make_unique<NullRenderer>();
    java_ = std::make_unique<JavaBridge>();
    textures_ = std::make_unique<TextureCache>();
    frames_ = std::make_unique<SpriteFrameCache>();
    layouts_ = std::make_unique<LayoutLoader>();
    scheduler_ = std::make_unique<Scheduler>();
    actions_ = std::make_unique<ActionManager>();
    events_ = std::make_unique<EventDispatcher>();
    director_ = std::make_unique<Director>();

    View* view = View::createWithRect("", Rect(0, 0, config_.frameSize.width, config_.frameSize.height), 1.0f);
    director_->setView(view);
    // The hook looks up store_ each time it runs, so a store swapped in by setStore is committed
    // as well.
    director_->addEndOfFrameHook([this] { store_->commit(); });
}

Engine::~Engine()
{
    // Scenes and nodes go first, while every service they unregister from still exists.
    director_.reset();
    // Objects still waiting in the pool are released now, while events_ and actions_ exist.
    ReleasePool::instance().drain();
    events_->removeAllEventListeners();
    actions_->removeAllActions();
    // Removing listeners and actions can put further objects in the pool, hence the second drain.
    ReleasePool::instance().drain();
    // No frame ends after the director is gone, so this saves whatever teardown wrote.
    store_->commit();
    // Nodes that outlive the engine (held by a test, say) must not reach for its services.
    currentEngine = nullptr;
}

Engine& Engine::current()
{
    assert(currentEngine != nullptr && "no engine");
    return *currentEngine;
}

bool Engine::exists() { return currentEngine != nullptr; }

void Engine::setClock(std::unique_ptr<Clock> clock) { clock_ = std::move(clock); }
void Engine::setAudio(std::unique_ptr<Audio> audio) { audio_ = std::move(audio); }
void Engine::setRenderer(std::unique_ptr<Renderer> renderer) { renderer_ = std::move(renderer); }
void Engine::setTextMetrics(std::unique_ptr<TextMetrics> metrics) { textMetrics_ = std::move(metrics); }
void Engine::setStore(std::unique_ptr<KeyValueStore> store)
{
    // The outgoing store is committed first, because values set since the last frame's end would
    // otherwise miss their commit.
    if (store_) store_->commit();
    store_ = std::move(store);
}

} // namespace anvil
