// The record of the latest calls the game made into a stand-in kit.
#include "services/CallLog.h"

#include <algorithm>
#include <utility>

namespace kit {

std::string ServiceCall::toString() const
{
    std::string text = service + "." + method + "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0) text += ", ";
        text += args[i];
    }
    return text + ")";
}

void CallLog::record(std::string service, std::string method, std::vector<std::string> args)
{
    ServiceCall call{std::move(service), std::move(method), std::move(args)};
    if (calls_.size() < capacity_) {
        calls_.push_back(std::move(call));
        return;
    }
    // Full: the call takes the oldest one's place, so a game that runs for days allocates no more for it.
    calls_[oldest_] = std::move(call);
    oldest_ = (oldest_ + 1) % capacity_;
}

std::vector<std::string> CallLog::lines() const
{
    std::vector<std::string> result;
    result.reserve(calls_.size());
    forEach([&result](const ServiceCall& call) { result.push_back(call.toString()); });
    return result;
}

std::size_t CallLog::count(std::string_view service, std::string_view method) const
{
    return static_cast<std::size_t>(std::ranges::count_if(
        calls_, [&](const ServiceCall& call) { return call.service == service && call.method == method; }));
}

std::string CallLog::toString() const
{
    std::string text;
    forEach([&text](const ServiceCall& call) { text += call.toString() + "\n"; });
    return text;
}

} // namespace kit
