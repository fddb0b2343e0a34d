// Command-line options of the klonkwerk program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace host {

/// The latest --start-time: the last millisecond of the year 9999, far from the clock's 64-bit limit.
inline constexpr std::int64_t kLatestStartTimeMs = 253'402'300'799'999;

struct HostOptions {
    bool headless = false;
    std::optional<std::int64_t> startTimeMs; ///< headless clock start; default: now
    double seconds = 10.0;                   ///< headless: game time to run
    std::string dataDir;                     ///< writable folder; default XDG_DATA_HOME/klonkwerk, empty when
                                             ///< headless (the run makes a temporary one)
    anvil::Size frame{640.0f, 1136.0f};
    std::string inputFile;
    double tapRate = 0.0;                    ///< manual taps per second at the tap band
    bool summary = false;
    std::string screenshot;                  ///< PNG written after the run
    bool debugNames = false;                 ///< write each picture's file name over it
    std::string scene;                       ///< a mini-game or visitor to open on its own; empty: the game
    bool help = false;
};

/// The result of parsing: options, or one line saying what is wrong.
struct ParseResult {
    HostOptions options;
    std::string error;
    [[nodiscard]] bool ok() const { return error.empty(); }
};

ParseResult parseArguments(const std::vector<std::string>& args);

/// The usage text printed by --help.
std::string usageText();

/// XDG_DATA_HOME/klonkwerk, or ~/.local/share/klonkwerk.
std::string defaultDataDir();

} // namespace host
