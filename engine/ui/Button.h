// A touchable picture with an optional title label.
#pragma once

#include <string>
#include <string_view>

#include "engine/node/Label.h"
#include "engine/render/PictureSource.h"
#include "engine/ui/Widget.h"

namespace anvil {

/// A button: its normal picture sets its size; a pressed or disabled picture, when given, shows while
/// pressed or disabled. The title is a label created on first use, kept centred, outlined in a darker
/// shade and drawn smaller where it would run past the button's face. Touch-enabled from the start.
class Button : public Widget {
public:
    static Button* create(const std::string& normalImage = "", const std::string& pressedImage = "",
                          const std::string& disabledImage = "", TextureResType type = TextureResType::LOCAL);

    Button();
    ~Button() override;
    bool init() override;

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(std::string_view name, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(std::string_view name, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(std::string_view name, TextureResType type = TextureResType::LOCAL);
    [[nodiscard]] const std::string& getNormalTexturePath() const { return normal_.getName(); }
    [[nodiscard]] const std::string& getPressedTexturePath() const { return pressed_.getName(); }
    [[nodiscard]] const std::string& getDisabledTexturePath() const { return disabled_.getName(); }

    void setTitleText(const std::string& text);
    /// Empty while no title was set.
    [[nodiscard]] std::string getTitleText() const;
    void setTitleFontName(const std::string& fontName);
    [[nodiscard]] const std::string& getTitleFontName() const { return titleFont_; }
    void setTitleFontSize(float size);
    [[nodiscard]] float getTitleFontSize() const { return titleFontSize_; }
    void setTitleColor(const Color3B& color);
    [[nodiscard]] const Color3B& getTitleColor() const { return titleColor_; }
    void setTitleAlignment(TextAlign hAlign);
    /// The title label, created (empty, centred) on first call.
    [[nodiscard]] Label* getTitleRenderer();

    void draw(DrawList& list, const AffineTransform& transform, std::uint8_t opacity) override;
    [[nodiscard]] const char* kindName() const override { return "Button"; }

protected:
    [[nodiscard]] bool adaptsToRenderer() const override { return true; }
    [[nodiscard]] Size rendererSize() const override { return normal_.getSize(); }
    void onSizeChanged() override;

private:
    static void load(PictureSource& picture, std::string_view name, TextureResType type);
    [[nodiscard]] const PictureSource& shownPicture() const;
    Label* ensureTitle();
    void centreTitle();

    PictureSource normal_;
    PictureSource pressed_;
    PictureSource disabled_;
    RefPtr<Label> title_;
    std::string titleFont_;
    float titleFontSize_ = 14.0f;
    Color3B titleColor_ = Color3B::WHITE;
};

} // namespace anvil
