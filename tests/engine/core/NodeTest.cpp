// The node tree: draw order, lookups, removal and deferred release.
#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/node/Node.h"
#include "engine/node/Scene.h"
#include "engine/render/DrawList.h"
#include "EngineFixture.h"

namespace anvil {
namespace {

using NodeTest = testing::EngineTest;

Node* named(const char* name, int z = 0)
{
    Node* node = Node::create();
    node->setName(name);
    node->setLocalZOrder(z);
    return node;
}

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

    parent->getChildByName("b")->setLocalZOrder(10);
    order.clear();
    for (Node* child : parent->getChildren()) order += child->getName();
    EXPECT_EQ(order, "dacb");
}

TEST_F(NodeTest, LookupsSeeDirectChildrenOnly)
{
    Node* root = Node::create();
    Node* car = named("car");
    root->addChild(car);
    car->addChild(named("car")); // the cart's body bears the cart's name
    car->addChild(named("seller"));
    EXPECT_EQ(root->getChildByName("car"), car);
    EXPECT_EQ(root->getChildByName("seller"), nullptr);
    EXPECT_NE(car->getChildByName("car"), car);
    EXPECT_NE(root->findDescendant("seller"), nullptr);

    Node* tagged = Node::create();
    root->addChild(tagged, 0, 100);
    EXPECT_EQ(root->getChildByTag(100), tagged);
    EXPECT_EQ(root->getChildByTag(200), nullptr);
    EXPECT_EQ(root->getChildByName<Scene>("car"), nullptr);
}

TEST_F(NodeTest, RemovedChildLivesUntilTheEndOfTheFrame)
{
    Node* parent = Node::create();
    parent->retain();
    RefPtr<Node> watcher;
    {
        Node* child = Node::create();
        parent->addChild(child);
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
    const Vec2 world = child->convertToWorldSpace({25, 10});
    EXPECT_FLOAT_EQ(world.x, 120.0f);
    EXPECT_FLOAT_EQ(world.y, 220.0f);
    const Vec2 back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 25.0f, 1e-4);
    EXPECT_NEAR(back.y, 10.0f, 1e-4);

    child->setRotation3D({0, 180, 0}); // mirrored around its anchor
    const Vec2 mirrored = child->convertToWorldSpace({0, 10});
    EXPECT_FLOAT_EQ(mirrored.x, 170.0f);
}

TEST_F(NodeTest, OpacityDoesNotCascadeUnlessAsked)
{
    struct Marker : Node {
        void draw(DrawList& list, const AffineTransform& t, std::uint8_t opacity) override
        {
            DrawCommand c;
            c.transform = t;
            c.color.a = opacity;
            list.add(c);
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

    list.clear();
    parent->setCascadeOpacityEnabled(true);
    parent->visit(list, {}, 255);
    EXPECT_EQ(list.commands()[0].color.a, 100);

    list.clear();
    parent->setVisible(false);
    parent->visit(list, {}, 255);
    EXPECT_TRUE(list.commands().empty());
}

} // namespace
} // namespace anvil
