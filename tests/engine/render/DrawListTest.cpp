// The draw list: reused slots start as new commands whatever they held, and clip scopes nest.
#include <gtest/gtest.h>

#include "engine/render/DrawList.h"

namespace anvil {
namespace {

/// Fills every field a command of the kind may be given with values no new command has.
void fill(DrawCommand& command)
{
    command.color = {1, 2, 3, 4};
    command.greyed = true;
    command.sourceRect = Rect(1, 2, 3, 4);
    if (command.kind == DrawCommand::Kind::Picture) command.picture = "a picture name longer than a small string";
    if (command.kind != DrawCommand::Kind::Text) return;
    command.text = "a text longer than the room of a small string";
    command.font = "fonts/SomeFont.ttf";
    command.fontSize = 30;
    command.align = TextAlign::Right;
    command.verticalAlign = VerticalAlign::Bottom;
    command.shadow = true;
    command.shadowOffset = Vec2(2, -2);
    command.shadowColor = {9, 9, 9, 9};
    command.fitRect = Rect(0, 0, 50, 20);
    command.outlineWidth = 2;
    command.outlineColor = {8, 8, 8, 8};
}

void expectNew(const DrawCommand& command, DrawCommand::Kind kind, const AffineTransform& transform, Size size)
{
    DrawCommand fresh;
    fresh.kind = kind;
    fresh.transform = transform;
    fresh.size = size;
    EXPECT_EQ(command.kind, fresh.kind);
    EXPECT_EQ(command.transform, fresh.transform);
    EXPECT_EQ(command.size, fresh.size);
    EXPECT_EQ(command.color, fresh.color);
    EXPECT_EQ(command.greyed, fresh.greyed);
    EXPECT_EQ(command.flipX, fresh.flipX);
    EXPECT_EQ(command.sourceRect, fresh.sourceRect);
    EXPECT_EQ(command.clipDepth, 0);
    EXPECT_EQ(command.clipRect, Rect());
    EXPECT_EQ(command.picture, "");
    EXPECT_EQ(command.text, "");
    EXPECT_EQ(command.font, "");
    EXPECT_EQ(command.fontSize, fresh.fontSize);
    EXPECT_EQ(command.align, fresh.align);
    EXPECT_EQ(command.verticalAlign, fresh.verticalAlign);
    EXPECT_EQ(command.shadow, fresh.shadow);
    EXPECT_EQ(command.shadowOffset, fresh.shadowOffset);
    EXPECT_EQ(command.shadowColor, fresh.shadowColor);
    EXPECT_EQ(command.fitRect, fresh.fitRect);
    EXPECT_EQ(command.outlineWidth, fresh.outlineWidth);
    EXPECT_EQ(command.outlineColor, fresh.outlineColor);
}

TEST(DrawListTest, AReusedSlotStartsAsANewCommandWhateverItHeld)
{
    using Kind = DrawCommand::Kind;
    const Kind kinds[] = {Kind::Picture, Kind::Solid, Kind::Text};
    const AffineTransform moved{1, 0, 0, 1, 5, 6};
    for (Kind before : kinds) {
        for (Kind after : kinds) {
            SCOPED_TRACE(testing::Message() << "slot held kind " << static_cast<int>(before) << ", now "
                                            << static_cast<int>(after));
            DrawList list;
            list.pushClip(Rect(0, 0, 10, 10));
            fill(list.add(before, AffineTransform{-1, 0, 0, 1, 0, 0}, Size(7, 7)));
            list.popClip();
            list.clear();
            expectNew(list.add(after, moved, Size(3, 4)), after, moved, Size(3, 4));
            ASSERT_EQ(list.commands().size(), 1u);
        }
    }
}

TEST(DrawListTest, ClipScopesNestAndAFrameStartsOutsideThemAll)
{
    DrawList list;
    list.pushClip(Rect(0, 0, 100, 100));
    list.pushClip(Rect(10, 10, 20, 20));
    EXPECT_EQ(list.add(DrawCommand::Kind::Solid, {}, Size(1, 1)).clipRect, Rect(10, 10, 20, 20));
    list.popClip();
    const DrawCommand& outer = list.add(DrawCommand::Kind::Solid, {}, Size(1, 1));
    EXPECT_EQ(outer.clipDepth, 1);
    EXPECT_EQ(outer.clipRect, Rect(0, 0, 100, 100));
    list.clear(); // a frame that ended inside a scope (a visit cut short) leaves nothing behind
    const DrawCommand& next = list.add(DrawCommand::Kind::Solid, {}, Size(1, 1));
    EXPECT_EQ(next.clipDepth, 0);
    EXPECT_EQ(next.clipRect, Rect());
    list.popClip(); // one pop too many is harmless
    EXPECT_EQ(list.clipDepth(), 0);
}

} // namespace
} // namespace anvil
