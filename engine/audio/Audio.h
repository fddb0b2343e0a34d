// Simple audio: one music track and sound effects, behind a backend that the headless build records.
#pragma once

#include <string>
#include <vector>

namespace anvil {

/// Everything the game asked of the sound system, in order (the headless backend keeps these).
struct AudioCall {
    enum class Kind { PlayMusic, StopMusic, PauseMusic, ResumeMusic, PlayEffect, PauseAllEffects, ResumeAllEffects,
                      StopAllEffects, MusicVolume, EffectsVolume };
    Kind kind;
    std::string path;
    bool loop = false;
    float volume = 0.0f;
};

/// The sound system the game plays through: one music track and any number of effects.
class Audio {
public:
    virtual ~Audio() = default;
    virtual void playBackgroundMusic(const std::string& path, bool loop = true) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    /// Returns an effect id (0 when nothing plays). A missing file is not an error.
    virtual unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                                float gain = 1.0f) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    /// 0.0 to 1.0, clamped.
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual void setEffectsVolume(float volume) = 0;
    [[nodiscard]] virtual float getBackgroundMusicVolume() const = 0;
    [[nodiscard]] virtual float getEffectsVolume() const = 0;
};

/// Plays nothing and records every call, for tests and the headless host.
class RecordingAudio final : public Audio {
public:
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

    [[nodiscard]] const std::vector<AudioCall>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    /// How many effects with this path were played.
    [[nodiscard]] int effectCount(const std::string& path) const;
    [[nodiscard]] const std::string& currentMusic() const { return currentMusic_; }
    [[nodiscard]] bool isMusicPaused() const { return musicPaused_; }
    [[nodiscard]] bool areEffectsPaused() const { return effectsPaused_; }

private:
    std::vector<AudioCall> calls_;
    std::string currentMusic_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    bool musicPaused_ = false;
    bool effectsPaused_ = false;
    unsigned nextEffectId_ = 1;
};

} // namespace anvil
