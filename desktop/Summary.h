// The --summary line: what the run ended with, as one JSON object.
#pragma once

#include <cstdint>
#include <string>

namespace host {

class SceneLauncher;

/// {"scene": ..., "frames": ..., and the main scene's figures once one runs}; a run of one scene on its
/// own adds "launched" (its --scene name) and, once it reported, "result".
std::string summaryJson(std::uint64_t frames, const SceneLauncher* launched = nullptr);

} // namespace host
