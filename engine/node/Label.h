// A text label in a TTF font, optionally wrapped within fixed dimensions.
#pragma once

#include <string>

#include "engine/node/Node.h"
#include "engine/render/DrawList.h"

namespace anvil {

/// A TTF text label. Its content size is the measured text: wrapped at the dimensions' width when that is
/// above 0, and as high as the dimensions' height when that is above 0, else as high as its lines.
class Label : public Node {
public:
    static Label* create();
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(), TextAlign hAlign = TextAlign::Left,
                                VerticalAlign vAlign = VerticalAlign::Top);

    Label();
    ~Label() override;
    bool init() override;
    bool init(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
              TextAlign hAlign, VerticalAlign vAlign);

    void setString(const std::string& text);
    [[nodiscard]] const std::string& getString() const { return text_; }

    void setFontName(const std::string& fontFile);
    [[nodiscard]] const std::string& getFontName() const { return font_; }
    void setFontSize(float size);
    [[nodiscard]] float getFontSize() const { return fontSize_; }

    void setTextColor(const Color4B& color) { textColor_ = color; }
    [[nodiscard]] const Color4B& getTextColor() const { return textColor_; }

    void enableShadow(const Color4B& color = Color4B::BLACK, const Size& offset = Size(2.0f, -2.0f), int blur = 0);
    void disableShadow() { shadow_ = false; }
    [[nodiscard]] bool isShadowEnabled() const { return shadow_; }
    [[nodiscard]] const Color4B& getShadowColor() const { return shadowColor_; }
    [[nodiscard]] const Size& getShadowOffset() const { return shadowOffset_; }
    [[nodiscard]] int getShadowBlurRadius() const { return shadowBlur_; }

    void setAlignment(TextAlign hAlign);
    void setAlignment(TextAlign hAlign, VerticalAlign vAlign);
    void setHorizontalAlignment(TextAlign hAlign) { hAlign_ = hAlign; }
    void setVerticalAlignment(VerticalAlign vAlign) { vAlign_ = vAlign; }
    [[nodiscard]] TextAlign getHorizontalAlignment() const { return hAlign_; }
    [[nodiscard]] VerticalAlign getVerticalAlignment() const { return vAlign_; }

    /// An outline of width points around the glyphs, drawn under them.
    void enableOutline(const Color4B& color, float width);
    void disableOutline() { outlineWidth_ = 0.0f; }
    [[nodiscard]] float getOutlineWidth() const { return outlineWidth_; }
    [[nodiscard]] const Color4B& getOutlineColor() const { return outlineColor_; }

    /// The room the text may take when drawn, in place of its own box (0 on an axis: its own size), placed
    /// about the same anchor point; a text that needs more is drawn smaller, aligned in that room. Drawing
    /// only: the content size, wrapping and layout stay as they are.
    void setFitSize(const Size& room) { fitSize_ = room; }
    [[nodiscard]] const Size& getFitSize() const { return fitSize_; }

    /// Width 0 means no wrapping; height 0 means as high as the text.
    void setDimensions(float width, float height);
    [[nodiscard]] const Size& getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }

    void draw(DrawList& list, const AffineTransform& transform, std::uint8_t opacity) override;
    [[nodiscard]] const char* kindName() const override { return "Label"; }

private:
    void updateSize();

    std::string text_;
    std::string font_;
    float fontSize_ = 12.0f;
    Size dimensions_;
    TextAlign hAlign_ = TextAlign::Left;
    VerticalAlign vAlign_ = VerticalAlign::Top;
    Color4B textColor_ = Color4B::WHITE;
    bool shadow_ = false;
    Color4B shadowColor_ = Color4B::BLACK;
    Size shadowOffset_;
    int shadowBlur_ = 0;
    Size fitSize_;
    float outlineWidth_ = 0.0f;
    Color4B outlineColor_ = Color4B::BLACK;
};

} // namespace anvil
