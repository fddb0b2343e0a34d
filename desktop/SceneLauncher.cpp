// Opens one mini-game or visitor on its own (--scene), in place of the splash and the main scene.
#include "desktop/SceneLauncher.h"

#include <cstdio>
#include <functional>

#include "engine/Engine.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "game/app/GameApp.h"
#include "game/app/SplashScene.h"
#include "game/economy/City.h"
#include "game/economy/UpgradeDatabase.h"
#include "game/minigames/AttackMonsterScene.h"
#include "game/minigames/GuideLissoScene.h"
#include "game/minigames/TouristVisit.h"
#include "game/minigames/UFO.h"
#include "game/minigames/UFOScene.h"
#include "game/scene/SceneReaders.h"
#include "game/text/StringLang.h"

namespace host {

// Turns a scene name into a running scene and prints what it reports. The list here decides which
// names are accepted; launch checks against it, then sets up the director, sprite sheets and text
// table before building anything that borrows them. The scenes' callbacks hold a pointer to the
// launcher and end in report, so the launcher must outlive every scene it starts.
const std::vector<std::string>& launchableScenes()
{
    static const std::vector<std::string> names{"monster", "guide", "ufo", "balloon-visitor", "ufo-visitor"};
    return names;
}

std::string launchableSceneList()
{
    std::string list;
    for (const std::string& name : launchableScenes()) list += (list.empty() ? "" : ", ") + name;
    return list;
}

bool isLaunchableScene(const std::string& name)
{
    for (const std::string& known : launchableScenes())
        if (known == name) return true;
    return false;
}

SceneLauncher::SceneLauncher(std::string name) : name_(std::move(name)) {}

// Defined here, where StringLang and UpgradeDatabase are complete types, as unique_ptr needs to
// delete them. db_ goes before lang_, which it points to.
SceneLauncher::~SceneLauncher() = default;

void SceneLauncher::report(std::string result)
{
    result_ = std::move(result);
    std::printf("result: %s\n", result_.c_str());
    // Flushed at once, since stdout into a pipe is buffered and a reader would otherwise wait for
    // the line.
    std::fflush(stdout);
}

void SceneLauncher::prepareEconomy()
{
    // The UFO game's cart is built by the main scene's reader and dressed from the area's cave items.
    registerSceneReaders(anvil::layouts());
    City::loadCurrentCity();
    db_ = std::make_unique<UpgradeDatabase>();
    // Needs lang_ to be filled already; launch makes it before calling here.
    db_->stringLang = lang_.get();
    db_->init();
}

bool SceneLauncher::launch()
{
    if (!isLaunchableScene(name_)) return false;
    GameApp::setUpDirector();
    SplashScene::loadSpriteSheets();
    lang_ = std::make_unique<StringLang>();
    lang_->init("en");

    anvil::Director& director = anvil::director();
    anvil::Scene* base = anvil::Scene::create();
    // The plain scene has to run first, so that a pushed game has something beneath it to pop back
    // to.
    director.runWithScene(base);
    const auto visitorStage = [base] {
        anvil::Layer* stage = anvil::Layer::create();
        // Tag 1 is the one sceneLayer looks for.
        base->addChild(stage, 1, 1);
        return stage;
    };
    if (name_ == "monster") {
        director.pushScene(AttackMonsterScene::createScene(0.0, [this](int value) { report(std::to_string(value)); }));
    } else if (name_ == "guide") {
        director.pushScene(GuideLissoScene::createScene(lang_.get(), [this](int points, int seconds, int bonus) {
            report(std::to_string(points) + " " + std::to_string(seconds) + " " + std::to_string(bonus));
        }));
    } else if (name_ == "ufo") {
        // Must precede createScene: db_ is null until then.
        prepareEconomy();
        director.pushScene(
            UFOScene::createScene(db_.get(), lang_.get(), [this](int total) { report(std::to_string(total)); }));
    } else if (name_ == "balloon-visitor") {
        TouristVisit* visitor = TouristVisit::create();
        visitorStage()->addChild(visitor);
        visitor->show([this] { report("touched"); });
    } else {
        // Only "ufo-visitor" gets here, thanks to the check at the top; a name added to the list
        // without its own branch would open this visitor too.
        UFO* visitor = UFO::create();
        visitorStage()->addChild(visitor);
        visitor->show([this] { report("touched"); });
    }
    return true;
}

} // namespace host
