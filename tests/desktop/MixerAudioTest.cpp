// The window's sound on SDL_mixer, without a sound device (SDL's dummy driver): our own file for every
// sound the game names, volumes, pause and resume through the engine's audio interface, and the game
// pausing its sound in the background.
#if KW_WINDOW

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "desktop/Host.h"
#include "desktop/MixerAudio.h"
#include "engine/Engine.h"
#include "engine/TempFolder.h"
#include "engine/audio/Audio.h"
#include "engine/platform/FileUtils.h"

namespace host {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMusic = "Assets/Music/bgm/theme-1.mp3";
constexpr const char* kEffect = "Assets/Music/sfx/coin.mp3";

/// Every sound file the game's code names, read from its sources, and the seven areas' tunes.
std::set<std::string> soundsTheGameNames()
{
    std::set<std::string> names;
    const std::regex literal(R"re("(Assets/Music/[^"]+\.(mp3|wav|ogg))")re");
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(KW_RESOURCE_ROOT) / "game")) {
        if (!entry.is_regular_file()) continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        const std::string source = text.str();
        for (auto it = std::sregex_iterator(source.begin(), source.end(), literal); it != std::sregex_iterator(); ++it)
            names.insert((*it)[1].str());
    }
    for (int area = 1; area <= 7; ++area) names.insert("Assets/Music/bgm/theme-" + std::to_string(area) + ".mp3");
    return names;
}

/// An engine whose audio is SDL_mixer on the dummy device.
class MixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(folder.ok());
        anvil::EngineConfig config;
        config.resourceRoot = folder.path();
        config.writablePath = folder.path();
        engine = std::make_unique<anvil::Engine>(config);
        std::string error;
        ASSERT_TRUE(installSoundBackend(*engine, error)) << error;
    }

    anvil::Audio& audio() { return engine->audio(); }

    /// The channel playing right now, or -1.
    static int playingChannel()
    {
        for (int channel = 0; channel < MixerAudio::kChannels; ++channel)
            if (Mix_Playing(channel) != 0) return channel;
        return -1;
    }

    anvil::testing::TempFolder folder;
    std::unique_ptr<anvil::Engine> engine;
};

TEST_F(MixerAudioTest, EverySoundTheGameNamesIsOursAndLoads)
{
    const std::set<std::string> names = soundsTheGameNames();
    ASSERT_GE(names.size(), 8u);
    for (const std::string& name : names) {
        const std::optional<std::string> file = engine->files().fullPathForFilename(name);
        ASSERT_TRUE(file.has_value()) << name << " is not made by scripts/make-sounds";
        EXPECT_EQ(file->rfind(KW_SOUND_ROOT, 0), 0u) << *file;
        // A WAV payload under the game's .mp3 name: SDL_mixer goes by the content.
        Mix_Chunk* chunk = Mix_LoadWAV(file->c_str());
        ASSERT_NE(chunk, nullptr) << name << ": " << Mix_GetError();
        EXPECT_GT(chunk->alen, 0u) << name;
        Mix_FreeChunk(chunk);
    }
    audio().playBackgroundMusic(kMusic, true);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_NE(audio().playEffect(kEffect, false, 1.0f, 0.0f, 1.0f), 0u);
}

TEST_F(MixerAudioTest, VolumesReachTheMixerClampedToZeroToOne)
{
    const struct {
        float asked;
        float kept;
        int level;
    } cases[] = {{0.3f, 0.3f, 38}, {0.1f, 0.1f, 13}, {1.0f, 1.0f, 128}, {1.5f, 1.0f, 128},
                 {-2.0f, 0.0f, 0},  {0.0f, 0.0f, 0},   {std::numeric_limits<float>::quiet_NaN(), 0.0f, 0}};
    for (const auto& c : cases) {
        audio().setBackgroundMusicVolume(c.asked);
        EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), c.kept) << c.asked;
        EXPECT_EQ(Mix_VolumeMusic(-1), c.level) << c.asked;
        audio().setEffectsVolume(c.asked);
        EXPECT_FLOAT_EQ(audio().getEffectsVolume(), c.kept) << c.asked;
        for (int channel = 0; channel < MixerAudio::kChannels; ++channel) EXPECT_EQ(Mix_Volume(channel, -1), c.level);
    }
    // An effect's gain scales the effects volume, on its channel only, and follows later volume changes.
    audio().setEffectsVolume(0.5f);
    ASSERT_NE(audio().playEffect(kEffect, true, 1.0f, 0.0f, 0.5f), 0u);
    const int channel = playingChannel();
    ASSERT_GE(channel, 0);
    EXPECT_EQ(Mix_Volume(channel, -1), 32);
    audio().setEffectsVolume(1.0f);
    EXPECT_EQ(Mix_Volume(channel, -1), 64);
    EXPECT_EQ(Mix_Volume((channel + 1) % MixerAudio::kChannels, -1), 128);
}

TEST_F(MixerAudioTest, PauseAndResumeHoldAndRestartMusicAndEffects)
{
    audio().playBackgroundMusic(kMusic, true);
    ASSERT_EQ(Mix_PlayingMusic(), 1);
    audio().pauseBackgroundMusic();
    EXPECT_EQ(Mix_PausedMusic(), 1);
    audio().resumeBackgroundMusic();
    EXPECT_EQ(Mix_PausedMusic(), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 1);

    ASSERT_NE(audio().playEffect(kEffect, true, 1.0f, 0.0f, 1.0f), 0u);
    audio().pauseAllEffects();
    EXPECT_EQ(Mix_Paused(-1), 1);
    // An effect asked for while the effects are held waits with them.
    ASSERT_NE(audio().playEffect(kEffect, true, 1.0f, 0.0f, 1.0f), 0u);
    EXPECT_EQ(Mix_Paused(-1), 2);
    audio().resumeAllEffects();
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_EQ(Mix_Playing(-1), 2);
    audio().stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);
    audio().stopBackgroundMusic();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(MixerAudioTest, AMissingSoundPlaysNothingAndIsNoError)
{
    EXPECT_EQ(audio().playEffect("Assets/Music/sfx/none.mp3", false, 1.0f, 0.0f, 1.0f), 0u);
    EXPECT_EQ(audio().playEffect("", false, 1.0f, 0.0f, 1.0f), 0u);
    audio().playBackgroundMusic("Assets/Music/bgm/none.mp3", true);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    audio().pauseBackgroundMusic();
    audio().resumeBackgroundMusic();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

/// The game with the window's sound, as the window plays it.
class GameSoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(folder.ok());
        HostOptions options;
        options.headless = true;
        options.dataDir = folder.path();
        options.startTimeMs = 1700000000000;
        game = std::make_unique<Host>(options);
        std::string soundError;
        game->setEngineSetup([&soundError](anvil::Engine& engine) { installSoundBackend(engine, soundError); });
        std::string error;
        ASSERT_TRUE(game->start(error)) << error;
        ASSERT_TRUE(soundError.empty()) << soundError;
        for (int i = 0; i < 45; ++i) game->stepFrame();
    }

    anvil::testing::TempFolder folder;
    std::unique_ptr<Host> game;
};

TEST_F(GameSoundTest, TheAreasTunePlaysAtTheSettingsVolumeAndHoldsInTheBackground)
{
    // A new player's welcome sets both volumes to one step of ten.
    ASSERT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_VolumeMusic(-1), 13);
    game->enterBackground();
    EXPECT_EQ(Mix_PausedMusic(), 1);
    game->enterForeground(60.0);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
}

TEST_F(GameSoundTest, TheSettingsStepsChangeWhatIsHeard)
{
    // The settings button shows once 25 coins open the forge and its message is answered.
    for (int tap = 0; tap < 25; ++tap) {
        game->tapBand();
        game->stepFrame();
    }
    std::string why;
    for (int i = 0; i < 15; ++i) game->stepFrame();
    ASSERT_TRUE(game->pressTitled("OK", 0, why)) << why;
    game->stepFrame();
    ASSERT_TRUE(game->press("button_menu_more")); // the tab that holds the settings button
    game->stepFrame();
    ASSERT_TRUE(game->press("button_setting"));
    game->stepFrame();
    // Music "+" is the upper of the two, effects "-" the lower.
    ASSERT_TRUE(game->pressTitled("+", 1, why)) << why;
    ASSERT_TRUE(game->pressTitled("+", 1, why)) << why;
    EXPECT_EQ(Mix_VolumeMusic(-1), 38);
    ASSERT_TRUE(game->pressTitled("-", 2, why)) << why;
    EXPECT_FLOAT_EQ(game->engine().audio().getEffectsVolume(), 0.0f);
    for (int channel = 0; channel < MixerAudio::kChannels; ++channel) EXPECT_EQ(Mix_Volume(channel, -1), 0);
}

} // namespace
} // namespace host

#endif
