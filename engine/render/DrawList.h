// What one frame draws: a flat list of primitives in back-to-front order, for any backend.
#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace anvil {

enum class TextAlign { Left, Center, Right };
enum class VerticalAlign { Top, Center, Bottom };

/// The plain values of a draw command (everything but its texts), each at the default a new command has.
/// What every command carries comes first; the text style belongs to Text commands alone.
struct DrawValues {
    enum class Kind { Picture, Solid, Text };
    Kind kind = Kind::Solid;
    bool flipX = false;        ///< mirrored (a rotation of 180 around y)
    bool greyed = false;       ///< drawn in greys: a disabled widget that has no picture of its own for it
    int clipDepth = 0;         ///< nesting depth of clipping nodes around this primitive
    AffineTransform transform; ///< maps (0,0)-(size) of the primitive to scene space
    Size size;                 ///< the primitive's rectangle in node space, from (0, 0)
    Color4B color;             ///< tint (pictures), fill (solids) or text colour, alpha = opacity
    Rect sourceRect;           ///< part of the picture to draw; empty means the whole picture
    Rect clipRect;             ///< scene-space clip when clipDepth > 0

    // Text commands only.
    float fontSize = 0.0f;
    TextAlign align = TextAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Top;
    bool shadow = false;
    Vec2 shadowOffset;
    Color4B shadowColor{0, 0, 0, 255};
    Rect fitRect;              ///< the room the drawn text keeps to, shrinking if it must (empty: size)
    float outlineWidth = 0.0f; ///< an outline of this many points around the glyphs (0: none)
    Color4B outlineColor{0, 0, 0, 255};

    bool operator==(const DrawValues&) const = default;
};

/// One primitive, already in world space through its transform (node space to scene space). The texts are
/// kept apart from the plain values so that a reused slot of the draw list keeps their room. A command starts
/// on a cache line, so what every command carries lies on its first two.
struct alignas(64) DrawCommand : DrawValues {
    std::string picture;       ///< picture path or frame name (Picture)
    std::string text;          ///< Text
    std::string font;          ///< Text

    bool operator==(const DrawCommand&) const = default;
};

/// Debug builds draw every kept run again and stop when it differs from what was kept.
#ifdef NDEBUG
inline constexpr bool kCheckKeptDrawing = false;
#else
inline constexpr bool kCheckKeptDrawing = true;
#endif

/// Where the commands one node drew into a draw list lie, so that the list's next frame can keep them.
struct DrawnRun {
    std::uint64_t frame = 0;     ///< the frame of the list they were drawn in (frames are numbered across lists)
    std::uint32_t first = 0;     ///< index of the first command
    std::uint16_t count = 0;     ///< how many
    std::uint16_t clipDepth = 0; ///< the clip scopes they were drawn in
};

class DrawList {
public:
    /// Appends a primitive of the kind under transform, of size, inside the current clip, and returns it for
    /// the caller to fill in; every other field is at its default. The slots of earlier frames are reused
    /// with the room of their texts, so a steady frame allocates nothing. Only a Text command may be given
    /// the text fields and only a Picture command a picture: a slot is put back by the kind it last held.
    DrawCommand& add(DrawCommand::Kind kind, const AffineTransform& transform, const Size& size)
    {
        if (size_ == commands_.size()) [[unlikely]] commands_.emplace_back();
        DrawCommand& command = commands_[size_++];
        // A slot keeps what its last command was given; only what that kind may be given is put back, so a
        // rectangle after a rectangle touches none of the text fields.
        if (command.kind == DrawCommand::Kind::Picture) command.picture.clear();
        else if (command.kind == DrawCommand::Kind::Text) [[unlikely]] resetText(command);
        assert(hasNoTextOrPicture(command) && "only Text commands take text fields, only Picture ones a picture");
        command.kind = kind;
        command.flipX = transform.a * transform.d - transform.b * transform.c < 0.0f;
        command.greyed = kNewValues.greyed;
        command.clipDepth = clipDepth();
        command.transform = transform;
        command.size = size;
        command.color = kNewValues.color;
        command.sourceRect = kNewValues.sourceRect;
        command.clipRect = clip_;
        return command;
    }
    /// Starts a new frame: no commands, no clip scope.
    void clear();
    [[nodiscard]] std::size_t size() const { return size_; }
    [[nodiscard]] std::span<const DrawCommand> commands() const { return {commands_.data(), size_}; }

    /// A run of commands about to be drawn at the end of this frame.
    [[nodiscard]] DrawnRun beginRun() const
    {
        return {frame_, static_cast<std::uint32_t>(size_), 0, static_cast<std::uint16_t>(clips_.size())};
    }
    /// Closes a run begun in this frame: it holds what was added since.
    void endRun(DrawnRun& run)
    {
        const std::size_t count = size_ - run.first;
        run.count = static_cast<std::uint16_t>(count);
        if (count > UINT16_MAX) [[unlikely]] run.frame = 0; // too many to keep
        if (comparing_) [[unlikely]] compareWithKept(run);
    }
    /// Takes run's commands as this frame's own without drawing them again, when they were drawn (or kept) in
    /// this list's last frame at the very place this frame has reached and under the same clip; false
    /// otherwise. Whoever keeps a run answers for its node drawing exactly what it drew then.
    bool keep(DrawnRun& run)
    {
        if (run.frame != previousFrame_ || run.frame == 0 || run.first != size_ || run.clipDepth != clips_.size())
            return false;
        // Inside a clip the rectangle must be the same too (bit for bit, as a kept transform is).
        if (run.clipDepth > 0 && run.count > 0 &&
            std::memcmp(&commands_[size_].clipRect, &clip_, sizeof(Rect)) != 0)
            return false;
        size_ += run.count;
        run.frame = frame_;
        return true;
    }
    /// Check of a kept run (debug builds): puts the end back to its start, so that it is drawn again and
    /// compared in endRun() with what was kept.
    void redrawToCompare(const DrawnRun& run);

    /// Clipping scopes pushed by clipping nodes: primitives in between carry the clip rectangle.
    void pushClip(const Rect& sceneRect);
    void popClip();
    [[nodiscard]] int clipDepth() const { return static_cast<int>(clips_.size()); }
    [[nodiscard]] const Rect& currentClip() const { return clip_; }

private:
    static constexpr DrawValues kNewValues{};
    /// Puts a slot that held a Text command back to a new command's text style and texts.
    static void resetText(DrawCommand& command);
    /// Debug check: what a kept run's node drew again is what was kept.
    void compareWithKept(const DrawnRun& run);
    /// Whether a slot's text fields and picture are those of a new command.
    [[nodiscard]] static bool hasNoTextOrPicture(const DrawCommand& command);

    std::vector<DrawCommand> commands_;
    std::size_t size_ = 0;
    std::uint64_t frame_ = 0;         ///< this frame's number; 0 until the first clear()
    std::uint64_t previousFrame_ = 0; ///< the frame before it in this list
    std::vector<DrawCommand> compared_; ///< debug builds: a kept run being drawn again
    bool comparing_ = false;
    std::vector<Rect> clips_;
    Rect clip_; ///< the innermost clip scope's rectangle, or empty outside every scope
};

} // namespace anvil
