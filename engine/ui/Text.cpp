// Text widgets: measuring within the text area and drawing one text command.
#include "engine/ui/Text.h"

#include "engine/Engine.h"
#include "engine/render/DrawCommands.h"
#include "engine/render/TextMetrics.h"

namespace anvil {

// Measures its string through the engine's text metrics and draws it as a single text command.
// Setters that affect the measurement go through textChanged, which refreshes the content size;
// colour, shadow, alignment and fit size are only stored and take effect at the next draw.
Text* Text::create() { return anvil::create<Text>(); }

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize)
{
    return anvil::create<Text>(text, fontName, fontSize);
}

Text::Text() = default;

Text::~Text() = default;

bool Text::init()
{
    if (!Widget::init()) return false;
    textChanged();
    return true;
}

bool Text::init(const std::string& text, const std::string& fontName, float fontSize)
{
    // The fields are filled in first because init() measures the text with them.
    text_ = text;
    font_ = fontName;
    fontSize_ = fontSize;
    return init();
}

void Text::setString(const std::string& text)
{
    // An unchanged string skips the measuring, so setting the same text repeatedly costs little.
    if (text == text_) return;
    text_ = text;
    textChanged();
}

void Text::setFontName(const std::string& fontName)
{
    font_ = fontName;
    textChanged();
}

void Text::setFontSize(float size)
{
    fontSize_ = size;
    textChanged();
}

void Text::enableShadow(const Color4B& color, const Size& offset, int blur)
{
    // No textChanged here: the shadow is not part of what rendererSize measures.
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    shadowBlur_ = blur;
}

void Text::setTextAreaSize(const Size& size)
{
    textArea_ = size;
    textChanged();
}

Size Text::rendererSize() const
{
    // Nothing is cached, so each call measures again with the current string, font, size and text
    // area.
    return Engine::current().textMetrics().measure(text_, font_, fontSize_, textArea_);
}

void Text::textChanged() { updateContentSizeFromRenderer(); }

void Text::draw(DrawList& list, const AffineTransform& transform, std::uint8_t opacity)
{
    if (text_.empty()) return;
    DrawCommand& command = list.add(DrawCommand::Kind::Text, transform, getContentSize());
    command.color = textTint(textColor_, getColor(), opacity);
    command.text = text_;
    command.font = font_;
    command.fontSize = fontSize_;
    command.align = hAlign_;
    command.verticalAlign = vAlign_;
    command.shadow = shadow_;
    command.shadowOffset = Vec2(shadowOffset_.width, shadowOffset_.height);
    command.shadowColor = shadowColor_;
    // Worked out from the content box and anchor at draw time, so later changes to either are
    // picked up without calling setFitSize again.
    command.fitRect = textFitRect(fitSize_, getContentSize(), getAnchorPoint());
}

} // namespace anvil
