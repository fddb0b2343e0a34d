// The recording audio backend: plays nothing, keeps every call and the state the calls leave.
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

namespace anvil {
namespace {

// Stands in for a sound system by turning each request into an entry in calls_ and updating a few
// state fields. The entries keep the order of the calls, and requests that change nothing are
// recorded too. Clearing the entries leaves the music, volume and pause state as it was, so the
// two can be read independently.
float clampVolume(float volume)
{
    // NaN fails every comparison, so std::clamp would hand it back unchanged; it becomes silence
    // instead.
    if (std::isnan(volume)) return 0.0f;
    return std::clamp(volume, 0.0f, 1.0f);
}

} // namespace

void RecordingAudio::playBackgroundMusic(const std::string& path, bool loop)
{
    currentMusic_ = path;
    musicPaused_ = false;
    calls_.push_back({AudioCall::Kind::PlayMusic, path, loop});
}

void RecordingAudio::stopBackgroundMusic()
{
    currentMusic_.clear();
    musicPaused_ = false;
    calls_.push_back({AudioCall::Kind::StopMusic, {}});
}

void RecordingAudio::pauseBackgroundMusic()
{
    // Pausing with no current track leaves the flag false, though the call is still recorded.
    musicPaused_ = !currentMusic_.empty();
    calls_.push_back({AudioCall::Kind::PauseMusic, {}});
}

void RecordingAudio::resumeBackgroundMusic()
{
    musicPaused_ = false;
    calls_.push_back({AudioCall::Kind::ResumeMusic, {}});
}

unsigned RecordingAudio::playEffect(const std::string& path, bool loop, float /*pitch*/, float /*pan*/, float gain)
{
    calls_.push_back({AudioCall::Kind::PlayEffect, path, loop, gain});
    // An empty path is recorded but gets id 0 and uses up no id.
    if (path.empty()) return 0;
    // The counter wraps to 0 after the largest unsigned value; 0 means nothing plays, so numbering
    // starts again at 1.
    if (nextEffectId_ == 0) nextEffectId_ = 1;
    return nextEffectId_++;
}

void RecordingAudio::pauseAllEffects()
{
    effectsPaused_ = true;
    calls_.push_back({AudioCall::Kind::PauseAllEffects, {}});
}

void RecordingAudio::resumeAllEffects()
{
    effectsPaused_ = false;
    calls_.push_back({AudioCall::Kind::ResumeAllEffects, {}});
}

void RecordingAudio::stopAllEffects()
{
    // Stopping also lifts the pause, so areEffectsPaused() is false afterwards.
    effectsPaused_ = false;
    calls_.push_back({AudioCall::Kind::StopAllEffects, {}});
}

void RecordingAudio::setBackgroundMusicVolume(float volume)
{
    musicVolume_ = clampVolume(volume);
    // Records the clamped value, not the one asked for: a request of 1.5 is kept as 1.0.
    calls_.push_back({AudioCall::Kind::MusicVolume, {}, false, musicVolume_});
}

void RecordingAudio::setEffectsVolume(float volume)
{
    effectsVolume_ = clampVolume(volume);
    calls_.push_back({AudioCall::Kind::EffectsVolume, {}, false, effectsVolume_});
}

int RecordingAudio::effectCount(const std::string& path) const
{
    // Counts from the recorded calls, so clearCalls() sets this back to zero.
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const AudioCall& call) {
        return call.kind == AudioCall::Kind::PlayEffect && call.path == path;
    }));
}

} // namespace anvil
