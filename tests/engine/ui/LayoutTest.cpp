// Layouts: the dim layer that swallows touches, background drawing and clipping.
#include <string>

#include <gtest/gtest.h>

#include "engine/input/EventDispatcher.h"
#include "engine/node/Scene.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/SceneFixture.h"

namespace anvil {
namespace {

class LayoutTest : public testing::SceneTest {
protected:
    // Places a full-size root layout in the scene and registers a listener on the scene itself,
    // behind root. Each touch that gets past the widgets adds "tap " to behind, so the tests read
    // from that string what was let through.
    LayoutTest()
    {
        root = Layout::create();
        root->setContentSize(Size(640, 1136));
        scene->addChild(root);
        TouchListener* band = TouchListener::create();
        band->onTouchBegan = [this](Touch*) {
            behind += "tap ";
            return true;
        };
        engine->events().addEventListenerWithSceneGraphPriority(band, scene);
    }

    Layout* root = nullptr;
    std::string behind;
};

TEST_F(LayoutTest, PlainLayoutLetsTouchesThrough)
{
    EXPECT_FALSE(root->isTouchEnabled());
    tap(Vec2(320, 600));
    EXPECT_EQ(behind, "tap ");
}

TEST_F(LayoutTest, TouchEnabledDimLayerBlocksEverythingBehindItButThePopupAbove)
{
    // The texture is registered by name and size before a button asks for it, so no image file is
    // needed.
    engine->textures().addPlaceholder("Assets/test/button.png", Size(100, 50));
    Button* underneath = Button::create("Assets/test/button.png");
    underneath->setPosition(320, 300);
    int underneathTouches = 0;
    // Every event type is counted here, so the expected 0 rules out even a touch that only began.
    // The popup's listener counts ENDED alone, which makes one tap count once.
    underneath->addTouchEventListener([&](Ref*, Widget::TouchEventType) { ++underneathTouches; });
    root->addChild(underneath);

    Layout* dim = Layout::create();
    dim->setName("dim_layout");
    dim->setContentSize(Size(640, 1136));
    dim->setTouchEnabled(true);
    // Children added later lie on top, so the order underneath, dim, popupButton decides which of
    // them the dim layer blocks.
    root->addChild(dim);

    Button* popupButton = Button::create("Assets/test/button.png");
    popupButton->setPosition(320, 568);
    int popupTouches = 0;
    popupButton->addTouchEventListener([&](Ref*, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::ENDED) ++popupTouches;
    });
    root->addChild(popupButton);

    tap(Vec2(320, 300));  // on the button under the dim layer
    tap(Vec2(320, 900));  // on the tap band
    tap(Vec2(320, 568));  // on the popup's button
    EXPECT_EQ(underneathTouches, 0);
    EXPECT_EQ(behind, "");
    EXPECT_EQ(popupTouches, 1);

    // A hidden layer must stop swallowing touches, though it is still a child with touch enabled.
    dim->setVisible(false); // the popup closed
    tap(Vec2(320, 900));
    EXPECT_EQ(behind, "tap ");
}

TEST_F(LayoutTest, SolidBackgroundDrawsUnderItsChildren)
{
    Layout* overlay = Layout::create();
    overlay->setContentSize(Size(60, 60));
    overlay->setPosition(30, 30);
    overlay->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
    overlay->setBackGroundColor(Color3B::ORANGE);
    overlay->setBackGroundColorOpacity(100);
    Layout* inner = Layout::create();
    inner->setContentSize(Size(10, 10));
    inner->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
    overlay->addChild(inner);
    root->addChild(overlay);

    const auto& commands = draw();
    // The parent's rectangle comes first and the child's second. The root adds no command because
    // it has no background type set.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].kind, DrawCommand::Kind::Solid);
    EXPECT_EQ(commands[0].size, Size(60, 60));
    EXPECT_EQ(commands[0].color, (Color4B{255, 127, 0, 100}));
    EXPECT_EQ(commands[0].transform.apply(Vec2()), Vec2(30, 30)); // a layout's anchor is its corner
    // The inner layout sets no colour and comes out opaque white, so the parent's opacity of 100
    // does not carry over to it.
    EXPECT_EQ(commands[1].color, (Color4B{255, 255, 255, 255}));

    overlay->setBackGroundColorType(Layout::BackGroundColorType::NONE);
    EXPECT_EQ(draw().size(), 1u);
}

TEST_F(LayoutTest, ClippingLayoutCutsOffAndHidesChildrenOutsideIt)
{
    engine->textures().addPlaceholder("Assets/test/button.png", Size(100, 50));
    Layout* panel = Layout::create();
    panel->setContentSize(Size(200, 200));
    panel->setPosition(100, 100);
    panel->setClippingEnabled(true);
    Button* half = Button::create("Assets/test/button.png");
    // The panel spans 100 to 300 on both axes. The button's centre lands at (300, 200) in the
    // scene and its width of 100 spans 250 to 350, so x = 320 hits the button outside the panel
    // and x = 280 hits it inside.
    half->setPosition(200, 100); // its right half sticks out of the panel
    int touches = 0;
    half->addTouchEventListener([&](Ref*, Widget::TouchEventType) { ++touches; });
    panel->addChild(half);
    root->addChild(panel);

    const auto& commands = draw();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].clipRect, Rect(100, 100, 200, 200));
    tap(Vec2(320, 200)); // on the part outside
    EXPECT_EQ(touches, 0);
    tap(Vec2(280, 200));
    // The listener counts every event type, and one tap that lands delivers two.
    EXPECT_EQ(touches, 2);
}

} // namespace
} // namespace anvil
