// The main screen's shared button handler, the screenshot share, game services and the leaderboard step.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/JavaBridge.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "game/economy/UpgradeDatabase.h"
#include "game/scene/MainScene.h"
#include "game/scene/SceneHelpers.h"
#include "game/ui/Popup.h"
#include "services/Services.h"

namespace {

// Sends the main screen's button presses through one handler, which recognises the sender by
// pointer and passes the press to a service, the settings popup, the city branch or a menu tab.
// Sharing takes two steps: the capture is requested first, and its later answer either opens the
// share or asks for storage permission. The remaining methods react to the game services: sign-in
// status shows or hides two buttons, unlocked achievements are stored, and a timed step submits
// scores while signed in.
constexpr const char* kScreenshotPath = "/sdcard/screenshot.png";
constexpr const char* kShareText = "#klonkwerk";
constexpr const char* kActivityClass = "org/klonkwerk/forge/AppActivity";
constexpr int kSignedInStatus = 1000;
constexpr float kScoreInterval = 5.0f;

/// Lifetime coins as a leaderboard score: truncated and held to the signed 32-bit range.
std::int32_t coinScore(double coins)
{
    // NaN fails every comparison below and would reach the integer cast, which is undefined for
    // it.
    if (std::isnan(coins)) return 0;
    const double whole = std::trunc(coins);
    // The limits are tested as doubles before the cast, because casting a value out of range is
    // undefined. 1234.9 becomes 1234, and 3000000000 is held at 2147483647.
    if (whole >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (whole <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(whole);
}

} // namespace

void MainScene::armServiceButtons()
{
    auto handler = [this](anvil::Ref* sender, anvil::Widget::TouchEventType type) { buttonClicked(sender, type); };
    for (anvil::Button* button :
         {buttonSetting, buttonGameCenter, buttonLeaderboard, buttonAchievement, buttonRate, buttonShare}) {
        if (button != nullptr) button->addTouchEventListener(handler);
    }
}

// Unlike the service buttons, the tabs are not tested for null, so menuButtons must be filled
// before this runs.
void MainScene::armMenuButtons()
{
    auto handler = [this](anvil::Ref* sender, anvil::Widget::TouchEventType type) { buttonClicked(sender, type); };
    for (anvil::Button* tab : menuButtons) tab->addTouchEventListener(handler);
}

void MainScene::buttonClicked(anvil::Ref* sender, anvil::Widget::TouchEventType type)
{
    // A press counts when the touch ends on the button; its start, its moves and a cancelled touch
    // are ignored.
    if (type != anvil::Widget::TouchEventType::ENDED) return;
    auto* button = dynamic_cast<anvil::Button*>(sender);
    if (button == nullptr) return;
    kit::Services& services = kit::services();

    // The sender is known not to be null here, so a button member that was never set cannot match
    // by accident.
    if (button == buttonRate) {
        services.reviewPrompt().rate();
    } else if (button == buttonShare) {
        shareScreenshot();
    } else if (button == buttonGameCenter) {
        anvil::log("press btnGameCenter");
        if (services.gameServices().isSignedIn()) {
            services.gameServices().signOut();
        } else {
            services.gameServices().signIn();
        }
    } else if (button == buttonLeaderboard) {
        services.gameServices().showLeaderboards();
    } else if (button == buttonAchievement) {
        services.gameServices().showAchievements();
    } else if (button == buttonSetting) {
        openSettings();
    } else if (button == buttonCity) {
        playClick();
        showCityBranch();
    } else {
        // A tab's position in menuButtons is its menu number: the button at position 2 opens menu
        // 2. A sender that matches nothing is ignored.
        for (std::size_t i = 0; i < menuButtons.size(); ++i) {
            if (menuButtons[i] != button) continue;
            changeMenuButtonState(static_cast<int>(i));
            showMenuListItem(static_cast<int>(i));
            return;
        }
    }
}

void MainScene::openSettings()
{
    if (root == nullptr) return;
    Popup* popup = Popup::create();
    if (popup == nullptr) return;
    // The popup is filled before it is presented. The language callback also captures the popup,
    // because the chooser is opened from it.
    popup->showSetting(
        stringLang.get(), [this] { musicVolumeDown(); }, [this] { musicVolumeUp(); }, [this] { effectsVolumeDown(); },
        [this] { effectsVolumeUp(); }, [this, popup] { openLanguageChooser(popup); });
    presentPopup(popup);
}

void MainScene::shareScreenshot()
{
    // The capture answers on a later frame: a scene replaced or destroyed by then hears nothing of it.
    anvil::director().captureScreen(kScreenshotPath, [this, alive = std::weak_ptr<const bool>(lifetime)](
                                                         bool success, const std::string& path) {
        // The order matters: alive belongs to the callback and can be read after the scene is
        // destroyed, while isGone reads the scene itself.
        if (alive.expired() || isGone()) return;
        afterCaptured(success, path);
    });
}

// A failed capture is treated as a missing storage permission. Accepting the popup only requests
// the permission; the capture is not repeated, so the player has to press share again.
void MainScene::afterCaptured(bool success, const std::string& path)
{
    if (success) {
        kit::Services& services = kit::services();
        services.share().share({kShareText, "", path, services.getStorePageLink()});
        return;
    }
    showPopup(
        "Permission", "Please grant permission and press again to share image", "OK",
        [] { anvil::java().callStaticVoidMethod(kActivityClass, "requestStoragePermission", "()V"); }, true);
}

// Any status other than the signed-in one hides both buttons.
void MainScene::onConnectionStatus(int status)
{
    const bool connected = status == kSignedInStatus;
    if (buttonLeaderboard != nullptr) buttonLeaderboard->setVisible(connected);
    if (buttonAchievement != nullptr) buttonAchievement->setVisible(connected);
}

// The achievement's name is itself the storage key, so a repeated report just writes the same
// value again.
void MainScene::onAchievementUnlocked(const std::string& achievement, bool /*newlyUnlocked*/)
{
    anvil::store().setBool(achievement, true);
}

// Counts down by the frame time and acts once the timer falls below 0: 0.01 left and a step of
// 0.016 gives -0.006, so scores go out and the timer returns to 5 seconds.
void MainScene::updateLeaderboardScores(float dt)
{
    scoreTimer -= dt;
    if (scoreTimer >= 0.0f) return;
    kit::GameServices& gameServices = kit::services().gameServices();
    if (gameServices.isSignedIn()) {
        gameServices.submitScore("All-time Coins Record", coinScore(db->collectedGold));
        gameServices.submitScore("Weapon per Minute Record", db->zibbetRecord);
    }
    // Restarted when signed out as well, so the sign-in state is asked once per interval rather
    // than every frame.
    scoreTimer = kScoreInterval;
}
