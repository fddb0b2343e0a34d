// A main-thread queue for kit tests: any thread posts, the test's thread drains.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "services/MainThread.h"

namespace kit::testing {

class MainThreadQueue {
public:
    [[nodiscard]] MainThreadPost poster()
    {
        return [this](std::function<void()> work) {
            const std::lock_guard lock(mutex_);
            work_.push_back(std::move(work));
        };
    }

    /// Runs what was queued, in order, on the calling thread; returns how much ran.
    std::size_t drain()
    {
        std::vector<std::function<void()>> batch;
        {
            const std::lock_guard lock(mutex_);
            batch.swap(work_);
        }
        for (auto& work : batch) work();
        return batch.size();
    }

    [[nodiscard]] std::size_t size()
    {
        const std::lock_guard lock(mutex_);
        return work_.size();
    }

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> work_;
};

} // namespace kit::testing
