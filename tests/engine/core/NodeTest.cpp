// The node tree: draw order, lookups, removal and deferred release.
#include <functional>

#include <gtest/gtest.h>

#include "engine/action/Actions.h"
#include "engine/base/Ref.h"
#include "engine/input/EventDispatcher.h"
#include "engine/node/Node.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "engine/render/DrawList.h"
#include "EngineFixture.h"

namespace anvil {
namespace {

using NodeTest = testing::EngineTest;

// The node belongs to no parent yet, so the caller must add or retain it before the release pool
// drains. Where addChild is given a z of its own, that one counts, as in the order test below.
Node* named(const char* name, int z = 0)
{
    Node* node = Node::create();
    node->setName(name);
    node->setLocalZOrder(z);
    return node;
}

// Equal z values keep the order of insertion: a and c both have 5 and a came first, which gives b
// (-1), d (0), a, c.
TEST_F(NodeTest, ChildrenAreOrderedByZThenInsertion)
{
    Node* parent = Node::create();
    parent->addChild(named("a"), 5);
    parent->addChild(named("b"), -1);
    parent->addChild(named("c"), 5);
    parent->addChild(named("d"), 0);
    std::string order;
    for (Node* child : parent->getChildren()) order += child->getName();
    EXPECT_EQ(order, "bdac");

    // Changing z on a child already in place must reorder the parent's list without a frame being
    // run: b goes from -1 to 10 and so from first to last.
    parent->getChildByName("b")->setLocalZOrder(10);
    order.clear();
    for (Node* child : parent->getChildren()) order += child->getName();
    EXPECT_EQ(order, "dacb");
}

// Parent and child share a name on purpose, so a lookup that went too deep or began with the node
// itself would return the wrong one.
TEST_F(NodeTest, LookupsSeeDirectChildrenOnly)
{
    Node* root = Node::create();
    Node* car = named("car");
    root->addChild(car);
    car->addChild(named("car")); // the cart's body bears the cart's name
    car->addChild(named("seller"));
    EXPECT_EQ(root->getChildByName("car"), car);
    EXPECT_EQ(root->getChildByName("seller"), nullptr);
    // Asking car for "car" gives the inner node, since a node does not count itself among its
    // children.
    EXPECT_NE(car->getChildByName("car"), car);
    // The deep search is a separate call, and it does find what the direct lookup above could not.
    EXPECT_NE(root->findDescendant("seller"), nullptr);

    Node* tagged = Node::create();
    root->addChild(tagged, 0, 100);
    EXPECT_EQ(root->getChildByTag(100), tagged);
    EXPECT_EQ(root->getChildByTag(200), nullptr);
    // The name matches but the node is no Scene, so the typed lookup gives null and not a wrongly
    // cast pointer.
    EXPECT_EQ(root->getChildByName<Scene>("car"), nullptr);
}

// Removal hands the tree's reference to the release pool instead of dropping it, so the count
// stays at 1 while its holder changes.
TEST_F(NodeTest, RemovedChildLivesUntilTheEndOfTheFrame)
{
    Node* parent = Node::create();
    // The parent is in the release pool as well, so without this reference the drain below would
    // delete it.
    parent->retain();
    RefPtr<Node> watcher;
    {
        Node* child = Node::create();
        parent->addChild(child);
        // Drops the reference that create left with the pool. Without this the count would be 2,
        // and being in the pool after the removal would prove nothing.
        ReleasePool::instance().drain(); // only the tree holds the child now
        EXPECT_EQ(child->getReferenceCount(), 1u);
        child->removeFromParent();
        // Code that removed it may still be running inside it: it is alive until the pool drains.
        EXPECT_EQ(child->getReferenceCount(), 1u);
        EXPECT_TRUE(ReleasePool::instance().contains(child));
        EXPECT_EQ(child->getParent(), nullptr);
    }
    parent->release();
}

// Only the parent is removed, so the child's action, timer and listener stop only if cleanup goes
// down the whole subtree. Adding the child to the scene again then shows that they were dropped
// and not just suspended.
TEST_F(NodeTest, RemovalWithCleanupStopsTheActionsTimersAndListenersOfTheChildrenToo)
{
    Scene* scene = Scene::create();
    engine->director().runWithScene(scene);
    Node* parent = Node::create();
    RefPtr<Node> child(Node::create()); // kept alive by its owner and added again later
    child->setContentSize(Size(100, 100));
    parent->addChild(child.get());
    scene->addChild(parent);
    int acted = 0;
    int ticked = 0;
    int touched = 0;
    // The action fires every 0.1 s and the timer, with interval 0, on each frame. Six frames make
    // 0.2 s, enough for both to have run.
    child->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++acted; })})));
    child->schedule([&](float) { ++ticked; }, 0.0f, "tick");
    TouchListener* listener = TouchListener::create();
    listener->onTouchBegan = [&](Touch*) {
        ++touched;
        return true;
    };
    engine->events().addEventListenerWithSceneGraphPriority(listener, child.get());
    frames(6);
    // These must hold before going on: counters that never moved would make the later zeros
    // meaningless.
    ASSERT_GT(acted, 0);
    ASSERT_GT(ticked, 0);

    parent->removeFromParent(); // with cleanup: the whole subtree's work ends
    frames(1);
    // Without cleanup, so that this step cannot be what stopped the work; only the parent's
    // removal can.
    child->removeFromParentAndCleanup(false);
    scene->addChild(child.get());
    // Touched needs no reset, as no touch has been sent so far.
    acted = ticked = 0;
    // One second, in which a surviving action would fire about ten times and a surviving timer
    // thirty.
    frames(30);
    engine->events().touchBegan(1, {10, 10});
    engine->events().touchEnded(1, {10, 10});
    EXPECT_EQ(acted, 0);
    EXPECT_EQ(ticked, 0);
    EXPECT_EQ(touched, 0);
    child->removeFromParent();
}

// The tree is complete before the scene runs, so entering has to reach the grandchild through its
// parent, and leaving has to do the same.
TEST_F(NodeTest, EnterAndExitFollowTheTree)
{
    Scene* scene = Scene::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    child->addChild(grandchild);
    scene->addChild(child);
    engine->director().runWithScene(scene);
    EXPECT_TRUE(grandchild->isRunning());
    child->removeFromParent();
    EXPECT_FALSE(grandchild->isRunning());
}

// Whether a node is active is kept between frames; every change that can turn it must be seen at once.
TEST_F(NodeTest, ActivityFollowsEveryEnterExitMoveAndPause)
{
    Scene* scene = Scene::create();
    Node* left = Node::create();
    Node* right = Node::create();
    Node* leaf = Node::create();
    scene->addChild(left);
    scene->addChild(right);
    left->addChild(leaf);
    engine->director().runWithScene(scene);
    // Several steps take the leaf off its parent, and this reference keeps it alive regardless of
    // the release pool.
    const RefPtr<Node> keep(leaf);

    // One change to the tree and the answer expected right after it. The label appears in the
    // failure message.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool active;
    };
    // The steps build on one another and must stay in this order. Pausing right, for example,
    // changes nothing for a leaf under left, but it is what makes the leaf inactive once it has
    // moved there.
    const Step steps[] = {
        {"running", [] {}, true},
        {"its parent paused", [&] { left->setPausedInTree(true); }, false},
        {"its parent going again", [&] { left->setPausedInTree(false); }, true},
        {"the other branch paused", [&] { right->setPausedInTree(true); }, true},
        {"moved under the paused branch",
         [&] {
             leaf->removeFromParentAndCleanup(false);
             right->addChild(leaf);
         },
         false},
        {"that branch going again", [&] { right->setPausedInTree(false); }, true},
        {"its branch taken off the scene", [&] { right->removeFromParentAndCleanup(false); }, false},
        {"and put back", [&] { scene->addChild(right); }, true},
        {"the scene paused", [&] { scene->setPausedInTree(true); }, false},
        {"the scene going again", [&] { scene->setPausedInTree(false); }, true},
        {"itself paused", [&] { leaf->setPausedInTree(true); }, false},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(leaf->isActive(), step.active) << step.what;
        // The first question may work the answer out again, while the second may be answered from
        // the kept value, so both are checked.
        EXPECT_EQ(leaf->isActive(), step.active) << step.what << ", asked again";
    }
    right->removeFromParentAndCleanup(false);
    Node* orphan = Node::create();
    leaf->removeFromParentAndCleanup(false);
    orphan->addChild(leaf); // off every running scene: not running, never active
    EXPECT_FALSE(leaf->isActive());
}

// The anchor of a 50 by 20 child is at (25, 10), and the child sits at (10, 10) in its parent. The
// box therefore starts at x 10 - 25 = -15 and ends at y 10 - 10 + 20 = 20, in the parent's space
// and untouched by its scale.
TEST_F(NodeTest, BoundingBoxAndSpaceConversionFollowAncestors)
{
    Node* parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2.0f);
    Node* child = Node::create();
    child->setContentSize({50, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 10);
    parent->addChild(child);

    const Rect box = child->getBoundingBox();
    EXPECT_FLOAT_EQ(box.getMinX(), -15.0f);
    EXPECT_FLOAT_EQ(box.getMaxY(), 20.0f);
    // The anchor point itself: (10, 10) doubled by the parent's scale and moved by (100, 200)
    // gives (120, 220).
    const Vec2 world = child->convertToWorldSpace({25, 10});
    EXPECT_FLOAT_EQ(world.x, 120.0f);
    EXPECT_FLOAT_EQ(world.y, 220.0f);
    const Vec2 back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 25.0f, 1e-4);
    EXPECT_NEAR(back.y, 10.0f, 1e-4);

    child->setRotation3D({0, 180, 0}); // mirrored around its anchor
    // The left edge lies 25 left of the anchor and is mirrored to 25 right of it, so x is 35 in
    // the parent and 35 * 2 + 100 = 170 in the world.
    const Vec2 mirrored = child->convertToWorldSpace({0, 10});
    EXPECT_FLOAT_EQ(mirrored.x, 170.0f);
}

// By default a child gets the opacity handed to its parent, 255, and the parent's own 100 is left
// out. With cascading on the two combine: 255 * 100 / 255 = 100.
TEST_F(NodeTest, OpacityDoesNotCascadeUnlessAsked)
{
    // Writes the opacity it is given into its command, so the test can read exactly what visit
    // hands down.
    struct Marker : Node {
        void draw(DrawList& list, const AffineTransform& t, std::uint8_t opacity) override
        {
            list.add(DrawCommand::Kind::Solid, t, Size(1, 1)).color.a = opacity;
        }
    };
    Node* parent = Node::create();
    parent->setOpacity(100);
    Marker* child = new Marker();
    child->autorelease();
    parent->addChild(child);

    DrawList list;
    parent->visit(list, {}, 255);
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_EQ(list.commands()[0].color.a, 255);

    // Drawing adds to the list, so without clearing it the first command would still be the one
    // from the previous visit.
    list.clear();
    parent->setCascadeOpacityEnabled(true);
    parent->visit(list, {}, 255);
    EXPECT_EQ(list.commands()[0].color.a, 100);

    list.clear();
    parent->setVisible(false);
    // A hidden node skips its children as well: the only command came from the child.
    parent->visit(list, {}, 255);
    EXPECT_TRUE(list.commands().empty());
}

// Transforms are kept between frames and worked out again only for what changed: a tree changed through
// its setters after a first frame must draw exactly as the same tree built afresh with the final values.
struct Look {
    // Position, anchor and size are all non-zero, so each of them takes part in the transform and
    // a missed update shows.
    Vec2 position{100, 200};
    Vec2 anchor{0.5f, 0.5f};
    Vec2 scale{1, 1};
    Vec3 rotation;
    Size size{40, 30};
};
// The three nodes from top to bottom. Tests pick one by pointer to member.
struct Chain {
    Look root, middle, leaf;
};

// Sets every property, whereas the change table further down calls one setter at a time.
void apply(Node* node, const Look& look)
{
    node->setPosition(look.position);
    node->setAnchorPoint(look.anchor);
    node->setScale(look.scale.x, look.scale.y);
    node->setRotation3D(look.rotation);
    node->setContentSize(look.size);
}

// Only the root is owned. The other two pointers are good for as long as the root keeps its
// subtree.
struct Built {
    RefPtr<Node> root;
    Node* middle = nullptr;
    Node* leaf = nullptr;
};

Built build(const Chain& chain)
{
    Built built;
    built.root = Node::create();
    built.middle = Node::create();
    built.leaf = Sprite::create();
    static_cast<Sprite*>(built.leaf)->setTextureRect(Rect(0, 0, 10, 10)); // a solid: one command to compare
    built.root->addChild(built.middle);
    built.middle->addChild(built.leaf);
    // Applied after the texture rectangle is set, so the size from the look has the last word.
    apply(built.root.get(), chain.root);
    apply(built.middle, chain.middle);
    apply(built.leaf, chain.leaf);
    return built;
}

// Returns the transform that reaches the draw list, under an outer transform that is the identity
// by default. The size check is an EXPECT because a fatal assertion cannot be used in a function
// that returns a value, hence the fallback for an empty list.
AffineTransform drawnTransform(Node* root, const AffineTransform& placed = {})
{
    DrawList list;
    root->visit(list, placed, 255);
    EXPECT_EQ(list.commands().size(), 1u);
    return list.commands().empty() ? AffineTransform{} : list.commands()[0].transform;
}

// One change told twice: change edits the plain values for the tree built afresh, and set calls
// the matching setter on the tree that was already drawn.
struct LookChange {
    const char* name;
    Look Chain::*node;
    void (*change)(Look&);
    void (*set)(Node*, const Look&);
};

// Changes are made at the root, middle and leaf, but the leaf's transform is what is compared, so
// a change higher up must invalidate everything below it. The comparison is exact, since both
// trees should do the same arithmetic on the same numbers.
TEST_F(NodeTest, KeptTransformsFollowEveryChangeOfAnyAncestor)
{
    const LookChange changes[] = {
        {"position", &Chain::root, [](Look& l) { l.position = {7, -3}; }, [](Node* n, const Look& l) { n->setPosition(l.position); }},
        {"x", &Chain::middle, [](Look& l) { l.position.x = 55; }, [](Node* n, const Look& l) { n->setPositionX(l.position.x); }},
        {"anchor", &Chain::middle, [](Look& l) { l.anchor = {0, 1}; }, [](Node* n, const Look& l) { n->setAnchorPoint(l.anchor); }},
        {"scale", &Chain::root, [](Look& l) { l.scale = {2, 2}; }, [](Node* n, const Look& l) { n->setScale(l.scale.x); }},
        {"scaleY", &Chain::leaf, [](Look& l) { l.scale.y = 0.5f; }, [](Node* n, const Look& l) { n->setScaleY(l.scale.y); }},
        {"rotation", &Chain::middle, [](Look& l) { l.rotation.z = 30; }, [](Node* n, const Look& l) { n->setRotation(l.rotation.z); }},
        {"mirror", &Chain::root, [](Look& l) { l.rotation.y = 180; }, [](Node* n, const Look& l) { n->setRotation3D(l.rotation); }},
        {"size", &Chain::middle, [](Look& l) { l.size = {90, 10}; }, [](Node* n, const Look& l) { n->setContentSize(l.size); }},
    };
    for (const LookChange& c : changes) {
        SCOPED_TRACE(c.name);
        const Chain first;
        Chain last = first;
        c.change(last.*c.node);

        Built kept = build(first);
        // Without this first draw nothing would be kept yet, and a setter that forgot to
        // invalidate would go unnoticed.
        drawnTransform(kept.root.get()); // the first frame fills every node's kept transform
        Node* changed = c.node == &Chain::root ? kept.root.get() : c.node == &Chain::middle ? kept.middle : kept.leaf;
        c.set(changed, last.*c.node);
        Built fresh = build(last);
        EXPECT_EQ(drawnTransform(kept.root.get()), drawnTransform(fresh.root.get()));
        // The world transform is asked for separately, as it can be wrong even when the drawn one
        // is right.
        EXPECT_EQ(kept.leaf->getNodeToWorldTransform(), fresh.leaf->getNodeToWorldTransform());
    }
}

TEST_F(NodeTest, AKeptTransformFollowsTheTransformItIsPlacedUnder)
{
    // A transition draws a scene under a transform of its own that changes every frame.
    Built built = build(Chain{});
    const AffineTransform plain = drawnTransform(built.root.get());
    AffineTransform squeezed;
    squeezed.a = 0.5f;
    squeezed.tx = 160.0f;
    // The outer transform is applied last: a point that the plain tree draws at x 100 ends up at
    // 0.5 * 100 + 160 = 210.
    EXPECT_EQ(drawnTransform(built.root.get(), squeezed), squeezed.concat(plain));
    // Back under the identity the first result must return, so nothing of the outer transform may
    // stay behind in the kept ones.
    EXPECT_EQ(drawnTransform(built.root.get()), plain);
}

} // namespace
} // namespace anvil
