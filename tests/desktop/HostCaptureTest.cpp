// Screenshots of the real game: the main screen of a new game captured headless, in process and from the
// command line, and the game's own share capture into the device storage folder.
#if KW_WINDOW

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "desktop/DrawingBackend.h"
#include "desktop/Host.h"
#include "desktop/HostProcess.h"
#include "desktop/RenderTestSupport.h"
#include "desktop/SceneQuery.h"
#include "engine/Engine.h"
#include "engine/TempFolder.h"
#include "engine/director/Director.h"
#include "engine/node/Node.h"
#include "engine/node/Scene.h"

namespace host {
namespace {

using testing::HostOutput;
using testing::Image;
using testing::loadImage;
using testing::runHost;

/// Widgets of the main screen that a capture must show; the ones the screen has are checked.
constexpr const char* kMainScreenWidgets[] = {"main_background",  "panel_info",          "text_collected_gold",
                                              "text_zibbet_price", "tap_progress_bar_bg", "menu_listview_bg",
                                              "button_share",      "button_setting",      "car"};

// Each test starts from a game that has already played two seconds without input in a fresh
// folder. The game runs in the test's own process, so tests can reach into its scene as well as
// take pictures of it.
class HostCaptureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.ok());
        HostOptions options;
        options.headless = true;
        options.dataDir = folder.file("data");
        options.startTimeMs = 1700000000000;
        options.seconds = 2.0;
        game = std::make_unique<Host>(options);
        std::string backendError;
        // The setup holds a reference to the local backendError, so it must not run after SetUp
        // has returned. The data folder is copied in.
        game->setEngineSetup([&backendError, dir = options.dataDir](anvil::Engine& engine) {
            if (installDrawingBackend(engine, dir, backendError) == nullptr) ADD_FAILURE() << backendError;
        });
        std::string error;
        ASSERT_TRUE(game->start(error)) << error;
        game->runHeadless(InputScript{});
    }

    Image shot(const std::string& name)
    {
        EXPECT_TRUE(game->writeScreenshot(folder.file(name)));
        // A picture that cannot be loaded becomes a default Image, so callers meet it in their own
        // checks and no empty optional is read.
        return loadImage(folder.file(name)).value_or(Image{});
    }

    static anvil::Rect boxOf(const anvil::Node* node)
    {
        const anvil::Size& size = node->getContentSize();
        // The transform takes in the node's parents, so a widget nested in moved or scaled panels
        // still gets its box in world coordinates.
        return node->getNodeToWorldTransform().applyToRect(anvil::Rect(0.0f, 0.0f, size.width, size.height));
    }

    anvil::testing::TempFolder folder;
    std::unique_ptr<Host> game;
};

TEST_F(HostCaptureTest, MainScreenOfANewGameShowsItsWidgets)
{
    anvil::Node* scene = anvil::director().getRunningScene();
    // This must come before the kind is asked for: a fatal assertion ends the test, so the next
    // line never reads through a null layer.
    ASSERT_NE(sceneLayer(scene), nullptr);
    ASSERT_STREQ(sceneLayer(scene)->kindName(), "MainScene");

    const Image image = shot("main.png");
    // The widget boxes below serve as pixel positions without any scaling, which only works while
    // the picture has one pixel for each point of the design.
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 1136);
    EXPECT_FALSE(image.isOneColour());

    // Each widget, hidden, leaves what is behind it; shown, it changes the pixels of its box.
    const anvil::Size visible = anvil::director().getVisibleSize();
    int checked = 0;
    for (const char* name : kMainScreenWidgets) {
        anvil::Node* widget = findVisibleNode(scene, name);
        // A widget that is absent or hidden is passed over here, and one under two points wide or
        // high just below. Both skips come before the widget is touched, so nothing has to be
        // restored.
        if (widget == nullptr) continue;
        const anvil::Rect box = boxOf(widget);
        if (box.size.width < 2.0f || box.size.height < 2.0f) continue;
        widget->setVisible(false);
        const Image without = shot(std::string("without_") + name + ".png");
        // Shown again at once, so that each later picture lacks only its own widget when it is
        // compared with the full one. The test steps no frame between the pictures.
        widget->setVisible(true);
        int differing = 0;
        const int x0 = std::max(0, static_cast<int>(box.getMinX()));
        const int x1 = std::min(image.width, static_cast<int>(box.getMaxX()));
        // World y counts up from the bottom and picture rows count down from the top, so the box's
        // upper edge gives the first row. With a visible height of 1136, a box from y 100 to 160
        // covers rows 976 to 1036. Clamping keeps the loops inside the picture; a box wholly
        // outside it compares no pixel and fails the check.
        const int y0 = std::max(0, static_cast<int>(visible.height - box.getMaxY()));
        const int y1 = std::min(image.height, static_cast<int>(visible.height - box.getMinY()));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (!testing::near(image.at(x, y), without.at(x, y), 2)) ++differing;
        EXPECT_GT(differing, 0) << name;
        ++checked;
    }
    // Widgets can be skipped, so without this floor the test could pass with nothing compared.
    EXPECT_GE(checked, 3);
}

TEST_F(HostCaptureTest, ShareButtonCapturesIntoTheStorageFolder)
{
    // The tabs come with the first 25 coins and the message that greets them.
    for (int tap = 0; tap < 30; ++tap) {
        game->tapBand();
        game->stepFrame();
    }
    std::string why;
    // The 0 asks for the front-most button with that title. The message has to go first, because
    // while it is open it takes the touches meant for the tabs.
    ASSERT_TRUE(game->pressTitled("OK", 0, why)) << why;
    for (int i = 0; i < 15; ++i) game->stepFrame();
    // The share button lies low on the statistics tab's board: the player scrolls the board up to reach it.
    ASSERT_TRUE(game->press("button_menu_more"));
    game->stepFrame();
    // The finger goes up 340 points and takes the board with it. The drag is given no duration,
    // and the 30 frames after it leave the board time to come to rest before the press.
    game->startDrag({320.0f, 60.0f}, {320.0f, 400.0f}, 0.0);
    for (int i = 0; i < 30; ++i) game->stepFrame();
    ASSERT_TRUE(game->press("button_share"));
    // A headless game draws only when a capture waits for it, so the picture needs some frames
    // after the press before it can be read.
    for (int i = 0; i < 3; ++i) game->stepFrame();
    const std::optional<Image> image = loadImage(folder.file("data/sdcard/screenshot.png"));
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 640);
    EXPECT_EQ(image->height, 1136);
}

class HeadlessScreenshot : public testing::HostDataFolder {};

TEST_F(HeadlessScreenshot, OptionAndScriptWriteRealPictures)
{
    // The stream is a temporary that closes at the end of this statement, so the script is fully
    // written before the program starts and reads it.
    std::ofstream(folder.file("input.txt")) << "0.2 screenshot " << folder.file("splash.png") << "\n";
    // One run covers both ways to ask for a picture: the script takes splash.png at 0.2 seconds
    // and the option writes end.png. The frame differs from the default 640x1136, so the sizes
    // below also show that --frame reaches both.
    const HostOutput run = runHost("--headless --seconds 2 --start-time 1700000000000 --data-dir " +
                                   folder.file("data") + " --input " + folder.file("input.txt") + " --screenshot " +
                                   folder.file("end.png") + " --frame 768x1024");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    for (const char* name : {"splash.png", "end.png"}) {
        const std::optional<Image> image = loadImage(folder.file(name));
        ASSERT_TRUE(image.has_value()) << name;
        EXPECT_EQ(image->width, 768) << name;
        EXPECT_EQ(image->height, 1024) << name;
        EXPECT_FALSE(image->isOneColour()) << name;
    }
}

TEST_F(HeadlessScreenshot, UnwritablePathFailsTheRun)
{
    const HostOutput run = runHost("--headless --seconds 0.5 --data-dir " + folder.file("data") + " --screenshot " +
                                   folder.file("missing/folder/end.png"));
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.out.find("could not write the screenshot"), std::string::npos) << run.out;
    // The failed run must not have created the folder that was missing.
    EXPECT_FALSE(folder.exists("missing"));
}

} // namespace
} // namespace host

#endif
