// Tests of the item-file cell parses and of the saturating conversions.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>

#include "game/economy/CellParse.h"
#include "game/economy/Saturating.h"

namespace {

// Runs tables of text cells through the cell parses and compares the results exactly, then does
// the same for the saturating casts and 64-bit arithmetic. A cell may be null. No test shares
// state with another, so their order is free.
struct WholeCase {
    const char* cell;
    double expected;
};

TEST(CellParse, WholeNumbersDropTheFraction)
{
    // Too large a number ends at DBL_MAX rather than infinity, and too small a one at 0. Reading
    // stops at the first character that does not fit, so "12abc" gives 12 and "0x1A" gives 0.
    const WholeCase cases[] = {
        {nullptr, 0},   {"", 0},          {"abc", 0},       {"27.5", 27},       {"-27.5", -27},
        {"42", 42},     {"+7", 7},        {"  12", 12},     {"12abc", 12},      {"1.2e+08", 120000000},
        {"1.5e+19", 1.5e19},              {"1.0e+20", 1e20}, {"1e400", DBL_MAX}, {"-1e400", -DBL_MAX},
        {"1e-400", 0},  {"0x1A", 0},      {"inf", 0},       {"nan", 0},         {".5", 0},
        {"9223372036854775808", 9223372036854775808.0},    {"133.1", 133},     {"1851850.0", 1851850},
    };
    for (const WholeCase& c : cases) EXPECT_EQ(cell::wholeNumber(c.cell), c.expected) << (c.cell ? c.cell : "NULL");
}

TEST(CellParse, IntegersAndDecimalsStayInRange)
{
    EXPECT_EQ(cell::integer("99999999999"), INT_MAX);
    EXPECT_EQ(cell::integer("-99999999999"), INT_MIN);
    EXPECT_EQ(cell::integer("2147483647"), INT_MAX);
    EXPECT_EQ(cell::integer("5.9"), 5);
    EXPECT_EQ(cell::integer(nullptr), 0);
    EXPECT_EQ(cell::decimal("0.1"), 0.1f);
    EXPECT_EQ(cell::decimal("1.1"), 1.1f);
    EXPECT_EQ(cell::decimal("1000000000000.0"), 1e12f);
    EXPECT_EQ(cell::decimal("1e60"), FLT_MAX);
    EXPECT_EQ(cell::decimal("-1e60"), -FLT_MAX);
    EXPECT_EQ(cell::decimal("nan"), 0.0f);
    EXPECT_EQ(cell::decimal(nullptr), 0.0f);
    EXPECT_EQ(cell::text(nullptr), "");
    EXPECT_EQ(cell::text("Skull~3"), "Skull~3");
}

TEST(Saturating, ConversionsAndArithmetic)
{
    EXPECT_EQ(saturating::toInt(3e9f), INT_MAX);
    EXPECT_EQ(saturating::toInt(-3e9f), INT_MIN);
    // INT_MAX has no exact float: it rounds up to 2147483648.0f, which is already out of range, so
    // the upper bound must itself saturate.
    EXPECT_EQ(saturating::toInt(2147483648.0f), INT_MAX);
    EXPECT_EQ(saturating::toInt(-2147483648.0f), INT_MIN);
    EXPECT_EQ(saturating::toInt(24.15f), 24);
    EXPECT_EQ(saturating::toInt(-0.9f), 0);
    EXPECT_EQ(saturating::toInt(std::nanf("")), 0);
    EXPECT_EQ(saturating::toInt(2147483647.9), INT_MAX);
    EXPECT_EQ(saturating::toInt(-2147483648.5), INT_MIN);
    EXPECT_EQ(saturating::toInt(INFINITY), INT_MAX);
    // 2^40 has 32 zero low bits, so a plain narrowing would give 0 here instead of the limit.
    EXPECT_EQ(saturating::toInt(static_cast<std::int64_t>(1) << 40), INT_MAX);
    EXPECT_EQ(saturating::add(INT64_MAX, 1), INT64_MAX);
    EXPECT_EQ(saturating::add(INT64_MIN, -1), INT64_MIN);
    EXPECT_EQ(saturating::multiply(INT64_MAX, 2), INT64_MAX);
    // The sign of the true product picks the limit, so one negative factor leads to INT64_MIN.
    EXPECT_EQ(saturating::multiply(INT64_MAX, -2), INT64_MIN);
    EXPECT_EQ(saturating::multiply(-3, 4), -12);
}

} // namespace
