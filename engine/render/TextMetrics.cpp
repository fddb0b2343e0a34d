// Line breaking shared by every text metrics implementation.
#include "engine/render/TextMetrics.h"

#include <algorithm>

namespace anvil {

// Breaks text into lines and derives a size from them, leaving the width and height of a line to
// the subclass. measure() wraps at the fixed width; at 0 or less nothing wraps and the widest line
// gives the width. Each newline starts another line, so empty text still counts as one line and a
// trailing newline adds an empty one to the height.
std::vector<std::string> TextMetrics::wrap(std::string_view text, const std::string& font, float size,
                                           float maxWidth) const
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        std::string_view paragraph = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        if (maxWidth <= 0.0f) {
            lines.emplace_back(paragraph);
        } else {
            std::string line;
            std::size_t pos = 0;
            // With <=, an empty paragraph or one ending in a blank gets a turn with an empty word;
            // pos then passes the size and the loop ends.
            while (pos <= paragraph.size()) {
                std::size_t blank = paragraph.find(' ', pos);
                if (blank == std::string_view::npos) blank = paragraph.size();
                std::string_view word = paragraph.substr(pos, blank - pos);
                std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
                // A word is never split: alone on its line it stays, even when wider than
                // maxWidth. With FixedTextMetrics at size 10 and maxWidth 25, "aa bb cc" keeps "aa
                // bb" (5 bytes, 25 points) and moves "cc" to the next line, as all 8 bytes would
                // need 40.
                if (!line.empty() && lineWidth(candidate, font, size) > maxWidth) {
                    lines.push_back(line);
                    line = std::string(word);
                } else {
                    line = std::move(candidate);
                }
                pos = blank + 1;
            }
            lines.push_back(line);
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

Size TextMetrics::measure(std::string_view text, const std::string& font, float size, const Size& dimensions) const
{
    const std::vector<std::string> lines = wrap(text, font, size, dimensions.width);
    float widest = 0.0f;
    for (const std::string& line : lines) widest = std::max(widest, lineWidth(line, font, size));
    const float width = dimensions.width > 0.0f ? dimensions.width : widest;
    const float height = dimensions.height > 0.0f ? dimensions.height
                                                  : static_cast<float>(lines.size()) * lineHeight(font, size);
    return {width, height};
}

float FixedTextMetrics::lineWidth(std::string_view text, const std::string&, float size) const
{
    return static_cast<float>(text.size()) * size * 0.5f;
}

float FixedTextMetrics::lineHeight(const std::string&, float size) const { return size * 1.2f; }

} // namespace anvil
