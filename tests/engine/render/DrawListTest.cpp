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

/// A command as a new one of the kind under transform, of size: every other field at its default.
DrawCommand newCommand(DrawCommand::Kind kind, const AffineTransform& transform, Size size)
{
    DrawCommand fresh;
    fresh.kind = kind;
    fresh.transform = transform;
    fresh.size = size;
    return fresh;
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
            EXPECT_TRUE(list.add(after, moved, Size(3, 4)) == newCommand(after, moved, Size(3, 4)));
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

// A run of commands drawn in one frame can stand for the next frame of the same list, at the same place and
// under the same clip, and for nothing else.
TEST(DrawListTest, ARunIsKeptOnlyInTheNextFrameOfItsListAtItsPlaceUnderItsClip)
{
    struct Case {
        const char* what;
        bool clippedThen;
        int framesLater;
        bool otherList;
        int shift;       // commands added before it in the later frame
        Rect clipNow;    // the clip in force in the later frame (empty: none)
        bool kept;
    };
    const Rect clip(0, 0, 50, 50);
    const Case cases[] = {
        {"the next frame", false, 1, false, 0, Rect(), true},
        {"the next frame, same clip", true, 1, false, 0, clip, true},
        {"two frames later", false, 2, false, 0, Rect(), false},
        {"another list", false, 1, true, 0, Rect(), false},
        {"another place", false, 1, false, 1, Rect(), false},
        {"another clip", true, 1, false, 0, Rect(0, 0, 40, 50), false},
        {"a clip now", false, 1, false, 0, clip, false},
        {"no clip now", true, 1, false, 0, Rect(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawList list;
        DrawList other;
        list.clear();
        other.clear();
        if (c.clippedThen) list.pushClip(clip);
        DrawnRun run = list.beginRun();
        list.add(DrawCommand::Kind::Solid, {}, Size(2, 2)).color = {1, 2, 3, 4};
        list.endRun(run);
        EXPECT_EQ(run.count, 1u);
        DrawList& later = c.otherList ? other : list;
        for (int i = 0; i < c.framesLater; ++i) later.clear();
        if (c.clipNow.size.width > 0) later.pushClip(c.clipNow);
        for (int i = 0; i < c.shift; ++i) later.add(DrawCommand::Kind::Solid, {}, Size(1, 1));
        EXPECT_EQ(later.keep(run), c.kept);
        if (!c.kept) continue;
        ASSERT_EQ(later.commands().size(), 1u);
        EXPECT_EQ(later.commands()[0].color, (Color4B{1, 2, 3, 4}));
        later.clear(); // a kept run can be kept again in the frame after
        if (c.clipNow.size.width > 0) later.pushClip(c.clipNow);
        EXPECT_TRUE(later.keep(run));
    }
    DrawList never; // a list never cleared keeps nothing, not even an empty run
    DrawnRun empty = never.beginRun();
    never.endRun(empty);
    EXPECT_FALSE(never.keep(empty));
}

} // namespace
} // namespace anvil
