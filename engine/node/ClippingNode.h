// A node that shows its children only inside its stencil's rectangle.
#pragma once

#include "engine/node/Node.h"

namespace anvil {

/// Clips its children to the bounding box of a stencil node, placed in the clipping node's own space (the
/// stencil need not be a child; it may sit elsewhere in the tree too). Without a stencil nothing shows.
/// Inverted, the clip is lifted: our draw list clips to rectangles only, so an inverted node draws its
/// children unclipped.
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    ClippingNode();
    ~ClippingNode() override;
    bool init() override;
    bool init(Node* stencil);

    void setStencil(Node* stencil);
    [[nodiscard]] Node* getStencil() const { return stencil_.get(); }
    void setInverted(bool inverted) { inverted_ = inverted; }
    [[nodiscard]] bool isInverted() const { return inverted_; }
    /// Kept for layouts that set it; a rectangle clip has no alpha test.
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    [[nodiscard]] float getAlphaThreshold() const { return alphaThreshold_; }

    /// The stencil's rectangle in scene space; empty without a stencil.
    [[nodiscard]] Rect getClipRectInWorld() const;
    /// Whether a scene point lies where the children can be seen.
    [[nodiscard]] bool clipContainsPoint(const Vec2& worldPoint) const;

    void visit(DrawList& list, const AffineTransform& parentTransform, std::uint8_t parentOpacity) override;
    [[nodiscard]] const char* kindName() const override { return "ClippingNode"; }

private:
    [[nodiscard]] Rect stencilRect(const AffineTransform& clippingToScene) const;

    RefPtr<Node> stencil_;
    bool inverted_ = false;
    float alphaThreshold_ = 1.0f;
};

} // namespace anvil
