// Integer conversions and sums of the economy that stop at the ends of their range instead of overflowing.
#pragma once

#include <climits>
#include <cmath>
#include <cstdint>

namespace saturating {

/// The value truncated toward zero and held to the int range; not-a-number reads as 0.
[[nodiscard]] inline int toInt(double value)
{
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0) return INT_MAX;
    if (value <= -2147483649.0) return INT_MIN;
    return static_cast<int>(value);
}

[[nodiscard]] inline int toInt(float value)
{
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0f) return INT_MAX;
    if (value < -2147483648.0f) return INT_MIN;
    return static_cast<int>(value);
}

[[nodiscard]] inline int toInt(std::int64_t value)
{
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

/// A stored time or count (a double) as a 64-bit integer: truncated toward zero, held to the int64 range;
/// not-a-number reads as 0.
[[nodiscard]] inline std::int64_t toInt64(double value)
{
    if (std::isnan(value)) return 0;
    if (value >= 9223372036854775808.0) return INT64_MAX;
    if (value < -9223372036854775808.0) return INT64_MIN;
    return static_cast<std::int64_t>(value);
}

/// 64-bit sums, differences and products that stick at the ends of the range.
[[nodiscard]] inline std::int64_t add(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT64_MAX : INT64_MIN;
    return sum;
}

[[nodiscard]] inline std::int64_t subtract(std::int64_t a, std::int64_t b)
{
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference)) return b < 0 ? INT64_MAX : INT64_MIN;
    return difference;
}

[[nodiscard]] inline std::int64_t multiply(std::int64_t a, std::int64_t b)
{
    std::int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) return ((a < 0) != (b < 0)) ? INT64_MIN : INT64_MAX;
    return product;
}

} // namespace saturating
