// The engine log and its sinks.
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

namespace anvil {
namespace {

// Formats printf-style lines and passes them to the installed sinks, with log() also echoing to
// standard output. All functions share this one state, whose mutex guards the sink map and the id
// counter. Ids only go up and the map is ordered by id, so sinks receive a line in the order they
// were installed.
struct LogState {
    std::mutex mutex;
    std::map<int, LogSink> sinks;
    int nextId = 1;
    bool toStdout = true;
};

LogState& state()
{
    // Built on first use, so logging works even from another file's static initialisers.
    static LogState s;
    return s;
}

std::string formatV(const char* format, va_list args)
{
    // The measuring pass uses up its argument list, so it works on a copy and leaves args for the
    // second pass.
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // Covers both an empty line and a formatting error, which vsnprintf reports as a negative
    // length.
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    // The extra byte is for the terminator: a 5-character line needs a limit of 6, or its last
    // character would be cut.
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

void deliver(LogPriority priority, std::string_view tag, const std::string& line)
{
    // Sinks are copied under the lock and called after it is released, so a sink may itself log or
    // add and remove sinks without deadlock. A sink removed meanwhile can still get this line.
    std::vector<LogSink> sinks;
    {
        std::lock_guard lock(state().mutex);
        for (auto& [id, sink] : state().sinks) sinks.push_back(sink);
    }
    for (auto& sink : sinks) sink(priority, tag, line);
}

} // namespace

void log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string line = formatV(format, args);
    va_end(args);
    if (state().toStdout) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    deliver(LogPriority::Debug, "anvil", line);
}

void logTagged(LogPriority priority, const char* tag, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string line = formatV(format, args);
    va_end(args);
    deliver(priority, tag, line);
}

int addLogSink(LogSink sink)
{
    std::lock_guard lock(state().mutex);
    const int id = state().nextId++;
    state().sinks.emplace(id, std::move(sink));
    return id;
}

void removeLogSink(int id)
{
    std::lock_guard lock(state().mutex);
    state().sinks.erase(id);
}

void setLogToStdout(bool enabled) { state().toStdout = enabled; }

} // namespace anvil
