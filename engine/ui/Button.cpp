// Buttons: pictures by state and the centred title.
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/render/DrawCommands.h"

namespace anvil {
namespace {

// The title's outline: a see-through black, so it is a darker shade of whatever the button is.
constexpr Color4B kTitleOutline{0, 0, 0, 110};
constexpr float kTitleOutlineWidth = 2.0f;
// The part of the button a title keeps to: clear of the rounded ends and of the rim.
constexpr float kTitleEndInset = 0.2f;  // of the button's height, at each end
constexpr float kTitleRoomHeight = 0.9f; // of the button's height
// Without a pressed picture, a pressed button's picture is 12 % darker and sits a little lower.
constexpr float kPressedShade = 0.88f;
constexpr float kPressedDrop = 2.0f; // scene points

} // namespace

Button* Button::create(const std::string& normalImage, const std::string& pressedImage,
                       const std::string& disabledImage, TextureResType type)
{
    Button* button = anvil::create<Button>();
    if (button) button->loadTextures(normalImage, pressedImage, disabledImage, type);
    return button;
}

Button::Button() = default;

Button::~Button() = default;

bool Button::init()
{
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void Button::load(PictureSource& picture, std::string_view name, TextureResType type)
{
    if (type == TextureResType::PLIST) {
        picture.setFrame(name, "Button");
    } else {
        picture.setFile(name);
    }
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type)
{
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(std::string_view name, TextureResType type)
{
    load(normal_, name, type);
    updateContentSizeFromRenderer();
}

void Button::loadTexturePressed(std::string_view name, TextureResType type) { load(pressed_, name, type); }

void Button::loadTextureDisabled(std::string_view name, TextureResType type) { load(disabled_, name, type); }

Label* Button::ensureTitle()
{
    if (!title_) {
        title_ = Label::createWithTTF("", titleFont_, titleFontSize_);
        title_->setTextColor(Color4B{titleColor_.r, titleColor_.g, titleColor_.b, 255});
        title_->setAlignment(TextAlign::Center, VerticalAlign::Center);
        title_->enableOutline(kTitleOutline, kTitleOutlineWidth);
        Node::addChild(title_.get(), 1);
        centreTitle();
    } else if (title_->getParent() == nullptr) {
        Node::addChild(title_.get(), 1); // taken off by a removeAllChildren; the title belongs here
    }
    return title_.get();
}

Label* Button::getTitleRenderer() { return ensureTitle(); }

void Button::centreTitle()
{
    if (!title_) return;
    const Size& size = getContentSize();
    title_->setPosition(size.width * 0.5f, size.height * 0.5f);
    const float width = size.width - 2.0f * kTitleEndInset * size.height;
    title_->setFitSize(Size(std::max(width, 0.0f), size.height * kTitleRoomHeight));
}

void Button::onSizeChanged()
{
    Widget::onSizeChanged();
    centreTitle();
}

void Button::setTitleText(const std::string& text) { ensureTitle()->setString(text); }

std::string Button::getTitleText() const { return title_ ? title_->getString() : std::string(); }

void Button::setTitleFontName(const std::string& fontName)
{
    titleFont_ = fontName;
    if (title_) title_->setFontName(fontName);
}

void Button::setTitleFontSize(float size)
{
    titleFontSize_ = size;
    if (title_) title_->setFontSize(size);
}

void Button::setTitleColor(const Color3B& color)
{
    titleColor_ = color;
    if (title_) title_->setTextColor(Color4B{color.r, color.g, color.b, title_->getTextColor().a});
}

void Button::setTitleAlignment(TextAlign hAlign) { ensureTitle()->setHorizontalAlignment(hAlign); }

const PictureSource& Button::shownPicture() const
{
    if (!isEnabled() && disabled_.isFound()) return disabled_;
    if (isHighlighted() && pressed_.isFound()) return pressed_;
    return normal_;
}

void Button::draw(DrawList& list, const AffineTransform& transform, std::uint8_t opacity)
{
    const Size& size = getContentSize();
    const PictureSource& picture = shownPicture();
    if (!picture.isFound() || size.width <= 0.0f || size.height <= 0.0f) return;
    DrawCommand& command = list.add(DrawCommand::Kind::Picture, transform, size);
    command.color = tintOf(getColor(), opacity);
    command.picture = picture.getName();
    // Without pictures of their own, a disabled button shows in greys and a pressed one darker and lower.
    if (!isEnabled() && !disabled_.isFound()) command.greyed = true;
    if (isEnabled() && isHighlighted() && !pressed_.isFound()) {
        command.color.r = static_cast<std::uint8_t>(command.color.r * kPressedShade);
        command.color.g = static_cast<std::uint8_t>(command.color.g * kPressedShade);
        command.color.b = static_cast<std::uint8_t>(command.color.b * kPressedShade);
        command.transform.ty -= kPressedDrop;
    }
}

} // namespace anvil
