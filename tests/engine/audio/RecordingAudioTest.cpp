// The recording audio backend: calls in order, clamped volumes, pause state and effect counts.
#include "engine/audio/Audio.h"

#include <gtest/gtest.h>

#include <limits>

namespace anvil {
namespace {

using Kind = AudioCall::Kind;

// Calls go in through the base interface and are read back from the recorder, one entry for each
// call at the index of its place in the order. Entries keep the path, the loop flag and the
// volume, so arguments can be checked as well as the order.
TEST(RecordingAudio, RecordsEveryCallInOrder)
{
    RecordingAudio audio;
    // Default arguments come from the static type in C++, so the short calls below use the
    // defaults declared on Audio, as a caller holding only the interface would.
    Audio& sound = audio;
    sound.playBackgroundMusic("Assets/Music/bgm_1.mp3", true);
    const unsigned first = sound.playEffect("Assets/Music/sfx/click.mp3");
    const unsigned second = sound.playEffect("Assets/Music/sfx/coin.mp3", true, 1.0f, 0.0f, 0.5f);
    sound.pauseAllEffects();
    sound.stopBackgroundMusic();

    const auto& calls = audio.calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].kind, Kind::PlayMusic);
    EXPECT_EQ(calls[0].path, "Assets/Music/bgm_1.mp3");
    EXPECT_TRUE(calls[0].loop);
    EXPECT_EQ(calls[1].kind, Kind::PlayEffect);
    EXPECT_FALSE(calls[1].loop);
    EXPECT_EQ(calls[2].path, "Assets/Music/sfx/coin.mp3");
    EXPECT_TRUE(calls[2].loop);
    EXPECT_EQ(calls[2].volume, 0.5f);
    EXPECT_EQ(calls[3].kind, Kind::PauseAllEffects);
    EXPECT_EQ(calls[4].kind, Kind::StopMusic);
    // The id of the first effect is not 0, and two effects get different ids even though nothing
    // really plays.
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(audio.currentMusic(), "");

    audio.clearCalls();
    EXPECT_TRUE(audio.calls().empty());
}

TEST(RecordingAudio, VolumesAreClampedToZeroToOne)
{
    // NaN has its own row because every ordered comparison with it is false, so a plain range test
    // can let it through; here it has to end up as 0.
    const struct {
        float asked;
        float kept;
    } cases[] = {{0.5f, 0.5f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {1.7f, 1.0f}, {-0.2f, 0.0f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    RecordingAudio audio;
    for (const auto& volume : cases) {
        SCOPED_TRACE(volume.asked);
        audio.setBackgroundMusicVolume(volume.asked);
        audio.setEffectsVolume(volume.asked);
        EXPECT_EQ(audio.getBackgroundMusicVolume(), volume.kept);
        EXPECT_EQ(audio.getEffectsVolume(), volume.kept);
        // The effects volume is set last, so it is the newest entry. That entry holds the clamped
        // value, not the one asked for: 1.7 is recorded as 1.
        EXPECT_EQ(audio.calls().back().kind, Kind::EffectsVolume);
        EXPECT_EQ(audio.calls().back().volume, volume.kept);
    }
}

TEST(RecordingAudio, PauseAndResumeState)
{
    RecordingAudio audio;
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isMusicPaused()) << "nothing plays, nothing to pause";
    audio.playBackgroundMusic("Assets/Music/bgm_1.mp3", true);
    audio.pauseBackgroundMusic();
    audio.pauseAllEffects();
    EXPECT_TRUE(audio.isMusicPaused());
    EXPECT_TRUE(audio.areEffectsPaused());
    EXPECT_EQ(audio.currentMusic(), "Assets/Music/bgm_1.mp3");
    audio.resumeAllEffects();
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isMusicPaused());
    EXPECT_FALSE(audio.areEffectsPaused());

    audio.pauseBackgroundMusic();
    // The music is paused just before, so the flag would stay true if starting a track didn't
    // clear it. Stopping all effects clears their pause in the same way.
    audio.playBackgroundMusic("Assets/Music/bgm_2.mp3", true);
    EXPECT_FALSE(audio.isMusicPaused()) << "a new track plays";
    audio.pauseAllEffects();
    audio.stopAllEffects();
    EXPECT_FALSE(audio.areEffectsPaused());
}

TEST(RecordingAudio, CountsEffectsByPath)
{
    RecordingAudio audio;
    for (int i = 0; i < 3; ++i) audio.playEffect("Assets/Music/sfx/click.mp3", false, 1.0f, 0.0f, 1.0f);
    audio.playEffect("Assets/Music/sfx/coin.mp3", false, 1.0f, 0.0f, 1.0f);
    // Played as music under the same path as an effect. The count stays 3, so entries are matched
    // by kind as well as by path, and a path never played gives 0.
    audio.playBackgroundMusic("Assets/Music/sfx/click.mp3", false);
    EXPECT_EQ(audio.effectCount("Assets/Music/sfx/click.mp3"), 3);
    EXPECT_EQ(audio.effectCount("Assets/Music/sfx/coin.mp3"), 1);
    EXPECT_EQ(audio.effectCount("Assets/Music/sfx/none.mp3"), 0);
}

} // namespace
} // namespace anvil
