// Building the main scene.
#include "game/scene/MainScene.h"

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/storage/KeyValueStore.h"
#include "game/economy/City.h"
#include "game/economy/UpgradeDatabase.h"
#include "game/text/StringLang.h"
#include "game/text/Util.h"

anvil::Scene* MainScene::createScene()
{
    anvil::Scene* scene = anvil::Scene::create();
    if (MainScene* layer = MainScene::create()) scene->addChild(layer, 1, 1);
    return scene;
}

MainScene* MainScene::create() { return anvil::create<MainScene>(); }

MainScene::~MainScene()
{
    db.reset();
    stringLang.reset();
}

bool MainScene::init()
{
    if (!anvil::Layer::init()) return false;

    City::loadCurrentCity();
    recordFirstStart();

    root = anvil::layouts().load("MainScene");
    if (root == nullptr) {
        anvil::log("MainScene: the layout \"MainScene\" could not be loaded");
        root = anvil::Node::create();
    }

    stringLang = std::make_unique<StringLang>();
    stringLang->init("en");
    db = std::make_unique<UpgradeDatabase>();
    db->stringLang = stringLang.get();
    db->init();

    root->setContentSize(anvil::director().getVisibleSize());
    anvil::layouts().relayout(root);
    addChild(root);
    return true;
}

void MainScene::recordFirstStart()
{
    const std::string key = "game_started_time_" + to_string(CurrentCity->id);
    if (anvil::store().getDouble(key) == 0.0) {
        anvil::store().setDouble(key, static_cast<double>(Util::getCurrentTime()));
    }
}

void MainScene::onEnter() { anvil::Layer::onEnter(); }

void MainScene::appResume() {}

std::vector<std::pair<std::string, double>> MainScene::summaryFigures() const
{
    return {
        {"area", CurrentCity ? CurrentCity->id : 0},
        {"current_gold", db->currentGold},
        {"collected_gold", db->collectedGold},
        {"num_of_diamond", db->numOfDiamond},
        {"zibbet_price", db->getZibbetPrice()},
        {"tap_multiplier", db->getTapMultiplier()},
        {"customer_delay", db->getCustomerDelay()},
        {"friend_delay", db->getMurrowFriendDelay()},
        {"fever_multiplier", db->getCurrentFeverMultiplier()},
    };
}
