// Shrinking a text on the pixel grid until it fits its room.
#include "desktop/TextFit.h"

#include <algorithm>
#include <cmath>

namespace host {
namespace {

// Measured and laid out sizes agree to within rounding.
constexpr float kSlack = 0.5f;

struct Room {
    float width = 0.0f;  ///< 0: no limit
    float height = 0.0f; ///< 0: no limit
};

bool fits(const anvil::TextMetrics& metrics, const anvil::DrawCommand& command, const Room& room,
          const std::vector<std::string>& lines, float size)
{
    if (room.height > 0.0f &&
        static_cast<float>(lines.size()) * metrics.lineHeight(command.font, size) > room.height + kSlack)
        return false;
    if (room.width > 0.0f) {
        for (const std::string& line : lines)
            if (metrics.lineWidth(line, command.font, size) > room.width + kSlack) return false;
    }
    return true;
}

} // namespace

FittedText fitText(const anvil::TextMetrics& metrics, const anvil::DrawCommand& command, float pixelsPerPoint)
{
    const float wrapWidth = command.size.width > 0.0f ? command.size.width + kSlack : 0.0f;
    FittedText fitted{command.fontSize, metrics.wrap(command.text, command.font, command.fontSize, wrapWidth)};
    Room room;
    const anvil::Size& limits = command.fitRect.size.width > 0.0f || command.fitRect.size.height > 0.0f
                                    ? command.fitRect.size
                                    : command.size;
    room.width = limits.width;
    room.height = limits.height;
    if (fits(metrics, command, room, fitted.lines, command.fontSize) || pixelsPerPoint <= 0.0f) return fitted;

    // The largest pixel size that fits, found by halving: fewer and narrower lines as the size goes down.
    const int ownPixels = static_cast<int>(std::lround(command.fontSize * pixelsPerPoint));
    const int minPixels = std::max(1, static_cast<int>(std::ceil(static_cast<float>(ownPixels) * kMinFitScale)));
    if (ownPixels <= minPixels) return fitted;
    int low = minPixels;
    int high = ownPixels - 1;
    FittedText best{static_cast<float>(minPixels) / pixelsPerPoint, {}};
    while (low <= high) {
        const int pixels = low + (high - low) / 2;
        const float size = static_cast<float>(pixels) / pixelsPerPoint;
        std::vector<std::string> lines = metrics.wrap(command.text, command.font, size, wrapWidth);
        if (fits(metrics, command, room, lines, size)) {
            best = {size, std::move(lines)};
            low = pixels + 1;
        } else {
            high = pixels - 1;
        }
    }
    // Nothing fits even at the smallest size: drawn at that size all the same.
    if (best.lines.empty()) best.lines = metrics.wrap(command.text, command.font, best.fontSize, wrapWidth);
    return best;
}

anvil::Rect lineBox(const TtfTextMetrics& metrics, const anvil::DrawCommand& command, const FittedText& text,
                    std::size_t index)
{
    const float lineHeight = metrics.lineHeight(command.font, text.fontSize);
    const float glyphHeight = metrics.glyphHeight(command.font, text.fontSize);
    const float block = lineHeight * static_cast<float>(text.lines.size());
    // A text at its own size sits in its box as the game placed it; a smaller one in the room it keeps to.
    const bool shrunk = text.fontSize < command.fontSize && command.fitRect.size.width > 0.0f;
    const anvil::Rect area = shrunk ? command.fitRect : anvil::Rect(0.0f, 0.0f, command.size.width, command.size.height);
    float top = area.getMaxY();
    if (command.verticalAlign == anvil::VerticalAlign::Center) top = area.getMidY() + block * 0.5f;
    if (command.verticalAlign == anvil::VerticalAlign::Bottom) top = area.getMinY() + block;
    top -= lineHeight * static_cast<float>(index);
    const float width = metrics.lineWidth(text.lines[index], command.font, text.fontSize);
    float x = area.getMinX();
    if (command.align == anvil::TextAlign::Center) x = area.getMidX() - width * 0.5f;
    if (command.align == anvil::TextAlign::Right) x = area.getMaxX() - width;
    return {x, top - glyphHeight, width, glyphHeight};
}

} // namespace host
