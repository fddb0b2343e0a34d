// Picture sizes: PNG headers, the placeholder registry and missing pictures.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/TempFolder.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/PngHeader.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/SceneFixture.h"

namespace anvil {
namespace {

// Writes PNG headers byte by byte and checks both the header reader and the texture cache that
// relies on it. A picture's size comes from a real file if one is found and is a PNG, else from a
// placeholder added in code, else from the registry in pictures.json, else it is zero and the miss
// is logged once. Tests that need a real file put a temporary folder in front of the search paths;
// those about the registry itself start an engine of their own on a folder with a different
// pictures.json. Numbers are split high byte first, as PNG stores them: 321 becomes 0, 0, 1, 65.
std::string bigEndian(unsigned value)
{
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

/// The first bytes of a PNG: signature, IHDR length and type, width, height, then the rest of IHDR.
std::string pngHeader(unsigned width, unsigned height)
{
    // Both literals get an explicit length; the second holds zero bytes and would otherwise end
    // after two. The closing four zeros fill the place of the checksum, so these headers are good
    // for a reader of sizes, not for a full decoder.
    return std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian(13) + "IHDR" + bigEndian(width) + bigEndian(height) +
           std::string("\x08\x06\x00\x00\x00", 5) + bigEndian(0);
}

TEST(PngHeaderTest, ReadsWidthAndHeightOrRejects)
{
    EXPECT_EQ(pngSizeFromHeader(pngHeader(150, 70)), Size(150, 70));
    // 70000 is 65536 + 4464, so a reader that took just the low two bytes would answer 4464.
    EXPECT_EQ(pngSizeFromHeader(pngHeader(70000, 3)), Size(70000, 3)); // all four bytes count

    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string badSignature = pngHeader(10, 10);
    badSignature[1] = 'J';
    std::string notIhdr = pngHeader(10, 10);
    // The chunk type starts at byte 12, after 8 bytes of signature and 4 of length.
    notIhdr.replace(12, 4, "IDAT");
    // Cutting at 20 bytes leaves the width whole and drops the height, which fills bytes 20 to 23.
    // The last width is 2 to the power of 31, one more than PNG allows.
    const Case rejected[] = {
        {"empty", ""},
        {"truncated", pngHeader(10, 10).substr(0, 20)},
        {"bad signature", badSignature},
        {"first chunk not IHDR", notIhdr},
        {"zero width", pngHeader(0, 10)},
        {"width past the format's limit", pngHeader(0x80000000u, 10)},
    };
    for (const Case& c : rejected) EXPECT_FALSE(pngSizeFromHeader(c.bytes).has_value()) << c.what;
}

class TextureCacheTest : public testing::SceneTest {
protected:
    TextureCache& cache() { return engine->textures(); }
};

TEST_F(TextureCacheTest, RealPngFileGivesItsHeaderSize)
{
    testing::TempFolder folder;
    ASSERT_TRUE(folder.ok());
    folder.write("real.png", pngHeader(321, 123));
    // The flag puts the folder in front, so its files are found before those of the resource root.
    engine->files().addSearchPath(folder.path(), true);

    const TextureCache::Picture& picture = cache().getPicture("real.png");
    EXPECT_EQ(picture.source, TextureCache::Source::File);
    EXPECT_EQ(picture.size, Size(321, 123));
    EXPECT_EQ(picture.fullPath, folder.file("real.png"));
}

TEST_F(TextureCacheTest, RealFileWinsOverItsPlaceholder)
{
    testing::TempFolder folder;
    ASSERT_TRUE(folder.ok());
    std::filesystem::create_directories(folder.file("Assets/UI"));
    folder.write("Assets/UI/ui_btnBeli.png", pngHeader(640, 1));
    // With the folder in front, the registry still lists this picture, but the header's 640 by 1
    // has to win.
    engine->files().addSearchPath(folder.path(), true);
    EXPECT_EQ(cache().getPictureSize("Assets/UI/ui_btnBeli.png"), Size(640, 1));
}

TEST_F(TextureCacheTest, GamePicturesHavePlaceholderSizes)
{
    const TextureCache::Picture& button = cache().getPicture("Assets/UI/ui_btnBeli.png");
    EXPECT_EQ(button.source, TextureCache::Source::Placeholder);
    EXPECT_GT(button.size.width, 0.0f);
    EXPECT_GT(button.size.height, 0.0f);
    EXPECT_EQ(cache().getPictureSize("Assets/City/bgmedan malam.png"), Size(640, 596)); // the main screen's background box
    EXPECT_TRUE(cache().hasPicture("Assets/Ui/shadow.png"));
    EXPECT_FALSE(cache().hasPicture("Assets/UI/shadow.png")); // the game spells this folder "Ui"
    // The registry was read without complaint. The whole log is not expected to be empty, as the
    // failed lookup above adds a line for the picture.
    EXPECT_EQ(logs.countContaining({"pictures.json"}), 0);
}

TEST_F(TextureCacheTest, MissingPictureHasSizeZeroAndIsLoggedOnce)
{
    EXPECT_EQ(cache().getPictureSize("Assets/UI/nothing_here.png"), Size());
    EXPECT_EQ(cache().getPicture("Assets/UI/nothing_here.png").source, TextureCache::Source::Missing);
    EXPECT_FALSE(cache().hasPicture("Assets/UI/nothing_here.png"));
    // Three lookups through three methods leave one line, so they share the memory of what is
    // missing.
    EXPECT_EQ(logs.countContaining({"Assets/UI/nothing_here.png"}), 1);
    EXPECT_EQ(cache().getPictureSize(""), Size()); // no picture at all is not a fault
    EXPECT_EQ(logs.lines().size(), 1u);

    // Paths given as parts of a longer text name only their own picture, and a miss is still logged once.
    cache().addPlaceholder("Assets/UI/part.png", Size(3, 4));
    // The first 18 characters are the placeholder's path, the first 22 add ".bak", and the missing
    // picture starts at 23, after the bar.
    const std::string text = "Assets/UI/part.png.bak|Assets/UI/nothing_here.png";
    const std::string_view part = std::string_view(text).substr(0, 18);
    const std::string_view longer = std::string_view(text).substr(0, 22);
    const std::string_view missing = std::string_view(text).substr(23);
    EXPECT_EQ(cache().getPictureSize(part), Size(3, 4));
    EXPECT_FALSE(cache().hasPicture(longer));
    EXPECT_FALSE(cache().hasPicture(missing));
    EXPECT_EQ(logs.countContaining({"Assets/UI/nothing_here.png"}), 1);
    // The quotes are part of what is searched for: they show that the logged name ends where the
    // view ends and does not run on to the bar.
    EXPECT_EQ(logs.countContaining({"\"Assets/UI/part.png.bak\""}), 1);
}

TEST_F(TextureCacheTest, FileThatIsNotAPngFallsBackToThePlaceholders)
{
    testing::TempFolder folder;
    ASSERT_TRUE(folder.ok());
    // The file is found, so this takes the path of a bad header, not that of a missing file.
    folder.write("broken.png", "not a picture at all, just text");
    engine->files().addSearchPath(folder.path(), true);
    cache().addPlaceholder("broken.png", Size(5, 6));

    EXPECT_EQ(cache().getPictureSize("broken.png"), Size(5, 6));
    EXPECT_EQ(logs.countContaining({"broken.png", "not a PNG"}), 1);
}

TEST_F(TextureCacheTest, PlaceholdersAddedInCodeWinOverTheRegistry)
{
    cache().addPlaceholder("Assets/UI/check.png", Size(1, 2));
    EXPECT_EQ(cache().getPictureSize("Assets/UI/check.png"), Size(1, 2));
    // Forgets the placeholder added in code as well, so the next lookup has to go back to the
    // registry.
    cache().removeAllPictures();
    EXPECT_NE(cache().getPictureSize("Assets/UI/check.png"), Size(1, 2)); // the registry's own size again
}

TEST(TextureCacheRegistryTest, MalformedRegistryIsLoggedAndLeavesOnlyRealPictures)
{
    // The faults lie at different depths: a list where an object belongs, a number too large for a
    // double, and text that breaks off.
    const std::vector<std::string> registries = {
        "{\"pictures\": [1, 2]}",
        R"({"pictures": {"Assets/UI/ui_btnBeli.png": [1e400, 2]}})", // the JSON library throws on this one
        "{\"pictures\": {",
    };
    for (const std::string& registry : registries) {
        SCOPED_TRACE(registry);
        testing::TempFolder folder;
        ASSERT_TRUE(folder.ok());
        folder.write("pictures.json", registry);
        EngineConfig config;
        config.resourceRoot = folder.path();
        Engine engine(config);
        // The capture starts after the engine is built and still sees the complaint, so the
        // registry is read at the first lookup and not in the constructor. Reading it earlier
        // would break the count below.
        testing::LogCapture logs;

        EXPECT_EQ(engine.textures().getPictureSize("Assets/UI/ui_btnBeli.png"), Size());
        EXPECT_EQ(logs.countContaining({"pictures.json", "malformed"}), 1);
    }
}

TEST(TextureCacheRegistryTest, BadEntriesAreSkippedOneByOne)
{
    testing::TempFolder folder;
    ASSERT_TRUE(folder.ok());
    // Besides one good entry: a list with one number, a string in place of a list, and a width
    // that is valid JSON but too large for a picture.
    folder.write("pictures.json", R"({"pictures": {"good.png": [3, 4], "bad.png": [3], "worse.png": "big", "huge.png": [1e30, 1]}})");
    EngineConfig config;
    config.resourceRoot = folder.path();
    Engine engine(config);
    testing::LogCapture logs;

    // The good entry must survive although bad ones stand beside it in the same registry.
    EXPECT_EQ(engine.textures().getPictureSize("good.png"), Size(3, 4));
    EXPECT_EQ(engine.textures().getPictureSize("bad.png"), Size());
    EXPECT_EQ(logs.countContaining({"bad.png", "skipped"}), 1);
    EXPECT_EQ(logs.countContaining({"worse.png", "skipped"}), 1);
    EXPECT_EQ(engine.textures().getPictureSize("huge.png"), Size());
    EXPECT_EQ(logs.countContaining({"huge.png", "skipped"}), 1);
}

} // namespace
} // namespace anvil
