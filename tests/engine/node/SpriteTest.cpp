// Sprites: size from picture or frame, missing pictures, and what they draw.
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/node/ClippingNode.h"
#include "engine/node/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/SceneFixture.h"

namespace anvil {
namespace {

// Checks sprites from two sides: the size and names they report once a picture, frame or rectangle
// is set, and the commands the scene yields when drawn. The constructor registers one picture and
// one sheet frame, whose sizes the expected numbers rest on. Most tests set up a sprite, add it to
// the scene and call draw(), which returns the commands to compare. The last two tests cover kept
// commands: one compares them with a freshly built list after a series of changes, the other
// expects a debug build to stop when a node fails to report a change.
class SpriteTest : public testing::SceneTest {
protected:
    SpriteTest()
    {
        // The placeholder gives this path a size of 40 by 20, while the frame below is 12 by 16,
        // so a size shows which of the two a sprite took.
        engine->textures().addPlaceholder("Assets/test/box.png", Size(40, 20));
        engine->frames().addSpriteFramesWithText(
            R"({"picture": "Assets/test/sheet.png", "frames": {"Buyer/x1.png": {"x": 5, "y": 6, "w": 12, "h": 16}}})",
            "test.plist");
    }
};

TEST_F(SpriteTest, ContentSizeIsThePictureOrFrameSize)
{
    Sprite* file = Sprite::create("Assets/test/box.png");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->getContentSize(), Size(40, 20));
    EXPECT_EQ(file->getTexturePath(), "Assets/test/box.png");
    EXPECT_EQ(file->getSpriteFrameName(), "");
    EXPECT_EQ(file->getAnchorPoint(), Vec2(0.5f, 0.5f));

    Sprite* frame = Sprite::createWithSpriteFrameName("Buyer/x1.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getContentSize(), Size(12, 16));
    EXPECT_EQ(frame->getSpriteFrameName(), "Buyer/x1.png");
    // A sprite showing a frame reports its frame name and an empty texture path; one showing a
    // file does the reverse.
    EXPECT_EQ(frame->getTexturePath(), "");

    frame->setTexture("Assets/test/box.png"); // switching kinds replaces size and name
    EXPECT_EQ(frame->getContentSize(), Size(40, 20));
    EXPECT_EQ(frame->getSpriteFrameName(), "");
}

TEST_F(SpriteTest, MissingPictureOrFrameGivesAnEmptySpriteAndOneLogLine)
{
    Sprite* file = Sprite::create("Assets/test/missing.png");
    // A missing picture still yields a sprite, so callers get an object of zero size and not null.
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->getContentSize(), Size());
    EXPECT_FALSE(file->hasPicture());
    EXPECT_EQ(logs.countContaining({"Assets/test/missing.png"}), 1);

    Sprite* frame = Sprite::createWithSpriteFrameName("Buyer/nobody1.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getContentSize(), Size());
    // The name asked for is kept even though no such frame was found.
    EXPECT_EQ(frame->getSpriteFrameName(), "Buyer/nobody1.png");
    frame->setSpriteFrame("Buyer/nobody1.png"); // an animation setting it again logs no more
    EXPECT_EQ(logs.countContaining({"Buyer/nobody1.png", "no sprite frame"}), 1);

    scene->addChild(file);
    scene->addChild(frame);
    // Both sprites are visible and in the tree, but with nothing to show they add no commands.
    EXPECT_TRUE(draw().empty());
}

TEST_F(SpriteTest, DrawsItsPictureWithTransformColourAndOpacity)
{
    Sprite* sprite = Sprite::create("Assets/test/box.png");
    sprite->setPosition(100, 50);
    sprite->setColor(Color3B{10, 20, 30});
    sprite->setOpacity(128);
    scene->addChild(sprite);

    const auto& commands = draw();
    ASSERT_EQ(commands.size(), 1u);
    const DrawCommand& c = commands[0];
    EXPECT_EQ(c.kind, DrawCommand::Kind::Picture);
    EXPECT_EQ(c.picture, "Assets/test/box.png");
    EXPECT_EQ(c.size, Size(40, 20));
    // Opacity 128 goes into alpha only; the colour channels are not scaled by it.
    EXPECT_EQ(c.color, (Color4B{10, 20, 30, 128}));
    // The local origin is the lower corner: half of 40 by 20 taken from (100, 50) gives (80, 40).
    EXPECT_EQ(c.transform.apply(Vec2(0, 0)), Vec2(80, 40)); // anchored at its centre
    EXPECT_FALSE(c.flipX);
    EXPECT_EQ(c.clipDepth, 0);
}

TEST_F(SpriteTest, FrameSpriteDrawsItsFrameNameAndFlipsMirror)
{
    Sprite* sprite = Sprite::createWithSpriteFrameName("Buyer/x1.png");
    sprite->setFlippedX(true);
    EXPECT_TRUE(sprite->isFlippedX());
    // Mirroring reads back as a half turn about the y axis.
    EXPECT_EQ(sprite->getRotation3D().y, 180.0f);
    scene->addChild(sprite);

    const auto& commands = draw();
    ASSERT_EQ(commands.size(), 1u);
    // The command's picture field holds the frame name here, where a file sprite puts its path.
    EXPECT_EQ(commands[0].picture, "Buyer/x1.png");
    EXPECT_TRUE(commands[0].flipX);
}

TEST_F(SpriteTest, EmptySpriteWithTextureRectIsASolidRectangle)
{
    Sprite* sprite = Sprite::create();
    EXPECT_EQ(sprite->getContentSize(), Size());
    // With no picture loaded, the rectangle alone supplies the size and turns the sprite into a
    // solid fill.
    sprite->setTextureRect(Rect(0, 0, 300, 40));
    sprite->setColor(Color3B::BLACK);
    EXPECT_EQ(sprite->getContentSize(), Size(300, 40));
    scene->addChild(sprite);

    const auto& commands = draw();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].kind, DrawCommand::Kind::Solid);
    EXPECT_EQ(commands[0].size, Size(300, 40));
    EXPECT_EQ(commands[0].color, (Color4B{0, 0, 0, 255}));
}

TEST_F(SpriteTest, TextureRectShowsPartOfThePicture)
{
    Sprite* sprite = Sprite::create("Assets/test/box.png");
    sprite->setTextureRect(Rect(0, 0, 10, 20));
    scene->addChild(sprite);
    const auto& commands = draw();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].size, Size(10, 20));
    // The rectangle sets both the drawn size and the part sampled, so a quarter of the 40 wide
    // picture is shown at its own scale, not stretched.
    EXPECT_EQ(commands[0].sourceRect, Rect(0, 0, 10, 20));
}

// A sprite keeps last frame's command while nothing it draws from has changed: after any change, what the
// running scene draws must be what a list that never kept anything draws. (Debug builds also draw every kept
// command again and stop on any difference.)
TEST_F(SpriteTest, KeptDrawingFollowsEveryChange)
{
    // It has the same size as box.png, so swapping the two changes the picture name and nothing
    // about the geometry.
    engine->textures().addPlaceholder("Assets/test/other.png", Size(40, 20));
    Sprite* stencil = Sprite::create();
    stencil->setTextureRect(Rect(0, 0, 300, 300));
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setPosition(200, 200);
    // The sprite under test has a sibling on either side, so changes to the earlier one also shift
    // where its command falls in the list.
    Sprite* before = Sprite::create();
    before->setTextureRect(Rect(0, 0, 8, 8));
    Sprite* sprite = Sprite::create("Assets/test/box.png");
    Sprite* after = Sprite::createWithSpriteFrameName("Buyer/x1.png");
    clip->addChild(before);
    clip->addChild(sprite);
    clip->addChild(after);
    scene->addChild(clip);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes pile up on one tree and depend on their order: "shown again" needs the sprite
    // hidden just before, and the sibling shown near the end was hidden several steps earlier. The
    // texture rectangle step moves only the origin, from 0 to 2, so the size cannot give the
    // change away.
    const Change changes[] = {
        {"nothing", [] {}},
        {"colour", [&] { sprite->setColor(Color3B{10, 20, 30}); }},
        {"opacity", [&] { sprite->setOpacity(100); }},
        {"picture file", [&] { sprite->setTexture("Assets/test/other.png"); }},
        {"sprite frame", [&] { sprite->setSpriteFrame("Buyer/x1.png"); }},
        {"back to a file", [&] { sprite->setTexture("Assets/test/box.png"); }},
        {"texture rectangle of the same size", [&] { sprite->setTextureRect(Rect(2, 0, 40, 20)); }},
        {"mirrored", [&] { sprite->setFlippedX(true); }},
        {"its parent moved", [&] { clip->setPosition(210, 200); }},
        {"the clip resized", [&] { stencil->setTextureRect(Rect(0, 0, 100, 300)); }},
        {"parent opacity passed on", [&] {
             // Setting the clip's opacity and letting it cascade count as one change, which must
             // reach the commands of children that were not touched themselves.
             clip->setOpacity(120);
             clip->setCascadeOpacityEnabled(true);
         }},
        {"a sibling before it hidden", [&] { before->setVisible(false); }},
        {"hidden", [&] { sprite->setVisible(false); }},
        {"shown again", [&] { sprite->setVisible(true); }},
        {"drawn after its sibling", [&] { sprite->setLocalZOrder(5); }},
        {"a sibling before it shown", [&] { before->setVisible(true); }},
        {"a new sibling drawn first", [&] {
             Sprite* first = Sprite::create();
             first->setTextureRect(Rect(0, 0, 3, 3));
             // Order -1 puts the new sprite ahead of the existing children, moving their commands
             // one place along although none of them changed.
             clip->addChild(first, -1);
         }},
    };
    draw();
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // Without this draw there might be no kept commands at the moment of the change, and the
        // comparison would pass without testing anything.
        draw(); // a frame in which everything is kept
        change.apply();
        const std::span<const DrawCommand> kept = draw();
        // A span only views the list's storage, so the commands are copied out before the scene is
        // visited again.
        const std::vector<DrawCommand> drawn(kept.begin(), kept.end());
        DrawList fresh; // never cleared: keeps nothing
        // Visiting directly with a default transform and full opacity gives the reference result,
        // computed from the tree as it now stands.
        scene->visit(fresh, {}, 255);
        // The sizes must match before the loop, which indexes both lists by the same i.
        ASSERT_EQ(drawn.size(), fresh.commands().size());
        for (std::size_t i = 0; i < drawn.size(); ++i) EXPECT_TRUE(drawn[i] == fresh.commands()[i]) << "command " << i;
        draw(); // the fresh list took the kept runs: the next frame draws anew
    }
}

#ifndef NDEBUG // the check is made by debug builds, which the suite is built as
// A drawable that asks to keep its drawing but forgets to say when what it draws changed.
struct ForgetfulNode : Node {
    // Opting in puts a duty on the node: it has to call drawingChanged() whenever something draw()
    // reads is altered.
    ForgetfulNode() { keepDrawnCommands(); }
    void draw(DrawList& list, const AffineTransform& transform, std::uint8_t) override
    {
        // add() returns the command just appended, so shade lands in its red channel and a change
        // of shade alone makes the redrawn command differ.
        list.add(DrawCommand::Kind::Solid, transform, Size(1, 1)).color.r = shade;
    }
    std::uint8_t shade = 0;
};

TEST_F(SpriteTest, DebugBuildsStopWhenAKeptDrawingWentStale)
{
    // The block runs in a child process, so the abort does not end the suite. The first draw
    // records the command and the second keeps it; once shade goes from 0 to 9, the third finds
    // red 0 kept against red 9 redrawn and stops with the message.
    EXPECT_DEATH(
        {
            auto* node = new ForgetfulNode();
            node->autorelease();
            scene->addChild(node);
            draw();
            draw();
            node->shade = 9; // without drawingChanged()
            draw();
        },
        "a kept drawing went stale");
}
#endif

} // namespace
} // namespace anvil
