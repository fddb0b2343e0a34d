// A widget that shows one picture file or sprite frame.
#pragma once

#include <string>

#include "engine/render/PictureSource.h"
#include "engine/ui/Widget.h"

namespace anvil {

/// Shows a picture at its own size (or stretched to a custom size when content adaption is off). Not
/// touch-enabled by default. Game classes may derive from it and extend init().
class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& name, TextureResType type = TextureResType::LOCAL);

    ImageView();
    ~ImageView() override;
    bool init() override;

    /// A picture file (LOCAL) or a sprite-frame name (PLIST); a missing one gives size 0 and a log line.
    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    [[nodiscard]] const std::string& getTexturePath() const { return picture_.getName(); }
    [[nodiscard]] TextureResType getTextureResType() const { return type_; }

    void draw(DrawList& list, const AffineTransform& transform, std::uint8_t opacity) override;
    [[nodiscard]] const char* kindName() const override { return "ImageView"; }

protected:
    [[nodiscard]] bool adaptsToRenderer() const override { return true; }
    [[nodiscard]] Size rendererSize() const override { return picture_.getSize(); }

private:
    PictureSource picture_;
    TextureResType type_ = TextureResType::LOCAL;
};

} // namespace anvil
