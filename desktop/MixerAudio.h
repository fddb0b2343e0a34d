// Sound for the window: the game's music and effects played through SDL_mixer.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/Audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace anvil {
class Engine;
}

namespace host {

/// Plays the music and effects the game asks for on the machine's sound device, at the volumes it sets,
/// finding the files through the engine's search paths. A file is recognised by its content, whatever its
/// name says. Pitch is not changed.
class MixerAudio final : public anvil::Audio {
public:
    /// Effects that can sound at once.
    static constexpr int kChannels = 16;

    /// Opens the sound device; null with a one-line reason when there is none.
    static std::unique_ptr<MixerAudio> open(std::string& error);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setBackgroundMusicVolume(float volume) override;
    void setEffectsVolume(float volume) override;
    [[nodiscard]] float getBackgroundMusicVolume() const override { return musicVolume_; }
    [[nodiscard]] float getEffectsVolume() const override { return effectsVolume_; }

private:
    MixerAudio() = default;
    /// The effect loaded from path, loaded on first use; null when there is no such sound (said once).
    Mix_Chunk* effectFor(const std::string& path);
    void freeMusic();

    std::unordered_map<std::string, Mix_Chunk*> effects_;
    Mix_Music* music_ = nullptr;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    bool effectsPaused_ = false;
    std::vector<float> channelGains_ = std::vector<float>(kChannels, 1.0f);
    unsigned nextEffectId_ = 1;
};

/// Puts the machine's sound into engine, with our own sounds (made at build time) on its search paths.
/// Without a sound device the engine keeps its silent recording audio; false with the reason then.
bool installSoundBackend(anvil::Engine& engine, std::string& error);

} // namespace host
