// What a picture-showing node shows: a picture file or a sprite frame, resolved to its size.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/Geometry.h"

namespace anvil {

class SpriteFrame;

/// A picture file path or a sprite-frame name with the size it shows at. A name that resolves to
/// nothing keeps its name, has size 0 and is logged (once per name), so nodes built on it never fail.
class PictureSource {
public:
    /// A picture file through the texture cache; an empty path clears.
    void setFile(std::string_view path);
    /// A frame of the sprite-frame cache by name; an empty name clears. who names the node in the log.
    void setFrame(std::string_view name, const char* who);
    void setFrame(const SpriteFrame& frame);
    void clear();

    [[nodiscard]] bool empty() const { return name_.empty(); }
    [[nodiscard]] bool isFrame() const { return frame_; }
    [[nodiscard]] bool isFound() const { return found_; }
    /// The file path or the frame name, as set.
    [[nodiscard]] const std::string& getName() const { return name_; }
    [[nodiscard]] const Size& getSize() const { return size_; }

private:
    std::string name_;
    Size size_;
    bool frame_ = false;
    bool found_ = false;
};

} // namespace anvil
