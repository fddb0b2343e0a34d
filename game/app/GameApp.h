// The game's application object: launch, going to the background and coming back.
#pragma once

#include "engine/app/Application.h"

namespace anvil {
class Scene;
}
class MainScene;

/// Created once by the native start-up hook; lives as long as the process.
class GameApp : public anvil::Application {
public:
    GameApp() = default;
    ~GameApp() override = default;

    void initSurfaceAttributes() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    /// What the launch sets up before its first scene: the view, the design size, the frame interval and
    /// the search path. A host that opens a scene of its own calls it in place of the launch.
    static void setUpDirector();

    /// The main scene shown by scene, looking through a running transition to the scene coming in;
    /// null for any other layer (the splash layer bears tag 1 too).
    [[nodiscard]] static MainScene* findMainScene(anvil::Scene* scene);
};
