// The main scene's dialog wrappers with their tag rules, the purchase flash and the settings callbacks.
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/action/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/input/EventDispatcher.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "game/economy/UpgradeDatabase.h"
#include "game/scene/MainScene.h"
#include "game/text/StringLang.h"
#include "game/ui/Popup.h"

namespace {

// Puts popups, a white flash and the volume and language settings onto the main scene. Popups
// follow a tag rule: a message carries kMessageTag, a question carries kChoiceTag. Opening a
// question removes an open message, and a message raised while a question is open waits in
// heldMessages until the question's closed handler sends it through showPopup again. Questions are
// made by createChoicePopup, filled by their wrapper and then put on screen by presentPopup, in
// that order. Choosing the other language ends in rebuildScene, which replaces the whole scene.
constexpr int kMaxVolume = 10;
constexpr float kFlashSeconds = 1.0f;
constexpr float kRebuildFlipSeconds = 1.0f;

/// A popup that one of its buttons has started to close no longer counts as open.
bool isOpenPopup(const anvil::Node* node, int tag)
{
    if (node->getTag() != tag) return false;
    const auto* popup = dynamic_cast<const Popup*>(node);
    // A tagged node that is not a Popup has no closing state to ask for, so it counts as open.
    return popup == nullptr || !popup->isClosing();
}

} // namespace

bool MainScene::hasOpenChoiceDialog() const
{
    if (root == nullptr) return false;
    for (const anvil::Node* child : root->getChildren()) {
        if (isOpenPopup(child, kChoiceTag)) return true;
    }
    return false;
}

void MainScene::removeOpenMessage()
{
    if (root == nullptr) return;
    for (anvil::Node* child : root->getChildren()) {
        if (isOpenPopup(child, kMessageTag)) {
            // Removing a child changes the list this loop is walking, so the loop must end right
            // after it.
            child->removeFromParentAndCleanup(true);
            return;
        }
    }
}

void MainScene::raiseDimLayer()
{
    if (dimLayout == nullptr) return;
    dimLayout->setTouchEnabled(true);
    dimLayout->setSwallowTouches(true);
    dimLayout->setVisible(true);
}

// Gives back a tagged question that is still empty and not yet in the scene. Null means there is
// no root or no popup could be made, and the caller must stop there. This test is also what lets
// presentPopup use root without a check of its own.
Popup* MainScene::createChoicePopup()
{
    if (root == nullptr) return nullptr;
    removeOpenMessage();
    Popup* popup = Popup::create();
    if (popup == nullptr) return nullptr;
    popup->setTag(kChoiceTag);
    // When this handler runs, the question must already be closing or gone from root. Otherwise
    // hasOpenChoiceDialog would still find it and the held messages would stay held.
    popup->setClosedHandler([this] { showHeldMessages(); });
    return popup;
}

void MainScene::presentPopup(Popup* popup)
{
    raiseDimLayer();
    root->addChild(popup, 0);
}

void MainScene::showPopup(const std::string& title, const std::string& message, const std::string& buttonText,
                          std::function<void()> confirm, bool showClose)
{
    if (root == nullptr) return;
    // A message raised behind a question (a return paid while the exit question is open) waits for it.
    if (hasOpenChoiceDialog()) {
        // The button's action is kept with its texts, so a message shown late still does its work.
        heldMessages.push_back({title, message, buttonText, std::move(confirm), showClose});
        return;
    }
    Popup* popup = Popup::create();
    if (popup == nullptr) return;
    popup->setTag(kMessageTag);
    popup->show(title, message, buttonText, std::move(confirm), showClose);
    presentPopup(popup);
}

void MainScene::showHeldMessages()
{
    // Another question may be open when this one closes; the messages then wait for that one's
    // handler.
    if (hasOpenChoiceDialog()) return;
    // The list is emptied before anything is shown, because showPopup can push onto heldMessages
    // again, and a vector that grows while it is looped over invalidates the loop. With A and B
    // held, A is shown first and B after it.
    std::vector<HeldMessage> waiting = std::exchange(heldMessages, {});
    for (HeldMessage& held : waiting)
        showPopup(held.title, held.message, held.buttonText, std::move(held.confirm), held.showClose);
}

// Walks the children from the end, so of several open popups with this tag the last in the list is
// chosen. Closing popups are passed over. Only children that carry the action tag and really are
// buttons get the name.
void MainScene::nameTopPopupButton(int tag, const char* name)
{
    if (root == nullptr) return;
    const auto& children = root->getChildren();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (!isOpenPopup(*child, tag)) continue;
        for (anvil::Node* piece : (*child)->getChildren()) {
            if (piece->getTag() == Popup::kActionTag && dynamic_cast<anvil::Button*>(piece) != nullptr) {
                piece->setName(name);
            }
        }
        return;
    }
}

void MainScene::showPopup2Button(const std::string& picture, const std::string& title, const std::string& message,
                                 const std::string& leftText, const std::string& rightText,
                                 std::function<void()> left, std::function<void()> right, bool showClose)
{
    Popup* popup = createChoicePopup();
    if (popup == nullptr) return;
    popup->show2Button(picture, title, message, leftText, rightText, std::move(left), std::move(right), showClose);
    presentPopup(popup);
}

// The popup comes back already placed in root, for a caller that wants to go on working with it;
// null means nothing was shown.
Popup* MainScene::showPopup(const std::string& leftPicture, const std::string& rightPicture,
                            const std::string& title, const std::string& message, const std::string& buttonText,
                            std::function<void()> confirm, std::function<void()> close)
{
    Popup* popup = createChoicePopup();
    if (popup == nullptr) return nullptr;
    popup->show(leftPicture, rightPicture, title, message, buttonText, std::move(confirm), std::move(close));
    presentPopup(popup);
    return popup;
}

Popup* MainScene::showPopup(const std::string& picture, const std::string& title, const std::string& message,
                            const std::string& buttonText, std::function<void()> confirm,
                            std::function<void()> close, bool showClose)
{
    Popup* popup = createChoicePopup();
    if (popup == nullptr) return nullptr;
    popup->show(picture, title, message, buttonText, std::move(confirm), std::move(close), showClose);
    presentPopup(popup);
    return popup;
}

void MainScene::showTouristPicker(const std::string& title, const std::string& message,
                                  const std::string& buttonText, std::function<void(int)> picked)
{
    Popup* popup = createChoicePopup();
    if (popup == nullptr) return;
    popup->showTouristPicker(title, message, buttonText, std::move(picked));
    presentPopup(popup);
}

void MainScene::flashScreen(const std::string& title, const std::string& message)
{
    if (root == nullptr) return;
    anvil::Layout* flash = anvil::Layout::create();
    if (flash == nullptr) return;
    flash->setBackGroundColorType(anvil::Layout::BackGroundColorType::SOLID);
    flash->setBackGroundColor(anvil::Color3B::WHITE);
    flash->setAnchorPoint(anvil::Vec2(0.5f, 0.5f));
    const anvil::Size size = root->getContentSize();
    flash->setContentSize(size);
    flash->setPosition(size.width / 2.0f, size.height / 2.0f);
    root->addChild(flash);
    auto* fade = anvil::FadeOut::create(kFlashSeconds);
    // Title and message are captured by value: the fade ends well after flashScreen has returned,
    // when the caller's strings may be gone.
    auto* then = anvil::CallFunc::create([this, flash, title, message] {
        flash->removeFromParentAndCleanup(true);
        showPopup(title, message, stringLang->getText(23), [this] { updateUI(); }, true);
    });
    flash->runAction(anvil::Sequence::create(fade, then));
}

void MainScene::showGuideLisso() {}

void MainScene::showUFO() {}

// Only the sign of step counts: each call moves the stored volume by one and stops at 0 and
// kMaxVolume. A stored 3 with step -1 becomes 2 and plays at 0.2; a stored 10 with step 1 stays
// 10.
void MainScene::setVolume(const char* key, int step, bool music)
{
    int volume = anvil::store().getInt(key);
    if (step < 0 && volume > 0) volume = volume - 1;
    if (step > 0 && volume < kMaxVolume) volume = volume + 1;
    anvil::store().setInt(key, volume);
    // The divisor has to match kMaxVolume so that the top step gives 1.0, and setupAudio must
    // divide by the same number to restore the same level.
    const float level = static_cast<float>(volume) / 10.0f;
    if (music) {
        anvil::audio().setBackgroundMusicVolume(level);
    } else {
        anvil::audio().setEffectsVolume(level);
    }
}

void MainScene::musicVolumeDown() { setVolume("bgm_volume", -1, true); }

void MainScene::musicVolumeUp() { setVolume("bgm_volume", 1, true); }

void MainScene::effectsVolumeDown() { setVolume("sfx_volume", -1, false); }

void MainScene::effectsVolumeUp() { setVolume("sfx_volume", 1, false); }

void MainScene::openLanguageChooser(Popup* settings)
{
    if (root == nullptr) return;
    if (dimLayout != nullptr) dimLayout->setVisible(false);
    if (settings != nullptr) settings->removeFromParentAndCleanup(true);
    Popup* popup = Popup::create();
    if (popup == nullptr) return;
    popup->showChooseLanguage(stringLang.get(), [this] { chooseIndonesian(); }, [this] { chooseEnglish(); }, true);
    presentPopup(popup);
}

void MainScene::chooseIndonesian()
{
    anvil::store().setString("lang", "indo");
    // The choice is stored in either case, but the scene is rebuilt only if its texts are in the
    // other language; picking the current one leaves the game running.
    if (stringLang->getLangCode() == "en") rebuildScene();
}

void MainScene::chooseEnglish()
{
    anvil::store().setString("lang", "en");
    if (stringLang->getLangCode() == "indo") rebuildScene();
}

void MainScene::rebuildScene()
{
    // This scene is frozen from here on: what it earned since its last save is kept now.
    if (db) db->saveToLocal();
    leaveStage();
    // This has to come before createScene below: listeners that the new scene registers while it
    // is built would otherwise be removed along with the old ones.
    anvil::events().removeAllEventListeners();
    anvil::director().replaceScene(anvil::TransitionFlipX::create(kRebuildFlipSeconds, MainScene::createScene()));
}
