// Helpers that drawable nodes share to build their draw commands and clip scopes.
#pragma once

#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/render/DrawList.h"

namespace anvil {

/// Colour and opacity as one tint: alpha is the opacity the node was given.
[[nodiscard]] inline Color4B tintOf(const Color3B& color, std::uint8_t opacity)
{
    return {color.r, color.g, color.b, opacity};
}
/// A text colour under a node colour and opacity.
[[nodiscard]] Color4B textTint(const Color4B& textColor, const Color3B& nodeColor, std::uint8_t opacity);
/// The scene-space rectangle of (0, 0)-(size) under transform.
[[nodiscard]] Rect sceneRect(const AffineTransform& transform, const Size& size);
/// The overlap of two rectangles; empty (size 0) when they do not overlap.
[[nodiscard]] Rect intersectRects(const Rect& a, const Rect& b);
/// The room a text of box size may take when drawn, for a fit size (0 on an axis: the box's) placed so that
/// its anchor point is the box's; empty when neither axis is given.
[[nodiscard]] Rect textFitRect(const Size& fitSize, const Size& box, const Vec2& anchor);
/// Pushes a clip scope that is rect within whatever clip is already in force.
void pushNestedClip(DrawList& list, const Rect& sceneRect);

} // namespace anvil
