// TTF labels: measured and wrapped size with the fixed metrics, and the text they draw.
#include <gtest/gtest.h>

#include "engine/node/Label.h"
#include "engine/ui/SceneFixture.h"

namespace anvil {
namespace {

// The fixed metrics: each byte advances half the font size; lines are 1.2 sizes apart.
using LabelTest = testing::SceneTest;

TEST_F(LabelTest, ContentSizeFollowsTheWrappedText)
{
    struct Case {
        const char* text;
        float fontSize;
        Size dimensions;
        Size expected;
    };
    const Case cases[] = {
        {"Buy", 20, Size(), Size(30, 24)},                          // one line, as wide as it is
        {"two\nlines here", 10, Size(), Size(50, 24)},              // the widest line
        {"aaaa bbbb cccc", 10, Size(50, 0), Size(50, 24)},          // "aaaa bbbb" fits 45 <= 50, "cccc" wraps
        {"aaaa bbbb cccc", 10, Size(20, 0), Size(20, 36)},          // one word a line
        {"aaaa bbbb cccc", 10, Size(100, 80), Size(100, 80)},       // fixed box
        {"", 32, Size(530, 0), Size(530, 38.4f)},                   // an empty message still has a line
    };
    for (const Case& c : cases) {
        Label* label = Label::createWithTTF(c.text, "Assets/Font/ComicNeue-Bold.ttf", c.fontSize, c.dimensions);
        ASSERT_NE(label, nullptr);
        EXPECT_FLOAT_EQ(label->getContentSize().width, c.expected.width) << c.text;
        EXPECT_FLOAT_EQ(label->getContentSize().height, c.expected.height) << c.text;
    }
}

TEST_F(LabelTest, ChangesRemeasure)
{
    Label* label = Label::createWithTTF("ab", "f.ttf", 10);
    EXPECT_EQ(label->getContentSize(), Size(10, 12));
    label->setString("abcd");
    EXPECT_EQ(label->getContentSize(), Size(20, 12));
    label->setFontSize(20);
    EXPECT_EQ(label->getContentSize(), Size(40, 24));
    label->setDimensions(25, 0);
    EXPECT_EQ(label->getContentSize(), Size(25, 24)); // a single word wider than the box stays on its line
    label->setString("ab cd");
    EXPECT_EQ(label->getContentSize(), Size(25, 48));
}

TEST_F(LabelTest, DrawsOneTextCommandWithItsStyle)
{
    Label* label = Label::createWithTTF("Hello", "Assets/Font/ADLIB.TTF", 36, Size(530, 0), TextAlign::Center,
                                        VerticalAlign::Top);
    label->setTextColor(Color4B{0, 0, 0, 255});
    label->enableShadow(Color4B{1, 2, 3, 255}, Size(2, -2), 0);
    label->setOpacity(51);
    scene->addChild(label);

    const auto& commands = draw();
    ASSERT_EQ(commands.size(), 1u);
    const DrawCommand& c = commands[0];
    EXPECT_EQ(c.kind, DrawCommand::Kind::Text);
    EXPECT_EQ(c.text, "Hello");
    EXPECT_EQ(c.font, "Assets/Font/ADLIB.TTF");
    EXPECT_EQ(c.fontSize, 36.0f);
    EXPECT_EQ(c.align, TextAlign::Center);
    EXPECT_EQ(c.size, label->getContentSize());
    EXPECT_EQ(c.color, (Color4B{0, 0, 0, 51}));
    EXPECT_TRUE(c.shadow);
    EXPECT_EQ(c.shadowOffset, Vec2(2, -2));
    EXPECT_EQ(c.shadowColor, (Color4B{1, 2, 3, 255}));
}

} // namespace
} // namespace anvil
