// The main screen's figures and looks: balance, price, per-minute rates, day and night, music, welcome panel.
#include <cstdio>

#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/node/Label.h"
#include "engine/node/Sprite.h"
#include "engine/platform/Clock.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "game/economy/City.h"
#include "game/economy/Saturating.h"
#include "game/economy/UpgradeDatabase.h"
#include "game/economy/UpgradeItem.h"
#include "game/scene/MainScene.h"
#include "game/scene/MurrowVideo.h"
#include "game/scene/SceneHelpers.h"
#include "game/text/StringLang.h"
#include "game/text/Util.h"

namespace {

// Turns the state of the economy into what the main screen shows. getProfitByTime estimates
// earnings; updateUI runs it once with the present values for the per-minute label, then again for
// each row it previews with that row's next level applied, and gives the row both totals.
// checkTimeAndSetup picks the day or night look and ends in updateUI, so db must exist by then.
// checkAndShowWelcome hides parts of the screen at the start of the first area, and uses the audio
// pointer that setupAudio sets, so it belongs after that call.
constexpr int kPreviewSeconds = 60;
// A player without a friend has a delay of -1, which is a marker and no time to subtract from. The
// preview starts from 60 seconds instead, the longest delay getProfitByTime still counts.
constexpr float kNoFriendPreviewDelay = 60.0f;

struct AreaPictures {
    const char* day;
    const char* night;
};

// The row for a city is its id minus 1, so the order matters, and the table needs a row for each
// id up to kLastCityId: checkTimeAndSetup tests the id against that limit, not against the table's
// size.
constexpr AreaPictures kAreaPictures[] = {
    {"Assets/UI/bgSiang.png", "Assets/UI/bgMalam.png"},
    {"Assets/City/bgmedan.png", "Assets/City/bgmedan malam.png"},
    {"Assets/City/JKT_Siang.png", "Assets/City/JKT_Malam.png"},
    {"Assets/City/bgsurabaya.png", "Assets/City/bgsurabayamalam.png"},
    {"Assets/City/bgpalembang.png", "Assets/City/bgpalembangmalam.png"},
    {"Assets/City/bgBali.png", "Assets/City/bgBaliMalam.png"},
    {"Assets/City/bgKoreaSiang.png", "Assets/City/bgKoreaMalam.png"},
};

} // namespace

// Adds up customers, friend visits and summoned buyers over the span, then applies the sales
// multiplier. Outside city 5, with 60 seconds, price 100, multiplier 1, a customer delay of 2 and
// a friend delay of 30, customers bring 100 * 30 = 3000 and the friend 100 * 2 * 10 = 2000. A
// buyer of 3 pieces every 10 seconds adds 3 * 6 * 100 = 1800. The total is 6800, or 13600 while
// sales are doubled.
double MainScene::getProfitByTime(std::int64_t seconds, float customerDelay, float friendDelay, float multiplier,
                                  int price, const anvil::RefVector<UpgradeItem>& buyers) const
{
    const auto span = static_cast<double>(seconds);
    // A delay of 0 or below would divide by zero: no visits are counted for it.
    const float visits = customerDelay > 0.0f ? static_cast<float>(span / customerDelay) : 0.0f;
    // The marker -1 for no friend fails the first test. A delay above 60 seconds counts as no
    // visits at all, while exactly 60 still counts.
    const float friendVisits =
        friendDelay > 0.0f && friendDelay <= 60.0f ? static_cast<float>(span / friendDelay) : 0.0f;
    float m = multiplier;
    if (currentCityId() == 5) m = m + m;
    const auto p = static_cast<float>(price);
    double total = static_cast<double>(p * visits * m) + static_cast<double>(p * friendVisits * m * 10.0f);
    // Entry 0 is the shipping service and not a buyer, so the count starts at 1, just as
    // updateSummonedBuyers does with its timers.
    for (std::size_t i = 1; i < buyers.size(); ++i) {
        const UpgradeItem& buyer = *buyers[i];
        if (buyer.getCurrentProgressLv() <= 1) continue;
        const float interval = getBuyerInterval(buyer);
        // getBuyerInterval multiplies by 12 minus the level, so a level of 12 or more would give
        // no positive interval to divide by.
        if (interval <= 0.0f) continue;
        const auto n = static_cast<float>(span / interval);
        total = total + static_cast<double>(static_cast<float>(buyer.getBuyNumber()) * n * p * m);
    }
    return total * static_cast<double>(salesMultiplier);
}

void MainScene::updateUI()
{
    std::printf("===============UPDATE UI===============\n");
    // The price is recalculated first, because the price label, the base total and the previews
    // below all read it.
    db->recalculateWeaponPrice();
    if (textCollectedGold != nullptr) textCollectedGold->setString(Util::formatMainMoney(db->currentGold));
    if (textZibbetPrice != nullptr) textZibbetPrice->setString(Util::formatMoney(db->getZibbetPrice()));

    const double base = getProfitByTime(kPreviewSeconds, db->getCustomerDelay(), db->getMurrowFriendDelay(),
                                        db->getTapMultiplier(), db->getZibbetPrice(), db->summonItems);
    if (textZibbetMin != nullptr) textZibbetMin->setString(Util::formatMoney(base));

    for (const auto* list : {&db->caveItems, &db->forgeItems, &db->summonItems}) {
        for (UpgradeItem* item : *list) {
            const int menu = item->getMenuIndex();
            const int number = item->getShortItemId();
            // These two rows get no preview: their idle text is left as it is. Number 0 of the
            // forge menu is Dragon Meat, which raises the price for a time and not by level.
            if ((menu == UpgradeItem::kForgeMenu && number == 0) || (menu == UpgradeItem::kSummonMenu && number == 1)) {
                continue;
            }
            // Each row starts again from the present values, so one row's simulated upgrade never
            // leaks into the next row's preview.
            float customerDelay = db->getCustomerDelay();
            float friendDelay = db->getMurrowFriendDelay();
            float multiplier = db->getTapMultiplier();
            auto price = static_cast<float>(db->getZibbetPrice());

            UpgradeItem* next = db->simulateItemUpgrade(item);
            if (next == nullptr) continue;
            // A summon row previews the list with its own buyer upgraded; the others keep the list as it is.
            anvil::RefVector<UpgradeItem> upgradedBuyers;
            // The swap is made in a local list, so the player's own summonItems keep their levels.
            if (menu == UpgradeItem::kSummonMenu) {
                upgradedBuyers = db->summonItems;
                for (std::size_t i = 0; i < upgradedBuyers.size(); ++i) {
                    if (upgradedBuyers[i]->getShortItemId() == number) upgradedBuyers.replace(i, next);
                }
            }
            const anvil::RefVector<UpgradeItem>& buyers =
                menu == UpgradeItem::kSummonMenu ? upgradedBuyers : db->summonItems;
            const float value = next->getEffectValue();
            // The next level's effect is added to the present figure, as in a customer delay of
            // 3.0 with an effect of 0.5 giving 2.5. An effect type not listed changes none of the
            // four figures; the row's gain can then come only from the list of buyers.
            switch (next->getEffectType()) {
            case UpgradeItem::EffectType::WEAPON_PRICE:
                price = price + static_cast<float>(saturating::toInt(value));
                break;
            case UpgradeItem::EffectType::CUSTOMER_DELAY:
                customerDelay = customerDelay - value;
                if (customerDelay < 0.0f) customerDelay = 0.5f;
                break;
            case UpgradeItem::EffectType::TAP_MULTIPLIER:
                multiplier = multiplier + value;
                if (multiplier > UpgradeDatabase::kMaxTapMultiplier) multiplier = UpgradeDatabase::kMaxTapMultiplier;
                break;
            case UpgradeItem::EffectType::MURROW_FRIEND_DELAY:
                // With an effect of 5 a first friend is previewed at 60 - 5 = 55 seconds, a little
                // over one visit a minute.
                if (friendDelay == -1.0f) friendDelay = kNoFriendPreviewDelay;
                friendDelay = friendDelay - value;
                if (friendDelay < 0.0f) friendDelay = 26.5f;
                break;
            default: break;
            }
            const double after = getProfitByTime(kPreviewSeconds, customerDelay, friendDelay, multiplier,
                                                 saturating::toInt(price), buyers);
            item->updateIdleDes(after, base);
        }
    }
}

void MainScene::checkTimeAndSetup()
{
    const int hour = anvil::clock().localTime().hour;
    const int cityId = currentCityId();
    // Both ends count as day: 19:59 is still day, and night runs from 20:00 to 6:59.
    isDay = hour >= 7 && hour <= 19;
    const anvil::Color4B textColor =
        isDay ? anvil::Color4B{0, 0, 0, 240} : anvil::Color4B{255, 255, 255, 240};
    for (anvil::Text* text : {textCityName, textCityDes}) {
        if (text != nullptr) text->setTextColor(textColor);
    }
    if (mainBackground != nullptr && cityId >= kFirstCityId && cityId <= kLastCityId) {
        const AreaPictures& pictures = kAreaPictures[cityId - 1];
        mainBackground->loadTexture(isDay ? pictures.day : pictures.night);
    }
    if (CurrentCity) {
        if (textCityName != nullptr) textCityName->setString(CurrentCity->name);
        if (textCityDes != nullptr) textCityDes->setString(CurrentCity->desc);
    }
    updateUI();
}

// The stored volumes are whole steps, so a stored 4 plays at 0.4. The pointer kept here is what
// checkAndShowWelcome tests before it lowers the sound.
void MainScene::setupAudio()
{
    audio = &anvil::audio();
    audio->playBackgroundMusic("Assets/Music/bgm/theme-" + std::to_string(currentCityId()) + ".mp3", true);
    audio->setBackgroundMusicVolume(static_cast<float>(anvil::store().getInt("bgm_volume")) / 10.0f);
    audio->setEffectsVolume(static_cast<float>(anvil::store().getInt("sfx_volume")) / 10.0f);
}

// Runs only in city 1 before the reveal. The layout is looked up before the coins are tested, so
// that revealFirstArea can remove it even when the coins are already there. Whatever is hidden
// here has to be shown again in revealFirstArea.
void MainScene::checkAndShowWelcome()
{
    if (currentCityId() != 1 || firstTimeWelcome) return;
    layoutWelcome = findWidget<anvil::Layout>(menuListviewBg, "layout_welcome", "layout");
    if (db->collectedGold >= kRevealCoins) return;

    for (anvil::Node* node : {static_cast<anvil::Node*>(buttonCity), static_cast<anvil::Node*>(textCityName),
                              static_cast<anvil::Node*>(textCityDes)}) {
        if (node != nullptr) node->setVisible(false);
    }
    for (anvil::Button* button : skillButtons) button->setVisible(false);
    // The flying offer waits for the first-area reveal too.
    if (murrowVideo != nullptr) murrowVideo->setVisible(false);

    // Stored as step 1 to agree with the level 0.1 set below; the next press of a volume button
    // then goes on from there, to 2 and 0.2.
    anvil::store().setInt("bgm_volume", 1);
    anvil::store().setInt("sfx_volume", 1);
    if (audio != nullptr) {
        audio->setBackgroundMusicVolume(0.1f);
        audio->setEffectsVolume(0.1f);
    }
    if (layoutWelcome != nullptr) layoutWelcome->setVisible(true);
    for (anvil::Button* tab : menuButtons) tab->setVisible(false);

    if (layoutWelcome == nullptr) return;
    welcomePanel = anvil::Node::create();
    if (welcomePanel == nullptr) return;
    welcomePanel->setAnchorPoint(anvil::Vec2(0.5f, 0.5f));
    const bool legacyScreen = Util::isiPad() || Util::isiPhone4s();
    welcomePanel->setPosition(320.0f, legacyScreen ? 220.0f : 300.0f);
    // All pieces are placed from h around the panel's centre. With 180, the middle piece hangs
    // from 110 and is stretched to 280, down to -170. The top piece starts at 100 and the bottom
    // piece at -152, so both overlap the middle and no gap shows.
    const float h = 180.0f;

    if (auto* middle = anvil::Sprite::create("Assets/UI/Popup/pu_mid.png")) {
        middle->setAnchorPoint(anvil::Vec2(0.5f, 1.0f));
        middle->setPosition(0.0f, h / 2.0f + 20.0f);
        const float ownHeight = middle->getContentSize().height;
        middle->setScaleX(0.8f);
        if (ownHeight > 0.0f) middle->setScaleY((h + 100.0f) / ownHeight);
        welcomePanel->addChild(middle);
    }
    welcomeText = anvil::Label::createWithTTF(stringLang->getText(8), "Assets/Font/ComicNeue-Bold.ttf", 32.0f,
                                              anvil::Size(530.0f, 0.0f), anvil::TextAlign::Center,
                                              anvil::VerticalAlign::Top);
    if (welcomeText != nullptr) {
        welcomeText->setTextColor(anvil::Color4B::BLACK);
        welcomeText->setAnchorPoint(anvil::Vec2(0.5f, 1.0f));
        // The text starts at 90 and may take 242, which ends it at -152, exactly where the bottom
        // piece begins. A change to one of these offsets needs the others changed too.
        welcomeText->setPosition(0.0f, h / 2.0f);
        // The card is as high as h says, whatever the message: the text keeps above its bottom piece.
        welcomeText->setFitSize(anvil::Size(530.0f, h + 62.0f));
        welcomePanel->addChild(welcomeText);
    }
    if (auto* top = anvil::Sprite::create("Assets/UI/Popup/pu_top.png")) {
        top->setAnchorPoint(anvil::Vec2(0.5f, 0.0f));
        top->setPosition(0.0f, h / 2.0f + 10.0f);
        top->setScale(0.8f);
        welcomeTitle = anvil::Text::create(stringLang->getText(10), kGameFont, 48.0f);
        if (welcomeTitle != nullptr) {
            welcomeTitle->setTextColor(anvil::Color4B::BLACK);
            welcomeTitle->setAnchorPoint(anvil::Vec2(0.5f, 0.5f));
            const anvil::Size& size = top->getContentSize();
            welcomeTitle->setPosition(size.width / 2.0f, size.height / 2.0f);
            top->addChild(welcomeTitle);
        }
        welcomePanel->addChild(top);
    }
    if (auto* bottom = anvil::Sprite::create("Assets/UI/Popup/pu_bottom.png")) {
        bottom->setAnchorPoint(anvil::Vec2(0.5f, 1.0f));
        bottom->setPosition(0.0f, -h / 2.0f - 62.0f);
        bottom->setScale(0.8f);
        welcomePanel->addChild(bottom);
    }
    layoutWelcome->addChild(welcomePanel);
}

void MainScene::addTextToTopRunningText(const std::string& /*text*/) {}
