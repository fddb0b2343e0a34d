// The game's number, money and time formats, and the clock and screen-shape checks read from the engine.
#include "game/text/Util.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/Clock.h"

// Constant: in the program's image before any code runs.
constinit const std::array<std::string_view, 100> suffixes = {
    "",    " K",  " M",  " B",  " T",  " aa", " bb", " cc", " dd", " ee", " ff", " gg", " hh", " ii", " jj", " kk",
    " ll", " mm", " nn", " oo", " pp", " qq", " rr", " ss", " tt", " uu", " vv", " ww", " xx", " yy", " zz",
};

namespace util_detail {

namespace {

// Tries std::to_chars on a stack buffer first and falls back to a stream, whose text has no size
// limit, for negative digits or a result longer than 512 characters. The largest double has 309
// digits before the point, so ordinary digit counts stay on the first path.
template <typename Float>
std::string writeFixedImpl(Float value, int digits) {
    if (digits >= 0) {
        char buffer[512];
        const auto written =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, digits);
        if (written.ec == std::errc{}) {
            return std::string(buffer, written.ptr);
        }
    }
    std::ostringstream stream;
    stream.setf(std::ios_base::fixed, std::ios_base::floatfield);
    stream.precision(digits);
    stream << value;
    return stream.str();
}

} // namespace

std::string writeFixed(double value, int digits) { return writeFixedImpl(value, digits); }
std::string writeFixed(float value, int digits) { return writeFixedImpl(value, digits); }

// Expects plain fixed notation. "2.50" keeps up to the 5 and becomes "2.5"; in "3.00" the last
// character that is not a zero is the point itself, so the cut starts there and leaves "3".
void trimFractionZeros(std::string& text) {
    const auto point = text.find('.');
    // Without this exit a whole number would lose real digits: "1000" would become "1".
    if (point == std::string::npos) {
        return;
    }
    const auto lastKept = text.find_last_not_of('0');
    text.erase(lastKept == point ? point : lastKept + 1);
}

void logFormatFailure(const std::string& pattern) {
    anvil::log("string_format: the C library could not format \"%s\"", pattern.c_str());
}

} // namespace util_detail

namespace {

// Last valid index of suffixes. It also ends the scaling loop for infinity, which no division
// brings under 1000.
constexpr std::size_t kLastSuffix = 99;

std::string padToTwo(long long value) {
    std::string text = to_string(value);
    if (text.size() == 1) {
        text.insert(text.begin(), '0');
    }
    return text;
}

} // namespace

// Divides by 1000 until the value drops below it, counting the steps as the suffix index. 1234567
// with twoDigitsAlways false takes two steps to 1.234567 and gives "1.2 M"; 950.4 takes none and
// gives "950".
std::string Util::formatShortAmount(double amount, bool twoDigitsAlways) {
    double value = std::fabs(amount);
    // Chosen from the undivided amount: after the loop the value no longer tells whether a suffix
    // was needed.
    const int digits = twoDigitsAlways ? 2 : (value >= 1000.0 ? 1 : 0);
    std::size_t index = 0;
    while (value >= 1000.0 && index < kLastSuffix) {
        value /= 1000.0;
        ++index;
    }
    std::string text = to_string_with_precision(value, digits);
    text += suffixes[index];
    return text;
}

std::string Util::formatMoney(double amount) { return formatShortAmount(amount, false); }

std::string Util::formatMainMoney(double amount) { return formatShortAmount(amount, true); }

std::string Util::formatNumber(float value) { return to_string_with_precision(value, 1); }

std::string Util::formatUFOTime(float seconds) { return to_string_with_precision(seconds, 3); }

// 3725 splits into 1 hour and a rest of 125, which gives 2 minutes and 5 seconds: "01:02:05".
std::string Util::formatTime(long long seconds) {
    const long long hours = seconds / 3600;
    const long long rest = seconds % 3600;
    return padToTwo(hours) + ":" + padToTwo(rest / 60) + ":" + padToTwo(rest % 60);
}

std::string Util::formatTime3(long long seconds) { return padToTwo(seconds / 60) + ":" + padToTwo(seconds % 60); }

std::string Util::formatTime2(long long seconds) { return "0:" + padToTwo(seconds); }

std::vector<std::string> Util::split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t pos = 0;
    for (auto found = text.find(separator, pos); found != std::string::npos; found = text.find(separator, pos)) {
        pieces.emplace_back(text, pos, found - pos);
        pos = found + 1;
    }
    // The text after the last separator. For "a," pos equals the text's length here, which
    // std::string accepts as an empty piece.
    pieces.emplace_back(text, pos);
    return pieces;
}

long long Util::getCurrentTime() { return static_cast<long long>(anvil::clock().nowMs()); }

bool Util::isiPad() {
    const float width = anvil::director().getFrameSize().width;
    return width == 768.0f || width == 1536.0f;
}

bool Util::isiPhone4s() {
    const anvil::Size frame = anvil::director().getFrameSize();
    return frame.width == 640.0f && frame.height == 960.0f;
}
