// The splash screen.
#include "game/app/SplashScene.h"

#include "engine/Engine.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "game/scene/MainScene.h"
#include "services/Services.h"

// Wraps the splash layer in a scene and does the loading inside init: the layout is built, the
// services are started and the sheets are read before init returns. A delayed action then fills
// the bar and fades to the main scene. The service start and that last step share the loading bar,
// so init settles it before either can run.
anvil::Scene* SplashScene::createScene()
{
    anvil::Scene* scene = anvil::Scene::create();
    if (SplashScene* layer = SplashScene::create()) scene->addChild(layer, 1, 1);
    return scene;
}

SplashScene* SplashScene::create() { return anvil::create<SplashScene>(); }

bool SplashScene::init()
{
    if (!anvil::Layer::init()) return false;

    anvil::Node* root = anvil::layouts().load("SplashScene");
    if (root == nullptr) {
        anvil::log("SplashScene: the layout \"SplashScene\" could not be loaded");
        // An empty node keeps the rest of init working; the bar lookup below then finds nothing
        // and a plain bar is made.
        root = anvil::Node::create();
    }
    if (auto* background = root->getChildByName<anvil::Layout>("loading_bg")) {
        loadingBar = background->getChildByName<anvil::LoadingBar>("loading");
    }
    // From here on the bar must not be null: startServices takes it by reference and goToMainScene
    // uses it without a check.
    if (loadingBar == nullptr) {
        anvil::log("SplashScene: the layout has no loading bar \"loading\" in \"loading_bg\"");
        loadingBar = anvil::LoadingBar::create();
        root->addChild(loadingBar);
    }
    root->setContentSize(anvil::director().getVisibleSize());
    // The new root size reaches the children through this call, so it follows setContentSize.
    anvil::layouts().relayout(root);
    addChild(root);

    startServices(kit::services(), *loadingBar);
    loadSpriteSheets();

    // The action belongs to this layer, the same object the callback captures, and is queued only
    // after the services and sheets are done.
    runAction(anvil::Sequence::create(anvil::DelayTime::create(0.5f),
                                      anvil::CallFunc::create([this] { goToMainScene(); })));
    return true;
}

void SplashScene::startServices(kit::Services& services, anvil::LoadingBar& bar)
{
    services.analytics().start();
    bar.setPercent(10);
    services.adColony().start();
    services.chartboost().start();
    bar.setPercent(20);
    bar.setPercent(25);
    bar.setPercent(30);
    services.share().start();
    bar.setPercent(35);
    services.reviewPrompt().start();
    bar.setPercent(40);
    services.gameServices().start();
    bar.setPercent(45);
    services.adMob().start();
    bar.setPercent(50);
}

void SplashScene::loadSpriteSheets()
{
    anvil::SpriteFrameCache& frames = anvil::spriteFrames();
    frames.addSpriteFramesWithFile("Assets/blacksmith_spritesheet.plist");
    frames.addSpriteFramesWithFile("Assets/Monster/bat_1.plist");
    frames.addSpriteFramesWithFile("Assets/AttackEffect/attack_effect.plist");
}

void SplashScene::goToMainScene()
{
    loadingBar->setPercent(100);
    anvil::Scene* scene = MainScene::createScene();
    anvil::director().replaceScene(anvil::TransitionFade::create(0.5f, scene));
}
