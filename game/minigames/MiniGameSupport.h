// What the mini-game screens share: their layout root, their scene, their claim-all touch listener, sounds.
#pragma once

#include <functional>
#include <string>

#include "engine/node/Node.h"
#include "engine/ui/Button.h"

namespace anvil {
class Animate;
class CallFunc;
class Scene;
class Sprite;
class Touch;
} // namespace anvil

class StringLang;

namespace minigame {

/// The tag and local z-order of a mini-game's layer in its scene.
constexpr int kLayerTag = 1;
constexpr int kLayerZOrder = 1;

/// Loads the screen's layout; an empty node (and a log line naming owner) when it does not load, so the
/// screen still runs.
[[nodiscard]] anvil::Node* loadRoot(const std::string& layoutName, const char* owner);

/// The layout's "ok_button", hidden until the game ends and answering with clicked; null when it has none.
anvil::Button* hiddenOkButton(anvil::Node* root, anvil::Widget::TouchCallback clicked);

/// Gives the layout root the visible size and lays its widgets out again.
void fitToScreen(anvil::Node* root);

/// A new scene holding layer with tag 1 at z-order 1; a scene without a game when layer is null.
[[nodiscard]] anvil::Scene* sceneWithLayer(anvil::Node* layer);

/// Installs on owner a swallowing one-by-one listener at its scene-graph priority that claims every
/// touch and hands each touch's start to began.
void claimEveryTouch(anvil::Node* owner, std::function<void(anvil::Touch*)> began);

/// Installs on owner a swallowing one-by-one listener at its scene-graph priority that claims the touches
/// starting inside target's box (target a child of owner) and calls touched for each; others pass on.
void claimTouchesOn(anvil::Node* owner, const anvil::Node* target, std::function<void()> touched);

/// Plays a sound effect once (pitch 1, pan 0, gain 1).
void playSound(const std::string& path);

/// An instant action that shows a picture file on sprite.
[[nodiscard]] anvil::CallFunc* showPicture(anvil::Sprite* sprite, const std::string& file);

/// The child named inner of the child named outer of root, as T; null when either is missing.
template <class T>
[[nodiscard]] T* childIn(const anvil::Node* root, const std::string& outer, const std::string& inner)
{
    const anvil::Node* parent = root != nullptr ? root->getChildByName(outer) : nullptr;
    return parent != nullptr ? parent->getChildByName<T>(inner) : nullptr;
}

/// Plays, once at delay seconds each, the frames named prefix + printf(pattern, i) for i from first to last
/// that the sprite-frame cache holds (a missing one logged and left out); null when it holds none of them.
[[nodiscard]] anvil::Animate* loadedFrameAnimation(const std::string& prefix, const char* pattern, int first,
                                                   int last, float delay);

/// The text of a slot of lang; empty without a table.
[[nodiscard]] std::string slotText(const StringLang* lang, int slot);

/// The point of a touch in node's own coordinates.
[[nodiscard]] anvil::Vec2 touchIn(const anvil::Node& node, const anvil::Touch& touch);

} // namespace minigame
