// The one engine every fuzz entry works in, made at first use and kept for the whole run.
#pragma once

namespace anvil {
class Engine;
}

namespace fuzz {

/// The engine of the fuzz run: resources from the source tree, the store in memory, log lines kept off
/// standard output. Each entry leaves it as it found it, so an input does the same alone or in a run.
anvil::Engine& engine();

/// Stops the program: a reader broke a promise it makes about its result.
[[noreturn]] void broken(const char* what);

} // namespace fuzz
