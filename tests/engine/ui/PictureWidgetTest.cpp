// Picture and text widgets: sizes from pictures and text, titles, and the loading bar's fill.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/SceneFixture.h"
#include "engine/ui/Text.h"

namespace anvil {
namespace {

// Builds picture and text widgets and checks the sizes, draw commands and titles that follow from
// the picture or text they hold. The fixture registers placeholder pictures of known sizes and a
// one-frame sheet before a test body runs, so the expected numbers can be worked out from those
// sizes. Tests read a widget's properties straight after a change; where drawing matters, they add
// the widget to the scene and call draw(), which runs a new frame. A change of state therefore
// shows in the next draw(), not in commands fetched earlier.
class PictureWidgetTest : public testing::SceneTest {
protected:
    PictureWidgetTest()
    {
        engine->textures().addPlaceholder("Assets/test/bar.png", Size(400, 30));
        engine->textures().addPlaceholder("Assets/test/button.png", Size(150, 70));
        engine->frames().addSpriteFramesWithText(
            R"({"picture": "Assets/test/sheet.png", "frames": {"Upgrade/ic_x1.png": {"x":0,"y":0,"w":100,"h":90}}})",
            "test.plist");
    }
};

TEST_F(PictureWidgetTest, LoadingBarPercentIsClamped)
{
    LoadingBar* bar = LoadingBar::create("Assets/test/bar.png");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPercent(), 0.0f);
    EXPECT_EQ(bar->getContentSize(), Size(400, 30));
    // NaN needs its own case because it fails every ordered comparison, so a clamp made of plain
    // comparisons could let it through. It has to read as 0, while infinity reads as the upper
    // end.
    const struct {
        float set;
        float read;
    } cases[] = {{50, 50}, {17.67f, 17.67f}, {100, 100}, {117.67f, 100}, {-17, 0}, {0, 0},
                 {std::numeric_limits<float>::infinity(), 100}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    // One bar serves all the cases, so a rejected value that left the old one standing would show:
    // NaN comes after infinity and must give 0, not the 100 before it.
    for (const auto& c : cases) {
        bar->setPercent(c.set);
        EXPECT_EQ(bar->getPercent(), c.read) << c.set;
    }
    // The percent given at creation obeys the same limits as setPercent: 250 becomes 100.
    EXPECT_EQ(LoadingBar::create("Assets/test/bar.png", 250.0f)->getPercent(), 100.0f);
}

TEST_F(PictureWidgetTest, LoadingBarDrawsTheLeftPartOfItsPicture)
{
    LoadingBar* bar = LoadingBar::create("Assets/test/bar.png", 25);
    // With its anchor in the corner, the bar's own origin falls on the scene's origin, so the
    // transforms below are plain offsets along the bar.
    bar->setAnchorPoint(Vec2(0, 0));
    scene->addChild(bar);
    const auto& commands = draw();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].picture, "Assets/test/bar.png");
    // 25 percent of the 400 wide picture is 100. The source is cut by the same amount as the drawn
    // size, so the picture is cropped and not squeezed.
    EXPECT_EQ(commands[0].size, Size(100, 30));
    EXPECT_EQ(commands[0].sourceRect, Rect(0, 0, 100, 30));
    EXPECT_EQ(commands[0].transform.apply(Vec2()), Vec2(0, 0));

    // Filling from the right keeps the last quarter: the source starts at 400 - 100 = 300, and the
    // drawn part moves by the same 300, so its pixels stay where the full picture would have them.
    bar->setDirection(LoadingBar::Direction::RIGHT);
    const auto& fromRight = draw();
    ASSERT_EQ(fromRight.size(), 1u);
    EXPECT_EQ(fromRight[0].sourceRect, Rect(300, 0, 100, 30));
    EXPECT_EQ(fromRight[0].transform.apply(Vec2()), Vec2(300, 0));

    // An empty bar gives no draw command at all, not one of zero width.
    bar->setPercent(0);
    EXPECT_TRUE(draw().empty());
}

TEST_F(PictureWidgetTest, ImageViewTakesItsSizeFromAFileOrAFrame)
{
    ImageView* file = ImageView::create("Assets/test/button.png");
    EXPECT_EQ(file->getContentSize(), Size(150, 70));
    EXPECT_EQ(file->getTextureResType(), TextureResType::LOCAL);
    EXPECT_FALSE(file->isTouchEnabled());

    ImageView* frame = ImageView::create();
    frame->loadTexture("Upgrade/ic_x1.png", TextureResType::PLIST);
    EXPECT_EQ(frame->getContentSize(), Size(100, 90));
    EXPECT_EQ(frame->getTexturePath(), "Upgrade/ic_x1.png");
    EXPECT_EQ(frame->getTextureResType(), TextureResType::PLIST);

    // A frame name that is not known clears the old size of 100 by 90 and logs one line with the
    // name, so a wrong name shows up as an empty view.
    frame->loadTexture("Upgrade/ic_missing1.png", TextureResType::PLIST);
    EXPECT_EQ(frame->getContentSize(), Size());
    EXPECT_EQ(logs.countContaining({"Upgrade/ic_missing1.png"}), 1);
}

TEST_F(PictureWidgetTest, CustomSizeStretchesOnlyWhenAdaptionIsOff)
{
    ImageView* view = ImageView::create("Assets/test/button.png");
    // The size asked for is remembered though it has no effect yet: switching adaption off below
    // brings out 300 by 300 without a second call.
    view->setContentSize(Size(300, 300));
    EXPECT_EQ(view->getContentSize(), Size(150, 70)); // follows its picture
    view->ignoreContentAdaptWithSize(false);
    EXPECT_EQ(view->getContentSize(), Size(300, 300));
    // With adaption off, the 400 by 30 picture no longer decides the size.
    view->loadTexture("Assets/test/bar.png");
    EXPECT_EQ(view->getContentSize(), Size(300, 300));
}

/// A game-style subclass: an image view with its own second-phase set-up.
class RowImage : public ImageView {
public:
    bool init() override
    {
        // The base set-up runs first and its failure is passed on, so the picture and scale are
        // set on a view that is ready for them.
        if (!ImageView::init()) return false;
        loadTexture("Assets/test/button.png");
        setScale(0.82f);
        return true;
    }
};

TEST_F(PictureWidgetTest, ImageViewSubclassesInitialiseThroughCreate)
{
    RowImage* row = create<RowImage>();
    ASSERT_NE(row, nullptr);
    // The picture's size shows that create() ran the overridden init(). Content size leaves the
    // scale out, so it is 150 by 70 and not 123 by 57.4.
    EXPECT_EQ(row->getContentSize(), Size(150, 70));
    EXPECT_FLOAT_EQ(row->getScale(), 0.82f);
}

TEST_F(PictureWidgetTest, ButtonTitleIsALabelCentredOnThePicture)
{
    Button* button = Button::create("Assets/test/button.png");
    EXPECT_EQ(button->getContentSize(), Size(150, 70));
    EXPECT_EQ(button->getTitleText(), "");
    EXPECT_EQ(button->getChildrenCount(), 0u); // no title label until one is asked for

    button->setTitleFontName("Assets/Font/ADLIB.TTF");
    button->setTitleFontSize(36);
    button->setTitleText("Buy");
    button->setTitleColor(Color3B{180, 180, 180});
    Label* title = button->getTitleRenderer();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Buy");
    EXPECT_EQ(title->getFontSize(), 36.0f);
    // A title colour has no alpha of its own; the label gets full opacity.
    EXPECT_EQ(title->getTextColor(), (Color4B{180, 180, 180, 255}));
    // Half of the picture's 150 by 70, in the button's own coordinates.
    EXPECT_EQ(title->getPosition(), Vec2(75, 35));
    EXPECT_EQ(button->getTitleFontSize(), 36.0f);

    button->loadTextureNormal("Assets/test/bar.png"); // a new picture re-centres the title
    EXPECT_EQ(title->getPosition(), Vec2(200, 15));

    scene->addChild(button);
    const auto& commands = draw();
    // The picture comes before the text, so the title is painted over it.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].kind, DrawCommand::Kind::Picture);
    EXPECT_EQ(commands[1].kind, DrawCommand::Kind::Text);
    EXPECT_EQ(commands[1].text, "Buy");
}

TEST_F(PictureWidgetTest, ButtonShowsItsDisabledPictureWhenDisabled)
{
    engine->textures().addPlaceholder("Assets/test/off.png", Size(150, 70));
    Button* button = Button::create("Assets/test/button.png", "", "Assets/test/off.png");
    scene->addChild(button);
    EXPECT_EQ(draw()[0].picture, "Assets/test/button.png");
    button->setEnabled(false);
    EXPECT_EQ(draw()[0].picture, "Assets/test/off.png");
}

TEST_F(PictureWidgetTest, ButtonWithoutStatePicturesShowsDisabledInGreysAndPressedDarkerAndLower)
{
    engine->textures().addPlaceholder("Assets/test/button.png", Size(150, 70));
    engine->textures().addPlaceholder("Assets/test/down.png", Size(150, 70));
    Button* button = Button::create("Assets/test/button.png");
    button->setPosition({320, 500});
    scene->addChild(button);
    // Copied by value, because draw() returns a span over the latest draw list and this command is
    // compared with those of later frames.
    const DrawCommand normal = draw()[0];
    EXPECT_FALSE(normal.greyed);
    EXPECT_EQ(normal.color, Color4B::WHITE);

    // The touch is left open so that the next frame is drawn while the button is held down.
    engine->events().touchBegan(1, {320, 500});
    const DrawCommand pressed = draw()[0];
    EXPECT_FALSE(pressed.greyed);
    EXPECT_LT(pressed.color.r, 230);
    // Alpha stays full: the pressed look is darker, not see-through.
    EXPECT_EQ(pressed.color.a, 255);
    EXPECT_FLOAT_EQ(pressed.transform.ty, normal.transform.ty - 2.0f);
    EXPECT_FLOAT_EQ(pressed.transform.tx, normal.transform.tx);
    // The press ends before the button is disabled, so the next frame shows the disabled look
    // alone, back at its normal height.
    engine->events().touchEnded(1, {320, 500});

    button->setEnabled(false);
    const DrawCommand disabled = draw()[0];
    EXPECT_TRUE(disabled.greyed);
    EXPECT_FLOAT_EQ(disabled.transform.ty, normal.transform.ty);

    // A button with its own pressed picture shows that picture as it is.
    Button* own = Button::create("Assets/test/button.png", "Assets/test/down.png");
    own->setPosition({320, 200});
    scene->addChild(own);
    engine->events().touchBegan(2, {320, 200});
    // The second button was added last and is drawn last, hence back(); the first command still
    // belongs to the disabled button.
    const DrawCommand ownPressed = draw().back();
    EXPECT_EQ(ownPressed.picture, "Assets/test/down.png");
    EXPECT_EQ(ownPressed.color, Color4B::WHITE);
    engine->events().touchEnded(2, {320, 200});
}

TEST_F(PictureWidgetTest, TextSizeFollowsItsTextAndWrapsInItsArea)
{
    Text* text = Text::create("Weapon price + 1 coin", "Assets/Font/ComicNeue-Bold.ttf", 28);
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->isTouchEnabled());
    // A character counts as half the font size, so 21 characters at size 28 take 21 × 14 = 294, on
    // one line of 33.6.
    EXPECT_FLOAT_EQ(text->getContentSize().width, 21 * 14);
    EXPECT_FLOAT_EQ(text->getContentSize().height, 28 * 1.2f);

    // When both sides of the area are given, the area is the size, however little of it the text
    // fills.
    text->setTextAreaSize(Size(380, 58)); // the row's description box
    EXPECT_EQ(text->getContentSize(), Size(380, 58));
    // A height of 0 leaves the height to the wrapped lines, here 3 × 33.6 = 100.8.
    text->setTextAreaSize(Size(100, 0)); // "Weapon" 84, "price +" 98, "1 coin" 84: three lines
    EXPECT_FLOAT_EQ(text->getContentSize().width, 100);
    EXPECT_FLOAT_EQ(text->getContentSize().height, 3 * 28 * 1.2f);

    // A new font size wraps the text again: at 5 a character all 21 need 105, just over the width
    // of 100, so the last word moves down.
    text->setFontSize(10);
    EXPECT_EQ(text->getFontSize(), 10.0f);
    EXPECT_FLOAT_EQ(text->getContentSize().height, 2 * 12.0f); // "Weapon price + 1" 80, then "coin"

    text->setTextColor(Color4B{0, 0, 0, 240});
    text->enableShadow(Color4B::BLACK, Size(2, -2), 0);
    text->setTextHorizontalAlignment(TextAlign::Center);
    scene->addChild(text);
    const auto& commands = draw();
    // The shadow travels as a flag on the text's command and adds no second one.
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].kind, DrawCommand::Kind::Text);
    EXPECT_EQ(commands[0].color, (Color4B{0, 0, 0, 240}));
    EXPECT_EQ(commands[0].align, TextAlign::Center);
    EXPECT_TRUE(commands[0].shadow);
}

} // namespace
} // namespace anvil
