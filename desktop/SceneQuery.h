// Looking things up in the running scene from outside the game: by name or title, visible only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace anvil {
class Button;
class Node;
class ScrollView;
} // namespace anvil

namespace host {

/// Calls visit on every node whose whole ancestry is visible, back to front; during a transition, in the
/// incoming scene.
void forEachVisibleNode(anvil::Node* root, const std::function<void(anvil::Node*)>& visit);

/// The front-most node of that name in the tree whose whole ancestry is visible, or null.
anvil::Node* findVisibleNode(anvil::Node* root, const std::string& name);

/// Every button titled exactly title that a player can see: its whole ancestry visible and its centre on
/// screen, inside every clipping ancestor. In draw order, back to front.
std::vector<anvil::Button*> visibleButtonsTitled(anvil::Node* root, const std::string& title);

/// The same buttons ordered as the eye reads the screen: top to bottom, then left to right.
std::vector<anvil::Button*> fromTopOfScreen(std::vector<anvil::Button*> buttons);

/// The centre of a node's box in scene points.
anvil::Vec2 centreOf(const anvil::Node* node);

/// Whether a player can see the node's centre: on screen and inside every clipping ancestor (a scroll
/// view shows only its window onto what it holds).
bool centreInSight(const anvil::Node* node);

/// The front-most scroll view (list views included) that shows the scene point, or null.
anvil::ScrollView* scrollViewAt(anvil::Node* root, anvil::Vec2 point);

/// The layer the scene shows (its child with tag 1), looking through a running transition.
anvil::Node* sceneLayer(anvil::Node* scene);

} // namespace host
