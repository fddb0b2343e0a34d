// Placeholder colours and names.
#include "desktop/Placeholder.h"

#include <cmath>
#include <cstdint>

namespace host {
namespace {

std::uint32_t fnv1a(std::string_view text)
{
    std::uint32_t hash = 2166136261u;
    for (const char c : text) {
        // The cast gives bytes above 127 the same hash whether char is signed or not.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

anvil::Color3B fromHsv(float hue, float saturation, float value)
{
    // Hue 90, saturation 0.5 and value 0.8 give c 0.4, x 0.2 and m 0.4, so the channels are 0.6,
    // 0.8 and 0.4: 153, 204, 102.
    const float c = value * saturation;
    const float h = hue / 60.0f;
    const float x = c * (1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f));
    float r = 0.0f, g = 0.0f, b = 0.0f;
    switch (static_cast<int>(h) % 6) {
    case 0: r = c; g = x; break;
    case 1: r = x; g = c; break;
    case 2: g = c; b = x; break;
    case 3: g = x; b = c; break;
    case 4: r = x; b = c; break;
    default: r = c; b = x; break;
    }
    const float m = value - c;
    auto channel = [m](float v) { return static_cast<std::uint8_t>(std::lround((v + m) * 255.0f)); };
    return {channel(r), channel(g), channel(b)};
}

} // namespace

anvil::Color3B placeholderColor(std::string_view name)
{
    const std::uint32_t hash = fnv1a(name);
    const float hue = static_cast<float>(hash % 360u);
    // Saturation and value start from higher bits of the hash, so two names with the same hue can
    // still differ.
    const float saturation = 0.45f + static_cast<float>((hash >> 9) % 21u) / 100.0f;  // 0.45 to 0.65
    const float value = 0.50f + static_cast<float>((hash >> 17) % 21u) / 100.0f;      // 0.50 to 0.70
    return fromHsv(hue, saturation, value);
}

std::string shortName(std::string_view path)
{
    const std::size_t slash = path.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    // Only the last extension goes, and a name whose only dot is its first character stays whole.
    if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
    // A path that ends in a slash leaves no name, so the whole path is returned.
    return std::string(name.empty() ? path : name);
}

} // namespace host
