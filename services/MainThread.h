// How the kit hands work to the main thread: a post function, by default the engine's run-on-main-thread queue.
#pragma once

#include <functional>

namespace kit {

/// Queues work to run later on the main thread; must be callable from any thread.
using MainThreadPost = std::function<void(std::function<void()>)>;

/// Posts to the current engine's scheduler, which runs the work during the next frame of the director.
[[nodiscard]] MainThreadPost engineMainThread();

} // namespace kit
