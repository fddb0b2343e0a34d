// AdMob rewarded video: calls by placement name and the notices of an advert's life.
#pragma once

#include <string>

#include "services/Notifier.h"

namespace kit {

/// Notices of AdMob, each with the placement name; override the ones you need.
class AdMobListener {
public:
    virtual ~AdMobListener() = default;

    virtual void onAdMobReceived(const std::string& /*placement*/) {}
    virtual void onAdMobFailedToReceive(const std::string& /*placement*/) {}
    virtual void onAdMobWillPresent(const std::string& /*placement*/) {}
    virtual void onAdMobDidDismiss(const std::string& /*placement*/) {}
    virtual void onAdMobWillDismiss(const std::string& /*placement*/) {}
    virtual void onAdMobWillLeaveApplication(const std::string& /*placement*/) {}
    virtual void onAdMobReward(const std::string& /*placement*/, const std::string& /*rewardType*/, int /*amount*/) {}
};

/// AdMob rewarded video. A video must be cached before it is available; showing one uses it up.
class AdMob : public Notifier<AdMobListener> {
public:
    virtual ~AdMob() = default;

    virtual void start() = 0;
    virtual void cache(const std::string& placement) = 0;
    [[nodiscard]] virtual bool isAvailable(const std::string& placement) = 0;
    virtual void show(const std::string& placement) = 0;
};

} // namespace kit
