// The --summary line: what the run ended with, as one JSON object.
#pragma once

#include <cstdint>
#include <string>

namespace host {

/// {"scene": ..., "frames": ..., and the main scene's figures once one runs}.
std::string summaryJson(std::uint64_t frames);

} // namespace host
