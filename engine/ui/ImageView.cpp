// Image views.
#include "engine/ui/ImageView.h"

#include "engine/render/DrawCommands.h"

namespace anvil {

ImageView* ImageView::create() { return anvil::create<ImageView>(); }

ImageView* ImageView::create(const std::string& name, TextureResType type)
{
    ImageView* view = create();
    if (view) view->loadTexture(name, type);
    return view;
}

ImageView::ImageView() = default;

ImageView::~ImageView() = default;

bool ImageView::init() { return Widget::init(); }

void ImageView::loadTexture(const std::string& name, TextureResType type)
{
    // Kept even when the picture is not found, so getTextureResType() reports the last type asked
    // for.
    type_ = type;
    if (type == TextureResType::PLIST) {
        picture_.setFrame(name, kindName());
    } else {
        picture_.setFile(name);
    }
    // Has to come after the picture is set, because rendererSize() takes its size from picture_.
    updateContentSizeFromRenderer();
}

void ImageView::draw(DrawList& list, const AffineTransform& transform, std::uint8_t opacity)
{
    const Size& size = getContentSize();
    // A picture that was not found, or an empty size, adds no command to the list at all.
    if (!picture_.isFound() || size.width <= 0.0f || size.height <= 0.0f) return;
    DrawCommand& command = list.add(DrawCommand::Kind::Picture, transform, size);
    command.color = tintOf(getColor(), opacity);
    command.picture = picture_.getName();
}

} // namespace anvil
