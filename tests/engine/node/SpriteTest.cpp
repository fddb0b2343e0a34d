// Sprites: size from picture or frame, missing pictures, and what they draw.
#include <gtest/gtest.h>

#include "engine/node/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/SceneFixture.h"

namespace anvil {
namespace {

class SpriteTest : public testing::SceneTest {
protected:
    SpriteTest()
    {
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
    EXPECT_EQ(frame->getTexturePath(), "");

    frame->setTexture("Assets/test/box.png"); // switching kinds replaces size and name
    EXPECT_EQ(frame->getContentSize(), Size(40, 20));
    EXPECT_EQ(frame->getSpriteFrameName(), "");
}

TEST_F(SpriteTest, MissingPictureOrFrameGivesAnEmptySpriteAndOneLogLine)
{
    Sprite* file = Sprite::create("Assets/test/missing.png");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->getContentSize(), Size());
    EXPECT_FALSE(file->hasPicture());
    EXPECT_EQ(logs.countContaining({"Assets/test/missing.png"}), 1);

    Sprite* frame = Sprite::createWithSpriteFrameName("Buyer/nobody1.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getContentSize(), Size());
    EXPECT_EQ(frame->getSpriteFrameName(), "Buyer/nobody1.png");
    frame->setSpriteFrame("Buyer/nobody1.png"); // an animation setting it again logs no more
    EXPECT_EQ(logs.countContaining({"Buyer/nobody1.png", "no sprite frame"}), 1);

    scene->addChild(file);
    scene->addChild(frame);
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
    EXPECT_EQ(c.color, (Color4B{10, 20, 30, 128}));
    EXPECT_EQ(c.transform.apply(Vec2(0, 0)), Vec2(80, 40)); // anchored at its centre
    EXPECT_FALSE(c.flipX);
    EXPECT_EQ(c.clipDepth, 0);
}

TEST_F(SpriteTest, FrameSpriteDrawsItsFrameNameAndFlipsMirror)
{
    Sprite* sprite = Sprite::createWithSpriteFrameName("Buyer/x1.png");
    sprite->setFlippedX(true);
    EXPECT_TRUE(sprite->isFlippedX());
    EXPECT_EQ(sprite->getRotation3D().y, 180.0f);
    scene->addChild(sprite);

    const auto& commands = draw();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].picture, "Buyer/x1.png");
    EXPECT_TRUE(commands[0].flipX);
}

TEST_F(SpriteTest, EmptySpriteWithTextureRectIsASolidRectangle)
{
    Sprite* sprite = Sprite::create();
    EXPECT_EQ(sprite->getContentSize(), Size());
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
    EXPECT_EQ(commands[0].sourceRect, Rect(0, 0, 10, 20));
}

} // namespace
} // namespace anvil
