// Touch dispatch: priority order, claiming, swallowing and listener lifetime.
#include <string>

#include <gtest/gtest.h>

#include "engine/input/EventDispatcher.h"
#include "engine/node/Scene.h"
#include "EngineFixture.h"
#include "engine/Tracked.h"

namespace anvil {
namespace {

// Puts a running scene on the engine and records in one string what the listeners hear, so a test
// checks who heard a touch and in what order with a single comparison.
class InputTest : public testing::EngineTest {
protected:
    // The base constructor has already built the engine, which the director call needs. The tests
    // tap without running a frame first, so the scene has to receive touches as soon as
    // runWithScene returns.
    InputTest()
    {
        scene = Scene::create();
        engine->director().runWithScene(scene);
    }

    /// A listener that logs its name and claims (and swallows) as told.
    TouchListener* listen(const std::string& name, bool claim, bool swallow)
    {
        // The callbacks run long after this call returns, so name and claim are captured by value.
        // The end callback is set whatever claim says: an "end:" entry in the log therefore shows
        // that the dispatcher took the claim into account.
        TouchListener* listener = TouchListener::create();
        listener->setSwallowTouches(swallow);
        listener->onTouchBegan = [this, name, claim](Touch*) {
            heard += name + " ";
            return claim;
        };
        listener->onTouchEnded = [this, name](Touch*) { heard += "end:" + name + " "; };
        return listener;
    }

    // Both calls use touch id 1, which ties the end to the listeners that claimed the beginning.
    // Most nodes in these tests have no size and still hear the tap, so the position does not
    // decide who is asked.
    void tap(Vec2 at = {10, 10})
    {
        engine->events().touchBegan(1, at);
        engine->events().touchEnded(1, at);
    }

    Scene* scene = nullptr;
    // Each entry ends in a space, so the expected strings do too. It grows until a test clears it.
    std::string heard;
};

// Nobody claims here, so the touch passes through the whole order. The listeners are registered in
// a different order from the expected one, with fixed28 first and fixed-1 last, so registration
// order cannot produce the result by chance.
TEST_F(InputTest, FixedNegativeThenFrontMostNodesThenFixedPositive)
{
    Node* back = Node::create();
    Node* front = Node::create();
    Node* child = Node::create();
    // Drawing goes back, child, front, and touches go the opposite way: front (z 5) first, then
    // child, which lies over its parent, then back.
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

// Swallowing takes effect only together with a claim. In the first half the button does both and
// the band behind it hears nothing; in the second it would swallow but returns false, so the band
// gets the touch and the button gets no end.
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
    // The old listener has to go first: its claim was fixed when it was made, and left in place it
    // would still claim and swallow the second tap.
    engine->events().removeEventListenersForTarget(button);
    engine->events().addEventListenerWithSceneGraphPriority(listen("button", false, true), button);
    tap();
    EXPECT_EQ(heard, "button band end:band ");
}

// More than one listener can own the same touch. Both claim without swallowing, so both get the
// end, again front to back: b (z 1) before a (z 0).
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

// Covers two kinds of silence. A frozen node keeps its listener registered but is passed over,
// while a node removed with cleanup loses the listener altogether.
TEST_F(InputTest, ListenersOfRemovedOrFrozenNodesHearNothing)
{
    Node* node = Node::create();
    scene->addChild(node);
    engine->events().addEventListenerWithSceneGraphPriority(listen("node", true, false), node);
    scene->setPausedInTree(true);
    tap();
    EXPECT_EQ(heard, "");
    // Thawed before the removal, so that the second silence can only come from the removal.
    scene->setPausedInTree(false);
    node->removeFromParent(); // cleanup drops its listeners
    tap();
    EXPECT_EQ(heard, "");
    // A count of zero shows the listener is really gone and not merely skipped.
    EXPECT_EQ(engine->events().listenerCount(), 0u);
}

// The listener claims the touch, so a move and an end are due to it. Removing it in between must
// also take it off the list of those who claimed that touch, whichever of the three ways is used.
TEST_F(InputTest, AListenerRemovedDuringATouchHearsNeitherItsMovesNorItsEnd)
{
    struct Case {
        const char* how;
        // A plain function pointer, so the lambdas in the table can capture nothing and receive
        // all they work on as arguments.
        void (*remove)(EventDispatcher& events, TouchListener* listener, Node* node);
    };
    const Case cases[] = {
        {"the listener", [](EventDispatcher& events, TouchListener* listener, Node*) { events.removeEventListener(listener); }},
        {"the node's listeners", [](EventDispatcher& events, TouchListener*, Node* node) { events.removeEventListenersForTarget(node); }},
        {"the node with cleanup", [](EventDispatcher&, TouchListener*, Node* node) { node->removeFromParent(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        heard.clear();
        Node* node = Node::create();
        scene->addChild(node);
        TouchListener* listener = listen("node", true, false);
        listener->onTouchMoved = [this](Touch*) { heard += "moved "; };
        engine->events().addEventListenerWithSceneGraphPriority(listener, node);
        // The claim happens here, before the removal. Without it the missing move and end would
        // prove nothing.
        engine->events().touchBegan(1, {10, 10});
        c.remove(engine->events(), listener, node);
        engine->events().touchMoved(1, {12, 12});
        engine->events().touchEnded(1, {12, 12});
        EXPECT_EQ(heard, "node ");
        // Lets the release pool drain before the next case. In the first two cases the node stays
        // in the scene, but without a listener it adds nothing to the later logs.
        frames(1);
    }
}

// The front listener empties the dispatcher and removes its own node while the dispatcher is still
// working through its listeners. The one behind has not had its turn yet and must be skipped.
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
        // This reads first through the capture after the listener has been removed, so the
        // callback object must survive until it returns. The node itself lives on in the release
        // pool.
        first->removeFromParent();
        return true;
    };
    engine->events().addEventListenerWithSceneGraphPriority(remover, first);
    engine->events().addEventListenerWithSceneGraphPriority(listen("second", true, false), second);
    tap();
    EXPECT_EQ(heard, "remover ");
    frames(1); // the removed node is released at the end of the frame
}

// Here a node undoes itself from within its own touch, with another listener waiting behind it to
// show both the swallowing and the recovery on the next tap.
TEST_F(InputTest, ANodesListenerCanRemoveItsNodeAndItselfFromInsideItsOwnCallback)
{
    // A visitor touched: its listener drops the node's listeners and the node, then still reads its own
    // captures; nothing after it hears the touch (it claimed and swallowed), and its ended never comes.
    Node* below = Node::create();
    Node* visitor = Node::create();
    scene->addChild(below, 0);
    scene->addChild(visitor, 1);
    engine->events().addEventListenerWithSceneGraphPriority(listen("below", true, false), below);
    // Copied into the callback as a string of its own, so reading it after the removal would touch
    // freed memory if the callback had been destroyed along with the registration.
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
    // The one left is the listener of the node below, which this touch never reached because it
    // was swallowed.
    EXPECT_EQ(engine->events().listenerCount(), 1u);
    frames(1); // the node goes with the frame's release pool
    heard.clear();
    // The second tap shows that no trace of the swallowing listener is left: the node below now
    // gets both the beginning and the end.
    tap();
    EXPECT_EQ(heard, "below end:below ");
}

// Removal without cleanup leaves the listener registered, so the node's deletion is the last
// chance to drop it. Otherwise the dispatcher would hold a listener for a node that no longer
// exists.
TEST_F(InputTest, AListenerOfANodeDeletedWithoutCleanupGoesWithIt)
{
    // Declared outside the node because it is read after the node has been deleted.
    bool gone = false;
    auto* visitor = anvil::create<testing::Tracked<Node>>();
    visitor->gone = &gone;
    scene->addChild(visitor);
    engine->events().addEventListenerWithSceneGraphPriority(listen("visitor", true, true), visitor);
    visitor->removeFromParentAndCleanup(false); // the owner forgot the cleanup
    // The frame drains the release pool, which holds the last reference once the scene has let go.
    frames(1);
    EXPECT_TRUE(gone);
    EXPECT_EQ(engine->events().listenerCount(), 0u) << "the listener never outlives its node";
    tap();
    EXPECT_EQ(heard, "");
}

// The order is kept between touches: each change that can reorder listeners must be seen by the next touch.
TEST_F(InputTest, TheNextTouchSeesEveryChangeOfTreeAndListeners)
{
    EventDispatcher& events = engine->events();
    // These listeners never claim, so each tap runs through them all and the log shows the
    // complete order.
    auto hear = [&](Node* node, const std::string& name) {
        events.addEventListenerWithSceneGraphPriority(listen(name, false, false), node);
    };
    // Clears first and returns a copy, so each expectation sees one tap only.
    auto heardOnTap = [&] {
        heard.clear();
        tap();
        return heard;
    };
    Node* left = Node::create();
    Node* right = Node::create();
    Node* quiet = Node::create(); // no listener anywhere below it
    scene->addChild(left, 0);
    scene->addChild(right, 1);
    scene->addChild(quiet, 7);
    hear(left, "left");
    hear(right, "right");
    EXPECT_EQ(heardOnTap(), "right left ");

    Node* below = Node::create();
    // With z -1 it is drawn under its parent, and so it is asked after left, although it is a
    // child.
    left->addChild(below, -1); // drawn before its parent
    hear(below, "below");
    EXPECT_EQ(heardOnTap(), "right left below ");

    left->setLocalZOrder(5); // the whole left subtree comes to the front
    EXPECT_EQ(heardOnTap(), "left below right ");

    below->setLocalZOrder(1); // now above its parent
    EXPECT_EQ(heardOnTap(), "below left right ");

    // A listener may be registered for a node outside the tree. It stays silent until the node, or
    // an ancestor of it, is added to the running scene.
    Node* stray = Node::create(); // listening before it joins the tree
    hear(stray, "stray");
    EXPECT_EQ(heardOnTap(), "below left right ");
    Node* holder = Node::create();
    holder->addChild(stray);
    // Only holder is added here, yet the stray beneath it must start to hear. It lies over right,
    // so it comes just before it, and still after left's branch with z 5.
    right->addChild(holder);
    EXPECT_EQ(heardOnTap(), "below left stray right ");

    // The test's own reference keeps holder alive between two parents. It is given back once quiet
    // holds it.
    holder->retain();
    holder->removeFromParentAndCleanup(false); // its listener stays registered, out of the tree
    EXPECT_EQ(heardOnTap(), "below left right ");
    quiet->addChild(holder); // back in, now in front of everything
    holder->release();
    EXPECT_EQ(heardOnTap(), "stray below left right ");

    // The node whose z changes has no listener itself, so the order must also be refreshed for a
    // change in an ancestor that only carries listeners further down.
    quiet->setLocalZOrder(-1); // only the stray's branch moves, behind the others
    EXPECT_EQ(heardOnTap(), "below left right stray ");

    left->setPausedInTree(true); // frozen nodes hear nothing, though the tree did not change
    EXPECT_EQ(heardOnTap(), "right stray ");
    left->setPausedInTree(false);
    EXPECT_EQ(heardOnTap(), "below left right stray ");

    right->removeFromParent(); // cleanup drops its listener
    EXPECT_EQ(heardOnTap(), "below left stray ");
}

// A touch works on the listeners as they were when it began, less any removed on the way. Middle
// lies behind front, so its turn would still come during the first touch, yet its new listener has
// to wait.
TEST_F(InputTest, ListenersAddedOrRemovedInsideACallbackCountFromTheNextTouch)
{
    EventDispatcher& events = engine->events();
    Node* front = Node::create();
    Node* middle = Node::create();
    Node* back = Node::create();
    scene->addChild(back, 0);
    scene->addChild(middle, 1);
    scene->addChild(front, 2);
    TouchListener* added = listen("added", false, false);
    // Not registered until the callback runs, so the test holds a reference of its own, balanced
    // by the release at the end.
    added->retain();
    TouchListener* changer = TouchListener::create();
    int touches = 0;
    changer->onTouchBegan = [&](Touch*) {
        heard += "front ";
        // Only the first touch makes the changes; a second pass would register the same listener
        // again.
        if (++touches == 1) {
            events.addEventListenerWithSceneGraphPriority(added, middle);
            events.removeEventListenersForTarget(back);
        }
        // Unclaimed, so the touch goes on and the silence of back is due to its removal alone.
        return false;
    };
    events.addEventListenerWithSceneGraphPriority(changer, front);
    events.addEventListenerWithSceneGraphPriority(listen("back", false, false), back);

    tap();
    EXPECT_EQ(heard, "front ") << "the removed listener is skipped, the added one waits for the next touch";
    heard.clear();
    tap();
    EXPECT_EQ(heard, "front added ");
    added->release();
}

// Both are silent while still registered: the disabled listener until it is enabled again, and the
// first scene's listener until its scene is on top again.
TEST_F(InputTest, DisabledListenersAndOtherScenesHearNothing)
{
    EventDispatcher& events = engine->events();
    Node* node = Node::create();
    scene->addChild(node);
    TouchListener* listener = listen("node", false, false);
    events.addEventListenerWithSceneGraphPriority(listener, node);
    listener->setEnabled(false);
    tap();
    EXPECT_EQ(heard, "");
    listener->setEnabled(true);
    tap();
    EXPECT_EQ(heard, "node ");

    heard.clear();
    Scene* other = Scene::create();
    Node* otherNode = Node::create();
    other->addChild(otherNode);
    events.addEventListenerWithSceneGraphPriority(listen("other", false, false), otherNode);
    engine->director().pushScene(other);
    // The scene change is given a frame to take effect before the tap, and so is the pop further
    // down.
    frames(1);
    tap();
    EXPECT_EQ(heard, "other ");
    heard.clear();
    engine->director().popScene();
    frames(1);
    tap();
    EXPECT_EQ(heard, "node ");
}

// Both keys reach the same callback, which counts only Back. Had Other been delivered as Back, the
// count would be 2.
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
