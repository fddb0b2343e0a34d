// Layout panels: background, clipping and the touch-blocking dim layer.
#include "engine/ui/Layout.h"

#include "engine/render/DrawCommands.h"

namespace anvil {

Layout* Layout::create() { return anvil::create<Layout>(); }

Layout::Layout() { Node::setAnchorPoint(Vec2(0.0f, 0.0f)); }

Layout::~Layout() = default;

bool Layout::init() { return Widget::init(); }

// The second colour is dropped, so getBackGroundColor() returns the start colour afterwards.
void Layout::setBackGroundColor(const Color3B& start, const Color3B&) { backgroundColor_ = start; }

void Layout::setBackGroundImage(const std::string& name, TextureResType type)
{
    if (type == TextureResType::PLIST) {
        backgroundImage_.setFrame(name, kindName());
    } else {
        backgroundImage_.setFile(name);
    }
}

Rect Layout::getClipRectInWorld() const { return sceneRect(getNodeToWorldTransform(), getContentSize()); }

bool Layout::clipContainsPoint(const Vec2& worldPoint) const
{
    // Without clipping the rectangle is not even computed, and points outside the layout pass as
    // well.
    return !clipping_ || getClipRectInWorld().containsPoint(worldPoint);
}

void Layout::visit(DrawList& list, const AffineTransform& parentTransform, std::uint8_t parentOpacity)
{
    // Returning before the clip is pushed keeps pushes and pops paired for a hidden layout.
    if (!isVisible()) return;
    if (!clipping_) {
        Widget::visit(list, parentTransform, parentOpacity);
        return;
    }
    // The rectangle is built from the parent transform handed to this visit, so the clip lines up
    // with what the visit draws. It is pushed before Widget::visit and popped right after, so it
    // covers this layout's whole visit and does not reach what is drawn later.
    pushNestedClip(list, sceneRect(parentTransform.concat(getNodeToParentTransform()), getContentSize()));
    Widget::visit(list, parentTransform, parentOpacity);
    list.popClip();
}

void Layout::draw(DrawList& list, const AffineTransform& transform, std::uint8_t opacity)
{
    const Size& size = getContentSize();
    if (size.width <= 0.0f || size.height <= 0.0f) return;
    if (colorType_ != BackGroundColorType::NONE) {
        // The two opacities multiply as ints, so the product cannot overflow eight bits before the
        // division: 128 and 128 give 16384 / 255 = 64. The fill uses its own colour, while the
        // picture below is tinted with getColor() and ignores the background opacity.
        list.add(DrawCommand::Kind::Solid, transform, size).color =
            tintOf(backgroundColor_, static_cast<std::uint8_t>(backgroundOpacity_ * opacity / 255));
    }
    if (backgroundImage_.isFound()) {
        DrawCommand& picture = list.add(DrawCommand::Kind::Picture, transform, size);
        picture.color = tintOf(getColor(), opacity);
        picture.picture = backgroundImage_.getName();
    }
}

} // namespace anvil
