// The list-row side of an upgrade item: its widgets, their refresh from the record, the skill boxes and
// the touch handlers of the buy button and the boxes.
#include "game/economy/UpgradeItem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/node/Sprite.h"
#include "engine/platform/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/text/StringLang.h"
#include "game/text/Util.h"

namespace {

const char* const kTitleFont = "Assets/Font/ADLIB.TTF";
const char* const kTextFont = "Assets/Font/ComicNeue-Bold.ttf";
const char* const kBuyPicture = "Assets/UI/ui_btnBeli.png";
const char* const kBuyDisabledPicture = "Assets/UI/p2_btnBeliDisabled.png";
const char* const kBoxPicture = "Assets/ItemUpgrade/box.png";
const char* const kBoxGreyPicture = "Assets/ItemUpgrade/box_disable.png";
const char* const kCheckPicture = "Assets/UI/check.png";
const char* const kClickSound = "Assets/Music/sfx/click.mp3";

// Positions in the text table, passed to slotText for the buy button's title. updateUI picks
// between the two for an unmaxed row.
constexpr std::size_t kBuySlot = 58;
constexpr std::size_t kUpgradeSlot = 59;
// Tags of children inside a skill box, not of children of the row. updateSkillUpgrade finds the
// grey overlay by its tag, so the two values must stay different or it would take the skill
// picture for the overlay.
constexpr int kSkillPictureTag = 0;
constexpr int kGreyOverlayTag = 1;
constexpr anvil::Color3B kGreyTitle{180, 180, 180};

enum class RowKind { Cave, DragonMeat, Weapon, Shipping, Buyer, Shop };

// Derives the row's kind from menuIndex and the short item number, so both fields must be set
// before the row is built. Forge id 100 gives 100 % 100 = 0, Dragon Meat, while 105 gives 5, a
// weapon; summon id 11 gives 1, the shipping service. A list value outside forge, summon and shop
// is treated as a cave row.
RowKind kindOf(const UpgradeItem& item)
{
    const int number = item.getShortItemId();
    switch (item.getMenuIndex()) {
    case UpgradeItem::kForgeMenu: return number == 0 ? RowKind::DragonMeat : RowKind::Weapon;
    case UpgradeItem::kSummonMenu: return number == 1 ? RowKind::Shipping : RowKind::Buyer;
    case UpgradeItem::kShopMenu: return RowKind::Shop;
    default: return RowKind::Cave;
    }
}

std::string translate(const StringLang* lang, const std::string& text)
{
    return lang != nullptr ? lang->translate(text) : text;
}

std::string translateWord(const StringLang* lang, const std::string& word)
{
    return lang != nullptr ? lang->translateWord(word) : word;
}

// Without a text table there is no fallback wording for a slot, so the result is empty, unlike
// translate and translateWord, which return their input.
std::string slotText(const StringLang* lang, std::size_t slot)
{
    return lang != nullptr ? lang->getText(slot) : std::string();
}

/// The title up to its first "~" (areas 2 to 7 append "~" and the area id), as the text table names it.
std::string shortName(const UpgradeItem& item, const StringLang* lang)
{
    // "Name~3" becomes "Name", and a title without "~" stays whole. Calling front() relies on
    // split returning at least one piece, even for an empty title.
    const std::string name = Util::split(item.getTitle(), '~').front();
    return lang != nullptr ? lang->translateItemName(name) : name;
}

anvil::Text* makeText(const std::string& text, const char* font, float size, const anvil::Color4B& colour)
{
    anvil::Text* widget = anvil::Text::create(text, font, size);
    if (widget == nullptr) return nullptr;
    widget->setTextColor(colour);
    return widget;
}

// Accepts null so that callers can pass on the result of a create call unchecked. With anchor (0,
// 1) the coordinates give the node's top left corner, with (1, 1) its top right one.
void place(anvil::Node* node, const anvil::Vec2& anchor, float x, float y)
{
    if (node == nullptr) return;
    node->setAnchorPoint(anchor);
    node->setPosition(x, y);
}

// Skips a null child, so a widget that could not be created is left out of the row; the parent
// must not be null.
void addTo(anvil::Node* parent, anvil::Node* child)
{
    if (child != nullptr) parent->addChild(child);
}

/// The factor of the purchase that brought a weapon to progress p: beyond 10 twice, 25 four, 40 sixteen.
int stepFactor(int progress)
{
    if (progress > 40) return 16;
    if (progress >= 26) return 4;
    if (progress >= 11) return 2;
    return 1;
}

/// The product of the bought price skills' whole percentages, each divided by 100 in whole numbers.
std::int64_t priceSkillFactor(const UpgradeItem& item)
{
    std::int64_t factor = 1;
    for (const ItemUpgradeSkill* skill : item.skills) {
        if (!skill->unlocked || skill->effectType != ItemUpgradeSkill::EffectType::PRICE_PERCENT) continue;
        // The fraction is cut from each skill separately, before multiplying: 250 and 300 percent
        // give 2 * 3 = 6, not 7. With no bought price skill the factor stays 1.
        factor *= static_cast<std::int64_t>(skill->effectValue) / 100;
    }
    return factor;
}

// Builds the "before -> after" sales text for an unmaxed shipping row. The level picks a fixed
// bonus and a period, and progress scales the value. At level 1 with value 5 and progress 3,
// before is 5 * 2 + 10 = 20 and after is 5 * 3 + 10 = 25, per 3 sec. A level outside 0 to 3 gives
// an empty text.
std::string shippingLine(int level, float value, int progress)
{
    const float before = value * static_cast<float>(progress - 1);
    const float after = value * static_cast<float>(progress);
    auto pair = [&](float extra, const char* period) {
        return Util::formatNumber(before + extra) + " -> " + Util::formatNumber(after + extra) + " Weapons / " +
               period;
    };
    switch (level) {
    case 0: return pair(0.0f, "5 sec");
    case 1: return pair(10.0f, "3 sec");
    case 2: return pair(80.0f, "2 sec");
    case 3: return pair(200.0f, "1 sec");
    default: return {};
    }
}

/// The skill box's touch handler: on release, the item's skill callback with this box's skill.
void skillBoxTouched(UpgradeItem* item, ItemUpgradeSkill* skill, anvil::Widget::TouchEventType type)
{
    if (type != anvil::Widget::TouchEventType::ENDED || !item->skillCallback) return;
    // The callback may refresh the row, which rebuilds its boxes: the row stays until it returns.
    const anvil::RefPtr<UpgradeItem> keepRow(item);
    // Runs a copy because the callback may assign a new skillCallback to the item, which would
    // destroy the function object while it is still executing.
    const auto callback = item->skillCallback;
    callback(skill, item);
}

} // namespace

// Can be called again on a built row: it drops the old widgets and starts over. The record's list,
// id and maxed state should be set first, because they decide the background, the currency icon
// and the button's name.
void UpgradeItem::renderToScreen(StringLang* lang, std::function<void()> buyHandler)
{
    stringLang = lang;
    onBuy = std::move(buyHandler);

    // Removing the children may destroy the widgets, so every pointer to them is cleared right
    // after. A null pointer is also how updateUI and the other refresh methods recognise a part
    // that does not exist.
    removeAllChildren();
    skillBoxes.clear();
    iconImage = nullptr;
    currencyIcon = nullptr;
    titleText = nullptr;
    descText = nullptr;
    effectText = nullptr;
    priceText = nullptr;
    buyButton = nullptr;

    const RowKind kind = kindOf(*this);
    const char* background = kind == RowKind::DragonMeat ? "Assets/UI/ui_lblItemRamadan.png"
                             : kind == RowKind::Weapon   ? "Assets/UI/ui_lblItemUpgradeEx.png"
                                                         : "Assets/UI/ui_lblItemUpgrade.png";
    loadTexture(background);
    setScale(0.82f);
    // Read after the background is loaded, since the positions below are measured down from the
    // row's top edge and the three backgrounds may differ in height.
    const float h = getContentSize().height;
    setAnchorPoint(anvil::Vec2(0.0f, 0.0f));

    // Maxed rows outside the shop and Dragon Meat rows get no currency icon, so currencyIcon stays
    // null there and later code has to test it.
    if (kind == RowKind::Shop) {
        currencyIcon = anvil::ImageView::create("Assets/UI/icon_diamond.png");
        place(currencyIcon, anvil::Vec2(0.0f, 1.0f), 580.0f, h - 20.0f);
    } else if (!isMaxed() && kind != RowKind::DragonMeat) {
        currencyIcon = anvil::ImageView::create("Assets/UI/p2_iconUang.png");
        place(currencyIcon, anvil::Vec2(0.0f, 1.0f), 560.0f, h - 16.0f);
    }
    addTo(this, currencyIcon);

    iconImage = anvil::ImageView::create();
    place(iconImage, anvil::Vec2(0.0f, 1.0f), 16.0f, h - 18.0f);
    if (iconImage != nullptr) iconImage->setScale(0.94f);
    addTo(this, iconImage);

    titleText = makeText("", kTitleFont, 36.0f, anvil::Color4B::BLACK);
    place(titleText, anvil::Vec2(0.0f, 1.0f), 134.0f, h - 16.0f);
    addTo(this, titleText);

    // Starts hidden; updateIdleDes fills and shows it once a gain is known, and hideEffectDesc
    // hides it again.
    effectText = makeText(getEffectDesc(), kTextFont, 28.0f, anvil::Color4B::BLACK);
    place(effectText, anvil::Vec2(0.0f, 1.0f), 134.0f, h - 94.0f);
    if (effectText != nullptr) effectText->setVisible(false);
    addTo(this, effectText);

    descText = makeText(getDesc(), kTextFont, 28.0f, anvil::Color4B::BLACK);
    place(descText, anvil::Vec2(0.0f, 1.0f), 134.0f, h - 62.0f);
    if (descText != nullptr) {
        descText->setTextAreaSize(anvil::Size(380.0f, 58.0f));
        // The idle line (or a weapon's skill boxes) starts 32 below: drawn, the description keeps above it.
        descText->setFitSize(anvil::Size(380.0f, 32.0f));
    }
    addTo(this, descText);

    priceText = makeText("", kTitleFont, 40.0f, anvil::Color4B::WHITE);
    place(priceText, anvil::Vec2(0.5f, 1.0f), 660.0f, h - 18.0f);
    addTo(this, priceText);

    buyButton = anvil::Button::create(isMaxed() ? kBuyDisabledPicture : kBuyPicture);
    if (buyButton != nullptr) {
        // The name comes from the list and the number within it, not the full id, so it does not
        // change with the row's level or progress.
        buyButton->setName(buyButtonName(getMenuIndex(), getShortItemId()));
        buyButton->setTitleText("N/A");
        buyButton->setTitleFontName(kTitleFont);
        buyButton->setTitleFontSize(36.0f);
        buyButton->setTitleColor(anvil::Color3B::WHITE);
        place(buyButton, anvil::Vec2(0.0f, 1.0f), 542.0f, h - 62.0f);
        // The lambda holds a plain pointer to the row. The button is a child of the row, and
        // upgradeClicked keeps the row alive while the buy handler runs.
        buyButton->addTouchEventListener(
            [this](anvil::Ref* sender, anvil::Widget::TouchEventType type) { upgradeClicked(sender, type); });
        addChild(buyButton);
    }

    // Runs last because updateUI returns at once if the title, description, price or button is
    // missing, and it fills in the texts and pictures left blank above.
    updateUI();
}

std::string UpgradeItem::buyButtonName(int menuIndex, int shortId)
{
    return "buy_" + std::to_string(menuIndex) + "_" + std::to_string(shortId);
}

// Redraws from the record in a fixed order: skill boxes, description, title and picture, text
// line, price, button, and finally the Dragon Meat overrides. Later steps read what earlier ones
// stored, and some of these writes go into the record itself. Call it after changing the record;
// the grey overlays and the button's affordable state come from updateSkillUpgrade and
// updateButtonUpgrade, so those should follow.
void UpgradeItem::updateUI()
{
    // Preview copies and records that were never drawn have no row to refresh.
    if (titleText == nullptr || descText == nullptr || priceText == nullptr || buyButton == nullptr) return;

    const RowKind kind = kindOf(*this);
    const float h = getContentSize().height;
    const int level = getCurrentLevel();
    const int progress = getCurrentProgressLv();

    // Boxes are taken out one by one because the row's other children, such as the icon and texts,
    // must stay. The list is cleared only after the loop that walks it.
    for (anvil::Button* box : skillBoxes) box->removeFromParent();
    skillBoxes.clear();
    if (kind == RowKind::Weapon) {
        float x = 134.0f;
        for (ItemUpgradeSkill* skill : skills) {
            anvil::Button* box = anvil::Button::create(kBoxPicture);
            if (box == nullptr) continue;
            place(box, anvil::Vec2(0.0f, 1.0f), x, h - 96.0f);
            box->setEnabled(true);
            x += 82.0f;
            if (anvil::Button* picture = anvil::Button::create("Assets/ItemUpgrade/" + skill->icon + "_" +
                                                               to_string(skill->id) + ".png")) {
                picture->setPosition(33.0f, 34.0f);
                picture->setScale(0.8f);
                picture->setTag(kSkillPictureTag);
                // The picture is a button lying on top of the box; with its own touch handling
                // off, it does not take the touch meant for the box.
                picture->setTouchEnabled(false);
                box->addChild(picture);
            }
            if (skill->unlocked) {
                anvil::Sprite* check = anvil::Sprite::create(kCheckPicture);
                place(check, anvil::Vec2(0.5f, 0.5f), 56.0f, 64.0f);
                addTo(box, check);
            }
            // The box holds its skill, so a touch never reaches a skill record that a rebuild dropped.
            box->addTouchEventListener([this, held = anvil::RefPtr<ItemUpgradeSkill>(skill)](
                                           anvil::Ref*, anvil::Widget::TouchEventType type) {
                skillBoxTouched(this, held.get(), type);
            });
            addChild(box);
            skillBoxes.pushBack(box);
        }
        // With boxes present, the price, button and currency icon move to fixed heights and the
        // idle line goes to the right, clear of the boxes. A weapon without boxes keeps the
        // positions set by renderToScreen.
        if (!skillBoxes.empty()) {
            place(effectText, anvil::Vec2(1.0f, 1.0f), 750.0f, 164.0f);
            priceText->setPositionY(116.0f);
            buyButton->setPositionY(72.0f);
            if (currencyIcon != nullptr) currencyIcon->setPositionY(118.0f);
        }
    }

    // Overwrites the record's own description and effect text, so getDesc returns the new text
    // afterwards too. It must come before the buyer and shipping cases, which replace the plain
    // text with a fuller one.
    if (isMaxed()) {
        setDesc("Max Level.");
        setEffectDesc("");
    }

    if (kind == RowKind::Buyer) {
        const std::string weapons = translateWord(stringLang, "Weapons");
        if (isMaxed()) {
            setDesc("Max Level. " + getBuyerName() + " " + translateWord(stringLang, "buy") + " " +
                    to_string(getBuyNumber()) + " " + weapons + " / " + Util::formatNumber(getEffectValue()) + " " +
                    translateWord(stringLang, "sec"));
        } else if (progress > 1 && getItemId() > 1) {
            // A summoned buyer comes every effect value x (12 - p) seconds.
            const float period = getEffectValue() * static_cast<float>(12 - progress);
            setDesc("Buy: " + to_string(getBuyNumber()) + " " + weapons + "/" + Util::formatNumber(period) + " sec");
        }
    } else if (kind == RowKind::Shipping && (level > 0 || progress > 1)) {
        const float value = getEffectValue();
        if (isMaxed()) {
            // Uses progress - 1 and the bonus of 200 that shippingLine adds at level 3: value 10
            // and progress 6 give 10 * 5 + 200 = 250 weapons per second.
            setDesc("Max Level. Dino Shipping: " +
                    Util::formatNumber(value * static_cast<float>(progress - 1) + 200.0f) + " Weapons / 1 " +
                    translateWord(stringLang, "sec"));
        } else {
            setDesc("Sell Weapons:\n" + shippingLine(level, value, progress));
        }
    }

    // A maxed row shows the maximum on both sides, such as "10/10", whatever its stored progress
    // is.
    const std::string progressText = isMaxed() ? to_string(getMaxProgressLv()) + "/" + to_string(getMaxProgressLv())
                                               : to_string(progress) + "/" + to_string(getMaxProgressLv());
    const std::string name = shortName(*this, stringLang);
    if (kind == RowKind::Shop) {
        titleText->setString(name);
        // Shop pictures are loaded as separate files, whereas the other kinds take theirs by frame
        // name from a sprite sheet.
        if (iconImage != nullptr) iconImage->loadTexture("Assets/IAP/" + icon + ".png", anvil::TextureResType::LOCAL);
    } else if ((level == 0 && getMaxLevel() == 0) || kind == RowKind::Shipping) {
        // Shipping frames are numbered from 1 while levels start at 0, so level 0 uses the picture
        // ending in 1. Other rows in this branch have no levels, and their frame name carries no
        // number.
        const std::string frame = kind == RowKind::Shipping ? "Vendaro/" + icon + to_string(level + 1) + ".png"
                                                            : "Upgrade/" + icon + ".png";
        if (iconImage != nullptr) iconImage->loadTexture(frame, anvil::TextureResType::PLIST);
        titleText->setString(name + " [" + progressText + "]");
    } else {
        if (iconImage != nullptr) {
            iconImage->loadTexture("Upgrade/" + icon + to_string(level) + ".png", anvil::TextureResType::PLIST);
        }
        titleText->setString(name + " Lv. " + to_string(level) + " [" + progressText + "]");
    }

    // The general text for the description line; the cases below replace it for particular rows.
    // It must be read after the maxed, buyer and shipping steps have stored their descriptions.
    std::string line = translate(stringLang, getDesc()) + getEffectDesc();
    if (kind == RowKind::Cave && getShortItemId() == 1) {
        line = isMaxed() ? "Max Level. Coin Multiplier: 34.0x" : "Coin Multiplier: " + getEffectDesc();
    } else if (kind == RowKind::Weapon) {
        // With coinStep 5, progress 30 and one bought 200 percent price skill, this is 2 * (5 * 4)
        // = 40 coins.
        const float increment =
            static_cast<float>(priceSkillFactor(*this)) * (coinStep * static_cast<float>(stepFactor(progress)));
        line = "Weapon price +" + Util::formatMoney(increment) + " coins";
    } else if (kind == RowKind::Shop) {
        line = translate(stringLang, getDesc());
    } else if (kind == RowKind::Buyer && progress == 1) {
        line = "Summon fearsome warriors";
    }
    // A maxed shop row keeps the text its description widget already shows, instead of the "Max
    // Level." stored above.
    if (!(kind == RowKind::Shop && isMaxed())) descText->setString(line);

    // Shop prices are printed as plain numbers without decimals, also once maxed; the other kinds
    // use the money format or "Max".
    priceText->setString(kind == RowKind::Shop ? to_string_with_precision(getCurrentUpgradeCost(), 0)
                         : isMaxed()           ? "Max"
                                               : Util::formatMoney(getCurrentUpgradeCost()));

    if (kind == RowKind::Shop) {
        if (currencyIcon != nullptr) currencyIcon->setVisible(true);
        if (isMaxed()) {
            buyButton->loadTextureNormal(kBuyDisabledPicture);
            buyButton->setTitleText("N/A");
            buyButton->setEnabled(false);
        } else {
            buyButton->setTitleText(slotText(stringLang, kBuySlot));
            buyButton->loadTextureNormal(kBuyPicture);
            buyButton->setEnabled(true);
        }
    } else if (isMaxed()) {
        if (currencyIcon != nullptr) currencyIcon->setVisible(false);
        buyButton->loadTextureNormal(kBuyDisabledPicture);
        buyButton->setTitleText("N/A");
        buyButton->setEnabled(false);
    } else {
        buyButton->loadTextureNormal(kBuyPicture);
        // Chooses the title only. Level 3 with progress 0 gets the buy text, while level 1 with
        // progress 0 gets the upgrade text unless the item needs confirmation. Whether the button
        // is enabled is not touched in this branch; that is left to updateButtonUpgrade.
        const bool buys = (level > 1 && (progress == 0 || progress == 1)) || isNeedConfirm() ||
                          (getMenuIndex() == kSummonMenu && progress == 1);
        buyButton->setTitleText(slotText(stringLang, buys ? kBuySlot : kUpgradeSlot));
    }

    // Comes last because it overrides the title, description, price and button title set above.
    // Just the hour is compared, so the price still shows at 20:59 and turns to "N/A" at 21:00.
    if (kind == RowKind::DragonMeat) {
        titleText->setString(getTitle());
        descText->setString(getDesc());
        const int hour = anvil::clock().localTime().hour;
        priceText->setString(isDragonMeatHour(hour) ? "5 M" : "N/A");
        buyButton->setTitleText(slotText(stringLang, kBuySlot));
    }
}

void UpgradeItem::updateSkillUpgrade(double coins)
{
    // Boxes and skills are one to one after every refresh; should they ever differ, only pairs count.
    const std::size_t count = std::min(skills.size(), skillBoxes.size());
    for (std::size_t i = 0; i < count; ++i) {
        ItemUpgradeSkill* skill = skills[i];
        const bool previousBought = i == 0 || skills[i - 1]->unlocked;
        // Skills unlock in order: a box is clear if its skill is bought, or if the coins cover the
        // cost and the skill before it is bought. The first has none before it. With 500 coins, a
        // second skill costing 300 stays grey until the first is bought.
        const bool greyed = !(skill->unlocked || (skill->cost <= coins && previousBought));
        skill->greyed = greyed;

        anvil::Button* box = skillBoxes[i];
        anvil::Node* overlay = box->getChildByTag(kGreyOverlayTag);
        if (greyed && overlay == nullptr) {
            anvil::Sprite* grey = anvil::Sprite::create(kBoxGreyPicture);
            if (grey == nullptr) continue;
            place(grey, anvil::Vec2(0.5f, 0.5f), 33.0f, 34.5f);
            grey->setTag(kGreyOverlayTag);
            box->addChild(grey);
        } else if (!greyed && overlay != nullptr) {
            // Taking the overlay off when the box becomes available lets the tag lookup stand for
            // the box's current state, so repeated calls do not stack overlays.
            box->removeChild(overlay, true);
        }
    }
}

void UpgradeItem::updateButtonUpgrade(bool enabled)
{
    // A maxed row keeps the disabled button that updateUI gave it, however many coins there are.
    if (isMaxed() || buyButton == nullptr) return;
    buyButton->setEnabled(enabled);
    buyButton->setTitleColor(enabled ? anvil::Color3B::WHITE : kGreyTitle);
}

void UpgradeItem::updateIdleDes(double after, double before)
{
    if (effectText == nullptr || !std::isfinite(after) || !std::isfinite(before) || after < before) return;
    if (isMaxed()) {
        hideEffectDesc();
        return;
    }
    const double difference = after - before;
    // Two finite numbers can still differ by more than a double holds, so the result is tested
    // again.
    if (!std::isfinite(difference)) return;
    // Whole coins, kept in double: a gain beyond the 64-bit range still prints as its amount.
    const double gain = std::trunc(difference);
    std::string line = "Idle: +" + Util::formatMainMoney(gain);
    // The percentage is skipped when there was no income before, which would divide by zero. It
    // uses the truncated gain: from 200 to 250.9 the gain is 50, shown as 25 percent. The cap
    // keeps the value within float range, since converting a larger double to float is undefined.
    if (before > 0.0) {
        const double percent = std::min(gain * 100.0 / before, static_cast<double>(std::numeric_limits<float>::max()));
        line += " (+" + Util::formatNumber(static_cast<float>(percent)) + "%)";
    }
    effectText->setString(line);
    effectText->setVisible(true);
}

void UpgradeItem::hideEffectDesc()
{
    if (effectText == nullptr) return;
    effectText->setString("");
    effectText->setVisible(false);
}

void UpgradeItem::updatePriceText(std::string text)
{
    if (priceText == nullptr) return;
    // Any text other than "N/A", even an empty one, counts as a running countdown: the price moves
    // 15 to the left and the button gets its disabled picture. Just the picture changes here, not
    // whether the button accepts touches.
    const bool counting = text != "N/A";
    priceText->setString(text);
    priceText->setPositionX(counting ? 645.0f : 660.0f);
    if (buyButton != nullptr) buyButton->loadTextureNormal(counting ? kBuyDisabledPicture : kBuyPicture);
}

// Unlike the overload taking a text, this one also changes the font size, and it enables the
// button without looking at the maxed state.
void UpgradeItem::updatePriceText()
{
    if (priceText == nullptr) return;
    priceText->setPositionX(650.0f);
    priceText->setFontSize(36.0f);
    priceText->setString(priceString);
    if (buyButton != nullptr) {
        buyButton->loadTextureNormal(kBuyPicture);
        buyButton->setEnabled(true);
    }
}

void UpgradeItem::upgradeClicked(anvil::Ref* /*sender*/, anvil::Widget::TouchEventType type)
{
    // Leaves before the sound when no handler is set; calling an empty std::function would throw.
    if (type != anvil::Widget::TouchEventType::ENDED || !onBuy) return;
    // The handler may rebuild or drop this row, so a reference is held until it returns. The
    // handler is copied for a similar reason: renderToScreen assigns onBuy, which would destroy
    // the function while it runs.
    const anvil::RefPtr<UpgradeItem> keepRow(this);
    anvil::audio().playEffect(kClickSound, false, 1.0f, 0.0f, 1.0f);
    const auto handler = onBuy;
    handler();
}
