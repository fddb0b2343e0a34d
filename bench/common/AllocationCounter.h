// Counts the heap allocations of a benchmark program, so a benchmark can report how many its loop makes.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"

namespace bench {

/// Allocations made through the global operator new since the program started.
[[nodiscard]] std::uint64_t allocationCount();

/// Allocations made between its construction and a call to count(), and whether the engine made or let go
/// of any object meanwhile.
class AllocationScope {
public:
    AllocationScope() : start_(allocationCount()), added_(anvil::ReleasePool::instance().addedCount()) {}
    [[nodiscard]] std::uint64_t count() const { return allocationCount() - start_; }
    /// No node, action or popup was made or let go (none reached the release pool): no arrival, departure
    /// or new animation, a step of steady play.
    [[nodiscard]] bool steady() const { return anvil::ReleasePool::instance().addedCount() == added_; }

private:
    std::uint64_t start_;
    std::uint64_t added_;
};

/// Tallies the allocations of each step of a loop (a frame, a tap) and reports them as counters: the mean
/// per step and the share of steps that allocated at all (0 for a loop whose steady steps allocate nothing).
/// Steps added from a scope are also tallied apart when steady, as "steady_..." counters with the share of
/// steady steps.
class AllocationTally {
public:
    void add(std::uint64_t allocations) { all_.add(allocations); }
    void add(const AllocationScope& step)
    {
        const std::uint64_t allocations = step.count();
        all_.add(allocations);
        if (step.steady()) steady_.add(allocations);
        classified_ = true;
    }
    void report(benchmark::State& state, const char* perStep) const
    {
        all_.report(state, perStep, "");
        if (!classified_) return;
        steady_.report(state, perStep, "steady_");
        if (all_.steps > 0)
            state.counters["steady_share"] = static_cast<double>(steady_.steps) / static_cast<double>(all_.steps);
    }

private:
    struct Counts {
        std::uint64_t total = 0;
        std::uint64_t allocating = 0;
        std::uint64_t steps = 0;

        void add(std::uint64_t allocations)
        {
            total += allocations;
            allocating += allocations > 0 ? 1 : 0;
            ++steps;
        }
        void report(benchmark::State& state, const char* perStep, const std::string& prefix) const
        {
            if (steps == 0) return;
            state.counters[prefix + perStep] = static_cast<double>(total) / static_cast<double>(steps);
            state.counters[prefix + "allocating_share"] = static_cast<double>(allocating) / static_cast<double>(steps);
        }
    };
    Counts all_;
    Counts steady_;
    bool classified_ = false;
};

} // namespace bench
