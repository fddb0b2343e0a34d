// Every screen of a new game as the software renderer draws it: captured into build/<preset>/captures/ and
// held to the layout rules (no sibling buttons overlap, texts stay on their panels, no placeholder shows, a button's decorations stay on it).
#if KW_WINDOW

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "desktop/DrawingBackend.h"
#include "desktop/Host.h"
#include "desktop/RenderTestSupport.h"
#include "desktop/ScreenRules.h"
#include "desktop/SoftwareRenderer.h"
#include "engine/Engine.h"
#include "engine/TempFolder.h"
#include "engine/director/Director.h"
#include "engine/node/Node.h"
#include "engine/node/Scene.h"

namespace host {
namespace {

using testing::Image;
using testing::loadImage;

constexpr std::int64_t kMorning = 1700042400000; // 10:00 UTC: the areas show their day pictures

class ScreenLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.ok());
        std::filesystem::create_directories(KW_CAPTURE_DIR);
        HostOptions options;
        options.headless = true;
        options.dataDir = folder.file("data");
        options.startTimeMs = kMorning;
        options.scene = sceneToOpen();
        game = std::make_unique<Host>(options);
        std::string backendError;
        game->setEngineSetup([this, &backendError, dir = options.dataDir](anvil::Engine& engine) {
            renderer = installDrawingBackend(engine, dir, backendError);
        });
        std::string error;
        ASSERT_TRUE(game->start(error)) << error;
        ASSERT_NE(renderer, nullptr) << backendError;
        metrics = dynamic_cast<const TtfTextMetrics*>(&game->engine().textMetrics());
        ASSERT_NE(metrics, nullptr);
        play(2.5); // the splash, then the main scene
    }

    /// The mini-game or visitor to open on its own; empty: the game.
    virtual std::string sceneToOpen() const { return {}; }

    void play(double seconds)
    {
        for (int frame = 0; frame < static_cast<int>(seconds * Host::kFramesPerSecond); ++frame) game->stepFrame();
    }

    void pressTitled(const std::string& title)
    {
        std::string why;
        ASSERT_TRUE(game->pressTitled(title, 0, why)) << title << ": " << why;
        play(0.5); // past the 0.2 s pop-in of whatever opens
    }

    void press(const std::string& name)
    {
        ASSERT_TRUE(game->press(name)) << name;
        play(0.5);
    }

    /// Captures the screen as name.png in the captures folder and checks it against every rule.
    void checkScreen(const std::string& name)
    {
        const std::string path = std::string(KW_CAPTURE_DIR) + "/" + name + ".png";
        ASSERT_TRUE(game->writeScreenshot(path)) << path;
        for (const std::string& picture : renderer->placeholdersDrawn())
            ADD_FAILURE() << name << ": '" << picture << "' has no art and shows as a placeholder";
        anvil::Node* scene = anvil::director().getRunningScene();
        for (const std::string& fault : testing::overlappingSiblingButtons(scene)) ADD_FAILURE() << name << ": " << fault;
        for (const std::string& fault : testing::textsOutsideTheirPanels(scene, *metrics))
            ADD_FAILURE() << name << ": " << fault;
        for (const std::string& fault : testing::overlappingSiblingTexts(scene, *metrics))
            ADD_FAILURE() << name << ": " << fault;
        for (const std::string& fault : testing::decorationsOutsideTheirButtons(scene))
            ADD_FAILURE() << name << ": " << fault;
    }

    anvil::testing::TempFolder folder;
    std::unique_ptr<Host> game;
    SoftwareRenderer* renderer = nullptr;
    const TtfTextMetrics* metrics = nullptr;
};

TEST_F(ScreenLayoutTest, TheFirstMinuteWelcomePopupTabsAndSettingsKeepTheirLayout)
{
    checkScreen("welcome");
    for (int tap = 0; tap < 40; ++tap) {
        game->tapBand();
        play(0.1);
    }
    checkScreen("popup"); // the message that the welcome's 25 coins bring
    pressTitled("OK");
    checkScreen("main");
    const char* const tabs[] = {"button_menu_2", "button_menu_3", "button_menu_4", "button_menu_more"};
    const char* const shots[] = {"tab_forge", "tab_summon", "tab_shop", "tab_more"};
    for (int i = 0; i < 4; ++i) {
        press(tabs[i]);
        checkScreen(shots[i]);
    }
    press("button_setting");
    checkScreen("settings");
}

TEST_F(ScreenLayoutTest, TheAreaPanelCoinMerchantPickerAndExitDialogKeepTheirLayout)
{
    for (int tap = 0; tap < 40; ++tap) {
        game->tapBand();
        play(0.1);
    }
    pressTitled("OK");
    press("button_city");
    checkScreen("areas");
    pressTitled("Send");
    checkScreen("merchant");
    pressTitled("25%");
    checkScreen("picker");
    game->keyBack(); // the exit dialog: a popup with a picture and two answers
    play(0.5);
    checkScreen("exit");
}

class UfoScreenTest : public ScreenLayoutTest {
protected:
    std::string sceneToOpen() const override { return "ufo"; }
};

TEST_F(UfoScreenTest, TheUfoGameBeforeAndDuringPlayKeepsItsLayoutAndArt)
{
    checkScreen("ufo_intro");
    pressTitled("Sure!");
    for (int tap = 0; tap < 10; ++tap) {
        game->tapBand();
        play(0.1);
    }
    checkScreen("ufo_play");
}

TEST_F(ScreenLayoutTest, PictureNamesShowOnlyWhenAskedFor)
{
    const std::string plain = folder.file("plain.png");
    const std::string named = folder.file("named.png");
    ASSERT_TRUE(game->writeScreenshot(plain));
    renderer->setShowPictureNames(true);
    ASSERT_TRUE(game->writeScreenshot(named));
    renderer->setShowPictureNames(false);
    ASSERT_TRUE(game->writeScreenshot(folder.file("again.png")));

    const Image a = loadImage(plain).value_or(Image{});
    const Image b = loadImage(named).value_or(Image{});
    const Image c = loadImage(folder.file("again.png")).value_or(Image{});
    ASSERT_EQ(a.pixels.size(), b.pixels.size());
    ASSERT_FALSE(a.pixels.empty());
    // The same frame with names written on differs in many places; without them, it is the plain frame.
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) differing += a.pixels[i] != b.pixels[i] ? 1 : 0;
    EXPECT_GT(differing, 2000u);
    EXPECT_EQ(a.pixels, c.pixels);
}

} // namespace
} // namespace host

#endif
