// The fuzz run's engine.
#include "fuzz/FuzzEngine.h"

#include <cstdio>
#include <cstdlib>

#include "engine/Engine.h"
#include "engine/base/Log.h"

namespace fuzz {

// Builds the shared engine on the first call, turning off standard output logging before
// construction, and ends the process with a message and an abort when a check fails.
anvil::Engine& engine()
{
    static anvil::Engine* const instance = [] {
        anvil::setLogToStdout(false);
        anvil::EngineConfig config;
        config.resourceRoot = KW_FUZZ_RESOURCE_ROOT;
        static anvil::Engine made(config);
        return &made;
    }();
    return *instance;
}

void broken(const char* what)
{
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

} // namespace fuzz
