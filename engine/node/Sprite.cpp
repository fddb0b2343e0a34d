// Picture sprites.
#include "engine/node/Sprite.h"

#include <cmath>

#include "engine/render/DrawCommands.h"
#include "engine/render/SpriteFrame.h"

namespace anvil {
namespace {

// Shows a picture, a sprite frame or a plain coloured rectangle as one node. The setters load
// picture_ and then go through showPicture, which resets the texture rectangle and takes the
// picture's size as content size; draw later reads that state. A custom rectangle therefore has to
// be set after the picture, since choosing a picture drops it. The name getters return references,
// so the empty answer needs an object that outlives the call.
const std::string kNoName;

} // namespace

Sprite* Sprite::create() { return anvil::create<Sprite>(); }

Sprite* Sprite::create(const std::string& file)
{
    Sprite* sprite = create();
    if (sprite) sprite->setTexture(file);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName)
{
    Sprite* sprite = create();
    if (sprite) sprite->setSpriteFrame(frameName);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    Sprite* sprite = create();
    if (sprite) sprite->setSpriteFrame(frame);
    return sprite;
}

Sprite::Sprite()
{
    Node::setAnchorPoint(Vec2(0.5f, 0.5f));
    keepDrawnCommands(); // what it draws comes from its picture, rectangle and colour alone
}

Sprite::~Sprite() = default;

bool Sprite::init() { return Node::init(); }

void Sprite::setTexture(std::string_view file)
{
    picture_.setFile(file);
    showPicture();
}

void Sprite::setSpriteFrame(std::string_view frameName)
{
    picture_.setFrame(frameName, kindName());
    showPicture();
}

void Sprite::setSpriteFrame(SpriteFrame* frame)
{
    if (frame == nullptr) {
        picture_.clear();
    } else {
        picture_.setFrame(*frame);
    }
    showPicture();
}

void Sprite::showPicture()
{
    // Picture, rectangle and size change together, so the drawing kept from earlier frames has to
    // be marked as changed here.
    drawingChanged();
    customRect_ = false;
    const Size& size = picture_.getSize();
    textureRect_ = Rect(0.0f, 0.0f, size.width, size.height);
    setContentSize(size);
}

const std::string& Sprite::getTexturePath() const
{
    return picture_.isFrame() ? kNoName : picture_.getName();
}

const std::string& Sprite::getSpriteFrameName() const
{
    return picture_.isFrame() ? picture_.getName() : kNoName;
}

void Sprite::setTextureRect(const Rect& rect)
{
    drawingChanged();
    textureRect_ = rect;
    customRect_ = true;
    setContentSize(rect.size);
}

void Sprite::setFlippedX(bool flipped)
{
    Vec3 rotation = getRotation3D();
    // Overwrites whatever turn around y was set before, while x and z keep their values;
    // unflipping gives 0, not the earlier angle.
    rotation.y = flipped ? 180.0f : 0.0f;
    setRotation3D(rotation);
}

bool Sprite::isFlippedX() const
{
    // Works from the angle, so a turn set through setRotation3D counts too. Both -180 and 540
    // reduce to 180 and read as flipped, with half a degree of tolerance; 359 does not.
    return std::fabs(std::fmod(std::fabs(getRotation3D().y), 360.0f) - 180.0f) < 0.5f;
}

void Sprite::draw(DrawList& list, const AffineTransform& transform, std::uint8_t opacity)
{
    const Size& size = getContentSize();
    if (size.width <= 0.0f || size.height <= 0.0f) return;
    if (!picture_.empty()) {
        drawPicture(list, transform, opacity);
        return;
    }
    // An empty sprite with a texture rectangle is a plain rectangle in its colour.
    if (customRect_) list.add(DrawCommand::Kind::Solid, transform, size).color = tintOf(getColor(), opacity);
}

void Sprite::drawPicture(DrawList& list, const AffineTransform& transform, std::uint8_t opacity)
{
    // A picture that was named but not found draws nothing, even when a texture rectangle gave the
    // sprite a size; draw has already passed over the solid rectangle by then.
    if (!picture_.isFound()) return;
    DrawCommand& command = list.add(DrawCommand::Kind::Picture, transform, getContentSize());
    command.color = tintOf(getColor(), opacity);
    command.picture = picture_.getName();
    // sourceRect is filled in only for a custom rectangle; otherwise the command keeps its
    // default.
    if (customRect_) command.sourceRect = textureRect_;
}

} // namespace anvil
