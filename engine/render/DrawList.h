// What one frame draws: a flat list of primitives in back-to-front order, for any backend.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace anvil {

enum class TextAlign { Left, Center, Right };
enum class VerticalAlign { Top, Center, Bottom };

/// One primitive, already in world space through its transform (node space to scene space).
struct DrawCommand {
    enum class Kind { Picture, Solid, Text };
    Kind kind = Kind::Solid;
    AffineTransform transform; ///< maps (0,0)-(size) of the primitive to scene space
    Size size;                 ///< the primitive's rectangle in node space, from (0, 0)
    Color4B color;             ///< tint (pictures), fill (solids) or text colour, alpha = opacity
    std::string picture;       ///< picture path or frame name (Picture)
    Rect sourceRect;           ///< part of the picture to draw; empty means the whole picture
    bool flipX = false;        ///< mirrored (a rotation of 180 around y)
    std::string text;          ///< Text
    std::string font;
    float fontSize = 0.0f;
    TextAlign align = TextAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Top;
    bool shadow = false;
    Vec2 shadowOffset;
    Color4B shadowColor{0, 0, 0, 255};
    int clipDepth = 0;         ///< nesting depth of clipping nodes around this primitive
    Rect clipRect;             ///< scene-space clip when clipDepth > 0
};

class DrawList {
public:
    void add(DrawCommand command) { commands_.push_back(std::move(command)); }
    void clear() { commands_.clear(); }
    [[nodiscard]] const std::vector<DrawCommand>& commands() const { return commands_; }

    /// Clipping scopes pushed by clipping nodes: primitives in between carry the clip rectangle.
    void pushClip(const Rect& sceneRect);
    void popClip();
    [[nodiscard]] int clipDepth() const { return static_cast<int>(clips_.size()); }
    [[nodiscard]] Rect currentClip() const { return clips_.empty() ? Rect() : clips_.back(); }

private:
    std::vector<DrawCommand> commands_;
    std::vector<Rect> clips_;
};

} // namespace anvil
