// What the mini-game screens share: their layout root, their scene, their claim-all touch listener, sounds.
#include "game/minigames/MiniGameSupport.h"

#include "engine/Engine.h"
#include "engine/action/InstantActions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "game/text/StringLang.h"

namespace minigame {

anvil::Node* loadRoot(const std::string& layoutName, const char* owner)
{
    anvil::Node* root = anvil::layouts().load(layoutName);
    if (root == nullptr) {
        anvil::log("%s: the layout \"%s\" could not be loaded", owner, layoutName.c_str());
        root = anvil::Node::create();
    }
    return root;
}

void fitToScreen(anvil::Node* root)
{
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
        return true;
    };
    anvil::events().addEventListenerWithSceneGraphPriority(listener, owner);
}

void playSound(const std::string& path) { anvil::audio().playEffect(path, false, 1.0f, 0.0f, 1.0f); }

anvil::CallFunc* showPicture(anvil::Sprite* sprite, const std::string& file)
{
    return anvil::CallFunc::create([sprite, file] { sprite->setTexture(file); });
}

std::string slotText(const StringLang* lang, int slot)
{
    return lang != nullptr ? lang->getText(static_cast<std::size_t>(slot)) : std::string();
}

anvil::Vec2 touchIn(const anvil::Node& node, const anvil::Touch& touch)
{
    return node.convertToNodeSpace(touch.getLocation());
}

} // namespace minigame
