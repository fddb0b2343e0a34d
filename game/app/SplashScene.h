// The splash layer: a loading bar while the services start and the sheets load, then the main scene.
#pragma once

#include "engine/node/Scene.h"

namespace anvil {
class LoadingBar;
}

/// Shown first; starts the services in their order, loads the sprite sheets and fades into the main scene.
class SplashScene : public anvil::Layer {
public:
    static anvil::Scene* createScene();
    static SplashScene* create();

    bool init() override;
    [[nodiscard]] const char* kindName() const override { return "SplashScene"; }

    [[nodiscard]] anvil::LoadingBar* getLoadingBar() const { return loadingBar; }

private:
    void startServices();
    void loadSpriteSheets();
    void goToMainScene();

    anvil::LoadingBar* loadingBar = nullptr;
};
