// The game as `klonkwerk --headless` runs it, for the benchmark programs: options and the program's set-up.
#pragma once

#include <cstdint>
#include <string>

#include "desktop/Host.h"
#include "desktop/HostOptions.h"

#if KW_WINDOW
#include "desktop/DrawingBackend.h"
#include "desktop/SoftwareRenderer.h"
#endif

namespace bench {

/// Headless play of seconds of game time at tapRate taps a second, on dataDir, from a fixed moment.
inline host::HostOptions headlessOptions(const std::string& dataDir, double seconds, double tapRate = 0.0)
{
    host::HostOptions options;
    options.headless = true;
    options.dataDir = dataDir;
    options.startTimeMs = std::int64_t{1'700'000'000'000};
    options.seconds = seconds;
    options.tapRate = tapRate;
    return options;
}

/// Starts the game with the program's headless set-up: the software renderer, which draws for screenshots
/// alone, where the build has it. Returns whether the game started; error says why not.
inline bool startHeadless(host::Host& game, const std::string& dataDir, std::string& error)
{
#if KW_WINDOW
    game.setEngineSetup([dataDir](anvil::Engine& engine) {
        std::string ignored; // without the backend the game runs with the engine's defaults, as the program does
        host::installDrawingBackend(engine, dataDir, ignored);
    });
#else
    (void)dataDir;
#endif
    return game.start(error);
}

} // namespace bench
