// The main game screen: the forge, its lists, its timers and everything the player touches.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/input/EventListener.h"
#include "engine/node/Node.h"
#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"
#include "services/ListenerRegistration.h"
#include "services/Services.h"

class Car;
class City;
class MurrowVideo;
class CityPanel;
class Popup;
class StatisticBoard;
class StringLang;
class UpgradeDatabase;
class UpgradeItem;
class ZibbetFever;

namespace anvil {
class Audio;
class Touch;
class TouchListener;
class Button;
class ImageView;
class Label;
class Layout;
class ListView;
class LoadingBar;
class ScrollView;
class Sprite;
class Text;
} // namespace anvil

/// The layer of the main game screen, built afresh for the current area each time it is created.
class MainScene : public anvil::Layer,
                  public kit::AdColonyListener,
                  public kit::GameServicesListener,
                  public kit::ChartboostListener,
                  public kit::ReviewPromptListener,
                  public kit::AdMobListener {
public:
    /// The tag of the main scene layer in its scene (the splash layer bears it too).
    static constexpr int kLayerTag = 1;
    /// Plain messages on the root bear this tag; a message never covers a choice dialog.
    static constexpr int kMessageTag = 100;
    /// Choice dialogs, dialogs with pictures and the warrior picker bear this tag.
    static constexpr int kChoiceTag = 200;
    /// The tap band, in fractions of the layer's height, both bounds excluded.
    static constexpr float kTapBandLow = 0.48f;
    static constexpr float kTapBandHigh = 0.86f;
    static constexpr const char* kExitPicture = "Buyer/or3_sultan1.png";
    /// The coins the first area must bring before anything but the hand moves, and before time away pays.
    static constexpr double kRevealCoins = 25.0;
    /// The summon button shows while fewer summons than this were made today.
    static constexpr int kSummonsPerDay = 10;

    static anvil::Scene* createScene();
    static MainScene* create();

    bool init() override;
    void onEnter() override;
    void update(float dt) override;
    [[nodiscard]] const char* kindName() const override { return "MainScene"; }

    /// Called when the app comes back to the foreground.
    void appResume();
    /// Saves the area's economy now (the app is leaving the foreground).
    void saveEconomy();

    // ----- Frame loop and idle earnings -----
    /// The seconds between two visits of a bought summoned buyer type (a maxed one counts one step more).
    [[nodiscard]] static float getBuyerInterval(const UpgradeItem& buyer);
    /// What the forge earns in the given seconds at the area's current figures, as a return pays it.
    [[nodiscard]] double getAwayEarnings(std::int64_t seconds) const;
    /// Credits the earnings of that many whole days and returns them; saves and shows nothing.
    double collectGoldByDay(int days);
    [[nodiscard]] bool isRevealDone() const { return revealDone; }
    [[nodiscard]] bool isFeverBumped() const { return feverBumped; }
    [[nodiscard]] bool isAdOnScreen() const { return adOnScreen; }
    void setAdOnScreen(bool showing) { adOnScreen = showing; }

    // ----- Taps and buyers -----
    /// One sale: a tap of the player (automatic false), of a customer or of a friend.
    void onTap(bool automatic, bool friendVisit);
    void createDefaultBuyer();
    void createMurrowFriend();
    void createBuyer(const std::string& icon, int walkFactor);
    /// The picture prefix of a buyer in an area: the same in every area.
    [[nodiscard]] static std::string getBuyerIcon(const std::string& icon, int cityId);

    // ----- Display -----
    /// Rewrites the balance, the price and the coins per minute, with each row's per-minute preview.
    void updateUI();
    /// The day or night look of the area by the local hour, and the area's texts.
    void checkTimeAndSetup();
    void setupAudio();
    /// The welcome panel of a new player in the first area.
    void checkAndShowWelcome();
    void addTextToTopRunningText(const std::string& text);
    /// Writes the texts that come from the text table.
    void changeLanguage();
    /// Coins earned in the given seconds by customers, friends and summoned buyers at these figures.
    [[nodiscard]] double getProfitByTime(std::int64_t seconds, float customerDelay, float friendDelay,
                                         float multiplier, int price,
                                         const anvil::RefVector<UpgradeItem>& buyers) const;

    // ----- Dialogs -----
    /// A plain message; nothing is shown while a choice dialog is open.
    void showPopup(const std::string& title, const std::string& message, const std::string& buttonText,
                   std::function<void()> confirm, bool showClose);
    /// A question with two answers; an open message goes first.
    void showPopup2Button(const std::string& picture, const std::string& title, const std::string& message,
                          const std::string& leftText, const std::string& rightText, std::function<void()> left,
                          std::function<void()> right, bool showClose);
    /// A message under two pictures; an open message goes first.
    Popup* showPopup(const std::string& leftPicture, const std::string& rightPicture, const std::string& title,
                     const std::string& message, const std::string& buttonText, std::function<void()> confirm,
                     std::function<void()> close);
    /// A message under one picture; an open message goes first.
    Popup* showPopup(const std::string& picture, const std::string& title, const std::string& message,
                     const std::string& buttonText, std::function<void()> confirm, std::function<void()> close,
                     bool showClose);
    /// The warrior picker; an open message goes first.
    void showTouristPicker(const std::string& title, const std::string& message, const std::string& buttonText,
                           std::function<void(int)> picked);
    /// A white flash over the screen, then the message.
    void flashScreen(const std::string& title, const std::string& message);
    void showGuideLisso();
    void showUFO();

    // ----- Settings callbacks -----
    void musicVolumeDown();
    void musicVolumeUp();
    void effectsVolumeDown();
    void effectsVolumeUp();
    /// Replaces the settings popup by the language chooser.
    void openLanguageChooser(Popup* settings);
    void chooseIndonesian();
    void chooseEnglish();

    // ----- Service buttons, sharing and game services -----
    /// The touch handler of the menu tabs, the six service buttons and the area button.
    void buttonClicked(anvil::Ref* sender, anvil::Widget::TouchEventType type);
    /// Captures the screen into the device's storage, then shares it.
    void shareScreenshot();
    void afterCaptured(bool success, const std::string& path);
    void onConnectionStatus(int status) override;
    void onAchievementUnlocked(const std::string& achievement, bool newlyUnlocked) override;
    /// The leaderboard step of the frame loop: both scores every five seconds while signed in.
    void updateLeaderboardScores(float dt);

    // ----- Rewarded video, sales doubler and warrior summon -----
    /// The key of a reward earned and not yet applied, and the two kinds it holds.
    static constexpr const char* kRewardKey = "reward_video_ad";
    static constexpr const char* kDoublerReward = "MurrowVideo";
    static constexpr const char* kSummonReward = "TouristVisit";
    /// The names scripts press: the action buttons of the two offers, the wheel's stop and the summon's start.
    static constexpr const char* kDoublerOfferButton = "video_offer_watch";
    static constexpr const char* kSummonOfferButton = "summon_offer_go";
    static constexpr const char* kSummonStopButton = "summon_stop";
    static constexpr const char* kSummonStartButton = "summon_start";
    /// The seconds a warrior summon lasts.
    static constexpr float kSummonSeconds = 60.0f;
    /// What a shown video is for; the kind is not read: the pending reward tells it.
    enum VideoAdReward { kVideoAdDefault = 0 };
    /// The network a requested video went to.
    enum class VideoNetwork { None, AdMob, Chartboost, AdColony };

    /// The summon button: its picture loop, today's count, its visibility and its touch.
    void setupNumSummon();
    /// The flying offer of the video doubler, unless it is already shown.
    void showMurrowVideo();
    /// Shows a rewarded video of one of the three networks for the pending reward.
    void showVideoAd(VideoAdReward kind);
    /// Records the pending reward of the requested video, once per request.
    void rewardVideoAds();
    /// Applies a recorded reward: the four-hour doubler, or the warrior picker.
    void checkRewardVideoAd();
    /// The permanent doubler of the area: "FOREVER" on the badge, sales twice, the friend on the cart.
    void applyPermanentDoubler();
    /// Takes the flying offer off the screen, if it is shown.
    void removeMurrowVideo();
    [[nodiscard]] const std::string& getPendingReward() const { return pendingReward; }
    [[nodiscard]] bool isVideoRequested() const { return videoRequest.open; }
    [[nodiscard]] VideoNetwork getVideoNetwork() const { return videoRequest.network; }
    [[nodiscard]] MurrowVideo* getMurrowVideo() const { return murrowVideo; }
    [[nodiscard]] int getSummonsToday() const { return summonsToday; }
    [[nodiscard]] int getSummonDay() const { return summonDay; }

    void onAdColonyAvailabilityChange(bool available, const std::string& zone) override;
    void onAdColonyReward(bool success, const std::string& zone, int amount) override;
    void onAdColonyStarted(const std::string& zone) override;
    void onAdColonyFinished(const std::string& zone) override;
    void onAdMobReceived(const std::string& placement) override;
    void onAdMobFailedToReceive(const std::string& placement) override;
    void onAdMobWillPresent(const std::string& placement) override;
    void onAdMobDidDismiss(const std::string& placement) override;
    void onAdMobWillDismiss(const std::string& placement) override;
    void onAdMobWillLeaveApplication(const std::string& placement) override;
    void onAdMobReward(const std::string& placement, const std::string& rewardType, int amount) override;
    void onChartboostDisplayed(const std::string& location) override;
    void onChartboostDismissed(const std::string& location) override;
    void onChartboostReward(const std::string& location, int amount) override;
    void onChartboostFailedToLoad(const std::string& location, kit::ChartboostError error) override;

    // ----- List-row actions -----
    /// Gives the row its buy handler (and a forge weapon its skill callback), then draws it.
    void setupListItem(UpgradeItem* item);
    /// The message naming the coins still missing for the item's next upgrade.
    void showNotEnoughGoldPopup(UpgradeItem* item);
    /// The message naming the coins still missing for a price.
    void showNotEnoughGoldPopup(double price);
    /// The tab pictures and title colours for a menu: 0 to 3 the item lists, 4 the statistics board.
    void changeMenuButtonState(int menu);
    /// Shows the menu's container and hides the other four; nothing when it already shows.
    void showMenuListItem(int menu);

    // ----- Active skills -----
    static constexpr int kSkillCount = 5;
    /// Skills 0 to 3 run for a time; the last one only refreshes the others.
    static constexpr std::size_t kTimedSkillCount = 4;
    /// The time left of a skill that is not running.
    static constexpr float kSkillIdle = -999.0f;
    /// The key of a skill's last use in the current area.
    [[nodiscard]] static std::string skillCooldownKey(int index);
    /// Rebuilds the five skill buttons from the unlocked weapon skills.
    void setupButtonSkills();
    /// Shows a skill's button with its lock.
    void skillDisable(int index);
    /// The once-a-second refresh of the cooldowns and of the ready buttons.
    void updateButtonSkills();
    /// Marks a skill's button running, stores the time of use and starts the 0.5 s timer.
    void countdownSkill(int index, float seconds);
    /// The 0.5 s timer: the seconds left on the running buttons, and the end of every spent skill.
    void updateSkillTimer(float elapsed);
    /// The per-frame step of the running skills: their countdown, the automatic sales, the held price factor.
    void updateActiveSkills(float dt);
    [[nodiscard]] float getSkillTimeLeft(std::size_t index) const { return skillTimeLeft.at(index); }
    [[nodiscard]] float getAutoTapTimer() const { return autoTapTimer; }

    /// The back key: the exit question, once until it is answered "No".
    void onKeyReleased(anvil::KeyCode key);

    // ----- Areas and coin transfer -----
    /// Names of the area panels' buttons, stable for scripts: the close buttons, the Coin Merchant's
    /// "Send", and the cards by area id ("city_card_3" moves to area 3, "city_send_3" sends coins to it).
    static constexpr const char* kCityPanelClose = "city_panel_close";
    static constexpr const char* kCityPickerClose = "city_picker_close";
    static constexpr const char* kCityBankSend = "city_bank_send";
    [[nodiscard]] static std::string cityCardName(int cityId);
    [[nodiscard]] static std::string citySendName(int cityId);
    /// Gives the area button its handler: the click sound, then the area panel.
    void checkAndShowCityUpgrade();
    /// The area panel: a card for each other area, and the Coin Merchant.
    void showCityBranch();
    /// Moves at once to an unlocked area; asks before opening a locked one for its price.
    void showPopupSwitchCity(const City& city);
    /// The picker of the opened area that receives this percent of the coins, less the fee.
    void showPickCityTransfer(int percent);
    /// Stores the area and replaces the running scene by a new main scene for it, through a 1 s flip.
    void switchCity(int cityId);

    // ----- Shipping service and Dragon Meat -----
    /// Shows the shipping sprite, busy or full, once the service is bought (or when bought says it just
    /// was), and installs its touch listener; hides it otherwise.
    void setupVendaro(bool bought);
    /// The shipping step of the frame loop: the sprite's look once a second, the open status every frame.
    void updateShipping(float dt);
    /// Opens the shipping status: the weapons shipped so far and the time left, with "Send!".
    void showShippingStatus();
    /// The Dragon Meat check of the one-second tick: the row's countdown and the bonus, or their end.
    void checkDragonMeat();
    /// The seconds of a shipping run: 6 hours, 8 with the upgraded service.
    [[nodiscard]] static std::int64_t getShippingRunSeconds(const UpgradeItem& shipping);
    [[nodiscard]] Popup* getShippingPopup() const { return shippingPopup.get(); }
    [[nodiscard]] std::int64_t getShippingStartTime() const { return shippingStartTime; }
    [[nodiscard]] std::int64_t getDragonMeatStartTime() const { return dragonMeatStartTime; }
    [[nodiscard]] anvil::Sprite* getVendaro() const { return vendaro; }

    // ----- Shop -----
    /// Buys one shop item with diamonds and gives it to the current area; nothing with too few diamonds.
    void purchaseItem(UpgradeItem* item);

    // ----- State -----
    [[nodiscard]] anvil::Node* getRoot() const { return root; }
    [[nodiscard]] UpgradeDatabase* getDb() const { return db.get(); }
    [[nodiscard]] StringLang* getStringLang() const { return stringLang.get(); }
    [[nodiscard]] StatisticBoard* getStatisticBoard() const { return statisticBoard.get(); }
    [[nodiscard]] anvil::LoadingBar* getTapProgressBar() const { return tapProgressBar; }
    [[nodiscard]] anvil::Layout* getDimLayout() const { return dimLayout; }
    [[nodiscard]] Car* getCar() const { return car; }
    [[nodiscard]] ZibbetFever* getZibbetFever() const { return zibbetFever; }
    [[nodiscard]] anvil::Layout* getLayoutWelcome() const { return layoutWelcome; }
    [[nodiscard]] anvil::Layout* getShopHeader() const { return shopHeader; }
    [[nodiscard]] float getFeverTimeLeft() const { return feverTimeLeft; }
    void setFeverTimeLeft(float seconds) { feverTimeLeft = seconds; }
    [[nodiscard]] float getVisitTimeLeft() const { return visitTimeLeft; }
    void setVisitTimeLeft(float seconds) { visitTimeLeft = seconds; }
    [[nodiscard]] UpgradeItem* getVisitWarrior() const { return visitWarrior; }
    void setVisitWarrior(UpgradeItem* item) { visitWarrior = item; }
    [[nodiscard]] std::int64_t getVisitEarnings() const { return visitEarnings; }
    [[nodiscard]] int getVisitTaps() const { return visitTaps; }
    [[nodiscard]] int getSalesMultiplier() const { return salesMultiplier; }
    void setSalesMultiplier(int factor) { salesMultiplier = factor; }
    [[nodiscard]] bool isCritActive() const { return critActive; }
    void setCritActive(bool active) { critActive = active; }
    [[nodiscard]] bool getIsDay() const { return isDay; }
    [[nodiscard]] bool isX2Forever() const { return x2Forever; }
    [[nodiscard]] bool isBackKeyArmed() const { return backKeyArmed; }
    [[nodiscard]] bool isFirstTimeWelcome() const { return firstTimeWelcome; }
    [[nodiscard]] int getCurrentMenu() const { return currentMenu; }
    [[nodiscard]] float getCustomerTimer() const { return customerTimer; }
    [[nodiscard]] float getFriendTimer() const { return friendTimer; }
    [[nodiscard]] const std::array<float, 6>& getWarriorTimers() const { return warriorTimers; }
    [[nodiscard]] std::int64_t getBoostStartTime() const { return boostStartTime; }
    [[nodiscard]] long getManualTapCount() const { return manualTaps; }

    /// The figures the desktop host reports: the area and the economy, by stable names.
    [[nodiscard]] std::vector<std::pair<std::string, double>> summaryFigures() const;

    MainScene() = default;

protected:
    ~MainScene() override;

private:
    /// A child of parent by name and kind; a missing one is logged by name and gives null.
    template <class T>
    T* findWidget(const anvil::Node* parent, const std::string& name, const char* kind) const;

    void recordFirstStart();
    void readVisitTimers();
    void findHeadWidgets();
    void findSkillAndMenuButtons();
    void findStageWidgets();
    void fillItemLists();
    void dressCar();
    void buildShopHeader(anvil::ListView* shopView);
    void readSalesDoubler();
    void readDragonMeat();
    void setupStatisticBoard();
    void setupServiceButtons();
    void armServiceButtons();
    void armMenuButtons();
    void openSettings();
    void registerServiceListeners();
    void armBackKey();
    void checkAchievements();
    void applyScreenShapeMoves(anvil::Node* node, float iPadY, float iPhone4sY) const;
    void setupTouchHandling();
    void fillFeverBar();
    /// One chance in two of a fivefold sale while the critical-sale skill runs; true when it struck.
    bool rollCriticalSale(float& multiplier) const;
    /// Removes the first open message of the root, if any, without calling it back.
    void removeOpenMessage();
    /// Whether a choice dialog that is not already closing stands on the root.
    [[nodiscard]] bool hasOpenChoiceDialog() const;
    /// A new popup with the choice tag, after the open message is gone; null without a root.
    Popup* createChoicePopup();
    void presentPopup(Popup* popup);
    void raiseDimLayer();
    /// Shows the messages raised while a choice dialog stood open, once none does.
    void showHeldMessages();
    void setVolume(const char* key, int step, bool music);
    void rebuildScene();
    void releaseBorrowers();
    // ----- Active skills -----
    void useSkill(int index);
    [[nodiscard]] anvil::Button* skillButton(int index) const;
    // ----- Frame loop and idle earnings -----
    void revealFirstArea();
    void removeWelcomePanel();
    void updateBuyButtons();
    void updateFriendVisits(float dt);
    void updateSummonedBuyers(float dt);
    void sendSummonedBuyer(const UpgradeItem& buyer, float interval);
    void updateCustomers(float dt);
    void updateCoinLabel(float dt);
    void updateFever(float dt);
    /// The only step while the first area stands still: the save every second, nothing after it.
    void saveHandEarnings(float dt);
    void updateSave(float dt);
    void settleAwayTime(double amount);

    // ----- Rewarded video, sales doubler and warrior summon -----
    /// Shows the summon button while today's summons are not used up.
    void showSummonButton();
    bool onSummonTouch(anvil::Touch* touch);
    void offerSummon();
    void offerSalesDoubler();
    void startVideoDoubler();
    void onWarriorPicked(int index);
    void startSummon(UpgradeItem* warrior);
    /// The summon's countdown on the banner, then its report; every frame while a summon runs.
    void updateSummonVisit(float dt);
    /// Once a second: the video doubler's countdown unless it is owned for good, then Dragon Meat's.
    void updateBoosts(float dt);
    void updateSalesDoubler();
    /// Asks one network to show its video for the open request.
    void playVideoOn(VideoNetwork network);
    /// Names the action button of the top open popup with this tag, so that scripts can press it.
    void nameTopPopupButton(int tag, const char* name);
    /// Stops every notice of the kit from reaching this scene: it is being replaced.
    void leaveStage();
    /// Whether this scene is being replaced or has left the stage: late callbacks must not reach it.
    [[nodiscard]] bool isGone() const { return leaving || !isRunning(); }

    // ----- Shipping service and Dragon Meat -----
    /// The shipping row's buy handler: the offer while the service is not bought, else an upgrade.
    void offerShipping(UpgradeItem* shipping);
    void buyShipping(UpgradeItem* shipping);
    /// Pays the weapons shipped at the live price and starts a new run.
    void sendShipment();
    void refreshShippingStatus();
    /// The start of the running shipment, read once from the store; a start ahead of the clock is brought
    /// back so that the run goes on from the seconds already counted.
    std::int64_t shippingStart(std::int64_t now);
    void showShippingLook(bool busy);
    void armVendaroTouch();
    /// The Dragon Meat row's buy handler, by the local hour of the press.
    void offerDragonMeat(UpgradeItem* dragonMeat);
    void buyDragonMeat(UpgradeItem* dragonMeat);

    // ----- Shop -----
    void buyPermanentDoubler(UpgradeItem* bat);
    /// Takes the price from the diamonds, saves, and shows the new balance in the shop's header.
    void payDiamonds(double price);

    // ----- Areas and coin transfer -----
    void openCityPanel(CityPanel* panel);
    void showBankTransfer();
    /// Pays the area's price from the current coins, saves and moves there; or names the shortfall.
    void openCity(int cityId, double price);
    void transferCoins(const City& receiver, int percent);

    bool adOnScreen = false;
    std::string pendingReward;
    /// The video the player asked for: open from the accepted offer until its reward is recorded.
    struct VideoRequest {
        bool open = false;
        VideoNetwork network = VideoNetwork::None;
        bool onScreen = false; // a network has reported it on screen, or the fallback was shown
    };
    VideoRequest videoRequest;
    float uiTimer = 1.0f;
    float customerTimer = 14.0f;
    float friendTimer = -1.0f;
    float feverTimeLeft = 0.0f;
    float boostTimer = 1.0f;
    std::array<float, 6> warriorTimers{-1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    float visitTimeLeft = -1.0f;
    int summonDay = 0;
    int summonsToday = 0;
    int salesMultiplier = 1;
    float saveTimer = 1.0f;
    float scoreTimer = 5.0f;
    int visitTaps = 0;
    float shippingTimer = 1.0f;
    std::int64_t shippingStartTime = -1;
    std::int64_t visitEarnings = 0;
    std::int64_t boostStartTime = 0;
    std::int64_t dragonMeatStartTime = 0;
    bool x2Forever = false;
    bool feverBumped = false;
    bool revealDone = false;
    bool firstTimeWelcome = false;
    UpgradeItem* visitWarrior = nullptr;
    bool isDay = false;
    bool backKeyArmed = true;
    std::array<float, kSkillCount> skillTimeLeft{kSkillIdle, kSkillIdle, kSkillIdle, kSkillIdle, kSkillIdle};
    float autoTapTimer = 0.1f;
    bool critActive = false;
    anvil::Layout* shopHeader = nullptr;
    anvil::Label* welcomeText = nullptr;
    anvil::Text* welcomeTitle = nullptr;
    anvil::Audio* audio = nullptr;
    anvil::Node* root = nullptr;
    anvil::LoadingBar* tapProgressBar = nullptr;
    anvil::Layout* dimLayout = nullptr;
    anvil::ImageView* mainBackground = nullptr;
    MurrowVideo* murrowVideo = nullptr;
    Car* car = nullptr;
    ZibbetFever* zibbetFever = nullptr;
    // Owned by the scene; the rows and the statistics board borrow them.
    std::unique_ptr<StatisticBoard> statisticBoard;
    std::unique_ptr<UpgradeDatabase> db;
    std::unique_ptr<StringLang> stringLang;
    /// A message raised while a choice dialog was open, shown when the dialog closes.
    struct HeldMessage {
        std::string title;
        std::string message;
        std::string buttonText;
        std::function<void()> confirm;
        bool showClose = false;
    };
    std::vector<HeldMessage> heldMessages;
    // The open shipping status; held so that a popup taken away by other means is never reached.
    anvil::RefPtr<Popup> shippingPopup;
    /// The count and the seconds left that the open status shows, so a frame that changes neither builds
    /// no text; -1 seconds: nothing shown yet.
    struct ShippingShown {
        std::int64_t shipped = 0;
        std::int64_t secondsLeft = -1;
    };
    ShippingShown shippingShown;
    anvil::Sprite* vendaro = nullptr;
    anvil::Text* textCollectedGold = nullptr;
    anvil::Text* textX2Time = nullptr;
    anvil::Sprite* bgX2Time = nullptr;
    anvil::Text* textZibbetPrice = nullptr;
    anvil::Text* textZibbetMin = nullptr;
    anvil::Sprite* buttonSummon = nullptr;
    anvil::Text* textCityName = nullptr;
    anvil::Text* textCityDes = nullptr;
    anvil::RefVector<anvil::Button> skillButtons;
    int currentMenu = -1;
    anvil::Button* buttonMenu1 = nullptr;
    anvil::Button* buttonMenu2 = nullptr;
    anvil::Button* buttonMenu3 = nullptr;
    anvil::Button* buttonMenu4 = nullptr;
    anvil::Button* buttonMenuMore = nullptr;
    anvil::Button* buttonSetting = nullptr;
    anvil::Button* buttonGameCenter = nullptr;
    anvil::Button* buttonLeaderboard = nullptr;
    anvil::Button* buttonRate = nullptr;
    anvil::Button* buttonAchievement = nullptr;
    anvil::Button* buttonShare = nullptr;
    anvil::Button* buttonCity = nullptr;
    anvil::RefVector<anvil::Button> menuButtons;
    anvil::ListView* carMenuListView = nullptr;
    anvil::ListView* recipeMenuListView = nullptr;
    anvil::ListView* promoMenuListView = nullptr;
    anvil::ListView* itemMenuListView = nullptr;
    anvil::ScrollView* statisticScrollView = nullptr;
    anvil::Layout* layoutWelcome = nullptr;

    anvil::ImageView* tapProgressBarBg = nullptr;
    anvil::ImageView* menuListviewBg = nullptr;
    anvil::Node* welcomePanel = nullptr;
    // Installed once, however often the layer enters the stage.
    anvil::RefPtr<anvil::TouchListener> tapListener;
    anvil::RefPtr<anvil::KeyboardListener> keyListener;
    anvil::RefPtr<anvil::TouchListener> summonListener;
    /// Goes with the scene: callbacks that may come after it (a capture) hold it weakly.
    std::shared_ptr<const bool> lifetime = std::make_shared<const bool>(true);
    bool leaving = false;
    anvil::RefPtr<anvil::TouchListener> vendaroListener;
    long manualTaps = 0;
    std::vector<kit::ListenerRegistration> serviceRegistrations;
};

template <class T>
inline T* MainScene::findWidget(const anvil::Node* parent, const std::string& name, const char* kind) const
{
    if (parent == nullptr) {
        anvil::log("MainScene: no %s \"%s\": its parent is missing", kind, name.c_str());
        return nullptr;
    }
    anvil::Node* node = parent->getChildByName(name);
    if (node == nullptr) {
        anvil::log("MainScene: the layout has no %s \"%s\"", kind, name.c_str());
        return nullptr;
    }
    T* widget = dynamic_cast<T*>(node);
    if (widget == nullptr) anvil::log("MainScene: \"%s\" is a %s, not a %s", name.c_str(), node->kindName(), kind);
    return widget;
}
