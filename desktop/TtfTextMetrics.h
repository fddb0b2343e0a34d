// Text measured with the DejaVu faces that also draw it, in the window and in captures alike.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/TextMetrics.h"

namespace host {

class FontLibrary;

/// Measures with the real glyph advances and kerning of the face that draws the text: the face is opened
/// at one reference pixel size and scaled, so sizes grow linearly with the font size.
class TtfTextMetrics final : public anvil::TextMetrics {
public:
    static constexpr int kReferencePixels = 64;

    explicit TtfTextMetrics(std::shared_ptr<FontLibrary> fonts);

    [[nodiscard]] float lineWidth(std::string_view text, const std::string& font, float size) const override;
    [[nodiscard]] float lineHeight(const std::string& font, float size) const override;
    /// The height of the glyph box of one line (ascent to descent); lines are lineHeight apart.
    [[nodiscard]] float glyphHeight(const std::string& font, float size) const;

private:
    std::shared_ptr<FontLibrary> fonts_;
    mutable std::unordered_map<std::string, int> widths_; ///< reference widths by face and text
    mutable std::string key_; ///< the key being looked up, kept to reuse its storage
};

} // namespace host
