// Draw-command building shared by the drawable nodes.
#include "engine/render/DrawCommands.h"

#include <algorithm>

namespace anvil {

// Small colour and rectangle calculations for nodes that build draw commands: tints multiply
// channel by channel, and rectangles are placed, fitted or cut against one another. Only
// pushNestedClip changes the draw list.
Color4B textTint(const Color4B& textColor, const Color3B& nodeColor, std::uint8_t opacity)
{
    // The product is computed as int, so it cannot overflow a byte. 255 leaves the other value
    // unchanged, and 128 with 128 gives 64.
    auto mix = [](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>(a * b / 255); };
    return {mix(textColor.r, nodeColor.r), mix(textColor.g, nodeColor.g), mix(textColor.b, nodeColor.b),
            mix(textColor.a, opacity)};
}

Rect sceneRect(const AffineTransform& transform, const Size& size)
{
    return transform.applyToRect(Rect(0.0f, 0.0f, size.width, size.height));
}

Rect intersectRects(const Rect& a, const Rect& b)
{
    const float minX = std::max(a.getMinX(), b.getMinX());
    const float minY = std::max(a.getMinY(), b.getMinY());
    const float maxX = std::min(a.getMaxX(), b.getMaxX());
    const float maxY = std::min(a.getMaxY(), b.getMaxY());
    // Rectangles that merely touch count as not overlapping, and the size is set to 0 so that it
    // never turns negative.
    if (maxX <= minX || maxY <= minY) return Rect(minX, minY, 0.0f, 0.0f);
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

Rect textFitRect(const Size& fitSize, const Size& box, const Vec2& anchor)
{
    if (fitSize.width <= 0.0f && fitSize.height <= 0.0f) return {};
    const float width = fitSize.width > 0.0f ? fitSize.width : box.width;
    const float height = fitSize.height > 0.0f ? fitSize.height : box.height;
    // For a box of 100 by 20, a fit size of 50 by 0 and an anchor of 0.5, 0.5, the result is 50 by
    // 20 at 25, 0.
    return {anchor.x * (box.width - width), anchor.y * (box.height - height), width, height};
}

void pushNestedClip(DrawList& list, const Rect& rect)
{
    // Cutting against the current clip keeps an inner scope from drawing outside its outer one;
    // with no clip in force there is nothing to cut against.
    list.pushClip(list.clipDepth() > 0 ? intersectRects(list.currentClip(), rect) : rect);
}

} // namespace anvil
