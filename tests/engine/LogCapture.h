// Collects the engine's log lines while a test runs.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"

namespace anvil::testing {

/// Installs a log sink for its lifetime and keeps every line it receives.
class LogCapture {
public:
    LogCapture()
        : id_(addLogSink([this](LogPriority, std::string_view, std::string_view line) { lines_.emplace_back(line); }))
    {
    }
    ~LogCapture() { removeLogSink(id_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] const std::vector<std::string>& lines() const { return lines_; }
    /// How many lines hold every one of the parts.
    [[nodiscard]] int countContaining(std::initializer_list<std::string_view> parts) const
    {
        int count = 0;
        for (const std::string& line : lines_) {
            bool all = true;
            for (std::string_view part : parts) all = all && line.find(part) != std::string::npos;
            count += all ? 1 : 0;
        }
        return count;
    }

private:
    std::vector<std::string> lines_;
    int id_;
};

} // namespace anvil::testing
