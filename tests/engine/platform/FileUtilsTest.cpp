// Finding files through the root and the search paths, reading them, and the writable folder.
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include "engine/TempFolder.h"

namespace anvil {
namespace {

// Builds a temporary folder in which one relative path, Assets/click.mp3, exists under both res
// and override with different text, so the text read back tells which search path answered. The
// fixture's tests point a FileUtils at that folder, or at a root that plays no part, and compare
// lookups with paths made from the same folder. The writable path is a plain string setting and is
// tested without the fixture.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.ok());
        folder.mkdirs("res/Assets");
        folder.mkdirs("override/Assets");
        folder.write("top.txt", "at the root");
        folder.write("res/MainScene.json", "{\"main\": true}");
        folder.write("res/Assets/click.mp3", "res click");
        folder.write("override/Assets/click.mp3", "override click");
    }

    testing::TempFolder folder;
};

TEST_F(FileUtilsTest, RelativePathsAreTakenFromTheRootThenEachSearchPathInOrder)
{
    FileUtils files(folder.path());
    EXPECT_EQ(files.fullPathForFilename("top.txt"), folder.file("top.txt"));
    EXPECT_EQ(files.fullPathForFilename("MainScene.json"), std::nullopt) << "no search path yet";

    files.addSearchPath("res");
    EXPECT_EQ(files.getSearchPaths(), std::vector<std::string>{folder.file("res")});
    EXPECT_EQ(files.fullPathForFilename("MainScene.json"), folder.file("res/MainScene.json"));
    // The root answers here: joined to the search path, the name would be res/res/MainScene.json,
    // which does not exist.
    EXPECT_EQ(files.fullPathForFilename("res/MainScene.json"), folder.file("res/MainScene.json"));

    files.addSearchPath(folder.file("override"));
    EXPECT_EQ(files.readText("Assets/click.mp3"), "res click") << "added at the end by default";
    // The same folder with a closing slash: the list keeps the slash as given, yet the joined path
    // below has no double slash.
    files.addSearchPath("override/", true);
    EXPECT_EQ(files.getSearchPaths().front(), folder.file("override/"));
    EXPECT_EQ(files.readText("Assets/click.mp3"), "override click") << "a front search path wins";
    EXPECT_EQ(files.fullPathForFilename("Assets/click.mp3"), folder.file("override/Assets/click.mp3"));
}

TEST_F(FileUtilsTest, AbsolutePathsAreTakenAsTheyAre)
{
    FileUtils files("/nowhere");
    files.addSearchPath(folder.file("res"));
    EXPECT_EQ(files.fullPathForFilename(folder.file("top.txt")), folder.file("top.txt"));
    EXPECT_TRUE(files.isFileExist(folder.file("top.txt")));
    // Joined to the search path this would find res/MainScene.json, so the leading slash alone
    // must stop the search.
    EXPECT_EQ(files.fullPathForFilename("/MainScene.json"), std::nullopt) << "not looked up in the search paths";
}

TEST_F(FileUtilsTest, MissingFilesAndFoldersAreNotFound)
{
    FileUtils files(folder.path());
    files.addSearchPath("res");
    // The empty name, "Assets" and "res" lead to folders that do exist, so existence alone must
    // not count as a find.
    for (const char* missing : {"", "nothing.txt", "Assets", "res", "Assets/nothing.mp3"}) {
        SCOPED_TRACE(missing);
        EXPECT_EQ(files.fullPathForFilename(missing), std::nullopt);
        EXPECT_FALSE(files.isFileExist(missing));
        EXPECT_EQ(files.readText(missing), std::nullopt);
    }
}

TEST_F(FileUtilsTest, ReadTextKeepsEveryByte)
{
    // The length is given because a plain literal would end at the zero byte, after 18 of the 32
    // bytes.
    const std::string bytes("line one\r\nline two\0after a zero\n", 32);
    folder.write("res/bytes.bin", bytes);
    FileUtils files(folder.path());
    files.addSearchPath("res");
    EXPECT_EQ(files.readText("bytes.bin"), bytes);
    folder.write("res/empty.txt", "");
    EXPECT_EQ(files.readText("empty.txt"), "");
}

TEST(FileUtilsWritablePath, EndsInASlash)
{
    FileUtils files;
    EXPECT_EQ(files.getWritablePath(), "");
    files.setWritablePath("/data/klonkwerk");
    EXPECT_EQ(files.getWritablePath(), "/data/klonkwerk/");
    files.setWritablePath("/data/klonkwerk/");
    EXPECT_EQ(files.getWritablePath(), "/data/klonkwerk/");
}

} // namespace
} // namespace anvil
