// Moving an unreadable store file out of the way without ever overwriting an earlier one.
#pragma once

#include <optional>
#include <string>

namespace anvil {

/// Moves path (and its "-wal", "-shm" and "-journal" companions, when there) to path + ".corrupt-N" with the first N
/// that names no file yet. Returns the new name, or nullopt when the file could not be moved.
std::optional<std::string> setAsideFile(const std::string& path);

} // namespace anvil
