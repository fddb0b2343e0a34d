// The engine context: one object that owns every engine service; the game reaches them by free functions.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace anvil {

class ActionManager;
class Audio;
class Clock;
class Director;
class EventDispatcher;
class FileUtils;
class JavaBridge;
class KeyValueStore;
class LayoutLoader;
class Random;
class Renderer;
class Scheduler;
class SpriteFrameCache;
class TextMetrics;
class TextureCache;

/// What the host decides about the engine before it starts.
struct EngineConfig {
    std::string resourceRoot = ".";   ///< the folder that holds "res"
    std::string writablePath;         ///< the app's data folder; empty keeps everything in memory
    Size frameSize{640.0f, 1136.0f};  ///< physical pixels
    std::string storeFileName = "settings.db3";
};

/// Owns the engine's services. Exactly one exists at a time; tests make one per case.
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    [[nodiscard]] static Engine& current();
    [[nodiscard]] static bool exists();

    [[nodiscard]] const EngineConfig& config() const { return config_; }
    Director& director() { return *director_; }
    Scheduler& scheduler() { return *scheduler_; }
    ActionManager& actions() { return *actions_; }
    EventDispatcher& events() { return *events_; }
    KeyValueStore& store() { return *store_; }
    FileUtils& files() { return *files_; }
    Audio& audio() { return *audio_; }
    Clock& clock() { return *clock_; }
    Random& random() { return *random_; }
    TextMetrics& textMetrics() { return *textMetrics_; }
    Renderer& renderer() { return *renderer_; }
    SpriteFrameCache& frames() { return *frames_; }
    TextureCache& textures() { return *textures_; }
    LayoutLoader& layouts() { return *layouts_; }
    JavaBridge& java() { return *java_; }

    // Seams: the host and tests swap these before or while the game runs.
    void setClock(std::unique_ptr<Clock> clock);
    void setAudio(std::unique_ptr<Audio> audio);
    void setRenderer(std::unique_ptr<Renderer> renderer);
    void setTextMetrics(std::unique_ptr<TextMetrics> metrics);
    void setStore(std::unique_ptr<KeyValueStore> store);

private:
    EngineConfig config_;
    std::unique_ptr<FileUtils> files_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<TextMetrics> textMetrics_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<JavaBridge> java_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<SpriteFrameCache> frames_;
    std::unique_ptr<LayoutLoader> layouts_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<EventDispatcher> events_;
    std::unique_ptr<Director> director_;
};

// Short ways to the current engine's services.
inline Director& director() { return Engine::current().director(); }
inline Scheduler& scheduler() { return Engine::current().scheduler(); }
inline EventDispatcher& events() { return Engine::current().events(); }
inline KeyValueStore& store() { return Engine::current().store(); }
inline FileUtils& files() { return Engine::current().files(); }
inline Audio& audio() { return Engine::current().audio(); }
inline Clock& clock() { return Engine::current().clock(); }
inline Random& random() { return Engine::current().random(); }
inline SpriteFrameCache& spriteFrames() { return Engine::current().frames(); }
inline TextureCache& textures() { return Engine::current().textures(); }
inline LayoutLoader& layouts() { return Engine::current().layouts(); }
inline JavaBridge& java() { return Engine::current().java(); }

} // namespace anvil
