// Per-frame updates, node timers and the main-thread queue.
#include "engine/scheduler/Scheduler.h"

#include <algorithm>

#include "engine/base/Ref.h"
#include "engine/node/Node.h"

namespace anvil {

// Keeps node updates and timers in two vectors and runs them from update(), followed by the work
// queued from other threads. Unscheduling only flags an entry, and compact() erases flagged ones
// while no pass is running, so the indexes update() walks stay valid when callbacks change the
// lists. Targets are raw pointers, so a node must be unscheduled before it is destroyed. The lock
// covers the work queue alone; the rest belongs to one thread.
void Scheduler::scheduleUpdate(Node* target)
{
    if (isUpdateScheduled(target)) return;
    updates_.push_back({target, false});
}

void Scheduler::unscheduleUpdate(Node* target)
{
    for (UpdateEntry& entry : updates_) {
        if (entry.target == target && !entry.removed) entry.removed = true;
    }
    if (!inUpdate_) compact();
}

bool Scheduler::isUpdateScheduled(const Node* target) const
{
    return std::any_of(updates_.begin(), updates_.end(),
                       [&](const UpdateEntry& e) { return e.target == target && !e.removed; });
}

void Scheduler::schedule(Node* target, const std::string& key, std::function<void(float)> callback, float interval,
                         bool repeat, float delay)
{
    // A target has one live timer per key, so scheduling the key again replaces the timer and
    // restarts its time from zero. Negative intervals and delays become 0.
    unschedule(target, key);
    timers_.push_back({target, key, std::move(callback), std::max(0.0f, interval), 0.0f, std::max(0.0f, delay),
                       repeat, false, nextSerial_++});
}

void Scheduler::unschedule(Node* target, const std::string& key)
{
    for (Timer& timer : timers_) {
        if (timer.target == target && timer.key == key) timer.removed = true;
    }
    if (!inUpdate_) compact();
}

// Covers timers only; the target's per-frame update stays until unscheduleUpdate().
void Scheduler::unscheduleAll(Node* target)
{
    for (Timer& timer : timers_) {
        if (timer.target == target) timer.removed = true;
    }
    if (!inUpdate_) compact();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const
{
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return t.target == target && t.key == key && !t.removed; });
}

void Scheduler::performInMainThread(std::function<void()> work)
{
    std::lock_guard lock(queueMutex_);
    mainThreadQueue_.push_back(std::move(work));
}

void Scheduler::update(float dt)
{
    inUpdate_ = true;

    // Entries added during this pass wait for the next frame.
    const std::size_t updateCount = updates_.size();
    for (std::size_t i = 0; i < updateCount; ++i) {
        if (updates_[i].removed) continue;
        Node* target = updates_[i].target;
        if (!target->isActive()) continue;
        RefPtr<Node> keepAlive(target);
        target->update(dt);
    }

    // Taken after the node updates, so a timer scheduled by one of them can already run this
    // frame. One scheduled by a timer callback gets this serial or a higher one and waits.
    const std::uint64_t lastSerial = nextSerial_;
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        if (timers_[i].removed || timers_[i].serial >= lastSerial) continue;
        if (!timers_[i].target->isActive()) continue;
        Timer& timer = timers_[i];
        timer.elapsed += dt;
        float fireWith = 0.0f;
        // The first firing waits for the delay alone: with delay 1.0 and elapsed 1.2 the callback
        // gets 1.2, and the remaining 0.2 counts towards the first interval.
        if (timer.delay > 0.0f) {
            if (timer.elapsed < timer.delay) continue;
            fireWith = timer.elapsed;
            timer.elapsed -= timer.delay;
            timer.delay = 0.0f;
            if (!timer.repeat) {
                timer.removed = true;
            }
        } else {
            if (timer.elapsed < timer.interval) continue;
            fireWith = timer.elapsed;
            // Carries the overshoot, capped at one interval so that a long frame leaves no long
            // backlog: with interval 0.5, elapsed 0.6 leaves 0.1 and elapsed 3.0 leaves 0.5.
            timer.elapsed = timer.interval > 0.0f ? std::min(timer.elapsed - timer.interval, timer.interval) : 0.0f;
            if (!timer.repeat) timer.removed = true;
        }
        // The callback may schedule or unschedule timers (its own too): copy what it needs first.
        std::function<void(float)> callback = timer.callback;
        RefPtr<Node> keepAlive(timer.target);
        callback(fireWith);
    }

    inUpdate_ = false;
    compact();

    // Swapped out under the lock but run without it, so work may queue more work without a
    // deadlock; that work runs in the next update().
    std::vector<std::function<void()>> queued;
    {
        std::lock_guard lock(queueMutex_);
        queued.swap(mainThreadQueue_);
    }
    for (auto& work : queued) work();
}

void Scheduler::compact()
{
    std::erase_if(updates_, [](const UpdateEntry& e) { return e.removed; });
    std::erase_if(timers_, [](const Timer& t) { return t.removed; });
}

std::size_t Scheduler::updateCount() const
{
    return static_cast<std::size_t>(std::count_if(updates_.begin(), updates_.end(), [](auto& e) { return !e.removed; }));
}

std::size_t Scheduler::timerCount() const
{
    return static_cast<std::size_t>(std::count_if(timers_.begin(), timers_.end(), [](auto& t) { return !t.removed; }));
}

} // namespace anvil
