// The game's application object: launch, going to the background and coming back.
#pragma once

#include "engine/app/Application.h"

/// Created once by the native start-up hook; lives as long as the process.
class GameApp : public anvil::Application {
public:
    GameApp() = default;
    ~GameApp() override = default;

    void initSurfaceAttributes() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
