// Chartboost rewarded video: calls by location and the notices of an advert's life.
#pragma once

#include <string>

#include "services/Notifier.h"

namespace kit {

/// Why Chartboost could not load an advert or record a click.
enum class ChartboostError { Internal, NoNetwork, NoAdFound, Cancelled };

/// Notices of Chartboost; override the ones you need. Displaying is allowed unless a listener says no.
class ChartboostListener {
public:
    virtual ~ChartboostListener() = default;

    virtual void onChartboostCached(const std::string& /*location*/) {}
    [[nodiscard]] virtual bool onChartboostShouldDisplay(const std::string& /*location*/) { return true; }
    virtual void onChartboostDisplayed(const std::string& /*location*/) {}
    virtual void onChartboostDismissed(const std::string& /*location*/) {}
    virtual void onChartboostClosed(const std::string& /*location*/) {}
    virtual void onChartboostClicked(const std::string& /*location*/) {}
    virtual void onChartboostReward(const std::string& /*location*/, int /*amount*/) {}
    virtual void onChartboostFailedToLoad(const std::string& /*location*/, ChartboostError /*error*/) {}
    virtual void onChartboostClickRecordFailed(const std::string& /*location*/, ChartboostError /*error*/) {}
    virtual void onChartboostConfirmation() {}
    virtual void onChartboostCompletion() {}
};

/// Chartboost rewarded video. A location must be cached before it is available; showing uses it up.
class Chartboost : public Notifier<ChartboostListener> {
public:
    virtual ~Chartboost() = default;

    virtual void start() = 0;
    virtual void cache(const std::string& location) = 0;
    [[nodiscard]] virtual bool isAvailable(const std::string& location) = 0;
    virtual void show(const std::string& location) = 0;
};

} // namespace kit
