// Scenes and layers take the visible size.
#include "engine/node/Scene.h"

#include "engine/Engine.h"
#include "engine/director/Director.h"

namespace anvil {

// Both kinds of node size themselves once, in init, from the director's visible size, and only
// after Node::init has succeeded; nothing here follows later size changes.
Scene* Scene::create() { return anvil::create<Scene>(); }

bool Scene::init()
{
    if (!Node::init()) return false;
    setContentSize(director().getVisibleSize());
    return true;
}

Layer* Layer::create() { return anvil::create<Layer>(); }

bool Layer::init()
{
    if (!Node::init()) return false;
    setContentSize(director().getVisibleSize());
    return true;
}

} // namespace anvil
