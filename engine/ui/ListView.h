// A vertical scroll view that stacks its item widgets top to bottom.
#pragma once

#include "engine/ui/ScrollView.h"

namespace anvil {

/// Lays its items out from the top down, each by its scaled bounding box with a margin between them,
/// and grows its inner container to hold them all; drags scroll the list.
class ListView : public ScrollView {
public:
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL };

    static ListView* create();

    ListView();
    ~ListView() override;
    bool init() override;

    void pushBackCustomItem(Widget* item);
    /// Inserts at index; an index past the end appends.
    void insertCustomItem(Widget* item, std::size_t index);
    [[nodiscard]] const RefVector<Widget>& getItems() const { return items_; }
    /// The item at index, or null.
    [[nodiscard]] Widget* getItem(std::size_t index) const;
    /// The item's position in the list, or -1.
    [[nodiscard]] long getIndex(const Widget* item) const;

    void setItemsMargin(float margin);
    [[nodiscard]] float getItemsMargin() const { return margin_; }
    void setGravity(Gravity gravity);
    [[nodiscard]] Gravity getGravity() const { return gravity_; }

    /// Places every item now; also done before each draw, so items that change size or scale follow.
    void doLayout();

    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void visit(DrawList& list, const AffineTransform& parentTransform, std::uint8_t parentOpacity) override;
    [[nodiscard]] const char* kindName() const override { return "ListView"; }

protected:
    void onSizeChanged() override;

private:
    RefVector<Widget> items_;
    float margin_ = 0.0f;
    Gravity gravity_ = Gravity::CENTER_HORIZONTAL;
};

} // namespace anvil
