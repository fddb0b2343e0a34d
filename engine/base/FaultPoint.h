// Named moments inside writes that span several steps, where a fault test may stop the process.
#pragma once

#include <functional>
#include <string_view>

namespace anvil {

/// Called at every fault point with its name; installed by a test host, never by the game.
using FaultHandler = std::function<void(std::string_view name)>;

/// Marks a named moment between two writes of one change (a purchase between the save and the item
/// file, the first start's seeding before it commits). Does nothing unless a handler is installed.
void faultPoint(std::string_view name);
/// Installs the handler (an empty one removes it); returns the one before.
FaultHandler setFaultHandler(FaultHandler handler);

} // namespace anvil
