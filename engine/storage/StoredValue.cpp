// Conversions of stored values between their types and to and from the text the store file keeps.
#include "engine/storage/StoredValue.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace anvil {
namespace {

// The whole text must be one number: from_chars has to succeed and stop exactly at the end. "12x",
// " 12" and empty text give nullopt, and so does a number outside the range of Number, such as
// "3000000000" for int.
template <class Number>
std::optional<Number> parseExactly(std::string_view text)
{
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

// Returns a view into the caller's text, so nothing is copied. Only the as-conversions and
// isNotFiniteNumber() trim; decode() parses the text as it stands.
std::string_view trimForReading(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // from_chars takes no leading plus, so one is dropped and "+5" reads as 5. "+-5" keeps its
    // plus and fails to parse, where dropping it would make it read as -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    return text;
}

template <class Number>
std::string_view formatShortest(Number value, StoredValue::NumberText& room)
{
    // Without a precision, to_chars writes the shortest text that reads back to the same value.
    // The longest double takes 24 characters, so the 32 of NumberText hold any result and the
    // error code needs no check. The text has no terminating zero; the view's length ends it.
    const auto result = std::to_chars(room.data(), room.data() + room.size(), value);
    return {room.data(), result.ptr};
}

int truncateToInt(double value)
{
    // NaN has to be caught first: it fails both comparisons below and would reach the cast, which
    // is undefined for it.
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0) return std::numeric_limits<int>::max();
    // The bound lies one below the smallest int because the cast drops the fraction: -2147483648.5
    // still truncates to -2147483648, which fits.
    if (value <= -2147483649.0) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

float narrowToFloat(double value)
{
    // Casting a finite double beyond float's range is undefined, so 1e39 becomes infinity here
    // with its sign kept. NaN and infinities skip this branch and convert normally.
    if (std::isfinite(value) && std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
        const float infinity = std::numeric_limits<float>::infinity();
        return std::signbit(value) ? -infinity : infinity;
    }
    return static_cast<float>(value);
}

// NaN counts as false, although C++ itself converts NaN to true.
bool isTrue(double value) { return value != 0.0 && !std::isnan(value); }

std::optional<double> textAsDouble(std::string_view text) { return parseExactly<double>(trimForReading(text)); }

bool textAsBool(std::string_view text)
{
    const std::string_view trimmed = trimForReading(text);
    // The words match in lower case only. "True" goes on to the number parse, fails there and
    // reads as false, while "2" reads as true and "0.0" as false.
    if (trimmed == "true") return true;
    if (trimmed == "false") return false;
    const auto number = parseExactly<double>(trimmed);
    return number && isTrue(*number);
}

int textAsInt(std::string_view text)
{
    const std::string_view trimmed = trimForReading(text);
    // Text that is no exact int gets a second try as a double: "3.7" gives 3, "1e3" gives 1000,
    // and "3000000000" saturates to 2147483647.
    if (const auto whole = parseExactly<int>(trimmed)) return *whole;
    const auto number = parseExactly<double>(trimmed);
    return number ? truncateToInt(*number) : 0;
}

float textAsFloat(std::string_view text)
{
    // Parsed directly as float, so the text is rounded once. Out-of-range text such as "1e39"
    // fails to parse and reads as 0, unlike a stored double 1e39, which asFloat() turns into
    // infinity.
    const auto number = parseExactly<float>(trimForReading(text));
    return number ? *number : 0.0f;
}

} // namespace

bool StoredValue::asBool() const
{
    switch (type()) {
    case Type::Bool: return std::get<bool>(value_);
    case Type::Int: return std::get<int>(value_) != 0;
    case Type::Float: return isTrue(std::get<float>(value_));
    case Type::Double: return isTrue(std::get<double>(value_));
    case Type::String: return textAsBool(std::get<std::string>(value_));
    }
    return false;
}

int StoredValue::asInt() const
{
    switch (type()) {
    case Type::Bool: return std::get<bool>(value_) ? 1 : 0;
    case Type::Int: return std::get<int>(value_);
    case Type::Float: return truncateToInt(std::get<float>(value_));
    case Type::Double: return truncateToInt(std::get<double>(value_));
    case Type::String: return textAsInt(std::get<std::string>(value_));
    }
    return 0;
}

float StoredValue::asFloat() const
{
    switch (type()) {
    case Type::Bool: return std::get<bool>(value_) ? 1.0f : 0.0f;
    case Type::Int: return static_cast<float>(std::get<int>(value_));
    case Type::Float: return std::get<float>(value_);
    case Type::Double: return narrowToFloat(std::get<double>(value_));
    case Type::String: return textAsFloat(std::get<std::string>(value_));
    }
    return 0.0f;
}

double StoredValue::asDouble() const
{
    switch (type()) {
    case Type::Bool: return std::get<bool>(value_) ? 1.0 : 0.0;
    case Type::Int: return std::get<int>(value_);
    case Type::Float: return std::get<float>(value_);
    case Type::Double: return std::get<double>(value_);
    case Type::String: return textAsDouble(std::get<std::string>(value_)).value_or(0.0);
    }
    return 0.0;
}

std::string StoredValue::asString() const
{
    NumberText room;
    // The view may point into the local room, so it is copied into a string before room goes out
    // of scope.
    return std::string(encode(room));
}

bool StoredValue::isNotFiniteNumber() const
{
    switch (type()) {
    case Type::Float: return !std::isfinite(std::get<float>(value_));
    case Type::Double: return !std::isfinite(std::get<double>(value_));
    case Type::String: {
        // Same parse as asDouble(), so " inf " counts as not finite. "1e999" does not: it is out
        // of range, fails to parse and is treated as ordinary text.
        const auto number = parseExactly<double>(trimForReading(std::get<std::string>(value_)));
        return number && !std::isfinite(*number);
    }
    default: return false;
    }
}

// decode() compares against these same names, so both must change together; a name it does not
// know turns the value into a string when read back.
const char* StoredValue::typeName() const
{
    switch (type()) {
    case Type::Bool: return "bool";
    case Type::Int: return "int";
    case Type::Float: return "float";
    case Type::Double: return "double";
    case Type::String: return "string";
    }
    return "string";
}

std::string_view StoredValue::encode(NumberText& room) const
{
    switch (type()) {
    case Type::Bool: return std::get<bool>(value_) ? "true" : "false";
    case Type::Int: return formatShortest(std::get<int>(value_), room);
    // Formatted as a float, 0.1f becomes "0.1"; widened to double first, it would become
    // "0.10000000149011612".
    case Type::Float: return formatShortest(std::get<float>(value_), room);
    case Type::Double: return formatShortest(std::get<double>(value_), room);
    case Type::String: return std::get<std::string>(value_);
    }
    return {};
}

// Parsing is strict here: an "int" row holding " 5" comes back as a string, though asInt() on it
// still trims and reads 5.
StoredValue StoredValue::decode(std::string_view typeName, std::string_view text)
{
    if (typeName == "bool") {
        if (text == "true") return ofBool(true);
        if (text == "false") return ofBool(false);
    } else if (typeName == "int") {
        if (const auto value = parseExactly<int>(text)) return ofInt(*value);
    } else if (typeName == "float") {
        if (const auto value = parseExactly<float>(text)) return ofFloat(*value);
    } else if (typeName == "double") {
        if (const auto value = parseExactly<double>(text)) return ofDouble(*value);
    }
    // "string" rows land here too, having no branch of their own, along with each branch above
    // whose parse failed.
    return ofString(std::string(text));
}

} // namespace anvil
