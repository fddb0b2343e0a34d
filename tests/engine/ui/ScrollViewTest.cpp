// Scroll views: children live in the inner container, lookups search it, drags move it.
#include <gtest/gtest.h>

#include "engine/ui/ScrollView.h"
#include "engine/ui/SceneFixture.h"
#include "engine/ui/Text.h"

namespace anvil {
namespace {

// Checks where a scroll view puts its children, how drags move its content and what a resize
// keeps. The fixture's view is 300 high over a container of 900, so the container's y runs from
// -600, with the top of the content showing, to 0, with the bottom showing. The scroll offset
// measures the same travel from the top, starting at 0.
class ScrollViewTest : public testing::SceneTest {
protected:
    ScrollViewTest()
    {
        view = ScrollView::create();
        view->setContentSize(Size(600, 300));
        view->setInnerContainerSize(Size(600, 900));
        scene->addChild(view);
    }

    ScrollView* view = nullptr;
};

TEST_F(ScrollViewTest, ChildrenGoIntoTheContainerAndAreFoundByName)
{
    Text* total = Text::create("Total Coins: 0", "Assets/Font/ADLIB.TTF", 30);
    view->addChild(total, 0, "stat_total_income");
    Node* nested = Node::create();
    Text* deep = Text::create("deep", "f.ttf", 10);
    deep->setName("stat_deep");
    nested->addChild(deep);
    view->addChild(nested);

    EXPECT_EQ(total->getParent(), view->getInnerContainer());
    EXPECT_EQ(view->getChildrenCount(), 1u); // only the container itself
    EXPECT_EQ(view->getChildByName("stat_total_income"), total);
    EXPECT_EQ(view->getChildByName<Text>("stat_total_income"), total);
    EXPECT_EQ(view->getChildByName("stat_deep"), nullptr); // direct children of the container only
    EXPECT_EQ(view->findDescendant("stat_deep"), deep);

    // Removal is passed on to the container just as adding is, since the container is the child's
    // real parent.
    view->removeChild(total);
    EXPECT_EQ(view->getChildByName("stat_total_income"), nullptr);
    // Empties the container but keeps it, so the view can take new children afterwards.
    view->removeAllChildren();
    EXPECT_EQ(view->getInnerContainer()->getChildrenCount(), 0u);
    EXPECT_EQ(view->getChildrenCount(), 1u);
}

TEST_F(ScrollViewTest, ContentStartsAtTheTopAndDragsWithinRange)
{
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -600));
    drag(Vec2(300, 100), Vec2(300, 250));
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -450));
    // The 190 upwards counts and the 100 to the left does not: -450 + 190 = -260.
    drag(Vec2(300, 100), Vec2(200, 290)); // sideways motion is ignored by a vertical view
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -260));
    // 280 more would reach 20, so the container stops at 0.
    drag(Vec2(300, 10), Vec2(300, 290));
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
    drag(Vec2(300, 10), Vec2(300, 500)); // beyond the view: still only to the end
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, HiddenViewDoesNotScroll)
{
    view->setVisible(false);
    drag(Vec2(300, 100), Vec2(300, 250));
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -600));
}

TEST_F(ScrollViewTest, GrowingTheContentKeepsWhatIsAtTheTop)
{
    view->scrollBy(Vec2(0, 100));
    // The top position is now 300 - 1200 = -900, and the kept offset of 100 puts the container at
    // -800.
    view->setInnerContainerSize(Size(600, 1200));
    EXPECT_EQ(view->getScrollOffset(), Vec2(0, 100));
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -800));
    // Content as large as the view leaves no range, so the offset of 100 is lost too.
    view->setInnerContainerSize(Size(100, 100)); // smaller than the view: the view's size
    EXPECT_EQ(view->getInnerContainerSize(), Size(600, 300));
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
}

} // namespace
} // namespace anvil
