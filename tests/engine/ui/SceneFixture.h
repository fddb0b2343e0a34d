// An engine with a running scene and the game's resource folder, for drawable-node and widget tests.
#pragma once

#include <span>
#include <vector>

#include "engine/LogCapture.h"
#include "engine/core/EngineFixture.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/node/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/DrawList.h"

namespace anvil::testing {

class SceneTest : public EngineTest {
protected:
    SceneTest()
    {
        engine->files().addSearchPath("res");
        scene = Scene::create();
        engine->director().runWithScene(scene);
    }

    /// What the running scene draws now.
    std::span<const DrawCommand> draw()
    {
        engine->director().drawFrame();
        return engine->director().lastDrawList().commands();
    }

    void tap(Vec2 at, int id = 1)
    {
        engine->events().touchBegan(id, at);
        engine->events().touchEnded(id, at);
    }

    void drag(Vec2 from, Vec2 to, int id = 1)
    {
        engine->events().touchBegan(id, from);
        engine->events().touchMoved(id, Vec2((from.x + to.x) * 0.5f, (from.y + to.y) * 0.5f));
        engine->events().touchMoved(id, to);
        engine->events().touchEnded(id, to);
    }

    LogCapture logs;
    Scene* scene = nullptr;
};

} // namespace anvil::testing
