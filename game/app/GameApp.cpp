// Launch, background and return of the game.
#include "game/app/GameApp.h"

#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/director/View.h"
#include "engine/platform/FileUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "game/app/SplashScene.h"
#include "game/scene/MainScene.h"

MainScene* GameApp::findMainScene(anvil::Scene* scene)
{
    if (scene == nullptr) return nullptr;
    if (auto* transition = dynamic_cast<anvil::TransitionScene*>(scene)) scene = transition->getInScene();
    return scene ? dynamic_cast<MainScene*>(scene->getChildByTag(MainScene::kLayerTag)) : nullptr;
}

void GameApp::initSurfaceAttributes()
{
    anvil::Application::setSurfaceAttributes({8, 8, 8, 8, 24, 8});
}

void GameApp::setUpDirector()
{
    anvil::Director& director = anvil::director();
    if (director.getView() == nullptr) {
        director.setView(anvil::View::createWithRect("Klonkwerk", anvil::Rect(0, 0, 640, 1136), 1.0f));
    }
    director.getView()->setDesignResolutionSize(640, 1136, anvil::ResolutionPolicy::FixedWidth);
    director.setAnimationInterval(1.0f / 30.0f);
    anvil::files().addSearchPath("res");
}

bool GameApp::applicationDidFinishLaunching()
{
    setUpDirector();
    anvil::director().runWithScene(SplashScene::createScene());
    return true;
}

void GameApp::applicationDidEnterBackground()
{
    // The platform may end the app while it is away: the coins of the last second go to disk first. The
    // scene asked is the one that is coming in, never one frozen on its way out of an area switch.
    MainScene* scene = findMainScene(anvil::director().getPendingScene());
    if (scene == nullptr) scene = findMainScene(anvil::director().getRunningScene());
    if (scene != nullptr) scene->saveEconomy();
    anvil::director().stopAnimation();
    anvil::audio().pauseAllEffects();
    anvil::audio().pauseBackgroundMusic();
    // Whatever the last frame set must be on disk before the platform may kill us.
    anvil::store().commit();
}

void GameApp::applicationWillEnterForeground()
{
    anvil::Director& director = anvil::director();
    director.startAnimation();
    // The scene that is about to be played gets the call: one whose change is still pending, then one
    // coming in through a running transition. A main scene on its way out must not pay the new area's
    // time into its own economy.
    MainScene* scene = findMainScene(director.getPendingScene());
    if (scene == nullptr) scene = findMainScene(director.getRunningScene());
    if (scene != nullptr) scene->appResume();
    anvil::audio().resumeAllEffects();
    anvil::audio().resumeBackgroundMusic();
}
