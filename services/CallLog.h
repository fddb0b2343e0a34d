// The record of the latest calls the game made into a stand-in kit, in order.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

/// One call into a service: "adMob", "cache", {"rewarded"} prints as "adMob.cache(rewarded)".
struct ServiceCall {
    std::string service;
    std::string method;
    std::vector<std::string> args;

    [[nodiscard]] std::string toString() const;
    bool operator==(const ServiceCall&) const = default;
};

/// The latest calls in the order they were made, at most capacity() of them: a game that runs for days
/// keeps a record of the same size. Main thread only.
class CallLog {
public:
    static constexpr std::size_t kDefaultCapacity = 1000;

    explicit CallLog(std::size_t capacity = kDefaultCapacity) : capacity_(capacity == 0 ? 1 : capacity) {}

    /// Records a call; the oldest one goes when the record is full.
    void record(std::string service, std::string method, std::vector<std::string> args = {});
    void clear() { calls_.clear(); }

    [[nodiscard]] std::size_t size() const { return calls_.size(); }
    [[nodiscard]] std::size_t capacity() const { return capacity_; }
    /// Every kept call as printed by ServiceCall::toString, oldest first.
    [[nodiscard]] std::vector<std::string> lines() const;
    /// How often service.method was called among the kept calls.
    [[nodiscard]] std::size_t count(std::string_view service, std::string_view method) const;
    /// All kept calls, one a line.
    [[nodiscard]] std::string toString() const;

private:
    std::size_t capacity_;
    std::deque<ServiceCall> calls_;
};

} // namespace kit
