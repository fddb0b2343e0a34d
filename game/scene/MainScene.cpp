// Building the main scene: its widgets, lists, timed extras, listeners and back key; and taking it down.
#include "game/scene/MainScene.h"

#include <cstdio>

#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/node/Label.h"
#include "engine/node/Sprite.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/economy/City.h"
#include "game/economy/Saturating.h"
#include "game/economy/UpgradeDatabase.h"
#include "game/economy/UpgradeItem.h"
#include "game/scene/Car.h"
#include "game/scene/SceneHelpers.h"
#include "game/scene/ZibbetFever.h"
#include "game/scene/SceneReaders.h"
#include "game/text/StringLang.h"
#include "game/text/Util.h"
#include "game/ui/StatisticBoard.h"

namespace {

// Puts the main screen together and takes it apart again. init selects the area, loads the layout,
// creates the text table and then the economy that borrows it, and only then looks up widgets,
// fills the lists and registers for service callbacks. The widget members are plain pointers into
// the tree under root and stay null when the layout lacks them, so the steps check before use.
// Teardown runs the other way: callbacks stop first, then the rows and the tree let go of the
// economy and the text table, and those two are freed last.
struct Achievement {
    // Serves both as the identifier sent to the game services and as the store key of the unlocked
    // flag, so a changed name no longer matches flags already stored.
    const char* name;
    bool byRecord; // the weapons-per-minute record, else the area's lifetime coins
    double threshold;
};

constexpr Achievement kAchievements[] = {
    {"Blacksmith Rookie", true, 100},       {"Blacksmith Veteran", true, 500},
    {"Blacksmith Expert", true, 2500},      {"Blacksmith Master", true, 5000},
    {"Blacksmith Legend", true, 10000},     {"Weapon Millionaire", false, 1e7},
    {"Weapon Billionaire", false, 1e10},    {"Weapon Trillionaire", false, 1e13},
};

} // namespace

// If the layer cannot be built, the caller still gets a scene, just without a main layer in it.
anvil::Scene* MainScene::createScene()
{
    anvil::Scene* scene = anvil::Scene::create();
    if (MainScene* layer = MainScene::create()) scene->addChild(layer, 1, kLayerTag);
    return scene;
}

MainScene* MainScene::create() { return anvil::create<MainScene>(); }

// Ends the service registrations first, so no notice arrives while the members below are being
// released.
MainScene::~MainScene()
{
    serviceRegistrations.clear();
    // The scene may be destroyed after the engine has gone; the event dispatcher is then out of
    // reach and the listeners are simply dropped.
    if (anvil::Engine::exists()) {
        if (tapListener) anvil::events().removeEventListener(tapListener.get());
        if (keyListener) anvil::events().removeEventListener(keyListener.get());
        if (summonListener) anvil::events().removeEventListener(summonListener.get());
        if (vendaroListener) anvil::events().removeEventListener(vendaroListener.get());
    }
    releaseBorrowers();
    skillButtons.clear();
    menuButtons.clear();
    statisticBoard.reset();
    // The economy borrows the text table, so it goes first. Leaving both to the members' own
    // destruction would reverse this, since stringLang is declared after db.
    db.reset();
    stringLang.reset();
}

// Cuts the links from longer-lived objects to this screen. It copes with an init that stopped
// early, when db and root are still null, and with a second call, since root is cleared.
void MainScene::releaseBorrowers()
{
    // The rows outlive the screen in the economy's lists: they must not reach the text table afterwards.
    if (db) {
        for (auto* list : {&db->caveItems, &db->forgeItems, &db->summonItems, &db->shopItems}) {
            for (UpgradeItem* item : *list) {
                item->stringLang = nullptr;
                item->onBuy = nullptr;
                item->skillCallback = nullptr;
            }
        }
    }
    // Every node that borrows the economy or the text table goes with the screen's tree, before them.
    if (root != nullptr) {
        // The other widget pointers are not reset here, so they must not be used after the tree is
        // gone.
        root->removeFromParentAndCleanup(anvil::Engine::exists());
        root = nullptr;
    }
    statisticBoard.reset();
}

// The order of the steps matters: widgets are looked up before they are filled, and parents before
// their children. A layout that fails to load does not fail init.
bool MainScene::init()
{
    if (!anvil::Layer::init()) return false;

    // Comes first because the per-area store key in the next step and the CurrentCity checks
    // further down need the current area.
    City::loadCurrentCity();
    recordFirstStart();

    // The readers must be known before the load: the cart and the other custom nodes are built by
    // them while the layout is read.
    registerSceneReaders(anvil::layouts());
    root = anvil::layouts().load("MainScene");
    if (root == nullptr) {
        anvil::log("MainScene: the layout \"MainScene\" could not be loaded");
        // With an empty node in place of the layout, the lookups log what is missing and give
        // null, and the rest of init can still run.
        root = anvil::Node::create();
    }

    stringLang = std::make_unique<StringLang>();
    stringLang->init("en");
    db = std::make_unique<UpgradeDatabase>();
    // Set before db->init(), so the economy already has its text table while it builds its
    // content.
    db->stringLang = stringLang.get();
    db->init();

    readVisitTimers();
    findHeadWidgets();
    checkTimeAndSetup();
    setupAudio();
    findSkillAndMenuButtons();
    setupNumSummon();
    armMenuButtons();
    changeMenuButtonState(0);
    findStageWidgets();
    fillItemLists();
    dressCar();

    firstTimeWelcome = anvil::store().getBool("first_time_welcome");
    readSalesDoubler();
    readDragonMeat();
    setupStatisticBoard();
    setupServiceButtons();
    armServiceButtons();

    vendaro = findWidget<anvil::Sprite>(root, "vendaro", "sprite");
    applyScreenShapeMoves(vendaro, 660.0f, 780.0f);
    setupVendaro(false);
    setupButtonSkills();

    root->setContentSize(anvil::director().getVisibleSize());
    // The size has to be set first, as the layout is worked out again from the root's new size.
    anvil::layouts().relayout(root);
    addChild(root);
    if (statisticBoard) statisticBoard->updateStatistic(stringLang.get(), db.get());

    // Left until widgets and economy exist, because a notice may arrive as soon as a listener is
    // registered.
    registerServiceListeners();

    // The first area does not get its summon button here.
    if (CurrentCity->id > 1) showSummonButton();

    changeLanguage();
    checkAndShowWelcome();
    checkAndShowCityUpgrade();
    armBackKey();
    // Runs the same step as a return to the foreground. It comes after the economy and widgets are
    // ready, and before updateUI, so the figures drawn include what it changed.
    appResume();
    updateUI();
    checkAchievements();
    return true;
}

// Keeps the first start of each area under its own key. A value of 0 counts as not yet recorded,
// so later visits leave the stored time alone.
void MainScene::recordFirstStart()
{
    const AreaKey key = areaKey("game_started_time");
    if (anvil::store().getDouble(key) == 0.0) {
        anvil::store().setDouble(key, static_cast<double>(Util::getCurrentTime()));
    }
}

// Starts the visit countdowns from the economy's current figures, so db must be initialised. The
// statement for summoned buyers shifts by one entry: timer 0 reads summon entry 1.
void MainScene::readVisitTimers()
{
    customerTimer = db->getCustomerDelay();
    friendTimer = db->getMurrowFriendDelay();
    // Entry k of the timers belongs to summon entry k + 1; entry 0 of the summon list is the shipping service.
    const auto& summons = db->summonItems;
    for (std::size_t k = 0; k < warriorTimers.size(); ++k) {
        if (k + 1 >= summons.size()) {
            warriorTimers[k] = -1.0f;
            continue;
        }
        const UpgradeItem* item = summons[k + 1];
        const int progress = item->getCurrentProgressLv();
        // A progress below 2 gets -1, the same mark as a timer with no summon entry. Otherwise the
        // wait shrinks as progress grows: an effect value of 3 gives 30 seconds at progress 2 and
        // 3 seconds at progress 11.
        warriorTimers[k] = progress < 2 ? -1.0f : item->getEffectValue() * static_cast<float>(12 - progress);
    }
}

// Changes only the height, and only on the two special screen shapes; elsewhere the position from
// the layout stays. A null node is accepted, so lookup results can be passed in unchecked.
void MainScene::applyScreenShapeMoves(anvil::Node* node, float iPadY, float iPhone4sY) const
{
    if (node == nullptr) return;
    if (Util::isiPad()) {
        node->setPositionY(iPadY);
    } else if (Util::isiPhone4s()) {
        node->setPositionY(iPhone4sY);
    }
}

// Goes from parents to children, because a nested widget is looked up in the pointer found just
// before. A missing parent therefore leaves its children null too, with a log line for each.
void MainScene::findHeadWidgets()
{
    textCityName = findWidget<anvil::Text>(root, "text_city_name", "text");
    textCityDes = findWidget<anvil::Text>(root, "text_city_des", "text");
    mainBackground = findWidget<anvil::ImageView>(root, "main_background", "image view");
    auto* panelInfo = findWidget<anvil::Layout>(root, "panel_info", "layout");
    buttonCity = findWidget<anvil::Button>(mainBackground, "button_city", "button");
    tapProgressBarBg = findWidget<anvil::ImageView>(mainBackground, "tap_progress_bar_bg", "image view");
    tapProgressBar = findWidget<anvil::LoadingBar>(tapProgressBarBg, "tap_progress_bar", "loading bar");
    if (tapProgressBar != nullptr) tapProgressBar->setPercent(0.0f);
    textCollectedGold = findWidget<anvil::Text>(panelInfo, "text_collected_gold", "text");
    textZibbetPrice = findWidget<anvil::Text>(panelInfo, "text_zibbet_price", "text");
    textZibbetMin = findWidget<anvil::Text>(panelInfo, "text_zibbet_min", "text");
    bgX2Time = findWidget<anvil::Sprite>(root, "bg_x2_time", "sprite");
    textX2Time = findWidget<anvil::Text>(bgX2Time, "text_x2_time", "text");
    applyScreenShapeMoves(tapProgressBarBg, 91.0f, 100.0f);
    applyScreenShapeMoves(bgX2Time, 774.0f, 834.0f);
}

void MainScene::findSkillAndMenuButtons()
{
    for (int i = 1; i <= 5; ++i) {
        if (auto* button = findWidget<anvil::Button>(root, "button_skill_" + std::to_string(i), "button")) {
            // A missing button is left out, not stored as null, so list positions match the button
            // numbers only when the layout has all five.
            skillButtons.pushBack(button);
        }
    }
    buttonSummon = findWidget<anvil::Sprite>(root, "button_summon", "sprite");

    buttonMenu1 = findWidget<anvil::Button>(root, "button_menu_1", "button");
    buttonMenu2 = findWidget<anvil::Button>(root, "button_menu_2", "button");
    buttonMenu3 = findWidget<anvil::Button>(root, "button_menu_3", "button");
    buttonMenu4 = findWidget<anvil::Button>(root, "button_menu_4", "button");
    buttonMenuMore = findWidget<anvil::Button>(root, "button_menu_more", "button");
    for (anvil::Button* tab : {buttonMenu1, buttonMenu2, buttonMenu3, buttonMenu4, buttonMenuMore}) {
        if (tab != nullptr) menuButtons.pushBack(tab);
    }
    // Lifts the tap bar over siblings with a lower order.
    if (tapProgressBarBg != nullptr) tapProgressBarBg->setLocalZOrder(101);
}

// Needs mainBackground and buttonCity from findHeadWidgets. On an iPad or iPhone 4s the cart goes
// to 105 on both, while the area button and the fever banner sit 50 points higher on the iPhone
// 4s.
void MainScene::findStageWidgets()
{
    dimLayout = findWidget<anvil::Layout>(root, Popup::kDimLayerName, "layout");
    car = findWidget<Car>(mainBackground, "car", "cart");
    zibbetFever = findWidget<ZibbetFever>(root, "zibbet_fever", "fever banner");
    if (Util::isiPad() || Util::isiPhone4s()) {
        const bool iPhone4s = Util::isiPhone4s();
        if (car != nullptr) car->setPositionY(105.0f);
        if (buttonCity != nullptr) buttonCity->setPositionY(iPhone4s ? 420.0f : 370.0f);
        if (zibbetFever != nullptr) zibbetFever->setPositionY(iPhone4s ? 650.0f : 600.0f);
    }
}

// Runs after findStageWidgets, which finds the cart, and after the economy is ready, since the
// cart takes its look from it. The cart is also given the tv sprite, its sibling in the
// background, and that pointer may be null.
void MainScene::dressCar()
{
    anvil::Sprite* tv = findWidget<anvil::Sprite>(mainBackground, "tv", "sprite");
    if (tv != nullptr) tv->setLocalZOrder(10000);
    if (car == nullptr) return;
    car->initCarItems(tv);
    car->changeUI(db.get());
}

// The rows are shared: the economy's lists keep them while the list views show them. That is why
// releaseBorrowers has to detach them when the screen goes.
void MainScene::fillItemLists()
{
    menuListviewBg = findWidget<anvil::ImageView>(root, "menu_listview_bg", "image view");
    carMenuListView = findWidget<anvil::ListView>(menuListviewBg, "car_menu_list_view", "list view");
    recipeMenuListView = findWidget<anvil::ListView>(menuListviewBg, "recipe_menu_list_view", "list view");
    promoMenuListView = findWidget<anvil::ListView>(menuListviewBg, "promo_menu_list_view", "list view");
    itemMenuListView = findWidget<anvil::ListView>(menuListviewBg, "item_menu_list_view", "list view");

    const std::pair<anvil::ListView*, anvil::RefVector<UpgradeItem>*> lists[] = {
        {carMenuListView, &db->caveItems},
        {recipeMenuListView, &db->forgeItems},
        {promoMenuListView, &db->summonItems},
    };
    for (const auto& [view, items] : lists) {
        if (view == nullptr) continue;
        view->setScrollBarOpacity(0);
        view->setVisible(view == carMenuListView);
        for (std::size_t i = 0; i < items->size(); ++i) {
            // Handlers are attached before the row enters the view, so a visible row is ready to
            // be pressed.
            setupListItem((*items)[i]);
            view->insertCustomItem((*items)[i], i);
        }
    }
    // Matches the one list left visible above; showMenuListItem compares against this value to
    // tell whether a menu already shows.
    currentMenu = 0;

    if (itemMenuListView != nullptr) {
        itemMenuListView->setScrollBarOpacity(0);
        itemMenuListView->setVisible(false);
        buildShopHeader(itemMenuListView);
        for (std::size_t i = 0; i < db->shopItems.size(); ++i) {
            setupListItem(db->shopItems[i]);
            // Position 0 belongs to the header, so shop item 0 becomes row 1.
            itemMenuListView->insertCustomItem(db->shopItems[i], i + 1);
        }
    }
}

// Keeps the header in shopHeader so that the balance can be rewritten after a purchase, and puts
// it in the first row of the shop.
void MainScene::buildShopHeader(anvil::ListView* shopView)
{
    shopHeader = anvil::Layout::create();
    if (shopHeader == nullptr) return;
    shopHeader->setContentSize(anvil::Size(640.0f, 50.0f));
    if (auto* diamond = anvil::Sprite::create("Assets/UI/icon_diamond.png")) {
        diamond->setAnchorPoint(anvil::Vec2(0.5f, 0.5f));
        diamond->setPosition(420.0f, 18.0f);
        shopHeader->addChild(diamond);
    }
    if (auto* count = anvil::Label::createWithTTF(std::to_string(db->numOfDiamond), kGameFont, 44.0f)) {
        // Anchored at its right edge, so a longer number grows to the left, away from the diamond
        // beside it.
        count->setAnchorPoint(anvil::Vec2(1.0f, 0.5f));
        count->setTextColor(anvil::Color4B::WHITE);
        count->enableShadow(anvil::Color4B::BLACK, anvil::Size(2.0f, -2.0f), 0);
        count->setPosition(385.0f, 16.0f);
        count->setTag(0);
        shopHeader->addChild(count);
    }
    shopView->insertCustomItem(shopHeader, 0);
}

// Needs menuListviewBg from fillItemLists. The board starts hidden, in keeping with the first item
// list being the menu on show.
void MainScene::setupStatisticBoard()
{
    statisticScrollView = findWidget<anvil::ScrollView>(menuListviewBg, "statistic_scroll_view", "scroll view");
    statisticBoard = std::make_unique<StatisticBoard>();
    if (statisticScrollView == nullptr) return;
    statisticBoard->init(statisticScrollView);
    statisticScrollView->setVisible(false);
    statisticScrollView->setScrollBarOpacity(0);
}

// These buttons are children of the statistics scroll view, so setupStatisticBoard has to run
// first; without that view they stay null.
void MainScene::setupServiceButtons()
{
    const anvil::ScrollView* view = statisticScrollView;
    buttonSetting = findWidget<anvil::Button>(view, "button_setting", "button");
    buttonGameCenter = findWidget<anvil::Button>(view, "button_game_center", "button");
    buttonRate = findWidget<anvil::Button>(view, "button_rate", "button");
    buttonLeaderboard = findWidget<anvil::Button>(view, "button_leaderboard", "button");
    buttonAchievement = findWidget<anvil::Button>(view, "button_achievement", "button");
    buttonShare = findWidget<anvil::Button>(view, "button_share", "button");
    if (buttonShare != nullptr) buttonShare->setTitleText(stringLang->getText(25));
    if (buttonGameCenter != nullptr) buttonGameCenter->setVisible(true);
}

void MainScene::registerServiceListeners()
{
    kit::Services& kit = kit::services();
    // The returned registration is what keeps the listener attached, so it has to be stored;
    // clearing the vector detaches this scene from the services at once.
    serviceRegistrations.push_back(kit.adColony().addListener(static_cast<kit::AdColonyListener&>(*this)));
    serviceRegistrations.push_back(kit.gameServices().addListener(static_cast<kit::GameServicesListener&>(*this)));
    serviceRegistrations.push_back(kit.chartboost().addListener(static_cast<kit::ChartboostListener&>(*this)));
    serviceRegistrations.push_back(kit.reviewPrompt().addListener(static_cast<kit::ReviewPromptListener&>(*this)));
    serviceRegistrations.push_back(kit.adMob().addListener(static_cast<kit::AdMobListener&>(*this)));
    // Videos are requested after the listeners are in place, so that the outcome of the request
    // can reach this scene.
    kit.adMob().cache(kRewardedPlacement);
    kit.chartboost().cache(kChartboostLocation);
    kit.analytics().logScreen("Main Scene");
}

// Used when another scene takes over, since this one can live on during the transition. The flag
// is set first, so a callback already under way sees isGone() as true; the destructor may clear
// the list again without harm.
void MainScene::leaveStage()
{
    leaving = true;
    serviceRegistrations.clear();
}

// Needs the filled lists and the text table. It can be called again at a later time: the welcome
// texts are rewritten only while their labels exist, and each row redraws itself.
void MainScene::changeLanguage()
{
    const std::pair<anvil::Button*, std::size_t> tabs[] = {
        {buttonMenu1, 51}, {buttonMenu2, 52}, {buttonMenu3, 53}, {buttonMenu4, 54}};
    for (const auto& [tab, slot] : tabs) {
        if (tab != nullptr) tab->setTitleText(stringLang->getText(slot));
    }
    for (const auto* list : {&db->caveItems, &db->forgeItems, &db->summonItems, &db->shopItems}) {
        for (UpgradeItem* item : *list) item->updateUI();
    }
    if (welcomeText != nullptr) welcomeText->setString(stringLang->getText(8));
    if (welcomeTitle != nullptr) welcomeTitle->setString(stringLang->getText(10));
}

// The handler captures this scene, so the listener is kept in a member and removed by the
// destructor.
void MainScene::armBackKey()
{
    keyListener = anvil::KeyboardListener::create();
    if (!keyListener) return;
    keyListener->onKeyReleased = [this](anvil::KeyCode key) { onKeyReleased(key); };
    anvil::events().addEventListenerWithSceneGraphPriority(keyListener.get(), this);
}

void MainScene::onKeyReleased(anvil::KeyCode key)
{
    if (key != anvil::KeyCode::Back || !backKeyArmed) return;
    // Disarmed before the question opens, so a second press cannot stack another one. Only "No"
    // arms the key again, and the dialog has no close button that would leave it disarmed.
    backKeyArmed = false;
    showPopup2Button(
        kExitPicture, "Exit game", "Do you want to exit the game? You can still earn coins when you offline.", "Yes",
        "No", [] { anvil::director().end(); }, [this] { backKeyArmed = true; }, false);
}

// Compares the current figures with the table. Reaching a threshold exactly is enough, and one
// pass can unlock several: a record of 500 meets both 100 and 500.
void MainScene::checkAchievements()
{
    kit::GameServices& services = kit::services().gameServices();
    for (const Achievement& achievement : kAchievements) {
        const double value = achievement.byRecord ? static_cast<double>(db->zibbetRecord) : db->collectedGold;
        // The flag is only read here. Until it is stored elsewhere, each later pass asks the
        // service for the same unlock again.
        if (value >= achievement.threshold && !anvil::store().getBool(achievement.name)) {
            services.unlockAchievement(achievement.name);
        }
    }
}

// Can run more than once for the same scene, so the frame update is scheduled only if it is not
// already running.
void MainScene::onEnter()
{
    anvil::Layer::onEnter();
    setupTouchHandling();
    if (!isUpdateScheduled()) scheduleUpdate();
}

// Reads straight from the economy and so needs a finished init. Counts are widened to double to
// fit one list; without an area the id is 0, and without a tap bar its figure is 0.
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
        {"tap_count", static_cast<double>(manualTaps)},
        {"fever_bar", tapProgressBar != nullptr ? tapProgressBar->getPercent() : 0.0},
        {"sales_multiplier", salesMultiplier},
        {"summons_today", summonsToday},
        {"visit_time_left", visitTimeLeft},
        {"price_bonus", db->priceBonus},
    };
}
