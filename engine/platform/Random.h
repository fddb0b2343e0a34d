// The engine's random integers and the system-library style generator, in one seedable module.
#pragma once

#include <cstdint>
#include <deque>

namespace anvil {

/// Every random draw of the game goes through here, so a test can seed it or script it.
/// The C library calls (rand, random, lrand48, arc4random) share one state, as on the phone's libc.
class Random {
public:
    explicit Random(std::uint64_t seed = 0x6b6c6f6e6bULL);

    void seed(std::uint64_t seed);

    /// The engine helper: an integer in [min, max], both bounds included.
    int randomInt(int min, int max);

    /// Queues values that the next randomInt calls return (clamped to their range) before drawing.
    void scriptInts(std::deque<int> values);

    // The system-library generator.
    void srand(unsigned seed);
    int rand();              ///< 0 to RAND_MAX
    long random();           ///< 0 to 2^31 - 1
    long lrand48();          ///< 0 to 2^31 - 1
    std::uint32_t arc4random();
    /// A float in [0, 1), from the same stream (for "rand() / RAND_MAX" style draws).
    float randomFloat();

private:
    std::uint64_t next();

    std::uint64_t state_ = 0;
    std::deque<int> scripted_;
};

} // namespace anvil
