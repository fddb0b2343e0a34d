// The installed services kit, with the local kit standing in when the host installed none.
#include "services/Services.h"

#include <utility>

#include "engine/base/Log.h"
#include "services/LocalServices.h"

namespace kit {
namespace {

Services* installedServices = nullptr;

Services& standIn()
{
    static LocalServices local;
    anvil::log("kit: no services installed; the local kit stands in");
    return local;
}

} // namespace

Services& services()
{
    if (installedServices == nullptr) installedServices = &standIn();
    return *installedServices;
}

Services* setServices(Services* installed) { return std::exchange(installedServices, installed); }

Services::~Services()
{
    if (installedServices == this) installedServices = nullptr;
}

} // namespace kit
