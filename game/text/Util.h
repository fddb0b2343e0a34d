// The game's number, money and time formats, printf-style formatting, splitting, the clock and screen shapes.
#pragma once

#include <array>
#include <charconv>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

/// Short names of the powers of 1000: entry i stands for 1000 to the i ("", " K", " M", ... " zz", then empty).
extern const std::array<std::string_view, 100> suffixes;

namespace util_detail {

template <typename T>
inline constexpr bool isCharacterType =
    std::is_same_v<T, char> || std::is_same_v<T, signed char> || std::is_same_v<T, unsigned char> ||
    std::is_same_v<T, wchar_t> || std::is_same_v<T, char8_t> || std::is_same_v<T, char16_t> ||
    std::is_same_v<T, char32_t>;

/// Numbers whose stream text std::to_chars reproduces exactly (characters and bools print differently).
template <typename T>
inline constexpr bool writesAsNumber = std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !isCharacterType<T>;

/// Fixed notation with the given digits after the point, as a stream in the classic locale writes it.
std::string writeFixed(double value, int digits);
std::string writeFixed(float value, int digits);

/// Cuts trailing zeros behind the point, and the point itself when nothing is left behind it.
void trimFractionZeros(std::string& text);

/// printf-style arguments: values the C varargs call takes as they are (numbers, enums, pointers such as
/// text.c_str()). Text objects are not among them, so handing one to string_format does not compile.
template <typename T>
concept PrintfArgument =
    std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_pointer_v<T> || std::is_null_pointer_v<T>;

/// Formats into a buffer that grows until the whole text fits; failures leave a log line and an empty text.
template <PrintfArgument... Args>
std::string formatGrowing(const std::string& pattern, Args... args);

void logFormatFailure(const std::string& pattern);

} // namespace util_detail

/// The value as a text stream with default settings writes it (not std::to_string: 27.5 gives "27.5").
template <typename T>
[[nodiscard]] std::string to_string(const T& value) {
    if constexpr (util_detail::writesAsNumber<T>) {
        char buffer[64];
        std::to_chars_result written{};
        if constexpr (std::is_floating_point_v<T>) {
            written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
        } else {
            written = std::to_chars(buffer, buffer + sizeof buffer, value);
        }
        return std::string(buffer, written.ptr);
    } else {
        std::ostringstream stream;
        stream << value;
        return stream.str();
    }
}

/// The value in fixed notation with the given digits after the point, then trailing zeros (and a bare point)
/// dropped; integers print as plain decimals whatever the digits.
template <typename T>
[[nodiscard]] std::string to_string_with_precision(const T& value, int digits) {
    if constexpr (std::is_integral_v<T> && util_detail::writesAsNumber<T>) {
        return to_string(value);
    } else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, float>) {
        std::string text = util_detail::writeFixed(value, digits);
        util_detail::trimFractionZeros(text);
        return text;
    } else {
        std::ostringstream stream;
        stream.setf(std::ios_base::fixed, std::ios_base::floatfield);
        stream.precision(digits);
        stream << value;
        std::string text = stream.str();
        util_detail::trimFractionZeros(text);
        return text;
    }
}

/// Static helpers behind every number, amount and time the player reads, plus clock and screen-shape checks.
class Util {
public:
    Util() = delete;

    /// Money with a big-number suffix, one digit after the point from 1000 on; the sign is dropped.
    [[nodiscard]] static std::string formatMoney(double amount);
    /// Money with a big-number suffix and up to two digits after the point; the sign is dropped.
    [[nodiscard]] static std::string formatMainMoney(double amount);
    /// Multipliers and delays: one digit after the point at most.
    [[nodiscard]] static std::string formatNumber(float value);
    /// The UFO game's clock: three digits after the point at most.
    [[nodiscard]] static std::string formatUFOTime(float seconds);
    /// Hours, minutes and seconds, each of two digits at least: "01:01:01"; hours are not capped.
    [[nodiscard]] static std::string formatTime(long long seconds);
    /// Minutes and seconds, each of two digits at least: "01:05"; minutes are not capped.
    [[nodiscard]] static std::string formatTime3(long long seconds);
    /// "0:" and the seconds of two digits at least; no minutes are split off.
    [[nodiscard]] static std::string formatTime2(long long seconds);

    /// Every piece between separators, empty pieces included; an empty text gives one empty piece.
    [[nodiscard]] static std::vector<std::string> split(const std::string& text, char separator);

    /// printf-style formatting into a text that grows until the whole result fits. Pass numbers and
    /// characters (text.c_str()), never a text object: such a call does not compile.
    template <util_detail::PrintfArgument... Args>
    [[nodiscard]] static std::string string_format(const std::string& pattern, Args... args) {
        return util_detail::formatGrowing(pattern, args...);
    }

    /// Wall-clock milliseconds since 1 January 1970 UTC, from the engine's clock.
    [[nodiscard]] static long long getCurrentTime();
    /// True when the window frame is 768 or 1536 pixels wide, whatever its height.
    [[nodiscard]] static bool isiPad();
    /// True when the window frame is exactly 640 by 960 pixels.
    [[nodiscard]] static bool isiPhone4s();

private:
    [[nodiscard]] static std::string formatShortAmount(double amount, bool twoDigitsAlways);
};

namespace util_detail {

inline constexpr int kMaxFormatErrorRetries = 8;

template <PrintfArgument... Args>
std::string formatGrowing(const std::string& pattern, Args... args) {
    std::string result;
    std::size_t size = (pattern.size() + 25) * 2;
    int errorRetries = 0;
    while (true) {
        result.resize(size);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
        const int written = std::snprintf(result.data(), size, pattern.c_str(), args...);
#pragma GCC diagnostic pop
        if (written >= 0 && static_cast<std::size_t>(written) < size) {
            result.resize(static_cast<std::size_t>(written));
            return result;
        }
        if (written < 0) {
            if (++errorRetries > kMaxFormatErrorRetries) {
                logFormatFailure(pattern);
                return {};
            }
            size *= 2;
        } else {
            size = static_cast<std::size_t>(written) + 1;
        }
    }
}

} // namespace util_detail
