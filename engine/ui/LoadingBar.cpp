// Loading bars.
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawCommands.h"

namespace anvil {

// Draws a percentage of a picture by cutting the drawn box and the source rectangle by the same
// fraction, so the visible part is cropped, not squeezed. Loading a picture refreshes the content
// size, while the percentage and direction are only read when drawing.
LoadingBar* LoadingBar::create(const std::string& textureName, float percent)
{
    return create(textureName, TextureResType::LOCAL, percent);
}

LoadingBar* LoadingBar::create(const std::string& textureName, TextureResType type, float percent)
{
    LoadingBar* bar = anvil::create<LoadingBar>();
    if (bar) {
        bar->loadTexture(textureName, type);
        bar->setPercent(percent);
    }
    return bar;
}

LoadingBar::LoadingBar() = default;

LoadingBar::~LoadingBar() = default;

bool LoadingBar::init() { return Widget::init(); }

void LoadingBar::loadTexture(const std::string& name, TextureResType type)
{
    if (type == TextureResType::PLIST) {
        picture_.setFrame(name, kindName());
    } else {
        picture_.setFile(name);
    }
    // Has to follow the picture change, since rendererSize reads the size from picture_.
    updateContentSizeFromRenderer();
}

void LoadingBar::setPercent(float percent)
{
    // The clamp alone would let a NaN through, as its comparisons with both bounds are false.
    percent_ = std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 100.0f);
}

void LoadingBar::draw(DrawList& list, const AffineTransform& transform, std::uint8_t opacity)
{
    const Size& size = getContentSize();
    if (!picture_.isFound() || size.width <= 0.0f || size.height <= 0.0f || percent_ <= 0.0f) return;
    const float fraction = percent_ / 100.0f;
    const Size shown(size.width * fraction, size.height);
    const Size& pictureSize = picture_.getSize();
    const float sourceWidth = pictureSize.width * fraction;

    AffineTransform placed = transform;
    Rect source(0.0f, 0.0f, sourceWidth, pictureSize.height);
    if (direction_ == Direction::RIGHT) {
        // Moves the box so that its right edge stays put: at 25 percent of a width of 200, 50 is
        // shown and the shift is 150. Multiplying by a and b carries the shift along the bar's own
        // x axis, even when it is rotated or scaled.
        const float shift = size.width - shown.width;
        placed.tx += placed.a * shift;
        placed.ty += placed.b * shift;
        // Takes the matching right-hand part of the picture: for a picture 400 wide at 25 percent,
        // the source starts at 300.
        source.origin.x = pictureSize.width - sourceWidth;
    }
    DrawCommand& command = list.add(DrawCommand::Kind::Picture, placed, shown);
    command.color = tintOf(getColor(), opacity);
    command.picture = picture_.getName();
    command.sourceRect = source;
}

} // namespace anvil
