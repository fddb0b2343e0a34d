// Benchmarks of the money, number and time formatters and of string_format.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <string>

#include "game/text/Util.h"

namespace {

// A spread of balances as the game shows them: small change, every suffix band, and a rounding carry.
constexpr std::array<double, 16> kAmounts = {0.6,       7,      24.56,   999.7,   1234,     12345.678,
                                             56789,     999999, 1500000, 1.23e8,  4.56e10,  7.89e13,
                                             2.5e16,    4.2e18, 3.3e45,  9.99e89};

// The formatter is a template argument, so each benchmark gets its own loop with a direct call.
// Building and destroying the returned string are both part of the measured time.
template <std::string (*Format)(double)>
void formatAmounts(benchmark::State& state) {
    std::size_t next = 0;
    for (auto _ : state) {
        std::string text = Format(kAmounts[next]);
        benchmark::DoNotOptimize(text);
        // Goes from index 15 back to 0, so the result averages over small, suffixed and very large
        // amounts.
        next = (next + 1) % kAmounts.size();
    }
}

void BM_FormatMainMoney(benchmark::State& state) { formatAmounts<&Util::formatMainMoney>(state); }
BENCHMARK(BM_FormatMainMoney);

void BM_FormatMoney(benchmark::State& state) { formatAmounts<&Util::formatMoney>(state); }
BENCHMARK(BM_FormatMoney);

void BM_FormatNumber(benchmark::State& state) {
    float value = 0.7f;
    for (auto _ : state) {
        std::string text = Util::formatNumber(value);
        benchmark::DoNotOptimize(text);
        // Steps through 0.7, 2.0, 3.3 and so on; the first value over 100, about 100.8, is still
        // formatted before the cycle restarts at 0.7.
        value = value > 100.0f ? 0.7f : value + 1.3f;
    }
}
BENCHMARK(BM_FormatNumber);

void BM_FormatTime(benchmark::State& state) {
    long long seconds = 0;
    for (auto _ : state) {
        std::string text = Util::formatTime(seconds);
        benchmark::DoNotOptimize(text);
        // 3671 s is 1 h 1 min 11 s, so each step shifts hours, minutes and seconds together. The
        // remainder keeps the time under 100 hours: 359758 is followed by 3429.
        seconds = (seconds + 3671) % 360000;
    }
}
BENCHMARK(BM_FormatTime);

void BM_FormatTime2(benchmark::State& state) {
    long long seconds = 0;
    for (auto _ : state) {
        std::string text = Util::formatTime2(seconds);
        benchmark::DoNotOptimize(text);
        // Stays within one minute: 59 is followed by 0.
        seconds = (seconds + 1) % 60;
    }
}
BENCHMARK(BM_FormatTime2);

void BM_ToStringInt(benchmark::State& state) {
    int value = 0;
    for (auto _ : state) {
        std::string text = to_string(value);
        benchmark::DoNotOptimize(text);
        value += 7919;
    }
}
BENCHMARK(BM_ToStringInt);

void BM_StringFormatTransferReport(benchmark::State& state) {
    // The five %s take the five arguments below in order: amount, place, balance, place, balance.
    // Both lists have to stay equal in number.
    const std::string pattern = "You just transferred %s of your coins!\n\nYour balance in %s is: %s coins\n\n"
                                "Your balance in %s is: %s coins\n\nThank you for using our service.";
    for (auto _ : state) {
        std::string text = Util::string_format(pattern, "1.5 K", "Stone Valley", "2.25 M", "Ice Cave", "7 B");
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_StringFormatTransferReport);

} // namespace
