// Scene lookups for the host.
#include "desktop/SceneQuery.h"

#include "engine/director/Transition.h"
#include "engine/node/Node.h"

namespace host {
namespace {

void searchInDrawOrder(anvil::Node* node, const std::string& name, anvil::Node*& found)
{
    if (!node->isVisible()) return;
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) searchInDrawOrder(children[i], name, found);
    if (node->getName() == name) found = node;
    for (; i < children.size(); ++i) searchInDrawOrder(children[i], name, found);
}

} // namespace

anvil::Node* findVisibleNode(anvil::Node* root, const std::string& name)
{
    if (auto* transition = dynamic_cast<anvil::TransitionScene*>(root)) root = transition->getInScene();
    anvil::Node* found = nullptr;
    if (root) searchInDrawOrder(root, name, found);
    return found;
}

anvil::Node* sceneLayer(anvil::Node* scene)
{
    if (auto* transition = dynamic_cast<anvil::TransitionScene*>(scene)) scene = transition->getInScene();
    return scene ? scene->getChildByTag(1) : nullptr;
}

} // namespace host
