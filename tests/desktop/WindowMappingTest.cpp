// Window fitting, the window-to-design mapping, and mouse presses reaching the widget under them.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "desktop/WindowInput.h"
#include "desktop/WindowMapping.h"
#include "engine/Engine.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

namespace host {
namespace {

using anvil::Size;
using anvil::Vec2;

constexpr Size kFrame{640.0f, 1136.0f};

TEST(WindowMapping, ZoomFitsTheFrameOnTheScreenWithoutGrowingIt)
{
    // The zoom is the smaller of the width and height ratios, held between 0.1 and 1. For 1280x976
    // the ratios are 2 and 0.859, so height decides. A 10x10 screen would give 0.0088 and is
    // raised to 0.1, while an empty screen size counts as unknown and gives 1.
    const struct {
        Size screen;
        float zoom;
    } cases[] = {
        {{1920.0f, 1200.0f - 48.0f}, 1.0f},
        {{1280.0f, 1024.0f - 48.0f}, 976.0f / 1136.0f},
        {{2560.0f, 1440.0f}, 1.0f},
        {{500.0f, 2000.0f}, 500.0f / 640.0f},
        {{0.0f, 0.0f}, 1.0f},
        {{10.0f, 10.0f}, 0.1f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(zoomToFit(kFrame, c.screen), c.zoom) << c.screen.width << "x" << c.screen.height;
}

TEST(WindowMapping, FrameIsCentredWithBarsOnTheFreeSides)
{
    // The ratios are 550/640 = 0.8594 and 976/1136 = 0.8592, so height wins by a hair. The frame
    // is then shown 549.86 wide, which is why x gets a tolerance of a whole pixel.
    const WindowFit exact = WindowFit::of(kFrame, {550.0f, 976.0f});
    EXPECT_NEAR(exact.scale, 976.0f / 1136.0f, 1e-3f);
    EXPECT_NEAR(exact.offset.x, 0.0f, 1.0f);
    EXPECT_NEAR(exact.offset.y, 0.0f, 1e-3f);

    // Height limits the scale to 568/1136 = 0.5, and the 1000 - 320 = 680 spare pixels are split
    // into 340 on either side.
    const WindowFit wide = WindowFit::of(kFrame, {1000.0f, 568.0f});
    EXPECT_FLOAT_EQ(wide.scale, 0.5f);
    EXPECT_EQ(wide.shown, Size(320.0f, 568.0f));
    EXPECT_FLOAT_EQ(wide.offset.x, 340.0f);
    EXPECT_FLOAT_EQ(wide.offset.y, 0.0f);
}

TEST(WindowMapping, WindowPixelsBecomeDesignPointsWithYUp)
{
    const WindowFit fit = WindowFit::of(kFrame, {1000.0f, 568.0f}); // frame shown 320x568 from x = 340
    const Size visible{640.0f, 1136.0f};
    // Window y runs down and design y runs up, so y is measured from the bottom of the shown
    // frame. For the fourth case x is (420 - 340) / 0.5 = 160 and y is (568 - 142) / 0.5 = 852.
    // Points on the bars are not clamped, which lets a press there miss everything.
    const struct {
        Vec2 window;
        Vec2 design;
    } cases[] = {
        {{340.0f, 568.0f}, {0.0f, 0.0f}},        // bottom left of the frame
        {{660.0f, 0.0f}, {640.0f, 1136.0f}},     // top right
        {{500.0f, 284.0f}, {320.0f, 568.0f}},    // centre
        {{340.0f + 80.0f, 142.0f}, {160.0f, 852.0f}},
        {{100.0f, 284.0f}, {-480.0f, 568.0f}},   // on the bar: outside the design
    };
    for (const auto& c : cases) {
        const Vec2 design = windowToDesign(c.window, fit, visible);
        EXPECT_NEAR(design.x, c.design.x, 1e-3f) << c.window.x << "," << c.window.y;
        EXPECT_NEAR(design.y, c.design.y, 1e-3f) << c.window.x << "," << c.window.y;
        // Mapping back must return the starting pixel, even for the point on the bar. The widget
        // tests below rely on this inverse to aim their presses.
        const Vec2 back = designToWindow(design, fit, visible);
        EXPECT_NEAR(back.x, c.window.x, 1e-3f);
        EXPECT_NEAR(back.y, c.window.y, 1e-3f);
    }
}

/// A small scene with one named, touchable widget, and the mouse of a window of another size than the frame.
class WindowInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine = std::make_unique<anvil::Engine>();
        scene = anvil::Scene::create();
        widget = anvil::Widget::create();
        widget->setName("button_share");
        widget->setContentSize({120.0f, 80.0f});
        widget->setPosition({500.0f, 1000.0f});
        widget->setTouchEnabled(true);
        // The listener writes into the fixture, so the order of touch events can be compared as
        // one list.
        widget->addTouchEventListener([this](anvil::Ref*, anvil::Widget::TouchEventType type) { heard.push_back(type); });
        scene->addChild(widget);
        anvil::director().runWithScene(scene);
        // One frame runs with the scene in place before a test sends its first press.
        anvil::director().mainLoop(1.0f / 30.0f);
        // This window shows the frame at about 0.859, so a press passed on without mapping would
        // land in the wrong place.
        input.setFit(WindowFit::of(kFrame, {550.0f, 976.0f}));
    }

    /// Where the centre of the named widget shows in the window.
    Vec2 centreInWindow(const std::string& name) const
    {
        const anvil::Node* node = scene->getChildByName(name);
        const Size size = node->getContentSize();
        // The centre is taken in the node's own space and then converted, so the result holds
        // whatever anchor or parent the widget has.
        const Vec2 centre = node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
        return designToWindow(centre, input.getFit(), anvil::director().getVisibleSize());
    }

    std::unique_ptr<anvil::Engine> engine;
    // The fixture keeps plain pointers to the scene and widget and does not delete them.
    anvil::Scene* scene = nullptr;
    anvil::Widget* widget = nullptr;
    WindowInput input;
    std::vector<anvil::Widget::TouchEventType> heard;
};

using Touch = anvil::Widget::TouchEventType;

TEST_F(WindowInputTest, APressAtAWidgetsCentreReachesIt)
{
    const Vec2 centre = centreInWindow("button_share");
    // The window is smaller than the frame: the centre is not at the design coordinates.
    EXPECT_LT(centre.x, 500.0f);
    input.mousePressed(centre);
    input.mouseReleased(centre);
    EXPECT_EQ(heard, (std::vector<Touch>{Touch::BEGAN, Touch::ENDED}));
}

TEST_F(WindowInputTest, APressBesideTheWidgetMissesIt)
{
    const Vec2 centre = centreInWindow("button_share");
    // 70 design points below the centre, outside its 80-point height.
    const Vec2 below{centre.x, centre.y + 70.0f * input.getFit().scale};
    input.mousePressed(below);
    input.mouseReleased(below);
    EXPECT_TRUE(heard.empty());
}

TEST_F(WindowInputTest, DragMovesTheTouchAndHoveringDoesNothing)
{
    const Vec2 centre = centreInWindow("button_share");
    input.mouseMoved(centre); // no button down
    EXPECT_TRUE(heard.empty());
    input.mousePressed(centre);
    // Five pixels are under 6 design points, well inside the 60 points from centre to side, so the
    // release still counts as ENDED.
    input.mouseMoved({centre.x + 5.0f, centre.y});
    input.mouseReleased({centre.x + 5.0f, centre.y});
    EXPECT_EQ(heard, (std::vector<Touch>{Touch::BEGAN, Touch::MOVED, Touch::ENDED}));
}

TEST_F(WindowInputTest, CancelEndsAPressWithoutAnEnd)
{
    input.mousePressed(centreInWindow("button_share"));
    input.cancel();
    // The release that follows a cancelled press must add nothing: the widget has already heard
    // its last event.
    input.mouseReleased(centreInWindow("button_share"));
    EXPECT_EQ(heard, (std::vector<Touch>{Touch::BEGAN, Touch::CANCELED}));
    EXPECT_FALSE(input.isPressed());
}

} // namespace
} // namespace host
