// Touch dispatch: priority order, claiming, swallowing and listener lifetime.
#include <string>

#include <gtest/gtest.h>

#include "engine/input/EventDispatcher.h"
#include "engine/node/Scene.h"
#include "EngineFixture.h"

namespace anvil {
namespace {

class InputTest : public testing::EngineTest {
protected:
    InputTest()
    {
        scene = Scene::create();
        engine->director().runWithScene(scene);
    }

    /// A listener that logs its name and claims (and swallows) as told.
    TouchListener* listen(const std::string& name, bool claim, bool swallow)
    {
        TouchListener* listener = TouchListener::create();
        listener->setSwallowTouches(swallow);
        listener->onTouchBegan = [this, name, claim](Touch*) {
            heard += name + " ";
            return claim;
        };
        listener->onTouchEnded = [this, name](Touch*) { heard += "end:" + name + " "; };
        return listener;
    }

    void tap(Vec2 at = {10, 10})
    {
        engine->events().touchBegan(1, at);
        engine->events().touchEnded(1, at);
    }

    Scene* scene = nullptr;
    std::string heard;
};

TEST_F(InputTest, FixedNegativeThenFrontMostNodesThenFixedPositive)
{
    Node* back = Node::create();
    Node* front = Node::create();
    Node* child = Node::create();
    scene->addChild(back, 0);
    scene->addChild(front, 5);
    back->addChild(child); // drawn above its parent, below the later sibling
    EventDispatcher& events = engine->events();
    events.addEventListenerWithFixedPriority(listen("fixed28", false, false), 28);
    events.addEventListenerWithSceneGraphPriority(listen("back", false, false), back);
    events.addEventListenerWithSceneGraphPriority(listen("child", false, false), child);
    events.addEventListenerWithSceneGraphPriority(listen("front", false, false), front);
    events.addEventListenerWithFixedPriority(listen("fixed-1", false, false), -1);
    tap();
    EXPECT_EQ(heard, "fixed-1 front child back fixed28 ");
}

TEST_F(InputTest, ClaimedSwallowedTouchStopsUnclaimedGoesOn)
{
    Node* band = Node::create();
    Node* button = Node::create();
    scene->addChild(band, 0);
    scene->addChild(button, 1);
    engine->events().addEventListenerWithSceneGraphPriority(listen("band", true, false), band);
    engine->events().addEventListenerWithSceneGraphPriority(listen("button", true, true), button);
    tap();
    EXPECT_EQ(heard, "button end:button ");

    heard.clear();
    engine->events().removeEventListenersForTarget(button);
    engine->events().addEventListenerWithSceneGraphPriority(listen("button", false, true), button);
    tap();
    EXPECT_EQ(heard, "button band end:band ");
}

TEST_F(InputTest, ClaimingWithoutSwallowingSharesTheTouch)
{
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a, 0);
    scene->addChild(b, 1);
    engine->events().addEventListenerWithSceneGraphPriority(listen("a", true, false), a);
    engine->events().addEventListenerWithSceneGraphPriority(listen("b", true, false), b);
    tap();
    EXPECT_EQ(heard, "b a end:b end:a ");
}

TEST_F(InputTest, ListenersOfRemovedOrFrozenNodesHearNothing)
{
    Node* node = Node::create();
    scene->addChild(node);
    engine->events().addEventListenerWithSceneGraphPriority(listen("node", true, false), node);
    scene->setPausedInTree(true);
    tap();
    EXPECT_EQ(heard, "");
    scene->setPausedInTree(false);
    node->removeFromParent(); // cleanup drops its listeners
    tap();
    EXPECT_EQ(heard, "");
    EXPECT_EQ(engine->events().listenerCount(), 0u);
}

TEST_F(InputTest, RemovingListenersDuringDispatchIsSafe)
{
    Node* first = Node::create();
    Node* second = Node::create();
    scene->addChild(first, 1);
    scene->addChild(second, 0);
    TouchListener* remover = TouchListener::create();
    remover->onTouchBegan = [&](Touch*) {
        heard += "remover ";
        engine->events().removeAllEventListeners();
        first->removeFromParent();
        return true;
    };
    engine->events().addEventListenerWithSceneGraphPriority(remover, first);
    engine->events().addEventListenerWithSceneGraphPriority(listen("second", true, false), second);
    tap();
    EXPECT_EQ(heard, "remover ");
    frames(1); // the removed node is released at the end of the frame
}

TEST_F(InputTest, ANodesListenerCanRemoveItsNodeAndItselfFromInsideItsOwnCallback)
{
    // A visitor touched: its listener drops the node's listeners and the node, then still reads its own
    // captures; nothing after it hears the touch (it claimed and swallowed), and its ended never comes.
    Node* below = Node::create();
    Node* visitor = Node::create();
    scene->addChild(below, 0);
    scene->addChild(visitor, 1);
    engine->events().addEventListenerWithSceneGraphPriority(listen("below", true, false), below);
    const std::string word = "visitor";
    TouchListener* own = TouchListener::create();
    own->setSwallowTouches(true);
    own->onTouchBegan = [this, visitor, word](Touch*) {
        engine->events().removeEventListenersForTarget(visitor);
        visitor->removeFromParent();
        heard += word + " "; // the listener and its captures are alive for the rest of the call
        return true;
    };
    own->onTouchEnded = [this](Touch*) { heard += "end:visitor "; };
    engine->events().addEventListenerWithSceneGraphPriority(own, visitor);
    tap();
    EXPECT_EQ(heard, "visitor ");
    EXPECT_EQ(engine->events().listenerCount(), 1u);
    frames(1); // the node goes with the frame's release pool
    heard.clear();
    tap();
    EXPECT_EQ(heard, "below end:below ");
}

TEST_F(InputTest, AListenerOfANodeDeletedWithoutCleanupGoesWithIt)
{
    bool gone = false;
    struct Tracked : Node {
        bool* gone = nullptr;
        ~Tracked() override { *gone = true; }
    };
    auto* visitor = anvil::create<Tracked>();
    visitor->gone = &gone;
    scene->addChild(visitor);
    engine->events().addEventListenerWithSceneGraphPriority(listen("visitor", true, true), visitor);
    visitor->removeFromParentAndCleanup(false); // the owner forgot the cleanup
    frames(1);
    EXPECT_TRUE(gone);
    EXPECT_EQ(engine->events().listenerCount(), 0u) << "the listener never outlives its node";
    tap();
    EXPECT_EQ(heard, "");
}

TEST_F(InputTest, BackKeyReachesKeyboardListeners)
{
    Node* layer = Node::create();
    scene->addChild(layer);
    int released = 0;
    KeyboardListener* keys = KeyboardListener::create();
    keys->onKeyReleased = [&](KeyCode key) {
        if (key == KeyCode::Back) ++released;
    };
    engine->events().addEventListenerWithSceneGraphPriority(keys, layer);
    engine->events().keyReleased(KeyCode::Back);
    engine->events().keyReleased(KeyCode::Other);
    EXPECT_EQ(released, 1);
}

} // namespace
} // namespace anvil
