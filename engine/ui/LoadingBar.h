// A progress bar: the part of its picture that the percentage covers.
#pragma once

#include <string>

#include "engine/render/PictureSource.h"
#include "engine/ui/Widget.h"

namespace anvil {

/// Shows the left (or right) part of its picture, as wide as its percentage of the whole, which is kept
/// within 0 to 100.
class LoadingBar : public Widget {
public:
    enum class Direction { LEFT, RIGHT };

    static LoadingBar* create(const std::string& textureName = "", float percent = 0.0f);
    static LoadingBar* create(const std::string& textureName, TextureResType type, float percent = 0.0f);

    LoadingBar();
    ~LoadingBar() override;
    bool init() override;

    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    [[nodiscard]] const std::string& getTexturePath() const { return picture_.getName(); }

    /// Clamped to [0, 100]; a value that is not a number reads as 0.
    void setPercent(float percent);
    [[nodiscard]] float getPercent() const { return percent_; }
    /// LEFT fills from the left edge (the default), RIGHT from the right edge.
    void setDirection(Direction direction) { direction_ = direction; }
    [[nodiscard]] Direction getDirection() const { return direction_; }

    void draw(DrawList& list, const AffineTransform& transform, std::uint8_t opacity) override;
    [[nodiscard]] const char* kindName() const override { return "LoadingBar"; }

protected:
    [[nodiscard]] bool adaptsToRenderer() const override { return true; }
    [[nodiscard]] Size rendererSize() const override { return picture_.getSize(); }

private:
    PictureSource picture_;
    float percent_ = 0.0f;
    Direction direction_ = Direction::LEFT;
};

} // namespace anvil
