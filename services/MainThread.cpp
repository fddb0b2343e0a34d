// The engine's run-on-main-thread queue as the kit's default post function.
#include "services/MainThread.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/scheduler/Scheduler.h"

namespace kit {

MainThreadPost engineMainThread()
{
    return [](std::function<void()> work) { anvil::scheduler().performInMainThread(std::move(work)); };
}

} // namespace kit
