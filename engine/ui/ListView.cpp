// List views: item bookkeeping and the top-to-bottom layout.
#include "engine/ui/ListView.h"

#include <algorithm>
#include <cmath>

namespace anvil {

// Keeps an ordered list of item widgets alongside the children of the inner container and derives
// positions from list order, margin and gravity. The mutators change the list and the container
// together, then end in a layout pass, and another pass runs before drawing. That pass first drops
// entries whose parent is no longer the container, then sizes the container, then places the items
// from its top edge down.
ListView* ListView::create() { return anvil::create<ListView>(); }

ListView::ListView() = default;

ListView::~ListView() = default;

bool ListView::init()
{
    if (!ScrollView::init()) return false;
    setDirection(Direction::VERTICAL);
    return true;
}

void ListView::pushBackCustomItem(Widget* item) { insertCustomItem(item, items_.size()); }

void ListView::insertCustomItem(Widget* item, std::size_t index)
{
    // A widget already listed is ignored rather than moved, so no item can take up two rows.
    if (item == nullptr || items_.contains(item)) return;
    if (index > items_.size()) index = items_.size();
    items_.insert(index, item);
    // The item must be in the container before the layout pass, which would otherwise drop it from
    // the list as an orphan.
    ScrollView::addChild(item);
    doLayout();
}

Widget* ListView::getItem(std::size_t index) const { return index < items_.size() ? items_[index] : nullptr; }

long ListView::getIndex(const Widget* item) const
{
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i] == item) return static_cast<long>(i);
    return -1;
}

void ListView::setItemsMargin(float margin)
{
    margin_ = margin;
    doLayout();
}

void ListView::setGravity(Gravity gravity)
{
    gravity_ = gravity;
    doLayout();
}

void ListView::removeChild(Node* child, bool cleanup)
{
    if (auto* widget = dynamic_cast<Widget*>(child)) items_.eraseObject(widget);
    ScrollView::removeChild(child, cleanup);
    doLayout();
}

void ListView::removeAllChildrenWithCleanup(bool cleanup)
{
    items_.clear();
    ScrollView::removeAllChildrenWithCleanup(cleanup);
    doLayout();
}

void ListView::onSizeChanged()
{
    ScrollView::onSizeChanged();
    // The size can change before init has made the container.
    if (getInnerContainer()) doLayout();
}

void ListView::doLayout()
{
    Layout* container = getInnerContainer();
    if (container == nullptr) return;
    // Items taken out of the container directly (removeFromParent on the item) leave the list too.
    for (std::size_t i = items_.size(); i-- > 0;)
        if (items_[i]->getParent() != container) items_.erase(i);

    float total = 0.0f;
    // A negative scale mirrors an item but still takes up room, hence the absolute value.
    for (Widget* item : items_) total += std::fabs(item->getContentSize().height * item->getScaleY());
    // Margins go between items only: heights 20, 30 and 50 with margin 10 give 100 + 20 = 120. The
    // empty check also keeps the unsigned size() - 1 from wrapping.
    if (!items_.empty()) total += margin_ * static_cast<float>(items_.size() - 1);
    const Size inner(getContentSize().width, total);
    setInnerContainerSize(inner);

    // Read back instead of using total, because the container is never smaller than the view: a
    // total of 120 in a view 200 high gives 200, so a short list starts at the top.
    const float innerHeight = container->getContentSize().height;
    const float innerWidth = container->getContentSize().width;
    float top = innerHeight;
    for (Widget* item : items_) {
        const float width = std::fabs(item->getContentSize().width * item->getScaleX());
        const float height = std::fabs(item->getContentSize().height * item->getScaleY());
        const Vec2& anchor = item->getAnchorPoint();
        float left = 0.0f;
        if (gravity_ == Gravity::CENTER_HORIZONTAL) left = (innerWidth - width) * 0.5f;
        if (gravity_ == Gravity::RIGHT) left = innerWidth - width;
        // Turns the item's box into the position of its anchor point. With top 200, height 20 and
        // anchor.y 0.5, y is 200 - 20 + 10 = 190; with margin 10 the next item's top is 170.
        const Vec2 position(left + anchor.x * width, top - height + anchor.y * height);
        if (!(item->getPosition() == position)) item->setPosition(position);
        top -= height + margin_;
    }
}

void ListView::visit(DrawList& list, const AffineTransform& parentTransform, std::uint8_t parentOpacity)
{
    doLayout();
    ScrollView::visit(list, parentTransform, parentOpacity);
}

} // namespace anvil
