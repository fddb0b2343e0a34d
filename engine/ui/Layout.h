// A container widget with an optional background colour or picture and optional clipping.
#pragma once

#include <string>

#include "engine/render/PictureSource.h"
#include "engine/ui/Widget.h"

namespace anvil {

/// A panel that holds other widgets. It ignores touches unless touch-enabled; then it claims every touch
/// inside its rectangle and swallows it, so a full-screen dim layer blocks everything behind it.
class Layout : public Widget {
public:
    enum class BackGroundColorType { NONE, SOLID, GRADIENT };

    static Layout* create();

    Layout();
    ~Layout() override;
    bool init() override;

    /// GRADIENT draws as SOLID in the start colour.
    void setBackGroundColorType(BackGroundColorType type) { colorType_ = type; }
    [[nodiscard]] BackGroundColorType getBackGroundColorType() const { return colorType_; }
    void setBackGroundColor(const Color3B& color) { backgroundColor_ = color; }
    void setBackGroundColor(const Color3B& start, const Color3B& end);
    [[nodiscard]] const Color3B& getBackGroundColor() const { return backgroundColor_; }
    void setBackGroundColorOpacity(std::uint8_t opacity) { backgroundOpacity_ = opacity; }
    [[nodiscard]] std::uint8_t getBackGroundColorOpacity() const { return backgroundOpacity_; }

    /// A picture stretched over the whole layout, drawn over the background colour.
    void setBackGroundImage(const std::string& name, TextureResType type = TextureResType::LOCAL);
    [[nodiscard]] const std::string& getBackGroundImage() const { return backgroundImage_.getName(); }

    /// Children outside the rectangle are cut off, and touches there do not reach them.
    virtual void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    [[nodiscard]] bool isClippingEnabled() const { return clipping_; }
    /// The layout's rectangle in scene space.
    [[nodiscard]] Rect getClipRectInWorld() const;
    /// Whether a scene point can be seen through this layout's clip (always, without clipping).
    [[nodiscard]] bool clipContainsPoint(const Vec2& worldPoint) const;

    void visit(DrawList& list, const AffineTransform& parentTransform, std::uint8_t parentOpacity) override;
    void draw(DrawList& list, const AffineTransform& transform, std::uint8_t opacity) override;
    [[nodiscard]] const char* kindName() const override { return "Layout"; }

private:
    BackGroundColorType colorType_ = BackGroundColorType::NONE;
    Color3B backgroundColor_ = Color3B::WHITE;
    std::uint8_t backgroundOpacity_ = 255;
    PictureSource backgroundImage_;
    bool clipping_ = false;
};

} // namespace anvil
