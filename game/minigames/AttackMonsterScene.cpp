// The monster attack game: a monster to hit on a background, slash effects and a countdown.
#include "game/minigames/AttackMonsterScene.h"

#include "engine/Engine.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/node/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "game/minigames/AttackEffect.h"
#include "game/minigames/MiniGameSupport.h"
#include "game/minigames/Monster.h"
#include "game/text/Util.h"

// Runs a tapping game in which touches on the background make a monster react and a slash appear.
// Creation loads the layout and looks up its widgets, then setupUI places the monster, which needs
// the background found before. Entering the scene hooks up touches and the frame update. A touch
// inside the background leads to onTap, whose started flag is what lets update count the time
// down.
anvil::Scene* AttackMonsterScene::createScene(double, std::function<void(int)>)
{
    AttackMonsterScene* layer = create();
    if (layer != nullptr) layer->setupUI();
    return minigame::sceneWithLayer(layer);
}

AttackMonsterScene* AttackMonsterScene::create() { return anvil::create<AttackMonsterScene>(); }

AttackMonsterScene::~AttackMonsterScene() = default;

bool AttackMonsterScene::init()
{
    if (!anvil::Layer::init()) return false;
    root = minigame::loadRoot(kLayoutName, "AttackMonsterScene");
    coinText = root->getChildByName<anvil::Text>("text_coin");
    timeText = root->getChildByName<anvil::Text>("text_time_left");
    background = root->getChildByName<anvil::Sprite>("main_background");
    // The bar sits inside "hp_bg", so it is looked up through that node. The background, the time
    // text and this bar are tested for null before use, so a layout may lack them.
    healthBar = minigame::childIn<anvil::LoadingBar>(root, "hp_bg", "hp_progress");
    minigame::fitToScreen(root);
    addChild(root);
    return true;
}

void AttackMonsterScene::setupUI()
{
    monster = Monster::create();
    monster->initResource(kMonsterName, 0, nullptr);
    monster->setAnchorPoint(anvil::Vec2(0.5f, 0.5f));
    if (background != nullptr) {
        const anvil::Size size = background->getContentSize();
        monster->setPosition(size.width / 2.0f, size.height / 2.0f);
        // As a child of the background the monster is placed in the background's own coordinates,
        // so half its size is the middle.
        background->addChild(monster);
    } else {
        anvil::log("AttackMonsterScene: the layout has no \"main_background\"; the monster stands nowhere");
    }
    if (healthBar != nullptr) healthBar->setPercent(100);
}

void AttackMonsterScene::onEnter()
{
    anvil::Layer::onEnter();
    setupTouchHandling();
    scheduleUpdate();
}

void AttackMonsterScene::setupTouchHandling()
{
    minigame::claimEveryTouch(this, [this](anvil::Touch* touch) { onTouchBegan(touch); });
}

void AttackMonsterScene::onTouchBegan(anvil::Touch* touch)
{
    // Without a background there is no area to hit, so the touch does nothing and the countdown
    // does not start.
    if (background == nullptr) return;
    if (background->getBoundingBox().containsPoint(minigame::touchIn(*this, *touch))) onTap();
}

void AttackMonsterScene::onTap()
{
    anvil::log("on Tap");
    // Later taps set the flag again but leave timeLeft alone, so a tap with 12 s left does not
    // restart the countdown.
    started = true;
    if (monster != nullptr) monster->doAnimation("hit");
    showAttackEffect(kSlash);
}

void AttackMonsterScene::showAttackEffect(const std::string& effectName)
{
    if (background == nullptr) return;
    AttackEffect* effect = AttackEffect::create();
    effect->showEffect(effectName);
    const anvil::Size size = background->getContentSize();
    effect->setPosition(size.width / 2.0f, size.height / 2.0f - 40.0f);
    // The monster was added without an order of its own, so this high one draws the slash over it.
    background->addChild(effect, kEffectZOrder);
    // The effect removes itself. Its animation has 5 frames of 0.1 s, which matches the 0.5 s
    // delay; a change to the frame count or frame delay needs the same change here, or the slash
    // is cut short or lingers.
    effect->runAction(anvil::Sequence::create(anvil::DelayTime::create(kEffectSeconds), anvil::RemoveSelf::create()));
}

void AttackMonsterScene::update(float dt)
{
    anvil::Layer::update(dt);
    if (!started) return;
    timeLeft -= dt;
    // A frame can overshoot the end: 0.01 s left minus a 0.016 s frame gives -0.006, which is
    // shown as 0.
    if (timeLeft < 0.0f) timeLeft = 0.0f;
    if (timeText != nullptr) timeText->setString(to_string_with_precision(timeLeft, 1) + " s");
}
