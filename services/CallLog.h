// The record of the latest calls the game made into a stand-in kit, in order.
#pragma once

#include <cstddef>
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
    void clear()
    {
        calls_.clear();
        oldest_ = 0;
    }

    [[nodiscard]] std::size_t size() const { return calls_.size(); }
    [[nodiscard]] std::size_t capacity() const { return capacity_; }
    /// Every kept call as printed by ServiceCall::toString, oldest first.
    [[nodiscard]] std::vector<std::string> lines() const;
    /// How often service.method was called among the kept calls.
    [[nodiscard]] std::size_t count(std::string_view service, std::string_view method) const;
    /// All kept calls, one a line.
    [[nodiscard]] std::string toString() const;

private:
    /// Calls f on every kept call, oldest first.
    template <class F>
    void forEach(F f) const
    {
        for (std::size_t i = oldest_; i < calls_.size(); ++i) f(calls_[i]);
        for (std::size_t i = 0; i < oldest_; ++i) f(calls_[i]);
    }

    std::size_t capacity_;
    std::vector<ServiceCall> calls_; ///< once full, a ring: each call takes the place of the oldest
    std::size_t oldest_ = 0;         ///< where the oldest call is, and the next one goes, once full
};

} // namespace kit
