// The splash layer: a loading bar while the services start and the sheets load, then the main scene.
#pragma once

#include "engine/node/Scene.h"

namespace anvil {
class LoadingBar;
}
namespace kit {
class Services;
}

/// Shown first; starts the services in their order, loads the sprite sheets and fades into the main scene.
class SplashScene : public anvil::Layer {
public:
    static anvil::Scene* createScene();
    static SplashScene* create();

    bool init() override;
    [[nodiscard]] const char* kindName() const override { return "SplashScene"; }

    [[nodiscard]] anvil::LoadingBar* getLoadingBar() const { return loadingBar; }

    /// Starts the services one after another, advancing the bar: 10, 20, 25, 30, 35, 40, 45, 50.
    static void startServices(kit::Services& services, anvil::LoadingBar& bar);

    /// Loads the game's three sprite sheets (the forge, the monster and the slash) into the frame cache.
    static void loadSpriteSheets();

private:
    void goToMainScene();

    anvil::LoadingBar* loadingBar = nullptr;
};
