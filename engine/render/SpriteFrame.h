// One named rectangle of a sprite-sheet picture.
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace anvil {

/// A frame of a sheet: which picture it lies in, where (pixels, origin top-left) and how big it shows.
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(const std::string& name, const std::string& picture, const Rect& rect);
    bool init(const std::string& name, const std::string& picture, const Rect& rect);

    SpriteFrame() = default;
    ~SpriteFrame() override = default;

    [[nodiscard]] const std::string& getName() const { return name_; }
    /// The sheet picture the frame is cut from.
    [[nodiscard]] const std::string& getPicturePath() const { return picture_; }
    [[nodiscard]] const Rect& getRect() const { return rect_; }
    [[nodiscard]] Size getOriginalSize() const { return rect_.size; }

private:
    std::string name_;
    std::string picture_;
    Rect rect_;
};

} // namespace anvil
