// List views: scaled rows stacked from the top, drag scrolling, and rows hidden by the clip.
#include <string>

#include <gtest/gtest.h>

#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/SceneFixture.h"

namespace anvil {
namespace {

class ListViewTest : public testing::SceneTest {
protected:
    ListViewTest()
    {
        engine->textures().addPlaceholder("Assets/test/row.png", Size(780, 150));
        engine->textures().addPlaceholder("Assets/test/buy.png", Size(200, 70));
        list = ListView::create();
        list->setContentSize(Size(640, 400));
        list->setPosition(0, 100);
        scene->addChild(list);
    }

    /// A row as the game builds it: background picture, anchor (0, 0), scale 0.82.
    ImageView* row()
    {
        ImageView* r = ImageView::create("Assets/test/row.png");
        r->setAnchorPoint(Vec2(0, 0));
        r->setScale(0.82f);
        return r;
    }

    ListView* list = nullptr;
};

TEST_F(ListViewTest, ScaledRowsStackFromTheTop)
{
    for (int i = 0; i < 4; ++i) list->pushBackCustomItem(row());
    const float rowHeight = 150 * 0.82f; // 123
    ASSERT_EQ(list->getItems().size(), 4u);
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, 4 * rowHeight);
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().width, 640);

    // The first row's top edge is the view's top edge; each next row sits right under the one before.
    for (std::size_t i = 0; i < 4; ++i) {
        const Rect box = list->getItem(i)->getBoundingBox();
        EXPECT_FLOAT_EQ(box.getMaxY(), 4 * rowHeight - static_cast<float>(i) * rowHeight) << i;
        EXPECT_NEAR(box.getMidX(), 320, 0.01) << i; // centred: 780 × 0.82 = 639.6
    }
    const Vec2 firstTop = list->getItem(0)->convertToWorldSpace(Vec2(0, 150));
    EXPECT_FLOAT_EQ(firstTop.y, 500);
    EXPECT_EQ(list->getItem(9), nullptr);
}

TEST_F(ListViewTest, InsertAtIndexAndMargins)
{
    ImageView* a = row();
    ImageView* b = row();
    list->setContentSize(Size(640, 200)); // smaller than the three items
    Layout* header = Layout::create();
    header->setContentSize(Size(640, 50));
    list->pushBackCustomItem(a);
    list->pushBackCustomItem(b);
    list->insertCustomItem(header, 0);
    list->setItemsMargin(10);

    EXPECT_EQ(list->getItem(0), header);
    EXPECT_EQ(list->getIndex(b), 2);
    const float rowHeight = 150 * 0.82f;
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, 50 + 2 * rowHeight + 2 * 10);
    EXPECT_FLOAT_EQ(a->getBoundingBox().getMaxY(), b->getBoundingBox().getMaxY() + rowHeight + 10);
}

TEST_F(ListViewTest, RowsTakenOutDirectlyLeaveTheListAndTheRestCloseUp)
{
    ImageView* rows[4] = {row(), row(), row(), row()};
    for (ImageView* r : rows) list->pushBackCustomItem(r);
    rows[0]->removeFromParent();
    rows[2]->removeFromParent();
    draw(); // the list lays out as it is drawn

    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(list->getItem(0), rows[1]);
    EXPECT_EQ(list->getItem(1), rows[3]);
    const float rowHeight = 150 * 0.82f;
    EXPECT_FLOAT_EQ(rows[1]->getBoundingBox().getMaxY(), list->getInnerContainerSize().height);
    EXPECT_FLOAT_EQ(rows[3]->getBoundingBox().getMaxY(), list->getInnerContainerSize().height - rowHeight);
}

TEST_F(ListViewTest, ShortListFillsTheViewFromTheTop)
{
    list->pushBackCustomItem(row());
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, 400); // never smaller than the view
    EXPECT_FLOAT_EQ(list->getItem(0)->getBoundingBox().getMaxY(), 400);
    list->scrollBy(Vec2(0, 200)); // nothing to scroll
    EXPECT_EQ(list->getScrollOffset(), Vec2());
}

TEST_F(ListViewTest, DraggingScrollsWithinRange)
{
    for (int i = 0; i < 10; ++i) list->pushBackCustomItem(row()); // 1230 high in a 400 view
    drag(Vec2(320, 200), Vec2(320, 500));
    EXPECT_FLOAT_EQ(list->getScrollOffset().y, 300);
    drag(Vec2(320, 200), Vec2(320, 450));
    drag(Vec2(320, 200), Vec2(320, 450));
    drag(Vec2(320, 200), Vec2(320, 450));
    EXPECT_FLOAT_EQ(list->getScrollOffset().y, 830); // clamped at the bottom: 1230 - 400
    drag(Vec2(320, 450), Vec2(320, 100));
    drag(Vec2(320, 450), Vec2(320, 100));
    drag(Vec2(320, 450), Vec2(320, 100));
    EXPECT_FLOAT_EQ(list->getScrollOffset().y, 0);
    // The last row's bottom meets the view's bottom when scrolled to the end.
    list->scrollToBottom();
    EXPECT_FLOAT_EQ(list->getItem(9)->convertToWorldSpace(Vec2()).y, 100);
}

TEST_F(ListViewTest, DragThatBeginsOnARowButtonScrollsAndCancelsThePress)
{
    std::string events;
    for (int i = 0; i < 10; ++i) {
        ImageView* r = row();
        Button* buy = Button::create("Assets/test/buy.png");
        buy->setPosition(320, 75);
        buy->addTouchEventListener([&events](Ref*, Widget::TouchEventType type) {
            events += type == Widget::TouchEventType::ENDED ? "ended " : type == Widget::TouchEventType::CANCELED ? "cancelled " : "";
        });
        r->addChild(buy);
        list->pushBackCustomItem(r);
    }
    const Vec2 onFirstButton = list->getItem(0)->getChildren()[0]->convertToWorldSpace(Vec2(100, 35));
    tap(onFirstButton);
    EXPECT_EQ(events, "ended ");
    EXPECT_FLOAT_EQ(list->getScrollOffset().y, 0);

    events.clear();
    drag(onFirstButton, onFirstButton + Vec2(0, 120));
    EXPECT_EQ(events, "cancelled ");
    EXPECT_FLOAT_EQ(list->getScrollOffset().y, 120);

    events.clear();
    tap(onFirstButton + Vec2(0, 120)); // the first row has scrolled out of the view's top
    EXPECT_EQ(events, "");

    const Vec2 onSecondButton = list->getItem(1)->getChildren()[0]->convertToWorldSpace(Vec2(100, 35));
    engine->events().touchBegan(1, onSecondButton); // a small wobble is still a press
    engine->events().touchMoved(1, onSecondButton + Vec2(3, 4));
    engine->events().touchEnded(1, onSecondButton + Vec2(3, 4));
    EXPECT_EQ(events, "ended ");
    EXPECT_FLOAT_EQ(list->getScrollOffset().y, 120);
}

TEST_F(ListViewTest, RowsScrolledOutOfTheViewCannotBeTouched)
{
    int touches = 0;
    for (int i = 0; i < 10; ++i) {
        ImageView* r = row();
        r->setTouchEnabled(true);
        r->addTouchEventListener([&touches](Ref*, Widget::TouchEventType type) {
            if (type == Widget::TouchEventType::ENDED) ++touches;
        });
        list->pushBackCustomItem(r);
    }
    // Row 4 lies below the view's bottom edge (y 100) before any scrolling.
    const Vec2 hiddenRow = list->getItem(4)->convertToWorldSpace(Vec2(390, 75));
    ASSERT_LT(hiddenRow.y, 100);
    tap(hiddenRow);
    EXPECT_EQ(touches, 0);

    const auto& commands = draw();
    ASSERT_FALSE(commands.empty());
    for (const DrawCommand& c : commands) EXPECT_EQ(c.clipRect, Rect(0, 100, 640, 400));
}

} // namespace
} // namespace anvil
