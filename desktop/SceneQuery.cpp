// Scene lookups for the host.
#include "desktop/SceneQuery.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/Engine.h"
#include "engine/node/ClippingNode.h"
#include "engine/node/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"

namespace host {
namespace {

/// Calls visit on every node whose whole ancestry is visible, in draw order (back to front).
template <typename Visit>
void visitVisibleInDrawOrder(anvil::Node* node, Visit& visit)
{
    // Returning here drops the whole subtree, which is how a visible child of a hidden parent is
    // left out.
    if (!node->isVisible()) return;
    const auto& children = node->getChildren();
    std::size_t i = 0;
    // Relies on children being sorted by z-order: with -1, 0 and 2, the -1 child comes first, then
    // the node itself, then 0 and 2.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) visitVisibleInDrawOrder(children[i], visit);
    visit(node);
    for (; i < children.size(); ++i) visitVisibleInDrawOrder(children[i], visit);
}

/// The scene a lookup searches: the incoming one while a transition runs.
anvil::Node* searchedScene(anvil::Node* root)
{
    // A null root fails the cast and is returned as null, so callers test the result before
    // walking.
    if (auto* transition = dynamic_cast<anvil::TransitionScene*>(root)) return transition->getInScene();
    return root;
}

bool onScreen(anvil::Vec2 point)
{
    const anvil::Vec2 origin = anvil::director().getVisibleOrigin();
    const anvil::Size size = anvil::director().getVisibleSize();
    return anvil::Rect(origin.x, origin.y, size.width, size.height).containsPoint(point);
}

/// Whether every clipping ancestor of node shows the scene point.
bool insideClippingAncestors(const anvil::Node* node, anvil::Vec2 point)
{
    // Starts at the parent: a node's own clipping limits its children, not itself.
    for (const anvil::Node* p = node->getParent(); p != nullptr; p = p->getParent()) {
        if (const auto* layout = dynamic_cast<const anvil::Layout*>(p)) {
            if (!layout->clipContainsPoint(point)) return false;
        } else if (const auto* clipping = dynamic_cast<const anvil::ClippingNode*>(p)) {
            if (!clipping->clipContainsPoint(point)) return false;
        }
    }
    return true;
}

} // namespace

void forEachVisibleNode(anvil::Node* root, const std::function<void(anvil::Node*)>& visit)
{
    root = searchedScene(root);
    if (root) visitVisibleInDrawOrder(root, visit);
}

anvil::Node* findVisibleNode(anvil::Node* root, const std::string& name)
{
    root = searchedScene(root);
    anvil::Node* found = nullptr;
    auto remember = [&](anvil::Node* node) {
        // Later nodes are drawn in front, so overwriting leaves the front-most match.
        if (node->getName() == name) found = node;
    };
    if (root) visitVisibleInDrawOrder(root, remember);
    return found;
}

anvil::Vec2 centreOf(const anvil::Node* node)
{
    const anvil::Size& size = node->getContentSize();
    // The middle is taken in the node's own space, (50, 20) for a 100 by 40 box, and then
    // converted, so scaling and rotation of ancestors are accounted for.
    return node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
}

bool centreInSight(const anvil::Node* node)
{
    const anvil::Vec2 centre = centreOf(node);
    return onScreen(centre) && insideClippingAncestors(node, centre);
}

std::vector<anvil::Button*> visibleButtonsTitled(anvil::Node* root, const std::string& title)
{
    root = searchedScene(root);
    std::vector<anvil::Button*> found;
    auto collect = [&](anvil::Node* node) {
        auto* button = dynamic_cast<anvil::Button*>(node);
        if (button == nullptr || button->getTitleText() != title) return;
        // Tested last because it walks up the ancestors; only buttons with the right title pay for
        // it.
        if (centreInSight(button)) found.push_back(button);
    };
    if (root) visitVisibleInDrawOrder(root, collect);
    return found;
}

std::vector<anvil::Button*> fromTopOfScreen(std::vector<anvil::Button*> buttons)
{
    // Stable, so buttons with the same centre keep their draw order. The list came by value; the
    // caller's own is not reordered.
    std::stable_sort(buttons.begin(), buttons.end(), [](const anvil::Button* a, const anvil::Button* b) {
        const anvil::Vec2 p = centreOf(a);
        const anvil::Vec2 q = centreOf(b);
        // Scene y grows upwards, so the larger y comes first. Centres (200, 300), (50, 100) and
        // (10, 300) end up as (10, 300), (200, 300), (50, 100). Rows are compared exactly: 300.5
        // precedes 300 whatever the x.
        return p.y != q.y ? p.y > q.y : p.x < q.x;
    });
    return buttons;
}

anvil::ScrollView* scrollViewAt(anvil::Node* root, anvil::Vec2 point)
{
    root = searchedScene(root);
    anvil::ScrollView* found = nullptr;
    auto remember = [&](anvil::Node* node) {
        auto* view = dynamic_cast<anvil::ScrollView*>(node);
        // The point must be inside the view and also inside what its clipping parents show. With
        // nested views the inner one is normally visited later and so wins.
        if (view != nullptr && view->hitTest(point) && view->isClippingParentContainsPoint(point)) found = view;
    };
    if (root) visitVisibleInDrawOrder(root, remember);
    return found;
}

anvil::Node* sceneLayer(anvil::Node* scene)
{
    scene = searchedScene(scene);
    // Null both for a missing scene and for one without a child tagged 1.
    return scene ? scene->getChildByTag(1) : nullptr;
}

} // namespace host
