// A node that shows one picture file or sprite frame, or a plain coloured rectangle.
#pragma once

#include <string>
#include <string_view>

#include "engine/node/Node.h"
#include "engine/render/PictureSource.h"

namespace anvil {

class SpriteFrame;

/// Shows a picture at its own size (or the part given by a texture rectangle). Without a picture but with a
/// texture rectangle it draws a solid rectangle in its colour. A missing picture or frame gives a sprite of
/// size 0 and a log line, never a null sprite.
class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);

    Sprite();
    ~Sprite() override;
    bool init() override;

    /// Shows a picture file; the content size becomes the picture's size.
    void setTexture(std::string_view file);
    /// Shows a frame of the loaded sheets; the content size becomes the frame's size.
    void setSpriteFrame(std::string_view frameName);
    void setSpriteFrame(SpriteFrame* frame);
    /// The picture file shown, or empty when the sprite shows a frame or nothing.
    [[nodiscard]] const std::string& getTexturePath() const;
    /// The frame shown, or empty when the sprite shows a file or nothing.
    [[nodiscard]] const std::string& getSpriteFrameName() const;
    /// Whether a picture or frame is set and was found.
    [[nodiscard]] bool hasPicture() const { return picture_.isFound(); }

    /// The part of the picture to show (pixels, origin top-left); the content size becomes its size.
    void setTextureRect(const Rect& rect);
    [[nodiscard]] const Rect& getTextureRect() const { return textureRect_; }

    /// Mirrors the sprite (a turn of 180 degrees around y).
    void setFlippedX(bool flipped);
    [[nodiscard]] bool isFlippedX() const;

    /// A sprite keeps its drawing between frames, so it visits as every node does.
    void visit(DrawList& list, const AffineTransform& parentTransform, std::uint8_t parentOpacity) final
    {
        Node::visit(list, parentTransform, parentOpacity);
    }
    void draw(DrawList& list, const AffineTransform& transform, std::uint8_t opacity) override;
    [[nodiscard]] const char* kindName() const override { return "Sprite"; }

private:
    void showPicture();
    [[gnu::noinline]] void drawPicture(DrawList& list, const AffineTransform& transform, std::uint8_t opacity);

    PictureSource picture_;
    Rect textureRect_;
    bool customRect_ = false;
};

} // namespace anvil
