// SDL_mixer behind the engine's audio interface.
#include "desktop/MixerAudio.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace host {
namespace {

constexpr int kSampleRate = 44100;
constexpr int kChunkSamples = 1024;

float clampVolume(float volume) { return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

/// A volume of 0 to 1 as SDL_mixer's 0 to 128.
int mixerLevel(float volume) { return static_cast<int>(std::lround(clampVolume(volume) * MIX_MAX_VOLUME)); }

/// The file through the engine's search paths; empty when there is none.
std::string resolve(const std::string& path)
{
    return path.empty() ? std::string() : anvil::files().fullPathForFilename(path).value_or(std::string());
}

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

/// ALSA writes lines of its own to the terminal when it finds no sound card, and SDL's error says the same
/// in one: its messages are turned off where the library is there (SDL loads it the same way).
void quietenAlsa()
{
    static void* const alsa = SDL_LoadObject("libasound.so.2"); // stays loaded, as SDL's own use keeps it
    if (alsa == nullptr) return;
    using SetHandler = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
    if (auto set = reinterpret_cast<SetHandler>(SDL_LoadFunction(alsa, "snd_lib_error_set_handler"))) set(ignoreAlsaError);
}

} // namespace

std::unique_ptr<MixerAudio> MixerAudio::open(std::string& error)
{
    quietenAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no sound device (") + SDL_GetError() + ")";
        return nullptr;
    }
    // Our own sounds are WAV; real MP3 or Ogg files dropped in their place play too where the decoders are.
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, 2, kChunkSamples) != 0) {
        error = std::string("no sound device (") + Mix_GetError() + ")";
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    std::unique_ptr<MixerAudio> audio(new MixerAudio());
    Mix_VolumeMusic(mixerLevel(audio->musicVolume_));
    Mix_Volume(-1, mixerLevel(audio->effectsVolume_));
    return audio;
}

MixerAudio::~MixerAudio()
{
    Mix_HaltChannel(-1);
    freeMusic();
    for (auto& [path, chunk] : effects_)
        if (chunk != nullptr) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::freeMusic()
{
    if (music_ == nullptr) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
}

void MixerAudio::playBackgroundMusic(const std::string& path, bool loop)
{
    freeMusic();
    const std::string file = resolve(path);
    if (file.empty()) {
        anvil::log("audio: no music '%s'; none plays", path.c_str());
        return;
    }
    // By content (MUS_NONE), not by the name's ending: our own tunes are WAV under the game's .mp3 names.
    music_ = Mix_LoadMUSType_RW(SDL_RWFromFile(file.c_str(), "rb"), MUS_NONE, 1);
    if (music_ == nullptr) {
        anvil::log("audio: cannot play the music '%s': %s", file.c_str(), Mix_GetError());
        return;
    }
    Mix_VolumeMusic(mixerLevel(musicVolume_));
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) anvil::log("audio: cannot play the music '%s': %s", file.c_str(), Mix_GetError());
}

void MixerAudio::stopBackgroundMusic() { freeMusic(); }

void MixerAudio::pauseBackgroundMusic()
{
    if (music_ != nullptr) Mix_PauseMusic();
}

void MixerAudio::resumeBackgroundMusic()
{
    if (music_ != nullptr) Mix_ResumeMusic();
}

Mix_Chunk* MixerAudio::effectFor(const std::string& path)
{
    if (const auto it = effects_.find(path); it != effects_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    if (const std::string file = resolve(path); file.empty()) {
        anvil::log("audio: no sound '%s'; it plays silently", path.c_str());
    } else if (chunk = Mix_LoadWAV(file.c_str()); chunk == nullptr) {
        anvil::log("audio: cannot read the sound '%s': %s; it plays silently", file.c_str(), Mix_GetError());
    }
    return effects_.emplace(path, chunk).first->second;
}

unsigned MixerAudio::playEffect(const std::string& path, bool loop, float /*pitch*/, float pan, float gain)
{
    Mix_Chunk* chunk = effectFor(path);
    if (chunk == nullptr) return 0;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return 0; // every channel busy: this one is dropped
    channelGains_[static_cast<std::size_t>(channel)] = clampVolume(gain);
    Mix_Volume(channel, mixerLevel(effectsVolume_ * clampVolume(gain)));
    const float side = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - side))),
                   static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + side))));
    if (effectsPaused_) Mix_Pause(channel);
    if (nextEffectId_ == 0) nextEffectId_ = 1;
    return nextEffectId_++;
}

void MixerAudio::pauseAllEffects()
{
    effectsPaused_ = true;
    Mix_Pause(-1);
}

void MixerAudio::resumeAllEffects()
{
    effectsPaused_ = false;
    Mix_Resume(-1);
}

void MixerAudio::stopAllEffects()
{
    effectsPaused_ = false;
    Mix_HaltChannel(-1);
}

void MixerAudio::setBackgroundMusicVolume(float volume)
{
    musicVolume_ = clampVolume(volume);
    Mix_VolumeMusic(mixerLevel(musicVolume_));
}

void MixerAudio::setEffectsVolume(float volume)
{
    effectsVolume_ = clampVolume(volume);
    for (int channel = 0; channel < kChannels; ++channel)
        Mix_Volume(channel, mixerLevel(effectsVolume_ * channelGains_[static_cast<std::size_t>(channel)]));
}

bool installSoundBackend(anvil::Engine& engine, std::string& error)
{
    std::unique_ptr<MixerAudio> audio = MixerAudio::open(error);
    if (!audio) return false;
    engine.files().addSearchPath(KW_SOUND_ROOT);
    engine.setAudio(std::move(audio));
    return true;
}

} // namespace host
