// AdColony rewarded video: calls by zone and the notices of a video's life.
#pragma once

#include <string>

#include "services/Notifier.h"

namespace kit {

/// What AdColony knows of a zone.
enum class AdColonyZoneStatus { Invalid, Off, Loading, Active };

/// Notices of AdColony; override the ones you need. Every notice reaches the listener on the main thread:
/// the reward, which the network raises on a thread of its own, comes through the main-thread queue.
class AdColonyListener {
public:
    virtual ~AdColonyListener() = default;

    virtual void onAdColonyAvailabilityChange(bool /*available*/, const std::string& /*zone*/) {}
    virtual void onAdColonyReward(bool /*success*/, const std::string& /*zone*/, int /*amount*/) {}
    virtual void onAdColonyStarted(const std::string& /*zone*/) {}
    virtual void onAdColonyFinished(const std::string& /*zone*/) {}
};

/// AdColony rewarded video; a zone fills itself once the network has started.
class AdColony : public Notifier<AdColonyListener> {
public:
    virtual ~AdColony() = default;

    virtual void start() = 0;
    /// Plays a video of the zone when it has one; there is no separate availability test.
    virtual void show(const std::string& zone) = 0;
    [[nodiscard]] virtual AdColonyZoneStatus status(const std::string& zone) = 0;
};

} // namespace kit
