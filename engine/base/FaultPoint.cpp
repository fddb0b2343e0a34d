// The fault-point handler: empty in play, set by a host that is told to stop at a named moment.
#include "engine/base/FaultPoint.h"

#include <utility>

namespace anvil {
namespace {

FaultHandler& handler()
{
    static FaultHandler installed;
    return installed;
}

} // namespace

void faultPoint(std::string_view name)
{
    if (const FaultHandler& installed = handler()) installed(name);
}

FaultHandler setFaultHandler(FaultHandler handler_)
{
    return std::exchange(handler(), std::move(handler_));
}

} // namespace anvil
