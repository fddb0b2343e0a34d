// Clipping nodes: children carry the stencil's rectangle; nested clips intersect.
#include <gtest/gtest.h>

#include "engine/node/ClippingNode.h"
#include "engine/node/Sprite.h"
#include "engine/ui/SceneFixture.h"

namespace anvil {
namespace {

// Builds small trees of clipping nodes and solid boxes, draws the scene and reads the clip depth
// and rectangle off the resulting commands. A stencil sits in its clipping node's space, so its
// box follows the node's position, and it adds no command of its own. Nesting raises the depth by
// one a level while the rectangle shrinks to the part the stencils share.
class ClippingNodeTest : public testing::SceneTest {
protected:
    Sprite* box(float w, float h)
    {
        Sprite* sprite = Sprite::create();
        sprite->setTextureRect(Rect(0, 0, w, h));
        return sprite;
    }
};

TEST_F(ClippingNodeTest, ChildrenAreClippedToTheStencilBox)
{
    // The running-text strip's set-up: a stencil centred on (0, 0), also a hidden child elsewhere.
    Sprite* stencil = box(200, 40);
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setPosition(300, 500);
    Sprite* inside = box(1000, 10);
    clip->addChild(inside);
    scene->addChild(clip);

    const auto& commands = draw();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].clipDepth, 1);
    // The centred stencil reaches 100 across and 20 up and down from the node at (300, 500), so
    // its lower corner is (200, 480).
    EXPECT_EQ(commands[0].clipRect, Rect(200, 480, 200, 40));
    EXPECT_TRUE(clip->clipContainsPoint(Vec2(210, 490)));
    EXPECT_FALSE(clip->clipContainsPoint(Vec2(190, 490)));

    Sprite* after = box(5, 5);
    scene->addChild(after); // outside the clipping node: unclipped
    EXPECT_EQ(draw().back().clipDepth, 0);
}

TEST_F(ClippingNodeTest, NestedClipsIntersect)
{
    Sprite* outerStencil = box(100, 100);
    outerStencil->setAnchorPoint(Vec2(0, 0));
    ClippingNode* outer = ClippingNode::create(outerStencil);
    Sprite* innerStencil = box(100, 100);
    innerStencil->setAnchorPoint(Vec2(0, 0));
    innerStencil->setPosition(50, 50);
    ClippingNode* inner = ClippingNode::create(innerStencil);
    inner->addChild(box(10, 10));
    outer->addChild(inner);
    scene->addChild(outer);

    const auto& commands = draw();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].clipDepth, 2);
    // The outer box spans 0 to 100 on both axes and the inner 50 to 150; 50 to 100 is common to
    // both.
    EXPECT_EQ(commands[0].clipRect, Rect(50, 50, 50, 50));
}

TEST_F(ClippingNodeTest, NoStencilShowsNothingAndInvertedShowsAll)
{
    ClippingNode* none = ClippingNode::create();
    none->addChild(box(10, 10));
    scene->addChild(none);
    EXPECT_TRUE(draw().empty());

    none->setStencil(box(1, 1));
    none->setInverted(true);
    const auto& commands = draw();
    ASSERT_EQ(commands.size(), 1u);
    // Depth 0 means no clip applies, although the 1 by 1 stencil is far smaller than the 10 by 10
    // child.
    EXPECT_EQ(commands[0].clipDepth, 0);
}

} // namespace
} // namespace anvil
