// The software renderer: captures of small scenes checked pixel by pixel, and where captures land.
#if KW_WINDOW

#include <cmath>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "desktop/DrawingBackend.h"
#include "desktop/Placeholder.h"
#include "desktop/SoftwareRenderer.h"
#include "desktop/RenderTestSupport.h"
#include "engine/Engine.h"
#include "engine/TempFolder.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/node/Label.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

namespace host {
namespace {

using anvil::Color3B;
using anvil::Color4B;
using anvil::Rect;
using anvil::Size;
using anvil::Vec2;
using testing::Image;
using testing::loadImage;
using testing::near;

// Equals the frame size that SetUp gives the engine, so one design point is one pixel until a test
// calls startEngine with another frame. strayInk and the alignment test count on that when they
// turn a pixel row into a design height as 1136 minus y.
constexpr Size kDesign{640.0f, 1136.0f};
// The pixel counts below tell drawn from undrawn by distance from this colour, so a test colour
// must differ from it by more than the tolerances of 30 and 40. The half-opaque blend expected in
// TransformsPlaceNodesWithYUp is worked out from it too.
constexpr Color3B kBackground{20, 30, 40};
// The SVG source in the art test writes this colour and kBlue again as #DC1E1E and #1E28D2; change
// them together.
constexpr Color3B kRed{220, 30, 30};
constexpr Color3B kBlue{30, 40, 210};

// What a capture's callback reported. A false ok with answered true is a reported failure; with
// answered false the callback never ran.
struct CaptureResult {
    bool answered = false;
    bool ok = false;
    std::string path;
};

// Runs a real engine on a temporary folder that serves as both its resources and its storage. A
// test adds nodes to scene, then calls capture() for pixels, or captureTo() when the path and the
// outcome matter.
class SoftwareRendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.ok());
        folder.mkdirs("pics");
        folder.mkdirs("data");
        // The file is 200 by 100, red on the left and blue on the right. A sprite of it centred at
        // x therefore covers x - 100 to x + 100 and changes colour at x, which is where the sample
        // points below come from.
        ASSERT_TRUE(testing::writeTwoColourPng(folder.file("pics/halves.png"), 200, 100, kRed, kBlue));
        startEngine({640.0f, 1136.0f});
    }
    void TearDown() override { engine.reset(); }

    // Builds the engine, its drawing backend and a fresh scene for a frame of the given size. A
    // test may call it again, which replaces renderer, scene and background, so nodes have to be
    // added afterwards.
    void startEngine(const Size& frame)
    {
        // Without this the old engine would still be alive while make_unique builds the new one,
        // because the assignment destroys it last.
        engine.reset();
        anvil::EngineConfig config;
        config.resourceRoot = folder.path();
        config.writablePath = folder.file("data");
        config.frameSize = frame;
        engine = std::make_unique<anvil::Engine>(config);
        // Fixed width keeps 640 design points across any frame and lets the visible height follow
        // the frame's shape.
        anvil::director().getView()->setDesignResolutionSize(kDesign.width, kDesign.height,
                                                             anvil::ResolutionPolicy::FixedWidth);
        std::string error;
        renderer = installDrawingBackend(*engine, folder.file("data"), error);
        ASSERT_NE(renderer, nullptr) << error;
        scene = anvil::Scene::create();
        anvil::director().runWithScene(scene);
        // 2000 points is more than the design height, so the backdrop also fills frames taller
        // than 1136 points. Order -10 keeps it under the nodes, including the one a test puts at
        // -1.
        background = solid(kBackground, Size(kDesign.width, 2000.0f), Vec2(0.0f, 0.0f));
        background->setName("background");
        scene->addChild(background, -10);
    }

    // Makes a filled rectangle that is not yet in the scene; the caller adds it. The position is
    // its bottom-left corner unless the caller changes the anchor point, as the tests that scale
    // or turn one do.
    static anvil::Layout* solid(const Color3B& colour, const Size& size, const Vec2& position)
    {
        anvil::Layout* layout = anvil::Layout::create();
        layout->setBackGroundColorType(anvil::Layout::BackGroundColorType::SOLID);
        layout->setBackGroundColor(colour);
        layout->setContentSize(size);
        layout->setPosition(position);
        return layout;
    }

    // The position is the sprite's centre, unlike that of solid(). The sprite is returned so that
    // a caller can name, flip, scale or remove it.
    anvil::Sprite* addSprite(const std::string& picture, const Vec2& position)
    {
        anvil::Sprite* sprite = anvil::Sprite::create(picture);
        sprite->setPosition(position);
        scene->addChild(sprite);
        return sprite;
    }

    // Asks the director for a capture and steps the main loop until the callback has filled in the
    // result. It asserts nothing itself, so tests of failing captures can use it as well.
    CaptureResult captureTo(const std::string& path)
    {
        CaptureResult result;
        anvil::director().captureScreen(path, [&result](bool ok, const std::string& answeredPath) {
            result.answered = true;
            result.ok = ok;
            result.path = answeredPath;
        });
        // The answer may need a drawn frame, so up to three frames run, stopping at the answer.
        // The limit turns a capture that never answers into answered == false instead of a hang.
        for (int i = 0; i < 3 && !result.answered; ++i) anvil::director().mainLoop(1.0f / 30.0f);
        return result;
    }

    /// Captures the scene through the device storage folder and reads the picture back.
    Image capture()
    {
        // Repeated calls write to the same file, so the picture has to be loaded before the next
        // capture; the returned Image is a copy in memory. A failed capture is recorded as a test
        // failure and gives an empty image.
        const CaptureResult result = captureTo("/sdcard/frame.png");
        EXPECT_TRUE(result.answered && result.ok);
        std::optional<Image> image = loadImage(folder.file("data/sdcard/frame.png"));
        EXPECT_TRUE(image.has_value());
        return image.value_or(Image{});
    }

    // The node's content size carried into scene points, with scale and parents applied. It is the
    // room the node takes, not the pixels it inks, so text fills just a part of it.
    static Rect boxOf(const anvil::Node* node)
    {
        const Size& size = node->getContentSize();
        return node->getNodeToWorldTransform().applyToRect(Rect(0.0f, 0.0f, size.width, size.height));
    }

    // Declared before engine because members are destroyed in reverse order: the engine goes
    // first, while the folder it reads and writes still exists.
    anvil::testing::TempFolder folder;
    std::unique_ptr<anvil::Engine> engine;
    SoftwareRenderer* renderer = nullptr;
    anvil::Scene* scene = nullptr;
    anvil::Layout* background = nullptr;
};

TEST_F(SoftwareRendererTest, CaptureOfAFewNodesShowsEachOverTheBackground)
{
    // Registers a size for a picture that has no file, so the sprite gets a content size and the
    // renderer has something to fill.
    anvil::textures().addPlaceholder("Assets/UI/ui_logo.png", Size(300.0f, 200.0f));
    addSprite("Assets/UI/ui_logo.png", {320.0f, 800.0f})->setName("logo");
    addSprite("pics/halves.png", {320.0f, 400.0f})->setName("forge");
    anvil::Label* title = anvil::Label::createWithTTF("Klonkwerk", "Assets/Font/ADLIB.TTF", 48.0f);
    title->setPosition({320.0f, 1050.0f});
    title->setName("title");
    scene->addChild(title);
    anvil::Layout* panel = solid({200, 180, 60}, Size(120.0f, 60.0f), Vec2(40.0f, 100.0f));
    panel->setName("panel");
    scene->addChild(panel);

    const Image image = capture();
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 1136);
    EXPECT_FALSE(image.isOneColour());
    const Color4B backgroundColour{kBackground.r, kBackground.g, kBackground.b, 255};
    for (const char* name : {"logo", "forge", "title", "panel"}) {
        const anvil::Node* node = scene->getChildByName(name);
        ASSERT_NE(node, nullptr) << name;
        const Rect box = boxOf(node);
        // With one pixel per point this is the number of pixels in the box. The panel has 120 * 60
        // = 7200, so at least 6480 must differ from the background; the slack allows for edges and
        // the placeholder's frame.
        const int area = static_cast<int>(box.size.width * box.size.height);
        // Text covers part of its box; pictures and panels all of it.
        const int least = std::string(name) == "title" ? area / 20 : area * 9 / 10;
        EXPECT_GE(image.countDiffering(box, kDesign, backgroundColour), least) << name;
    }
    // Nothing was drawn away from the nodes.
    EXPECT_TRUE(near(image.atDesign({600.0f, 600.0f}, kDesign), kBackground));
}

TEST_F(SoftwareRendererTest, PicturesShowTheirFileOrAPlaceholderWithoutItsName)
{
    addSprite("pics/halves.png", {150.0f, 900.0f});
    addSprite("pics/halves.png", {450.0f, 900.0f})->setFlippedX(true);
    anvil::textures().addPlaceholder("Assets/UI/button_share.png", Size(160.0f, 120.0f));
    addSprite("Assets/UI/button_share.png", {320.0f, 600.0f});

    Image image = capture();
    // The file's left half is red and its right half blue; mirrored, the other way round.
    EXPECT_TRUE(near(image.atDesign({100.0f, 900.0f}, kDesign), kRed));
    EXPECT_TRUE(near(image.atDesign({200.0f, 900.0f}, kDesign), kBlue));
    EXPECT_TRUE(near(image.atDesign({400.0f, 900.0f}, kDesign), kBlue));
    EXPECT_TRUE(near(image.atDesign({500.0f, 900.0f}, kDesign), kRed));
    // No art: the colour of the name inside a frame, and nothing written on it.
    const Color3B expected = placeholderColor("Assets/UI/button_share.png");
    const Color4B fill{expected.r, expected.g, expected.b, 255};
    // A band across the centre of the placeholder, which covers 240 to 400 by 540 to 660. A name
    // written on the picture would cross it, so no pixel may differ while names are off and more
    // than 30 of its 2400 must once they are on.
    const Rect middle(260.0f, 590.0f, 120.0f, 20.0f);
    // This point is (250, 650), ten points in from the left and top edges: past the frame line and
    // clear of the middle.
    EXPECT_TRUE(near(image.atDesign({320.0f - 70.0f, 600.0f + 50.0f}, kDesign), expected));
    EXPECT_EQ(image.countDiffering(middle, kDesign, fill, 40), 0);

    // Asked to, the renderer writes the short name over it in light letters.
    renderer->setShowPictureNames(true);
    image = capture();
    EXPECT_GT(image.countDiffering(middle, kDesign, fill, 40), 30);
}

TEST_F(SoftwareRendererTest, PlaceholdersDrawnNameTheLastFramesPicturesOnly)
{
    // Draws a frame first, since the list describes the last one. The span looks into the
    // renderer's own storage, so the names are copied out before a later frame can change them.
    const auto drawnNames = [this] {
        capture();
        const std::span<const std::string> names = renderer->placeholdersDrawn();
        return std::vector<std::string>(names.begin(), names.end());
    };
    for (const char* name : {"Assets/UI/first_missing_picture.png", "b.png", "Assets/UI/third_missing_picture.png"})
        anvil::textures().addPlaceholder(name, Size(40.0f, 40.0f));
    // This picture has a file, so its name must not turn up in any of the lists.
    addSprite("pics/halves.png", {150.0f, 900.0f});
    anvil::Sprite* first = addSprite("Assets/UI/first_missing_picture.png", {100.0f, 300.0f});
    addSprite("b.png", {200.0f, 300.0f});
    EXPECT_EQ(drawnNames(), (std::vector<std::string>{"Assets/UI/first_missing_picture.png", "b.png"}));

    // A frame with fewer placeholders lists no name of the frame before; a longer name takes a short one's place.
    first->removeFromParent();
    EXPECT_EQ(drawnNames(), (std::vector<std::string>{"b.png"}));
    // Order -1 draws it before b.png but still over the background, and the list follows drawing
    // order. The long name thus lands in the first place, which b.png held in the previous frame.
    addSprite("Assets/UI/third_missing_picture.png", {50.0f, 300.0f})->setLocalZOrder(-1);
    EXPECT_EQ(drawnNames(), (std::vector<std::string>{"Assets/UI/third_missing_picture.png", "b.png"}));
}

TEST_F(SoftwareRendererTest, ArtSourcesDrawTheirPicturesOnceAtTheRegisteredSize)
{
    // A source lies under art/ at the path of its picture, with .svg in place of .png:
    // art/Assets/UI/banner.svg serves Assets/UI/banner.png.
    folder.mkdirs("art/Assets/UI");
    // A 10 by 10 view box, red on the left and blue on the right, stretched over the picture.
    const std::string halves = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10" )"
                               R"(preserveAspectRatio="none"><rect width="5" height="10" fill="#DC1E1E"/>)"
                               R"(<rect x="5" width="5" height="10" fill="#1E28D2"/></svg>)";
    folder.write("art/Assets/UI/banner.svg", halves);
    folder.write("art/Assets/UI/broken.svg", "<svg this is not");
    // Twice as wide as high, while the source is square. If the source kept its proportions it
    // would cover just x 270 to 370 of the upper banner, and the samples at 230 and 410 would miss
    // it.
    anvil::textures().addPlaceholder("Assets/UI/banner.png", Size(200.0f, 100.0f));
    anvil::textures().addPlaceholder("Assets/UI/broken.png", Size(100.0f, 100.0f));
    addSprite("Assets/UI/banner.png", {320.0f, 700.0f});
    // At half scale this covers 270 to 370 by 275 to 325, so its samples at 280 and 360 lie ten
    // points inside either end.
    addSprite("Assets/UI/banner.png", {320.0f, 300.0f})->setScale(0.5f);
    addSprite("Assets/UI/broken.png", {320.0f, 1000.0f});

    const Image image = capture();
    for (const Vec2 at : {Vec2(230.0f, 700.0f), Vec2(300.0f, 660.0f), Vec2(280.0f, 300.0f)})
        EXPECT_TRUE(near(image.atDesign(at, kDesign), kRed)) << at.x << "," << at.y;
    for (const Vec2 at : {Vec2(410.0f, 700.0f), Vec2(340.0f, 740.0f), Vec2(360.0f, 300.0f)})
        EXPECT_TRUE(near(image.atDesign(at, kDesign), kBlue)) << at.x << "," << at.y;
    // A source that cannot be read leaves the placeholder.
    EXPECT_TRUE(near(image.atDesign({300.0f, 980.0f}, kDesign), placeholderColor("Assets/UI/broken.png")));
    // One picture, drawn twice at two scales and in a second frame, is rendered once.
    capture();
    // The unreadable source does not count, nor do the second sprite and the second frame. A count
    // of 2 or more would mean that scale or frame causes a new rendering.
    EXPECT_EQ(renderer->artRendered(), 1);
}

TEST_F(SoftwareRendererTest, GreyedPicturesShowInGreysOfTheirBrightness)
{
    anvil::Button* button = anvil::Button::create("pics/halves.png");
    button->setPosition({320.0f, 600.0f});
    // Disabling the button is what makes the renderer draw its picture in grey.
    button->setEnabled(false);
    scene->addChild(button);

    const Image image = capture();
    const Color4B left = image.atDesign({250.0f, 600.0f}, kDesign);
    const Color4B right = image.atDesign({390.0f, 600.0f}, kDesign);
    for (const Color4B& c : {left, right}) {
        EXPECT_EQ(c.r, c.g);
        EXPECT_EQ(c.g, c.b);
    }
    // Red is brighter than blue, and both stay light enough to read a title on.
    EXPECT_GT(left.r, right.r);
    // Plain Rec. 601 luminance would give this blue 0.299 * 30 + 0.587 * 40 + 0.114 * 210, about
    // 56, so the limit of 70 asks for a lightened grey.
    EXPECT_GT(right.r, 70);
}

TEST_F(SoftwareRendererTest, SheetFramesShowTheirPartOfTheSheet)
{
    // The frame is the right half of the sheet, x 100 to 200, so the sprite must be blue
    // throughout. Were the whole sheet squeezed into it, the sample at x 110 would be red.
    ASSERT_TRUE(anvil::spriteFrames().addSpriteFramesWithText(
        R"({"picture": "pics/halves.png", "frames": {"right.png": {"x": 100, "y": 0, "w": 100, "h": 100}}})",
        "real.plist"));
    // No such sheet file exists. The placeholder then takes its colour from the frame's name,
    // ghost.png, and not from the sheet's.
    ASSERT_TRUE(anvil::spriteFrames().addSpriteFramesWithText(
        R"({"picture": "pics/no_such_sheet.png", "frames": {"ghost.png": {"x": 0, "y": 0, "w": 80, "h": 80}}})",
        "placeholder.plist"));
    auto* right = anvil::Sprite::createWithSpriteFrameName("right.png");
    right->setPosition({150.0f, 500.0f});
    scene->addChild(right);
    auto* ghost = anvil::Sprite::createWithSpriteFrameName("ghost.png");
    ghost->setPosition({450.0f, 500.0f});
    scene->addChild(ghost);

    const Image image = capture();
    for (const Vec2 at : {Vec2(110.0f, 460.0f), Vec2(150.0f, 500.0f), Vec2(190.0f, 540.0f)})
        EXPECT_TRUE(near(image.atDesign(at, kDesign), kBlue)) << at.x << "," << at.y;
    EXPECT_TRUE(near(image.atDesign({420.0f, 530.0f}, kDesign), placeholderColor("ghost.png")));
}

TEST_F(SoftwareRendererTest, LoadingBarShowsItsPercentOfThePicture)
{
    auto* bar = anvil::LoadingBar::create("pics/halves.png", 50.0f);
    bar->setPosition({320.0f, 500.0f});
    scene->addChild(bar);

    const Image image = capture();
    // The bar spans 220 to 420; at 50 % only its red left half shows.
    EXPECT_TRUE(near(image.atDesign({250.0f, 500.0f}, kDesign), kRed));
    // Tells cutting from squeezing: a whole picture squeezed into 220 to 320 would turn blue at
    // 270, so this point would not be red.
    EXPECT_TRUE(near(image.atDesign({310.0f, 500.0f}, kDesign), kRed));
    EXPECT_TRUE(near(image.atDesign({380.0f, 500.0f}, kDesign), kBackground));
}

TEST_F(SoftwareRendererTest, TransformsPlaceNodesWithYUp)
{
    constexpr Color3B kMark{240, 240, 240};
    // Bottom-left corner: y grows upwards.
    scene->addChild(solid(kMark, Size(40.0f, 40.0f), Vec2(0.0f, 0.0f)));
    // Scaled twice about its centre.
    anvil::Layout* scaled = solid(kMark, Size(40.0f, 40.0f), Vec2(320.0f, 800.0f));
    scaled->setAnchorPoint({0.5f, 0.5f});
    scaled->setScale(2.0f);
    scene->addChild(scaled);
    // Turned 45 degrees: a diamond.
    anvil::Layout* turned = solid(kMark, Size(100.0f, 100.0f), Vec2(320.0f, 400.0f));
    turned->setAnchorPoint({0.5f, 0.5f});
    turned->setRotation(45.0f);
    scene->addChild(turned);
    // Half opaque over the background.
    anvil::Layout* faint = solid({255, 255, 255}, Size(60.0f, 60.0f), Vec2(500.0f, 1000.0f));
    faint->setBackGroundColorOpacity(128);
    scene->addChild(faint);

    const Image image = capture();
    // Points just inside and just outside each shape's edge. For the turned square, half the
    // diagonal is 50 * 1.414, about 70.7: (385, 400) is 65 from the centre and inside, though the
    // unturned square would end at 370. The point (362, 442) is 42 off on both axes; 42 + 42 = 84
    // exceeds 70.7, so it is outside, though the unturned square would hold it.
    const struct {
        Vec2 at;
        bool marked;
    } cases[] = {
        {{10.0f, 10.0f}, true},    {{10.0f, 1126.0f}, false}, // bottom left, not top left
        {{355.0f, 800.0f}, true},  {{365.0f, 800.0f}, false}, // 80 wide when scaled
        {{320.0f, 400.0f}, true},  {{385.0f, 400.0f}, true},  // the diamond reaches 70 along the axes
        {{362.0f, 442.0f}, false},                            // but not the square's corner
    };
    for (const auto& c : cases) {
        EXPECT_EQ(near(image.atDesign(c.at, kDesign), kMark), c.marked) << c.at.x << "," << c.at.y;
    }
    // White at 128/255 over the background: red is 128 + 20 * 127/255, about 138, and green and
    // blue come to 143 and 148 in the same way. The tolerance of 8 leaves room for rounding.
    const Color4B blended = image.atDesign({530.0f, 1030.0f}, kDesign);
    EXPECT_TRUE(near(blended, Color4B{138, 143, 148, 255}, 8)) << int(blended.r) << " " << int(blended.g);
}

TEST_F(SoftwareRendererTest, DegenerateNodesDrawNothingAndHugeOnesAreCut)
{
    // A scale of zero gives a transform that cannot be inverted, and the NaN position below
    // compares false with every bound, so a simple range check can let it through. Neither may
    // leave a single differing pixel.
    anvil::Layout* flat = solid(kRed, Size(100.0f, 100.0f), Vec2(320.0f, 568.0f));
    flat->setScale(0.0f);
    scene->addChild(flat);
    anvil::Layout* lost = solid(kRed, Size(100.0f, 100.0f), Vec2(std::nanf(""), 568.0f));
    scene->addChild(lost);
    const Image first = capture();
    EXPECT_TRUE(first.countDiffering(Rect(0.0f, 0.0f, 640.0f, 1136.0f), kDesign,
                                     Color4B{kBackground.r, kBackground.g, kBackground.b, 255}) == 0);

    anvil::Layout* huge = solid(kBlue, Size(100.0f, 100.0f), Vec2(320.0f, 568.0f));
    huge->setAnchorPoint({0.5f, 0.5f});
    // The side becomes 1.0e10 points, more than a 32-bit integer holds, so the shape has to be cut
    // to the frame before its edges can serve as pixel positions. Blue in two opposite corners
    // shows that the cut kept the whole frame.
    huge->setScale(1.0e8f);
    scene->addChild(huge);
    const Image second = capture();
    EXPECT_TRUE(near(second.at(0, 0), kBlue));
    EXPECT_TRUE(near(second.at(639, 1135), kBlue));
}

TEST_F(SoftwareRendererTest, ClippingLayoutKeepsItsChildrenInside)
{
    anvil::Layout* window = anvil::Layout::create();
    window->setContentSize({100.0f, 100.0f});
    window->setPosition({100.0f, 100.0f});
    window->setClippingEnabled(true);
    // In scene points the child spans -50 to 350 on both axes, so it lies under all four samples.
    // The three outside the window's 100 to 200 show background purely because of the clipping.
    window->addChild(solid(kRed, Size(400.0f, 400.0f), Vec2(-150.0f, -150.0f)));
    scene->addChild(window);

    const Image image = capture();
    EXPECT_TRUE(near(image.atDesign({150.0f, 150.0f}, kDesign), kRed));
    EXPECT_TRUE(near(image.atDesign({90.0f, 150.0f}, kDesign), kBackground));
    EXPECT_TRUE(near(image.atDesign({210.0f, 150.0f}, kDesign), kBackground));
    EXPECT_TRUE(near(image.atDesign({150.0f, 210.0f}, kDesign), kBackground));
}

TEST_F(SoftwareRendererTest, TextIsDrawnInsideItsBoxAtItsAlignment)
{
    // The box runs from x 20 to 620. The mean x of the inked pixels must fall in the given range,
    // which works without knowing the exact width of the word.
    const struct {
        anvil::TextAlign align;
        float minCentre;
        float maxCentre;
    } cases[] = {
        {anvil::TextAlign::Left, 20.0f, 200.0f},
        {anvil::TextAlign::Center, 280.0f, 360.0f},
        {anvil::TextAlign::Right, 440.0f, 620.0f},
    };
    for (const auto& c : cases) {
        anvil::Label* label = anvil::Label::createWithTTF("Forge", "Assets/Font/ComicNeue-Bold.ttf", 40.0f);
        label->setDimensions(600.0f, 60.0f);
        label->setAlignment(c.align, anvil::VerticalAlign::Center);
        label->setTextColor({255, 230, 0, 255});
        label->setAnchorPoint({0.0f, 0.0f});
        label->setPosition({20.0f, 500.0f});
        scene->addChild(label);

        const Image image = capture();
        double sum = 0.0;
        int ink = 0;
        int stray = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                if (near(image.at(x, y), kBackground, 30)) continue;
                // The label's box, 20 to 620 by 500 to 560, grown by two points. Rows count
                // downwards, so heights 498 to 562 become rows 574 to 638.
                const bool inside = x >= 18 && x <= 622 && y >= 1136 - 562 && y <= 1136 - 498;
                if (!inside) ++stray;
                sum += x;
                ++ink;
            }
        }
        // Has to stop the test here, because the mean below divides by ink.
        ASSERT_GT(ink, 200);
        EXPECT_EQ(stray, 0);
        const double centre = sum / ink;
        EXPECT_GE(centre, c.minCentre);
        EXPECT_LE(centre, c.maxCentre);
        // Leaves the scene empty for the next case; otherwise the earlier words would shift the
        // mean.
        label->removeFromParent();
    }
}

/// Pixels of the image that are not the background and lie outside the design rectangle (grown by margin).
int strayInk(const Image& image, const Rect& box, float margin)
{
    int stray = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (near(image.at(x, y), kBackground, 30)) continue;
            // Takes the pixel's centre and turns y upwards: row 0 is at height 1135.5. This holds
            // for a 640 by 1136 frame, where a pixel is one point.
            const Vec2 design{static_cast<float>(x) + 0.5f, kDesign.height - static_cast<float>(y) - 0.5f};
            const Rect grown(box.getMinX() - margin, box.getMinY() - margin, box.size.width + 2.0f * margin,
                             box.size.height + 2.0f * margin);
            if (!grown.containsPoint(design)) ++stray;
        }
    }
    return stray;
}

TEST_F(SoftwareRendererTest, TextInAFixedBoxIsDrawnSmallerInsteadOfSpillingOut)
{
    anvil::Text* text = anvil::Text::create("Reduce auto visit time by 0.10s", "Assets/Font/ComicNeue-Bold.ttf", 32.0f);
    text->setTextAreaSize({300.0f, 44.0f});
    text->setTextColor({255, 230, 0, 255});
    text->setAnchorPoint({0.0f, 1.0f});
    text->setPosition({100.0f, 700.0f});
    scene->addChild(text);
    // As the game set it, the text takes more lines than its box holds.
    ASSERT_GT(engine->textMetrics().wrap(text->getString(), text->getFontName(), 32.0f, 300.0f).size(), 1u);
    ASSERT_EQ(text->getContentSize(), Size(300.0f, 44.0f)) << "the game's layout stays as it was";

    const Image image = capture();
    const Rect box = boxOf(text);
    // Guards the next check, which a text that was not drawn at all would also pass.
    EXPECT_GT(image.countDiffering(box, kDesign, Color4B{kBackground.r, kBackground.g, kBackground.b, 255}, 30), 300);
    EXPECT_EQ(strayInk(image, box, 1.0f), 0);
}

TEST_F(SoftwareRendererTest, ALongTextKeepsToTheRoomItWasGiven)
{
    // A label of free height, as high as its lines, centred in a card that holds only half of them.
    anvil::Label* label = anvil::Label::createWithTTF(
        "Let's become the richest blacksmith by selling weapons in the cave! Just tap at the top of the screen: each "
        "tap brings a warrior who buys a weapon.",
        "Assets/Font/ComicNeue-Bold.ttf", 32.0f, Size(400.0f, 0.0f), anvil::TextAlign::Center, anvil::VerticalAlign::Top);
    label->setTextColor({255, 230, 0, 255});
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition({320.0f, 700.0f});
    const float ownHeight = label->getContentSize().height;
    // Gives the renderer half the height the lines need. As the check below shows, the content
    // size keeps its full height, so the label's box and the room it is drawn in differ.
    label->setFitSize({400.0f, ownHeight * 0.5f});
    scene->addChild(label);
    EXPECT_FLOAT_EQ(label->getContentSize().height, ownHeight);

    const Image image = capture();
    // The room keeps the label's anchor point: centred where the label is centred.
    const Rect room(120.0f, 700.0f - ownHeight * 0.25f, 400.0f, ownHeight * 0.5f);
    EXPECT_GT(image.countDiffering(room, kDesign, Color4B{kBackground.r, kBackground.g, kBackground.b, 255}, 30), 500);
    EXPECT_EQ(strayInk(image, room, 1.0f), 0);
}

TEST_F(SoftwareRendererTest, ButtonTitlesHaveADarkerOutlineAndStayOnTheButton)
{
    anvil::Button* button = anvil::Button::create("pics/halves.png");
    // The fixed x limits further down rest on this size: centred at 320, the button covers 220 to
    // 420, and a fifth of its height is 20.
    ASSERT_EQ(button->getContentSize(), Size(200.0f, 100.0f));
    button->setTitleText("Upgrade everything");
    button->setTitleFontName("Assets/Font/ADLIB.TTF");
    button->setTitleFontSize(40.0f);
    button->setPosition({320.0f, 500.0f});
    scene->addChild(button);

    const Image image = capture();
    const Rect face = boxOf(button);
    EXPECT_EQ(strayInk(image, face, 0.0f), 0);
    int white = 0;
    // Pixels in either half's colour at about 0.57 of its strength: 220 becomes 125 and 210
    // becomes 119. Two shades are needed because the title crosses from the red half to the blue
    // one.
    int darker = 0;
    int whiteBeyondTheEnds = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Color4B p = image.at(x, y);
            if (near(p, Color3B{255, 255, 255}, 40)) {
                ++white;
                // The title keeps clear of the button's rounded ends: a fifth of its height at each.
                if (x < 220 + 20 || x >= 420 - 20) ++whiteBeyondTheEnds;
            }
            // The outline is a darker shade of the halves it lies on.
            if (near(p, Color3B{125, 17, 17}, 25) || near(p, Color3B{17, 23, 119}, 25)) ++darker;
        }
    }
    EXPECT_GT(white, 200);
    EXPECT_EQ(whiteBeyondTheEnds, 0);
    EXPECT_GT(darker, white / 4);
}

TEST_F(SoftwareRendererTest, CaptureIntoDeviceStorageLandsInTheDataFolder)
{
    const CaptureResult result = captureTo("/sdcard/screenshot.png");
    EXPECT_TRUE(result.answered);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.path, "/sdcard/screenshot.png"); // the game hears its own path back
    EXPECT_TRUE(loadImage(folder.file("data/sdcard/screenshot.png")).has_value());
    // A leftover under this name would mean that the capture was written beside its target and
    // never moved into place.
    EXPECT_FALSE(folder.exists("data/sdcard/screenshot.png.part"));
}

TEST_F(SoftwareRendererTest, CaptureThatCannotBeWrittenFailsAndLeavesNothing)
{
    // The storage folder is a plain file, so nothing can go into it (root ignores permission bits).
    std::filesystem::remove_all(folder.file("data/sdcard"));
    // Takes the folder's place, which is why remove_all comes first: a file cannot be created
    // where a folder stands.
    folder.write("data/sdcard", "not a folder");
    // Three ways to fail: storage that is not a folder, a path that climbs out of the storage with
    // "..", and a parent folder that does not exist. leftBehind is where the picture would have
    // landed, relative to the test's folder.
    const struct {
        std::string path;
        std::string leftBehind;
    } cases[] = {
        {"/sdcard/screenshot.png", "data/sdcard/screenshot.png"},
        {"/sdcard/../escape.png", "data/escape.png"},
        {folder.file("no/such/folder/shot.png"), "no/such/folder/shot.png"},
    };
    for (const auto& c : cases) {
        const CaptureResult result = captureTo(c.path);
        // A failure must still be answered, or a caller waiting for the callback would wait for
        // good.
        EXPECT_TRUE(result.answered) << c.path;
        EXPECT_FALSE(result.ok) << c.path;
        EXPECT_FALSE(folder.exists(c.leftBehind)) << c.path;
    }
    // A path outside the device storage is written where it says.
    const CaptureResult plain = captureTo(folder.file("plain.png"));
    EXPECT_TRUE(plain.ok);
    EXPECT_TRUE(loadImage(folder.file("plain.png")).has_value());
}

TEST_F(SoftwareRendererTest, CaptureHasTheFrameSizeOfOtherScreens)
{
    // Replaces the engine and the scene from SetUp, so the strip is added after it.
    startEngine({768.0f, 1024.0f});
    scene->addChild(solid(kRed, Size(640.0f, 100.0f), Vec2(0.0f, 0.0f)));
    const Image image = capture();
    ASSERT_EQ(image.width, 768);
    ASSERT_EQ(image.height, 1024);
    // The design's full width fills the frame's width; the visible height is 640 * 1024 / 768.
    const Size visible = anvil::director().getVisibleSize();
    EXPECT_NEAR(visible.height, 853.33f, 0.01f);
    // The samples are given against the visible size, since the design height of 1136 no longer
    // matches the frame. A point is now 768 / 640 = 1.2 pixels, so the strip is 120 pixels high
    // and the background sample at 110 points lies 132 pixels up, just above it.
    EXPECT_TRUE(near(image.atDesign({5.0f, 50.0f}, visible), kRed));
    EXPECT_TRUE(near(image.atDesign({635.0f, 50.0f}, visible), kRed));
    EXPECT_TRUE(near(image.atDesign({320.0f, 110.0f}, visible), kBackground));
}

} // namespace
} // namespace host

#endif
