// Rectangle clipping by a stencil node.
#include "engine/node/ClippingNode.h"

#include "engine/render/DrawCommands.h"

namespace anvil {

// Limits its children's drawing to a rectangle worked out from the stencil's own transform and
// size. Drawing and hit testing share stencilRect: visit gives it a scene transform built from the
// parent's, clipContainsPoint one walked up the tree. When inverted, both skip the rectangle.
ClippingNode* ClippingNode::create() { return anvil::create<ClippingNode>(); }

ClippingNode* ClippingNode::create(Node* stencil) { return anvil::create<ClippingNode>(stencil); }

ClippingNode::ClippingNode() = default;

ClippingNode::~ClippingNode() = default;

bool ClippingNode::init() { return Node::init(); }

bool ClippingNode::init(Node* stencil)
{
    if (!init()) return false;
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(Node* stencil) { stencil_ = stencil; }

Rect ClippingNode::stencilRect(const AffineTransform& clippingToScene) const
{
    if (!stencil_) return Rect();
    // With the clipping node at (100, 50) and a 40 by 20 stencil whose corner sits at (10, 5), the
    // clip starts at (110, 55).
    return sceneRect(clippingToScene.concat(stencil_->getNodeToParentTransform()), stencil_->getContentSize());
}

Rect ClippingNode::getClipRectInWorld() const { return stencilRect(getNodeToWorldTransform()); }

bool ClippingNode::clipContainsPoint(const Vec2& worldPoint) const
{
    if (inverted_) return true;
    return stencil_ && getClipRectInWorld().containsPoint(worldPoint);
}

void ClippingNode::visit(DrawList& list, const AffineTransform& parentTransform, std::uint8_t parentOpacity)
{
    if (!isVisible()) return;
    if (inverted_) {
        Node::visit(list, parentTransform, parentOpacity);
        return;
    }
    if (!stencil_) return; // nothing to see through
    // The early returns all come before this push, so each push meets its popClip.
    pushNestedClip(list, stencilRect(parentTransform.concat(getNodeToParentTransform())));
    Node::visit(list, parentTransform, parentOpacity);
    list.popClip();
}

} // namespace anvil
