// Parsing of item-file cells that tolerates NULL, text and out-of-range values.
#include "game/economy/CellParse.h"

#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>

#include "game/economy/Saturating.h"

namespace cell {
namespace {

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

/// A magnitude too large or too small for a double: decides by where its first significant digit lies.
double outOfRangeMagnitude(const char* begin, const char* end)
{
    const char* exponent = begin;
    while (exponent < end && *exponent != 'e' && *exponent != 'E') ++exponent;
    const bool negativeExponent = exponent + 1 < end && exponent[1] == '-';
    const bool integerPartZero = *begin == '.' || (*begin == '0' && (begin + 1 == end || !isDigit(begin[1])));
    return (negativeExponent || integerPartZero) ? 0.0 : DBL_MAX;
}

/// The decimal number at the start of the cell, sign included; 0 when the cell does not start with one.
double leadingNumber(const char* text)
{
    if (text == nullptr) return 0.0;
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    double sign = 1.0;
    if (*text == '+' || *text == '-') {
        if (*text == '-') sign = -1.0;
        ++text;
    }
    if (!(isDigit(*text) || (*text == '.' && isDigit(text[1])))) return 0.0;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) return 0.0;
    const char* end = text + std::strlen(text);
    double value = 0.0;
    const auto [stop, error] = std::from_chars(text, end, value, std::chars_format::general);
    if (error == std::errc::result_out_of_range) value = outOfRangeMagnitude(text, stop);
    else if (error != std::errc()) value = 0.0;
    return sign * value;
}

} // namespace

double wholeNumber(const char* text) { return std::trunc(leadingNumber(text)); }

int integer(const char* text) { return saturating::toInt(wholeNumber(text)); }

float decimal(const char* text)
{
    const double value = leadingNumber(text);
    if (value > FLT_MAX) return FLT_MAX;
    if (value < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(value);
}

std::string text(const char* text) { return text != nullptr ? std::string(text) : std::string(); }

} // namespace cell
