// What the mini-game screens share: their layout root, their scene, their claim-all touch listener, sounds.
#include "game/minigames/MiniGameSupport.h"

#include "engine/Engine.h"
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/action/Animate.h"
#include "engine/action/InstantActions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/text/StringLang.h"

namespace minigame {

// Sets up the common parts of a mini-game screen through the engine's shared services and keeps no
// state of its own. The root comes first: the button lookup and the relayout work on it unchecked,
// which is why a failed load still yields a plain node. The two touch helpers differ in reach, one
// claiming each touch and the other only those that start on a target. Callbacks are moved into
// their listeners and live as long as those do.
anvil::Node* loadRoot(const std::string& layoutName, const char* owner)
{
    anvil::Node* root = anvil::layouts().load(layoutName);
    if (root == nullptr) {
        anvil::log("%s: the layout \"%s\" could not be loaded", owner, layoutName.c_str());
        root = anvil::Node::create();
    }
    return root;
}

// A layout without the button is no error: the caller gets null and has to test it before showing
// the button.
anvil::Button* hiddenOkButton(anvil::Node* root, anvil::Widget::TouchCallback clicked)
{
    auto* okButton = root->getChildByName<anvil::Button>("ok_button");
    if (okButton != nullptr) {
        okButton->addTouchEventListener(std::move(clicked));
        okButton->setVisible(false);
    }
    return okButton;
}

void fitToScreen(anvil::Node* root)
{
    // The size comes before the relayout so that the widgets are placed against the visible size
    // and not the one the layout was loaded with.
    root->setContentSize(anvil::director().getVisibleSize());
    anvil::layouts().relayout(root);
}

anvil::Scene* sceneWithLayer(anvil::Node* layer)
{
    anvil::Scene* scene = anvil::Scene::create();
    if (scene != nullptr && layer != nullptr) scene->addChild(layer, kLayerZOrder, kLayerTag);
    return scene;
}

void claimEveryTouch(anvil::Node* owner, std::function<void(anvil::Touch*)> began)
{
    anvil::TouchListener* listener = anvil::TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [began = std::move(began)](anvil::Touch* touch) {
        if (began) began(touch);
        // The touch is claimed even when began is empty, so nodes behind owner stay blocked either
        // way.
        return true;
    };
    anvil::events().addEventListenerWithSceneGraphPriority(listener, owner);
}

void claimTouchesOn(anvil::Node* owner, const anvil::Node* target, std::function<void()> touched)
{
    anvil::TouchListener* listener = anvil::TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [owner, target, touched = std::move(touched)](anvil::Touch* touch) {
        // A bounding box is in its parent's coordinates, so the touch is converted into owner's
        // space, not target's. The listener holds plain pointers, so target must live as long as
        // it does.
        if (!target->getBoundingBox().containsPoint(touchIn(*owner, *touch))) return false;
        if (touched) touched();
        return true;
    };
    anvil::events().addEventListenerWithSceneGraphPriority(listener, owner);
}

void playSound(const std::string& path) { anvil::audio().playEffect(path, false, 1.0f, 0.0f, 1.0f); }

anvil::CallFunc* showPicture(anvil::Sprite* sprite, const std::string& file)
{
    return anvil::CallFunc::create([sprite, file] { sprite->setTexture(file); });
}

anvil::Animate* loadedFrameAnimation(const std::string& prefix, const char* pattern, int first, int last,
                                     float delay)
{
    std::vector<std::string> frames;
    // Both ends count: 0 to 4 asks for five frames, and a last below first asks for none and ends
    // in null.
    for (int i = first; i <= last; ++i) {
        char suffix[32];
        // The pattern must take exactly one int, and a suffix longer than 31 characters is cut.
        std::snprintf(suffix, sizeof suffix, pattern, i);
        std::string frame = prefix + suffix;
        if (anvil::spriteFrames().hasFrame(frame)) {
            frames.push_back(std::move(frame));
        } else {
            anvil::log("the frame \"%s\" is not loaded; its animation goes without it", frame.c_str());
        }
    }
    if (frames.empty()) return nullptr;
    return anvil::Animate::create(anvil::Animation::create(std::move(frames), delay));
}

std::string slotText(const StringLang* lang, int slot)
{
    // The slot has to be 0 or more, since the cast turns a negative one into a huge index.
    return lang != nullptr ? lang->getText(static_cast<std::size_t>(slot)) : std::string();
}

anvil::Vec2 touchIn(const anvil::Node& node, const anvil::Touch& touch)
{
    return node.convertToNodeSpace(touch.getLocation());
}

} // namespace minigame
