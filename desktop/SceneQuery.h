// Looking things up in the running scene from outside the game: by name, visible only.
#pragma once

#include <string>

namespace anvil {
class Node;
}

namespace host {

/// The front-most node of that name in the tree whose whole ancestry is visible, or null.
anvil::Node* findVisibleNode(anvil::Node* root, const std::string& name);

/// The layer the scene shows (its child with tag 1), looking through a running transition.
anvil::Node* sceneLayer(anvil::Node* scene);

} // namespace host
