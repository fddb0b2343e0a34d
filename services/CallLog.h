// The record of every call the game made into a stand-in kit, in order.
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

/// Calls in the order they were made; main thread only.
class CallLog {
public:
    void record(std::string service, std::string method, std::vector<std::string> args = {});
    void clear() { calls_.clear(); }

    [[nodiscard]] const std::vector<ServiceCall>& getCalls() const { return calls_; }
    /// Every call as printed by ServiceCall::toString.
    [[nodiscard]] std::vector<std::string> lines() const;
    /// How often service.method was called.
    [[nodiscard]] std::size_t count(std::string_view service, std::string_view method) const;
    /// All calls, one a line.
    [[nodiscard]] std::string toString() const;

private:
    std::vector<ServiceCall> calls_;
};

} // namespace kit
