// splitmix64 driven generator: small, fast and identical on every platform.
#include "engine/platform/Random.h"

#include <algorithm>
#include <cstdlib>

namespace anvil {

// One 64-bit state feeds the integer, float and C-library style draws, so a draw of one kind
// shifts what the others return next. Scripted values sit in front of randomInt alone.
Random::Random(std::uint64_t seedValue) { seed(seedValue); }

void Random::seed(std::uint64_t seedValue)
{
    state_ = seedValue;
    // Seeding also drops queued values; srand changes the state and leaves the queue alone.
    scripted_.clear();
}

std::uint64_t Random::next()
{
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

int Random::randomInt(int min, int max)
{
    if (max < min) std::swap(min, max);
    if (!scripted_.empty()) {
        const int value = scripted_.front();
        scripted_.pop_front();
        // A scripted value uses up no generator step, so the stream continues where it was.
        return std::clamp(value, min, max);
    }
    // Widening to 64 bits keeps the full int range from overflowing. For -2 to 3 the span is 6,
    // and remainders 0 to 5 map onto -2 to 3.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(next() % span));
}

void Random::scriptInts(std::deque<int> values) { scripted_ = std::move(values); }

void Random::srand(unsigned seedValue) { state_ = seedValue; }

int Random::rand() { return static_cast<int>(next() % (static_cast<std::uint64_t>(RAND_MAX) + 1)); }

long Random::random() { return static_cast<long>(next() >> 33); }

long Random::lrand48() { return static_cast<long>(next() >> 33); }

std::uint32_t Random::arc4random() { return static_cast<std::uint32_t>(next() >> 32); }

// The top 24 bits fit a float exactly, so the largest result is 16777215/16777216 and rounding
// never reaches 1.
float Random::randomFloat() { return static_cast<float>(next() >> 40) / static_cast<float>(1u << 24); }

} // namespace anvil
