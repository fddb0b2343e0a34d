// Per-frame updates, repeating node timers and the run-on-main-thread queue.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace anvil {

class Node;

/// Drives node updates and timers from the frame time; thread-safe only in performInMainThread.
class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);
    [[nodiscard]] bool isUpdateScheduled(const Node* target) const;

    /// A timer under (target, key). interval 0 fires every frame; repeat false fires once after delay.
    void schedule(Node* target, const std::string& key, std::function<void(float)> callback, float interval,
                  bool repeat, float delay);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAll(Node* target);
    [[nodiscard]] bool isScheduled(const Node* target, const std::string& key) const;

    /// Queues work for the main thread; callable from any thread. Drained at the end of update().
    void performInMainThread(std::function<void()> work);

    /// Runs, in order: node updates (in the order they were scheduled), timers, then the main-thread queue.
    /// Paused and non-running targets are skipped but keep their place.
    void update(float dt);

    [[nodiscard]] std::size_t updateCount() const;
    [[nodiscard]] std::size_t timerCount() const;

private:
    struct UpdateEntry {
        Node* target;
        bool removed;
    };
    struct Timer {
        Node* target;
        std::string key;
        std::function<void(float)> callback;
        float interval;
        float elapsed;
        float delay;
        bool repeat;
        bool removed;
        std::uint64_t serial;
    };

    void compact();

    std::vector<UpdateEntry> updates_;
    std::vector<Timer> timers_;
    std::uint64_t nextSerial_ = 1;
    bool inUpdate_ = false;

    std::mutex queueMutex_;
    std::vector<std::function<void()>> mainThreadQueue_;
};

} // namespace anvil
