// A text widget: a line or a wrapped block of text in a font.
#pragma once

#include <string>

#include "engine/render/DrawList.h"
#include "engine/ui/Widget.h"

namespace anvil {

/// Shows text. Its content size is the measured text, wrapped within the text area when one is set (and
/// then as big as the area where the area gives a height). Not touch-enabled by default.
class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);

    Text();
    ~Text() override;
    bool init() override;
    bool init(const std::string& text, const std::string& fontName, float fontSize);

    void setString(const std::string& text);
    [[nodiscard]] const std::string& getString() const { return text_; }
    void setFontName(const std::string& fontName);
    [[nodiscard]] const std::string& getFontName() const { return font_; }
    void setFontSize(float size);
    [[nodiscard]] float getFontSize() const { return fontSize_; }

    void setTextColor(const Color4B& color) { textColor_ = color; }
    [[nodiscard]] const Color4B& getTextColor() const { return textColor_; }
    void enableShadow(const Color4B& color = Color4B::BLACK, const Size& offset = Size(2.0f, -2.0f), int blur = 0);
    void disableEffect() { shadow_ = false; }
    [[nodiscard]] bool isShadowEnabled() const { return shadow_; }
    [[nodiscard]] const Color4B& getShadowColor() const { return shadowColor_; }
    [[nodiscard]] const Size& getShadowOffset() const { return shadowOffset_; }

    /// The room the text may take when drawn, in place of its own box (0 on an axis: its own size), placed
    /// about the same anchor point; a text that needs more is drawn smaller, aligned in that room. Drawing
    /// only: the content size, wrapping and layout stay as they are.
    void setFitSize(const Size& room) { fitSize_ = room; }
    [[nodiscard]] const Size& getFitSize() const { return fitSize_; }

    /// Width 0 means no wrapping; height 0 means as high as the wrapped text.
    void setTextAreaSize(const Size& size);
    [[nodiscard]] const Size& getTextAreaSize() const { return textArea_; }
    void setTextHorizontalAlignment(TextAlign align) { hAlign_ = align; }
    [[nodiscard]] TextAlign getTextHorizontalAlignment() const { return hAlign_; }
    void setTextVerticalAlignment(VerticalAlign align) { vAlign_ = align; }
    [[nodiscard]] VerticalAlign getTextVerticalAlignment() const { return vAlign_; }

    void draw(DrawList& list, const AffineTransform& transform, std::uint8_t opacity) override;
    [[nodiscard]] const char* kindName() const override { return "Text"; }

protected:
    [[nodiscard]] bool adaptsToRenderer() const override { return true; }
    [[nodiscard]] Size rendererSize() const override;

private:
    void textChanged();

    std::string text_;
    std::string font_;
    float fontSize_ = 10.0f;
    Size textArea_;
    TextAlign hAlign_ = TextAlign::Left;
    VerticalAlign vAlign_ = VerticalAlign::Top;
    Color4B textColor_ = Color4B::WHITE;
    bool shadow_ = false;
    Color4B shadowColor_ = Color4B::BLACK;
    Size shadowOffset_;
    int shadowBlur_ = 0;
    Size fitSize_;
};

} // namespace anvil
