// Moves an unreadable store file aside under a numbered name.
#include "engine/storage/SetAside.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace anvil {
namespace {

constexpr int maxAsideNumber = 10000;
constexpr const char* companionSuffixes[] = {"-wal", "-shm", "-journal"};

enum class Move { Done, NameTaken, Failed };

bool exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

bool nameIsFree(const std::string& aside)
{
    if (exists(aside)) return false;
    for (const char* suffix : companionSuffixes) {
        if (exists(aside + suffix)) return false;
    }
    return true;
}

// A hard link fails rather than replace a file that appeared meanwhile; where the file system has no hard
// links, the name was checked free just before and a rename is the best left.
Move moveWithoutReplacing(const std::string& from, const std::string& to)
{
    if (::link(from.c_str(), to.c_str()) == 0) {
        if (::unlink(from.c_str()) == 0) return Move::Done;
        ::unlink(to.c_str());
        return Move::Failed;
    }
    if (errno == EEXIST || exists(to)) return Move::NameTaken;
    return std::rename(from.c_str(), to.c_str()) == 0 ? Move::Done : Move::Failed;
}

} // namespace

std::optional<std::string> setAsideFile(const std::string& path)
{
    for (int number = 1; number <= maxAsideNumber; ++number) {
        const std::string aside = path + ".corrupt-" + std::to_string(number);
        if (!nameIsFree(aside)) continue;
        const Move moved = moveWithoutReplacing(path, aside);
        if (moved == Move::NameTaken) continue;
        if (moved == Move::Failed) return std::nullopt;
        // A log or journal left next to a fresh file would be replayed into it, so a companion that stays is a failure.
        for (const char* suffix : companionSuffixes) {
            if (exists(path + suffix) && moveWithoutReplacing(path + suffix, aside + suffix) != Move::Done) {
                return std::nullopt;
            }
        }
        return aside;
    }
    return std::nullopt;
}

} // namespace anvil
