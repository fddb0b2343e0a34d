// printf-style log lines to standard output and the engine's debug log.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace anvil {

enum class LogPriority { Debug, Info, Warn, Error };

/// The engine's log: writes the formatted line to standard output and to the debug log sinks.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// A line at a priority under a tag (the platform log's form); goes to the debug log only.
void logTagged(LogPriority priority, const char* tag, const char* format, ...) __attribute__((format(printf, 3, 4)));

/// Receives every debug-log line; tests install one to read what was logged.
using LogSink = std::function<void(LogPriority, std::string_view tag, std::string_view line)>;
/// Installs a sink; returns an id for removeLogSink.
int addLogSink(LogSink sink);
void removeLogSink(int id);

/// When false, log() stops echoing to standard output (the debug sinks still get every line).
void setLogToStdout(bool enabled);

} // namespace anvil
