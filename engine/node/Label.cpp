// TTF labels: measuring through the engine's text metrics and drawing one text command.
#include "engine/node/Label.h"

#include "engine/Engine.h"
#include "engine/render/DrawCommands.h"
#include "engine/render/TextMetrics.h"

namespace anvil {

// Keeps the settings of a text and turns them into one text command per draw. Setters of what
// measuring reads go through updateSize, which stores the measured size as the content size; the
// anchor offset and the drawn box both follow from it. Alignment, colors, shadow and outline are
// read only by draw and need no measuring.
Label* Label::create() { return anvil::create<Label>(); }

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextAlign hAlign, VerticalAlign vAlign)
{
    return anvil::create<Label>(text, fontFile, fontSize, dimensions, hAlign, vAlign);
}

// The anchor is the middle: a 100 by 20 label at (50, 50) covers x 0 to 100 and y 40 to 60.
Label::Label() { Node::setAnchorPoint(Vec2(0.5f, 0.5f)); }

Label::~Label() = default;

bool Label::init() { return Node::init(); }

bool Label::init(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                 TextAlign hAlign, VerticalAlign vAlign)
{
    if (!init()) return false;
    text_ = text;
    font_ = fontFile;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    // Measured once, after the text, font, size and dimensions are all in place.
    updateSize();
    return true;
}

void Label::setString(const std::string& text)
{
    // An unchanged text skips the measuring and leaves the node's transform valid.
    if (text == text_) return;
    text_ = text;
    updateSize();
}

void Label::setFontName(const std::string& fontFile)
{
    font_ = fontFile;
    updateSize();
}

void Label::setFontSize(float size)
{
    fontSize_ = size;
    updateSize();
}

void Label::enableShadow(const Color4B& color, const Size& offset, int blur)
{
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    shadowBlur_ = blur;
}

void Label::enableOutline(const Color4B& color, float width)
{
    outlineColor_ = color;
    // A negative width is stored as 0, the same value disableOutline sets.
    outlineWidth_ = width > 0.0f ? width : 0.0f;
}

void Label::setAlignment(TextAlign hAlign) { hAlign_ = hAlign; }

void Label::setAlignment(TextAlign hAlign, VerticalAlign vAlign)
{
    hAlign_ = hAlign;
    vAlign_ = vAlign;
}

void Label::setDimensions(float width, float height)
{
    dimensions_ = Size(width, height);
    updateSize();
}

void Label::updateSize()
{
    setContentSize(Engine::current().textMetrics().measure(text_, font_, fontSize_, dimensions_));
}

void Label::draw(DrawList& list, const AffineTransform& transform, std::uint8_t opacity)
{
    // An empty text adds no command, though its content size is still measured.
    if (text_.empty()) return;
    DrawCommand& command = list.add(DrawCommand::Kind::Text, transform, getContentSize());
    // The opacity passed in already holds this node's own opacity times the parent's, so
    // getOpacity is not applied again.
    command.color = textTint(textColor_, getColor(), opacity);
    command.text = text_;
    command.font = font_;
    command.fontSize = fontSize_;
    command.align = hAlign_;
    command.verticalAlign = vAlign_;
    command.shadow = shadow_;
    command.shadowOffset = Vec2(shadowOffset_.width, shadowOffset_.height);
    command.shadowColor = shadowColor_;
    command.fitRect = textFitRect(fitSize_, getContentSize(), getAnchorPoint());
    command.outlineWidth = outlineWidth_;
    command.outlineColor = outlineColor_;
}

} // namespace anvil
