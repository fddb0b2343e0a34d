// What one frame draws: a flat list of primitives in back-to-front order, for any backend.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace anvil {

enum class TextAlign { Left, Center, Right };
enum class VerticalAlign { Top, Center, Bottom };

/// The plain values of a draw command (everything but its texts), each at the default a new command has.
struct DrawValues {
    enum class Kind { Picture, Solid, Text };
    Kind kind = Kind::Solid;
    AffineTransform transform; ///< maps (0,0)-(size) of the primitive to scene space
    Size size;                 ///< the primitive's rectangle in node space, from (0, 0)
    Color4B color;             ///< tint (pictures), fill (solids) or text colour, alpha = opacity
    Rect sourceRect;           ///< part of the picture to draw; empty means the whole picture
    bool flipX = false;        ///< mirrored (a rotation of 180 around y)
    bool greyed = false;       ///< drawn in greys: a disabled widget that has no picture of its own for it
    float fontSize = 0.0f;
    TextAlign align = TextAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Top;
    bool shadow = false;
    Vec2 shadowOffset;
    Color4B shadowColor{0, 0, 0, 255};
    Rect fitRect;              ///< Text: the room the drawn text keeps to, shrinking if it must (empty: size)
    float outlineWidth = 0.0f; ///< Text: an outline of this many points around the glyphs (0: none)
    Color4B outlineColor{0, 0, 0, 255};
    int clipDepth = 0;         ///< nesting depth of clipping nodes around this primitive
    Rect clipRect;             ///< scene-space clip when clipDepth > 0
};

/// One primitive, already in world space through its transform (node space to scene space). The texts are
/// kept apart from the plain values so that a reused slot of the draw list keeps their room.
struct DrawCommand : DrawValues {
    std::string picture;       ///< picture path or frame name (Picture)
    std::string text;          ///< Text
    std::string font;
};

class DrawList {
public:
    /// Appends a primitive of the kind under transform, of size, inside the current clip, and returns it for
    /// the caller to fill in; every other field is at its default. The slots of earlier frames are reused
    /// with the room of their texts, so a steady frame allocates nothing.
    DrawCommand& add(DrawCommand::Kind kind, const AffineTransform& transform, const Size& size);
    void clear() { size_ = 0; }
    [[nodiscard]] std::span<const DrawCommand> commands() const { return {commands_.data(), size_}; }

    /// Clipping scopes pushed by clipping nodes: primitives in between carry the clip rectangle.
    void pushClip(const Rect& sceneRect);
    void popClip();
    [[nodiscard]] int clipDepth() const { return static_cast<int>(clips_.size()); }
    [[nodiscard]] Rect currentClip() const { return clips_.empty() ? Rect() : clips_.back(); }

private:
    std::vector<DrawCommand> commands_;
    std::size_t size_ = 0;
    std::vector<Rect> clips_;
};

} // namespace anvil
