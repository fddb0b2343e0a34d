// The services kit as the game sees it: the seven services and the app settings they need.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "services/AdColony.h"
#include "services/AdMob.h"
#include "services/Analytics.h"
#include "services/Chartboost.h"
#include "services/GameServices.h"
#include "services/ReviewPrompt.h"
#include "services/Share.h"

namespace kit {

/// The store page that shares link to unless the host sets another.
inline constexpr std::string_view kDefaultStorePageLink = "https://play.google.com/store/apps/details?id=com.klonkwerk.forge";

/// One implementation of all seven services, installed by the host (or a test) and reached through services().
class Services {
public:
    /// A kit that goes while installed is uninstalled, so services() never reaches a destroyed kit.
    virtual ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    [[nodiscard]] virtual Analytics& analytics() = 0;
    [[nodiscard]] virtual AdMob& adMob() = 0;
    [[nodiscard]] virtual Chartboost& chartboost() = 0;
    [[nodiscard]] virtual AdColony& adColony() = 0;
    [[nodiscard]] virtual GameServices& gameServices() = 0;
    [[nodiscard]] virtual ReviewPrompt& reviewPrompt() = 0;
    [[nodiscard]] virtual Share& share() = 0;

    /// The app's store page, the link of a share.
    [[nodiscard]] const std::string& getStorePageLink() const { return storePageLink_; }
    void setStorePageLink(std::string link) { storePageLink_ = std::move(link); }

protected:
    Services() = default;

private:
    std::string storePageLink_{kDefaultStorePageLink};
};

/// The installed services. With none installed, a process-wide local kit stands in (and says so once).
[[nodiscard]] Services& services();

/// Installs services (not owned; null uninstalls) and returns the ones it replaces. Main thread only.
Services* setServices(Services* installed);

/// Installs services for its lifetime and puts back what was installed before.
class ScopedServices {
public:
    explicit ScopedServices(Services& installed) : previous_(setServices(&installed)) {}
    ~ScopedServices() { setServices(previous_); }
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

private:
    Services* previous_;
};

} // namespace kit
