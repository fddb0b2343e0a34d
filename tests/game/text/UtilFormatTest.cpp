// Tests of the game's money, number and time formats, string formatting and splitting.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "game/text/Util.h"

namespace {

// Pins the text that the money, number, time, printf-style and splitting helpers give for fixed
// inputs. Money and precision cases are tables fed to parametrised tests, one test per row, while
// shorter tables are looped over inside a single test. Where a standard stream does the same job,
// its output serves as the expected value. Compile-time checks settle which argument types the
// formatter accepts, and the tests after them cover buffer growth and failure.
struct MoneyCase {
    double amount;
    const char* money;
    const char* mainMoney;
};

class MoneyFormat : public testing::TestWithParam<MoneyCase> {};

// Below a thousand formatMoney keeps no decimals and above it at most one, while formatMainMoney
// keeps up to two in both ranges. 12.6 therefore gives "13" and "12.6".
TEST_P(MoneyFormat, PrintsBothShortForms) {
    const MoneyCase& c = GetParam();
    EXPECT_EQ(Util::formatMoney(c.amount), c.money) << "amount " << c.amount;
    EXPECT_EQ(Util::formatMainMoney(c.amount), c.mainMoney) << "amount " << c.amount;
}

// The amount is scaled by thousands and the number of steps picks the suffix: 12345.678 takes one
// step to 12.345678, printed as "12.3 K" and "12.35 K". The suffix is settled before rounding, so
// 999999 becomes 999.999 and then "1000 K" rather than "1 M". The sign is dropped, as -2500 shows,
// and 1e93 lands on entry 31, whose suffix is empty, leaving a bare "1".
INSTANTIATE_TEST_SUITE_P(WorkedValues, MoneyFormat,
                         testing::Values(MoneyCase{0, "0", "0"},
                                         MoneyCase{0.6, "1", "0.6"},
                                         MoneyCase{7, "7", "7"},
                                         MoneyCase{12.6, "13", "12.6"},
                                         MoneyCase{24.56, "25", "24.56"},
                                         MoneyCase{999.4, "999", "999.4"},
                                         MoneyCase{999.7, "1000", "999.7"},
                                         MoneyCase{1000, "1 K", "1 K"},
                                         MoneyCase{1234, "1.2 K", "1.23 K"},
                                         MoneyCase{12345.678, "12.3 K", "12.35 K"},
                                         MoneyCase{56789, "56.8 K", "56.79 K"},
                                         MoneyCase{999999, "1000 K", "1000 K"},
                                         MoneyCase{1500000, "1.5 M", "1.5 M"},
                                         MoneyCase{123456789, "123.5 M", "123.46 M"},
                                         MoneyCase{1e9, "1 B", "1 B"},
                                         MoneyCase{1e15, "1 aa", "1 aa"},
                                         MoneyCase{2.5e16, "25 aa", "25 aa"},
                                         MoneyCase{4.2e18, "4.2 bb", "4.2 bb"},
                                         MoneyCase{1e93, "1", "1"},
                                         MoneyCase{-2500, "2.5 K", "2.5 K"}));

// Ties round to even as the C library does, rounding happens before the zeros are trimmed, and the
// suffix table ends at " zz" with empty names beyond.
INSTANTIATE_TEST_SUITE_P(EdgeValues, MoneyFormat,
                         testing::Values(MoneyCase{1250, "1.2 K", "1.25 K"},
                                         MoneyCase{1350, "1.4 K", "1.35 K"},
                                         MoneyCase{0.5, "0", "0.5"},
                                         MoneyCase{1.5, "2", "1.5"},
                                         MoneyCase{2.5, "2", "2.5"},
                                         MoneyCase{0.125, "0", "0.12"},
                                         MoneyCase{0.375, "0", "0.38"},
                                         MoneyCase{999.996, "1000", "1000"},
                                         MoneyCase{1999.96, "2 K", "2 K"},
                                         MoneyCase{-0.0, "0", "0"},
                                         MoneyCase{-999999, "1000 K", "1000 K"},
                                         MoneyCase{1e12, "1 T", "1 T"},
                                         MoneyCase{1.5e90, "1.5 zz", "1.5 zz"},
                                         MoneyCase{2.5e95, "250", "250"},
                                         MoneyCase{1e305, "100000000", "100000000"},
                                         MoneyCase{std::numeric_limits<double>::infinity(), "inf", "inf"},
                                         MoneyCase{-std::numeric_limits<double>::infinity(), "inf", "inf"},
                                         MoneyCase{std::numeric_limits<double>::quiet_NaN(), "nan", "nan"}));

TEST(Suffixes, NameEveryPowerOfThousandUpToZzThenNothing) {
    // The table length also limits the scaling. 1e305 prints as 100000000, which is 1e305 divided
    // by 1000 to the 99th, so the step count stops at the last entry, 99.
    ASSERT_EQ(suffixes.size(), 100u);
    EXPECT_EQ(suffixes[0], "");
    EXPECT_EQ(suffixes[1], " K");
    EXPECT_EQ(suffixes[2], " M");
    EXPECT_EQ(suffixes[3], " B");
    EXPECT_EQ(suffixes[4], " T");
    for (int letter = 0; letter < 26; ++letter) {
        const char c = static_cast<char>('a' + letter);
        // The doubled letters follow the four named suffixes: "a" is entry 5, reached at 1e15, and
        // "z" is entry 30, reached at 1e90.
        EXPECT_EQ(suffixes[static_cast<std::size_t>(5 + letter)], std::string({' ', c, c}));
    }
    for (std::size_t i = 31; i < suffixes.size(); ++i) {
        EXPECT_EQ(suffixes[i], "") << "entry " << i;
    }
}

TEST(ToString, WritesAsADefaultStreamNotAsStdToString) {
    EXPECT_EQ(to_string(27.5), "27.5");
    // The standard function is called for contrast: it writes six decimals, so adding or dropping
    // the std prefix at a call changes the result.
    EXPECT_EQ(std::to_string(27.5), "27.500000");
    EXPECT_EQ(to_string(27.5f), "27.5");
    // A default stream keeps six significant digits and turns to exponent form from a million up,
    // so this value does not come out as plain digits.
    EXPECT_EQ(to_string(1500000.0), "1.5e+06");
    EXPECT_EQ(to_string(0.1), "0.1");
    EXPECT_EQ(to_string(0.1f), "0.1");
    EXPECT_EQ(to_string(123456789.0), "1.23457e+08");
    EXPECT_EQ(to_string(0.0001234), "0.0001234");
    EXPECT_EQ(to_string(-7), "-7");
    EXPECT_EQ(to_string(0), "0");
    // This integer is 2 to the 53rd plus 1, which a double cannot hold, so the check fails if
    // integers are ever routed through floating point.
    EXPECT_EQ(to_string(9007199254740993LL), "9007199254740993");
    EXPECT_EQ(to_string(std::numeric_limits<long long>::min()), "-9223372036854775808");
}

TEST(ToString, MatchesTheStreamForAnyNumber) {
    const std::vector<double> values = {0.0,    -0.0,  1.0,     -1.0,    0.5,      1e-7,    123456.0, 1234567.0,
                                        999999.5, 1e21, 3.14159265, 2.0 / 3.0, 1e300,   -4.2e-300, 65536.0, 100.0};
    for (double value : values) {
        std::ostringstream stream;
        stream << value;
        EXPECT_EQ(to_string(value), stream.str()) << "double " << value;
        std::ostringstream floatStream;
        floatStream << static_cast<float>(value);
        EXPECT_EQ(to_string(static_cast<float>(value)), floatStream.str()) << "float " << value;
    }
}

struct PrecisionCase {
    double value;
    int digits;
    const char* text;
};

class ToStringWithPrecision : public testing::TestWithParam<PrecisionCase> {};

TEST_P(ToStringWithPrecision, RoundsThenTrimsZeros) {
    const PrecisionCase& c = GetParam();
    EXPECT_EQ(to_string_with_precision(c.value, c.digits), c.text) << c.value << " with " << c.digits;
}

// Rounding comes first: 999.96 with one digit becomes "1000.0" and then "1000". Trimming stops at
// the point, so 100.0 with two digits keeps the zeros of its whole part. -1.25 and 2.5 are exact
// ties in binary and go to the even digit, giving "-1.2" and "2".
INSTANTIATE_TEST_SUITE_P(Cases, ToStringWithPrecision,
                         testing::Values(PrecisionCase{2.50, 2, "2.5"},
                                         PrecisionCase{30.0, 1, "30"},
                                         PrecisionCase{1234.0, 0, "1234"},
                                         PrecisionCase{12.3456, 3, "12.346"},
                                         PrecisionCase{0.5, 1, "0.5"},
                                         PrecisionCase{999.96, 1, "1000"},
                                         PrecisionCase{100.0, 2, "100"},
                                         PrecisionCase{10.05, 3, "10.05"},
                                         PrecisionCase{0.0, 3, "0"},
                                         PrecisionCase{-1.25, 1, "-1.2"},
                                         PrecisionCase{2.5, 0, "2"},
                                         PrecisionCase{1.0 / 3.0, 12, "0.333333333333"}));

TEST(ToStringWithPrecision, IgnoresDigitsForIntegers) {
    EXPECT_EQ(to_string_with_precision(42, 3), "42");
    EXPECT_EQ(to_string_with_precision(-100, 1), "-100");
    EXPECT_EQ(to_string_with_precision(0, 0), "0");
}

TEST(ToStringWithPrecision, MatchesAFixedStreamBeforeTrimming) {
    const std::vector<double> values = {0.05, 0.15, 0.25, 1.005, 2.675, 1e15 + 0.5, 123456789.125, 1e300, 7e-5};
    for (double value : values) {
        for (int digits = 0; digits <= 4; ++digits) {
            std::ostringstream stream;
            stream.setf(std::ios_base::fixed, std::ios_base::floatfield);
            stream.precision(digits);
            stream << value;
            std::string expected = stream.str();
            // With zero digits the stream writes no point, and trimming would then eat zeros of
            // the whole part, cutting 1000000000000000 down to 1.
            if (expected.find('.') != std::string::npos) {
                expected.erase(expected.find_last_not_of('0') + 1);
                // A fraction of zeros leaves the point behind: 7e-5 with two digits is "0.00", is
                // cut to "0." and ends as "0".
                if (expected.back() == '.') {
                    expected.pop_back();
                }
            }
            EXPECT_EQ(to_string_with_precision(value, digits), expected) << value << " with " << digits;
        }
    }
}

// 1.25 is exact in binary, so the tie goes to the even digit 2, while 59.96 rounds up to 60.0 and
// loses its zero.
TEST(FormatNumber, KeepsOneDigitAtMost) {
    EXPECT_EQ(Util::formatNumber(14.0f), "14");
    EXPECT_EQ(Util::formatNumber(9.8f), "9.8");
    EXPECT_EQ(Util::formatNumber(0.7f), "0.7");
    EXPECT_EQ(Util::formatNumber(1.25f), "1.2");
    EXPECT_EQ(Util::formatNumber(59.96f), "60");
    EXPECT_EQ(Util::formatNumber(0.04f), "0");
}

TEST(FormatUFOTime, KeepsThreeDigitsAtMost) {
    EXPECT_EQ(Util::formatUFOTime(12.3456f), "12.346");
    EXPECT_EQ(Util::formatUFOTime(15.0f), "15");
    EXPECT_EQ(Util::formatUFOTime(0.1f), "0.1");
    EXPECT_EQ(Util::formatUFOTime(0.0f), "0");
}

struct TimeCase {
    long long seconds;
    const char* text;
};

// Two digits are a minimum width, not a limit: 360000 seconds are 100 hours and print as
// "100:00:00". 3661 splits into one hour, one minute and one second.
TEST(FormatTime, PadsHoursMinutesAndSecondsToTwoDigits) {
    const std::vector<TimeCase> cases = {{0, "00:00:00"},      {59, "00:00:59"},     {3661, "01:01:01"},
                                         {14400, "04:00:00"},  {36000, "10:00:00"},  {86399, "23:59:59"},
                                         {360000, "100:00:00"}, {21600, "06:00:00"}, {3599, "00:59:59"}};
    for (const TimeCase& c : cases) {
        EXPECT_EQ(Util::formatTime(c.seconds), c.text) << c.seconds << " s";
    }
}

TEST(FormatTime3, PadsMinutesAndSecondsWithoutCappingMinutes) {
    const std::vector<TimeCase> cases = {{0, "00:00"}, {65, "01:05"}, {600, "10:00"}, {3600, "60:00"}, {6000, "100:00"}};
    for (const TimeCase& c : cases) {
        EXPECT_EQ(Util::formatTime3(c.seconds), c.text) << c.seconds << " s";
    }
}

// The leading "0:" is fixed text and no minutes are carried, so 75 seconds give "0:75" and 120
// give "0:120". Only values below 60 read as a normal time.
TEST(FormatTime2, PutsPaddedSecondsBehindZeroColon) {
    const std::vector<TimeCase> cases = {{0, "0:00"}, {5, "0:05"}, {30, "0:30"}, {59, "0:59"}, {75, "0:75"}, {120, "0:120"}};
    for (const TimeCase& c : cases) {
        EXPECT_EQ(Util::formatTime2(c.seconds), c.text) << c.seconds << " s";
    }
}

struct SplitCase {
    const char* text;
    char separator;
    std::vector<std::string> pieces;
};

// The result has one piece more than there are separators, so "a,,b," with three commas gives four
// pieces and a text without a separator gives one. Code that reads a piece by its position depends
// on empty pieces being kept.
TEST(Split, KeepsEveryPieceIncludingEmptyOnes) {
    const std::vector<SplitCase> cases = {
        {"Coin Merchant~3", '~', {"Coin Merchant", "3"}},
        {"a,,b,", ',', {"a", "", "b", ""}},
        {"", ',', {""}},
        {",", ',', {"", ""}},
        {"no separator", ',', {"no separator"}},
        {",lead", ',', {"", "lead"}},
        {"1;2;3", ';', {"1", "2", "3"}},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(Util::split(c.text, c.separator), c.pieces) << "\"" << c.text << "\"";
    }
}

// The concept is true when the call is valid for these argument types. A refusal shows as false
// only if it is part of the function's signature; an error inside its body would stop the build
// instead.
template <typename... Args>
concept Formattable = requires(const std::string& pattern, Args... args) { Util::string_format(pattern, args...); };

static_assert(Formattable<int, double, const char*>);
static_assert(Formattable<long long, float, char>);
static_assert(Formattable<>);
// A printf-style "%s" expects a pointer to characters, so a string object has to be passed through
// c_str(), as the later tests do. The assertions cover it alone, behind another argument and as a
// const reference.
static_assert(!Formattable<std::string>, "a text object must be passed by its characters");
static_assert(!Formattable<int, std::string>);
static_assert(!Formattable<const std::string&>);

TEST(StringFormat, FillsPrintfPlaceholders) {
    EXPECT_EQ(Util::string_format("%s starts coming", "Lion Man"), "Lion Man starts coming");
    EXPECT_EQ(Util::string_format("Remaining time: %d", 7), "Remaining time: 7");
    EXPECT_EQ(Util::string_format("charge you 10%% from %s", "Area 1"), "charge you 10% from Area 1");
    EXPECT_EQ(Util::string_format("%.2f|%5d|%-3s|", 2.5, 42, "x"), "2.50|   42|x  |");
    EXPECT_EQ(Util::string_format("plain"), "plain");
    EXPECT_EQ(Util::string_format(""), "");
    const std::string area = "Area 2";
    EXPECT_EQ(Util::string_format("to %s", area.c_str()), "to Area 2");
}

// 54 is the first length that no longer fits, so the lengths on both sides check the exact
// boundary. 107 to 109 surround twice that size, and the largest ones need a much bigger buffer.
TEST(StringFormat, ReturnsTheWholeTextAroundTheFirstBufferSize) {
    // The first buffer for the two-character pattern "%s" holds 53 characters and the terminator.
    for (std::size_t length : {0u, 1u, 52u, 53u, 54u, 55u, 107u, 108u, 109u, 5000u, 200000u}) {
        const std::string text(length, 'w');
        const std::string formatted = Util::string_format("%s", text.c_str());
        EXPECT_EQ(formatted.size(), length);
        EXPECT_EQ(formatted, text) << "length " << length;
    }
}

// The long name forces another formatting pass, which needs the full argument list again in its
// original order. The values differ from one another, so a lost or shifted one shows in the text.
TEST(StringFormat, HandsEveryArgumentAgainAfterGrowing) {
    const std::string pattern = "You just transferred %s of your coins!\n\nYour balance in %s is: %s coins\n\n"
                                "Your balance in %s is: %s coins\n\nThank you for using our service.";
    const std::string longName(3000, 'n');
    const std::string formatted = Util::string_format(pattern, "1.5 K", longName.c_str(), "2 K", "Area 3", "7 M");
    const std::string expected = "You just transferred 1.5 K of your coins!\n\nYour balance in " + longName +
                                 " is: 2 K coins\n\nYour balance in Area 3 is: 7 M coins\n\n"
                                 "Thank you for using our service.";
    EXPECT_EQ(formatted, expected);

    // Mixing pointers, int, double and long long shows that arguments of different types survive
    // the growth; 2 to the 40th does not fit in 32 bits.
    const std::string grown = Util::string_format("%s|%d|%.3f|%s|%lld", longName.c_str(), -17, 0.125, "tail", 1LL << 40);
    EXPECT_EQ(grown, longName + "|-17|0.125|tail|1099511627776");
}

TEST(StringFormat, GivesUpWithALogLineWhenTheLibraryCannotFormat) {
    std::vector<std::string> lines;
    // The sink captures the vector by reference, so it has to be removed before the vector goes
    // out of scope. Each line is copied into a string because the characters behind a view need
    // not outlive the call.
    const int sink = anvil::addLogSink(
        [&lines](anvil::LogPriority, std::string_view, std::string_view line) { lines.emplace_back(line); });
    anvil::setLogToStdout(false);
    // A wide character with no narrow form in the C locale is an encoding error, however big the buffer.
    const std::string formatted = Util::string_format("%ls", L"\u1234");
    // Output and sink are restored before the assertions, since a failing ASSERT leaves the
    // function at once and would skip the cleanup that later tests rely on.
    anvil::setLogToStdout(true);
    anvil::removeLogSink(sink);
    EXPECT_EQ(formatted, "");
    // Calling back() on an empty vector is undefined, so the test has to stop here if nothing was
    // logged.
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("%ls"), std::string::npos);
}

} // namespace
