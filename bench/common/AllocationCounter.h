// Counts the heap allocations of a benchmark program, so a benchmark can report how many its loop makes.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

namespace bench {

/// Allocations made through the global operator new since the program started.
[[nodiscard]] std::uint64_t allocationCount();

/// Allocations made between its construction and a call to count().
class AllocationScope {
public:
    AllocationScope() : start_(allocationCount()) {}
    [[nodiscard]] std::uint64_t count() const { return allocationCount() - start_; }

private:
    std::uint64_t start_;
};

/// Tallies the allocations of each step of a loop (a frame, a tap) and reports them as counters: the mean
/// per step and the share of steps that allocated at all (0 for a loop whose steady steps allocate nothing).
class AllocationTally {
public:
    void add(std::uint64_t allocations)
    {
        total_ += allocations;
        allocating_ += allocations > 0 ? 1 : 0;
        ++steps_;
    }
    void report(benchmark::State& state, const char* perStep) const
    {
        if (steps_ == 0) return;
        state.counters[perStep] = static_cast<double>(total_) / static_cast<double>(steps_);
        state.counters["allocating_share"] = static_cast<double>(allocating_) / static_cast<double>(steps_);
    }

private:
    std::uint64_t total_ = 0;
    std::uint64_t allocating_ = 0;
    std::uint64_t steps_ = 0;
};

} // namespace bench
