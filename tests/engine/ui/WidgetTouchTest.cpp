// Widget touches: claim, ended versus cancelled, visibility, enabled state, swallowing and lifetime.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/EventDispatcher.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/SceneFixture.h"

namespace anvil {
namespace {

using Type = Widget::TouchEventType;

// Sends touches to a small scene and compares the words its listeners wrote with the expected
// order. nameOf turns an event into a word; the fixture's button() appends those words to one
// string, while listenBehind() puts a listener on the layer that writes to another, so a test can
// tell which of them heard a touch. Both strings grow until a test clears them, and some tests
// leave them alone to show that a further touch added nothing.
const char* nameOf(Type type)
{
    switch (type) {
    case Type::BEGAN: return "began";
    case Type::MOVED: return "moved";
    case Type::ENDED: return "ended";
    case Type::CANCELED: return "cancelled";
    }
    return "?";
}

/// A button that counts its destructions, to see when it really goes.
class CountedButton : public Button {
public:
    // Shared by all instances and kept between tests, so a test sets it to 0 before it counts.
    static inline int destroyed = 0;
    ~CountedButton() override { ++destroyed; }
};

class WidgetTouchTest : public testing::SceneTest {
protected:
    WidgetTouchTest()
    {
        engine->textures().addPlaceholder("Assets/test/button.png", Size(100, 50));
        layer = Layer::create();
        scene->addChild(layer);
    }

    /// A 100 by 50 button centred on (200, 300), recording its events.
    Button* button(Node* parent = nullptr)
    {
        Button* b = Button::create("Assets/test/button.png");
        b->setPosition(200, 300);
        b->addTouchEventListener([this](Ref*, Type type) { events += std::string(nameOf(type)) + " "; });
        (parent ? parent : layer)->addChild(b);
        return b;
    }

    /// The game's tap band: a non-swallowing listener on the layer that claims every touch.
    void listenBehind()
    {
        TouchListener* band = TouchListener::create();
        // Returning true claims the touch.
        band->onTouchBegan = [this](Touch*) {
            behind += "tap ";
            return true;
        };
        // Tied to the layer's place in the scene graph, so buttons drawn above the layer are asked
        // first, even when they are added after this listener.
        engine->events().addEventListenerWithSceneGraphPriority(band, layer);
    }

    Layer* layer = nullptr;
    std::string events;
    std::string behind;
};

TEST_F(WidgetTouchTest, EndedOnlyWhenReleasedInside)
{
    Button* b = button();
    EXPECT_TRUE(b->isTouchEnabled());

    tap(Vec2(210, 310));
    EXPECT_EQ(events, "began ended ");

    events.clear();
    // drag() sends two moves, through (300, 300) to (400, 300). Both are past the right edge at
    // 250, yet both are reported, because the button keeps a touch it has claimed; the release
    // point decides between ended and cancelled.
    drag(Vec2(200, 300), Vec2(400, 300)); // slides off before release
    EXPECT_EQ(events, "began moved moved cancelled ");

    events.clear();
    drag(Vec2(200, 300), Vec2(400, 300));
    // The string is not cleared after the drag, so an unchanged value proves that this tap reached
    // nothing.
    tap(Vec2(140, 300)); // just outside the left edge at 150
    EXPECT_EQ(events, "began moved moved cancelled ");

    events.clear();
    engine->events().touchBegan(1, Vec2(200, 300));
    // A touch cancelled by the system is reported as cancelled even though the point is inside the
    // button.
    engine->events().touchCancelled(1, Vec2(200, 300));
    EXPECT_EQ(events, "began cancelled ");
}

TEST_F(WidgetTouchTest, HitTestIncludesAncestorScales)
{
    Node* holder = Node::create();
    holder->setScale(0.5f);
    layer->addChild(holder);
    button(holder); // centred on (100, 150) in the scene, 50 by 25
    // At half scale the button covers x 75 to 125 and y 137.5 to 162.5, so this point is near its
    // upper right corner.
    EXPECT_TRUE(static_cast<Widget*>(holder->getChildren()[0])->hitTest(Vec2(120, 160)));

    // This is the button's position in the holder's space; in the scene it lies outside the scaled
    // button.
    tap(Vec2(200, 300));
    EXPECT_EQ(events, "");
    tap(Vec2(120, 160));
    EXPECT_EQ(events, "began ended ");
}

TEST_F(WidgetTouchTest, HiddenDisabledOrTouchDisabledWidgetsLetTouchesThrough)
{
    listenBehind();
    Node* holder = Node::create();
    layer->addChild(holder);
    Button* b = button(holder);

    struct Case {
        const char* what;
        bool holderVisible;
        bool visible;
        bool enabled;
        bool touchEnabled;
    };
    const Case cases[] = {
        {"hidden ancestor", false, true, true, true},
        {"hidden itself", true, false, true, true},
        {"disabled", true, true, false, true},
        {"touch disabled", true, true, true, false},
    };
    // All four flags are set in each case, so nothing carries over from the case before, and one
    // false flag is enough to let the touch through.
    for (const Case& c : cases) {
        holder->setVisible(c.holderVisible);
        b->setVisible(c.visible);
        b->setEnabled(c.enabled);
        b->setTouchEnabled(c.touchEnabled);
        events.clear();
        behind.clear();
        tap(Vec2(200, 300));
        EXPECT_EQ(events, "") << c.what;
        EXPECT_EQ(behind, "tap ") << c.what;
    }
}

TEST_F(WidgetTouchTest, DisabledWhilePressedEndsCancelled)
{
    Button* b = button();
    engine->events().touchBegan(1, Vec2(200, 300));
    // The button loses its enabled state while it holds the touch. The release is inside, but it
    // must not count as a press; the check holds whether the cancel comes now or at the release.
    b->setEnabled(false);
    engine->events().touchEnded(1, Vec2(200, 300));
    EXPECT_EQ(events, "began cancelled ");
}

TEST_F(WidgetTouchTest, SwallowingBlocksTheTapBandBehindWhileNonSwallowingDoesNot)
{
    listenBehind();
    Button* b = button();
    tap(Vec2(200, 300));
    EXPECT_EQ(events, "began ended ");
    // A button swallows touches by default, so the listener behind stays silent although it was
    // registered first.
    EXPECT_EQ(behind, "");

    tap(Vec2(500, 800)); // beside the button
    EXPECT_EQ(behind, "tap ");

    // Without swallowing, the button still gets its full press and the layer's listener hears the
    // same touch.
    b->setSwallowTouches(false);
    events.clear();
    behind.clear();
    tap(Vec2(200, 300));
    EXPECT_EQ(events, "began ended ");
    EXPECT_EQ(behind, "tap ");
}

TEST_F(WidgetTouchTest, WidgetsInsidePlainSpritesWork)
{
    engine->textures().addPlaceholder("Assets/test/panel.png", Size(400, 400));
    // The parent is a plain node and not a widget, so the hit test has to take its position and
    // anchor into account.
    Sprite* panel = Sprite::create("Assets/test/panel.png");
    panel->setPosition(320, 568);
    layer->addChild(panel);
    Button* b = button(panel); // at (200, 300) in the panel: the panel's corner is at (120, 368)
    (void)b;
    tap(Vec2(320, 668));
    EXPECT_EQ(events, "began ended ");
}

TEST_F(WidgetTouchTest, WidgetRemovedByItsOwnCallbackLivesUntilItReturns)
{
    CountedButton::destroyed = 0;
    Node* popup = Node::create();
    layer->addChild(popup);
    auto* b = create<CountedButton>();
    ASSERT_NE(b, nullptr);
    b->loadTextureNormal("Assets/test/button.png");
    b->setPosition(200, 300);
    b->setTag(1);
    popup->addChild(b);
    // Without this the pool could still hold a reference, and the button would outlive the
    // callback for that reason alone.
    ReleasePool::instance().drain(); // the tree holds the only references now

    int tagSeen = -1;
    b->addTouchEventListener([&](Ref* sender, Type type) {
        if (type != Type::ENDED) return;
        // Acting on the end of the press puts the removal in the middle of the dispatcher's call
        // into the button.
        popup->removeFromParent(); // the popup and its buttons leave the tree...
        ReleasePool::instance().drain(); // ...and even the end of the frame comes
        EXPECT_EQ(CountedButton::destroyed, 0);
        tagSeen = static_cast<Button*>(sender)->getTag(); // the sender is still whole
        // Writes to the button as well as reading it, after its parent has let it go.
        static_cast<Button*>(sender)->setTitleText("closed");
    });
    tap(Vec2(200, 300));
    EXPECT_EQ(tagSeen, 1);
    EXPECT_EQ(CountedButton::destroyed, 1); // gone once its callback returned
    tap(Vec2(200, 300));                     // and nothing answers any more
    EXPECT_EQ(CountedButton::destroyed, 1);
}

TEST_F(WidgetTouchTest, CallbackMayReplaceItselfOrSwitchTouchOff)
{
    Button* b = button();
    std::string heard;
    b->addTouchEventListener([&](Ref*, Type type) {
        // Noted before the listener is replaced, since the replacement may destroy the closure
        // that is running.
        heard += std::string("first:") + nameOf(type) + " ";
        // The inner listener refers to the test's own variables and not to the outer closure, so
        // it stays usable once the outer one is gone. It takes over within the same touch: began
        // goes to the first, ended to the second.
        b->addTouchEventListener([&](Ref*, Type next) {
            heard += std::string("second:") + nameOf(next) + " ";
            if (next == Type::ENDED) b->setTouchEnabled(false);
        });
    });
    tap(Vec2(200, 300));
    EXPECT_EQ(heard, "first:began second:ended ");
    EXPECT_FALSE(b->isTouchEnabled());
    // With touch switched off during the last event, this tap adds nothing.
    tap(Vec2(200, 300));
    EXPECT_EQ(heard, "first:began second:ended ");
}

TEST_F(WidgetTouchTest, WidgetAddedAgainAfterCleanupListensAgain)
{
    Button* b = button();
    // The extra reference keeps the button alive between leaving the layer and joining it again.
    b->retain();
    b->removeFromParent();
    tap(Vec2(200, 300));
    EXPECT_EQ(events, "");
    layer->addChild(b);
    b->release();
    // One began and one ended show that the callback outlived the removal and that the button
    // listens once, not twice.
    tap(Vec2(200, 300));
    EXPECT_EQ(events, "began ended ");
}

} // namespace
} // namespace anvil
