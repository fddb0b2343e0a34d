// Measures text for labels and wrapped text areas; one interface so tests get stable sizes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"

namespace anvil {

class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    /// Width of one line of text in points.
    [[nodiscard]] virtual float lineWidth(std::string_view text, const std::string& font, float size) const = 0;
    [[nodiscard]] virtual float lineHeight(const std::string& font, float size) const = 0;

    /// Splits text into lines: on explicit line breaks, and on blanks to fit maxWidth (0 = no wrap).
    [[nodiscard]] std::vector<std::string> wrap(std::string_view text, const std::string& font, float size,
                                                float maxWidth) const;
    /// The size of the wrapped text: widest line by number of lines times line height.
    /// With a fixed width the width is that width.
    [[nodiscard]] Size measure(std::string_view text, const std::string& font, float size,
                               const Size& dimensions) const;
};

/// Deterministic metrics: every byte advances half the font size; lines are 1.2 sizes apart.
class FixedTextMetrics final : public TextMetrics {
public:
    [[nodiscard]] float lineWidth(std::string_view text, const std::string& font, float size) const override;
    [[nodiscard]] float lineHeight(const std::string& font, float size) const override;
};

} // namespace anvil
