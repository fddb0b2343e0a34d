// Sprite sheets: loading our sheet files, frame lookup and malformed sheets.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/SceneFixture.h"

namespace anvil {
namespace {

// Drives the engine's own sprite frame cache with the game's sheet files and with sheets written
// in the test, then asks for frames by name. Loading goes through a file or through text plus a
// sheet name; that name marks the sheet as loaded and appears in the log when the text is refused.
// The scene fixture supplies the engine and a log capture, so a test can also demand silence or
// one particular line. Frames are shared objects, and a reference held by a caller must keep one
// usable after the cache has dropped it.
class SpriteFrameCacheTest : public testing::SceneTest {
protected:
    SpriteFrameCache& cache() { return engine->frames(); }
};

TEST_F(SpriteFrameCacheTest, TheGamesThreeSheetsHoldTheFramesItNames)
{
    ASSERT_TRUE(cache().addSpriteFramesWithFile("Assets/blacksmith_spritesheet.plist"));
    ASSERT_TRUE(cache().addSpriteFramesWithFile("Assets/Monster/bat_1.plist"));
    ASSERT_TRUE(cache().addSpriteFramesWithFile("Assets/AttackEffect/attack_effect.plist"));
    // Checked before the lookups, so the count covers the loading alone.
    EXPECT_EQ(logs.lines().size(), 0u);

    const char* named[] = {
        "Buyer/c2_1.png",          "Buyer/zk_anak3.png",      "Buyer/or_cewe_2.png",   "Buyer/or3_sultan3.png",
        "Upgrade/ic_speaker4.png", "Upgrade/iu2_tv3.png",     "Upgrade/ic_es-jeruk.png", "Upgrade/iu_06webcomic.png",
        "Vendaro/ic_vendaro4.png", "Vendaro/vendo_penuh2.png", "Vendaro/banner2.png",  "bat_1/idle_0.png",
        "bat_1/attack_2_7.png",    "bat_1/hit_2.png",         "attack_effect/slash_2_01.png", "attack_effect/slash_2_05.png",
    };
    for (const char* name : named) EXPECT_TRUE(cache().hasFrame(name)) << name;
    // The bat's hit frames are numbered 0 to 2, so this is the first number past the end.
    EXPECT_FALSE(cache().hasFrame("bat_1/hit_3.png"));
    EXPECT_FALSE(cache().hasFrame("Upgrade/ic_speaker0.png"));
}

TEST_F(SpriteFrameCacheTest, FrameKnowsItsPictureRectAndSize)
{
    ASSERT_TRUE(cache().addSpriteFramesWithText(
        R"({"picture": "Assets/sheet.png", "frames": {"a.png": {"x": 10, "y": 20, "w": 30, "h": 40}}})", "test.plist"));
    SpriteFrame* frame = cache().getSpriteFrameByName("a.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getName(), "a.png");
    EXPECT_EQ(frame->getPicturePath(), "Assets/sheet.png");
    EXPECT_EQ(frame->getRect(), Rect(10, 20, 30, 40));
    // The sheet text gives no separate original size; the frame takes it from w and h.
    EXPECT_EQ(frame->getOriginalSize(), Size(30, 40));
    EXPECT_TRUE(cache().isSheetLoaded("test.plist"));
    EXPECT_EQ(cache().getSpriteFrameByName("b.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, NamesGivenAsPartsOfALongerTextFindTheirOwnFrameOnly)
{
    ASSERT_TRUE(cache().addSpriteFramesWithText(
        R"({"picture": "s.png", "frames": {"a.png": {"x": 0, "y": 0, "w": 1, "h": 1},
                                            "a.png.bak": {"x": 1, "y": 0, "w": 1, "h": 1}}})",
        "views.plist"));
    // The three views cut this text into "a.png.bak" (9 characters from 0), "a.png" (5 from 0) and
    // "a.pn" (4 from 10). The first two are followed by more text, not by a zero byte, so a lookup
    // that read past the view's length would search for the wrong name.
    const std::string text = "a.png.bak|a.pn";
    const std::string_view whole(text.data(), 9);
    const std::string_view shorter(text.data(), 5);
    const std::string_view cut(text.data() + 10, 4);
    EXPECT_EQ(cache().getSpriteFrameByName(whole), cache().getSpriteFrameByName(std::string("a.png.bak")));
    EXPECT_EQ(cache().getSpriteFrameByName(shorter), cache().getSpriteFrameByName(std::string("a.png")));
    // The two equalities above would also hold if the lookups all gave null; this rules that out.
    EXPECT_NE(cache().getSpriteFrameByName(shorter), cache().getSpriteFrameByName(whole));
    EXPECT_EQ(cache().getSpriteFrameByName(cut), nullptr);
    EXPECT_TRUE(cache().hasFrame(shorter));
    EXPECT_FALSE(cache().hasFrame(cut));
    // A missing name is noted once, whether it comes as a view or as a string.
    EXPECT_TRUE(cache().noteMissingFrame(cut));
    EXPECT_FALSE(cache().noteMissingFrame(std::string("a.pn")));
}

TEST_F(SpriteFrameCacheTest, LoadingASheetTwiceKeepsOneSetOfFrames)
{
    ASSERT_TRUE(cache().addSpriteFramesWithFile("Assets/Monster/bat_1.plist"));
    const std::size_t count = cache().frameCount();
    EXPECT_EQ(count, 21u); // 5 idle, 5 attack, 8 attack_2, 3 hit
    // Loading a sheet that is already there counts as success, not as a failure to add.
    EXPECT_TRUE(cache().addSpriteFramesWithFile("Assets/Monster/bat_1.plist"));
    EXPECT_EQ(cache().frameCount(), count);
}

TEST_F(SpriteFrameCacheTest, MalformedSheetsAddNothingAndSayWhy)
{
    struct Case {
        const char* text;
        // A part of the message that must stand in the same log line as the sheet's name.
        const char* fault;
    };
    // The last two cases differ in where they fail: 1e400 does not fit a double, so the JSON
    // itself is refused, while 1e30 is a valid number that the size limit turns down.
    const Case cases[] = {
        {"{\"picture\": \"s.png\", \"frames\": {", "not valid JSON"},
        {"[1, 2, 3]", "not a JSON object"},
        {R"({"frames": {}})", "\"picture\""},
        {R"({"picture": "s.png", "frames": []})", "\"frames\""},
        {R"({"picture": "s.png", "frames": {"ok.png": {"x":0,"y":0,"w":1,"h":1}, "bad.png": 7}})", "bad.png"},
        {R"({"picture": "s.png", "frames": {"ok.png": {"x":0,"y":0,"w":1,"h":1}, "bad.png": {"x":0,"y":0,"w":1}}})",
         "bad.png"},
        {R"({"picture": "s.png", "frames": {"bad.png": {"x":0,"y":0,"w":-1,"h":1}}})", "negative"},
        {R"({"picture": "s.png", "frames": {"bad.png": {"x":"0","y":0,"w":1,"h":1}}})", "x, y, w and h"},
        {R"({"picture": "s.png", "frames": {"bad.png": {"x":0,"y":0,"w":1e400,"h":1}}})", "not valid JSON: number"},
        {R"({"picture": "s.png", "frames": {"bad.png": {"x":0,"y":1e30,"w":1,"h":1}}})", "above 65536 pixels"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the count of one from including the lines of the cases
        // before.
        testing::LogCapture local;
        EXPECT_FALSE(cache().addSpriteFramesWithText(c.text, "broken.plist")) << c.text;
        EXPECT_EQ(local.countContaining({"broken.plist", c.fault}), 1) << c.text;
    }
    EXPECT_EQ(cache().frameCount(), 0u); // all or nothing: "ok.png" of the broken sheets is not there
    EXPECT_FALSE(cache().isSheetLoaded("broken.plist"));
}

TEST_F(SpriteFrameCacheTest, MissingSheetFileIsLoggedAndFails)
{
    EXPECT_FALSE(cache().addSpriteFramesWithFile("Assets/none.plist"));
    EXPECT_EQ(logs.countContaining({"Assets/none.plist", "not found"}), 1);
}

TEST_F(SpriteFrameCacheTest, FramesHeldByCallersOutliveTheirRemoval)
{
    ASSERT_TRUE(cache().addSpriteFramesWithFile("Assets/AttackEffect/attack_effect.plist"));
    // The RefPtr takes a share in the frame; a raw pointer would not keep it alive past the
    // removal below.
    RefPtr<SpriteFrame> held = cache().getSpriteFrameByName("attack_effect/slash_2_03.png");
    ASSERT_TRUE(held);
    cache().removeSpriteFrames();
    // Emptying the pool makes sure the frame is not alive merely because a release is still
    // waiting there.
    ReleasePool::instance().drain();
    EXPECT_EQ(cache().frameCount(), 0u);
    EXPECT_EQ(held->getOriginalSize(), Size(200, 200));
}

} // namespace
} // namespace anvil
