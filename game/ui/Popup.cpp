// The modal dialog: the pieces every builder shares, the eight builders and the two ways a popup closes.
#include "game/ui/Popup.h"

#include <array>
#include <utility>

#include "engine/Engine.h"
#include "engine/action/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/node/Label.h"
#include "engine/node/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/City.h"
#include "game/text/StringLang.h"
#include "game/text/Util.h"

namespace {

const char* const kMessageFont = "Assets/Font/ComicNeue-Bold.ttf";
const char* const kTitleFont = "Assets/Font/ADLIB.TTF";
const char* const kMiddlePiece = "Assets/UI/Popup/pu_mid.png";
const char* const kTopPiece = "Assets/UI/Popup/pu_top.png";
const char* const kBottomPiece = "Assets/UI/Popup/pu_bottom.png";
const char* const kCloseButton = "Assets/UI/Popup/pu_btnClose.png";
const char* const kActionButton = "Assets/UI/p2_btnActive.png";
const char* const kStepButton = "Assets/UI/p2_btnKecil.png";
const char* const kLanguageButton = "Assets/UI/ui_btnBesarBgt.png";

constexpr float kFrameScale = 0.8f;
constexpr float kMessageWidth = 530.0f;
constexpr float kPickerStepSeconds = 0.1f;

// The position in this list is the number the picker hands to its callback, so reordering the
// names changes what each number means.
const std::array<std::string, Popup::kPickerFrameCount> kPickerFrames = {
    "Buyer/or_cewe_1.png", "Buyer/or_bocahbola1.png", "Buyer/or_sma1.png",
    "Buyer/or_tante1.png", "Buyer/or_om1.png",        "Buyer/or3_sultan1.png",
};

// Returns a reference, so the fallback for a null lang is a static string that outlives the call.
const std::string& slotText(const StringLang* lang, std::size_t slot)
{
    static const std::string empty;
    return lang != nullptr ? lang->getText(slot) : empty;
}

/// A sprite of a sheet frame; a name missing from the loaded sheets gives an empty sprite and a log line.
anvil::Sprite* frameSprite(const std::string& frameName)
{
    if (!anvil::spriteFrames().hasFrame(frameName)) anvil::log("Popup: no sprite frame \"%s\"", frameName.c_str());
    return anvil::Sprite::createWithSpriteFrameName(frameName);
}

// A label that could not be made counts as height 0, so the builders can still lay out the frame
// around it.
float contentHeight(const anvil::Node* node) { return node != nullptr ? node->getContentSize().height : 0.0f; }

// Skipping a null child lets builders pass on a failed create without checking it themselves.
void addAt(anvil::Node* parent, anvil::Node* child, float x, float y)
{
    if (child == nullptr) return;
    child->setPosition(x, y);
    parent->addChild(child);
}

} // namespace

Popup* Popup::create() { return anvil::create<Popup>(); }

Popup::Popup() = default;

Popup::~Popup() = default;

// ----- The message builders -----

void Popup::show(const std::string& titleText, const std::string& messageText, const std::string& actionText,
                 std::function<void()> confirm, bool showClose)
{
    title = titleText;
    message = messageText;
    buttonText = actionText;
    // Only the confirm side is set here. The close button runs closeCallback, and with that empty
    // it just closes the popup.
    confirmCallback = std::move(confirm);

    place();
    anvil::Label* label = makeMessageLabel(message);
    const float h = contentHeight(label);
    // The frame follows the text height h. With h = 100 the middle piece runs from 70 down to
    // -130, the text from 50 to -50, the top piece stands on 60 and the bottom piece hangs from
    // -112. The pieces overlap by 10 and 18, which hides the seams; change these offsets together.
    addMiddlePiece(h / 2.0f + 20.0f, h + 100.0f);
    addAt(this, label, 0.0f, h / 2.0f);
    anvil::Sprite* top = addTopPiece(h / 2.0f + 10.0f, title);
    addBottomPiece(-h / 2.0f - 62.0f);
    if (showClose) addCloseButton(top);
    anvil::Button* action = makeActionButton(buttonText, kActionButton);
    if (action != nullptr) {
        action->setName(kActionButtonName);
        // The close button uses the same handler; buttonClicked tells the two apart by their tag.
        action->addTouchEventListener([this](anvil::Ref* sender, TouchType type) { buttonClicked(sender, type); });
        addAt(this, action, 0.0f, -h / 2.0f - 10.0f);
    }
    popIn();
}

void Popup::show(const std::string& picture, const std::string& titleText, const std::string& messageText,
                 const std::string& actionText, std::function<void()> confirm, std::function<void()> close,
                 bool showClose)
{
    // One picture is the general case with a single entry at the centre, x = 0.
    showPictureMessage({{picture, 0.0f}}, titleText, messageText, actionText, std::move(confirm), std::move(close),
                       showClose);
}

void Popup::show(const std::string& leftPicture, const std::string& rightPicture, const std::string& titleText,
                 const std::string& messageText, const std::string& actionText, std::function<void()> confirm,
                 std::function<void()> close)
{
    // The two pictures sit 60 to either side of the centre, and this form always has a close
    // button.
    showPictureMessage({{leftPicture, -60.0f}, {rightPicture, 60.0f}}, titleText, messageText, actionText,
                       std::move(confirm), std::move(close), true);
}

void Popup::showPictureMessage(const std::vector<std::pair<std::string, float>>& pictures,
                               const std::string& titleText, const std::string& messageText,
                               const std::string& actionText, std::function<void()> confirm,
                               std::function<void()> close, bool showClose)
{
    title = titleText;
    message = messageText;
    buttonText = actionText;
    confirmCallback = std::move(confirm);
    closeCallback = std::move(close);

    place();
    anvil::Label* label = makeMessageLabel(message);
    // Kept so that updateContentLabel can change the text while the popup is open.
    contentLabel = label;
    const float h = contentHeight(label);
    // The top edge is fixed at 160 to leave room for the pictures, and the frame grows downward
    // only. With h = 100 it reaches from 160 to -170, the text starts at 0 and ends at -100, the
    // button hangs from -110 and the bottom piece from -166, 4 over the middle piece's end.
    addMiddlePiece(160.0f, h + 230.0f);
    addAt(this, label, 0.0f, 0.1f * h - 10.0f);
    anvil::Sprite* top = addTopPiece(156.0f, title);
    for (const auto& [frameName, x] : pictures) addPicture(frameName, x, 86.0f);
    addBottomPiece(-h - 66.0f);
    if (showClose) addCloseButton(top);
    anvil::Button* action = makeActionButton(buttonText, kActionButton);
    if (action != nullptr) {
        action->setName(kActionButtonName);
        action->addTouchEventListener([this](anvil::Ref* sender, TouchType type) { buttonClicked(sender, type); });
        addAt(this, action, 0.0f, -h - 10.0f);
    }
    popIn();
}

void Popup::updateContentLabel(const std::string& text)
{
    // Only the text changes. The frame and button keep the places computed from the first
    // message's height.
    if (contentLabel != nullptr) contentLabel->setString(text);
}

// ----- The choice builders -----

void Popup::show2Button(const std::string& picture, const std::string& titleText, const std::string& messageText,
                        const std::string& leftText, const std::string& rightText, std::function<void()> left,
                        std::function<void()> right, bool showClose)
{
    // The two choices keep their callbacks in their own buttons' listeners, not in confirmCallback
    // and closeCallback; a close button still goes through buttonClicked.
    place();
    anvil::Label* label = makeMessageLabel(messageText);
    const float h = contentHeight(label);
    addMiddlePiece(h + 80.0f, 1.6f * h + 222.0f);
    addAt(this, label, 0.0f, 0.1f * h - 30.0f);
    anvil::Sprite* top = addTopPiece(0.2f * h + 120.0f, titleText);
    anvil::Sprite* image = frameSprite(picture);
    if (image != nullptr) {
        // Anchored at its foot, so a picture of any height grows upward, away from the text. With
        // h = 100 the foot is at 4 and the text starts at -20.
        image->setAnchorPoint(anvil::Vec2(0.5f, 0.0f));
        image->setScale(kFrameScale);
        addAt(this, image, 0.0f, 0.2f * h - 16.0f);
    }
    addBottomPiece(-h - 106.0f);
    if (showClose) addCloseButton(top);
    addDirectCloseButton(leftText, kActionButton, -120.0f, -h - 50.0f, std::move(left), true);
    addDirectCloseButton(rightText, kActionButton, 120.0f, -h - 50.0f, std::move(right), true);
    popIn();
}

void Popup::showBankTransfer(StringLang* lang, std::function<void()> quarter, std::function<void()> half,
                             std::function<void()> all)
{
    // The area name is only ever an argument: a percent sign in it is printed as it stands.
    const std::string areaName = CurrentCity != nullptr ? CurrentCity->name : std::string();
    // Slot 44 is the printf pattern and gets exactly one argument, a C string, so a translation of
    // it may hold one %s and no other conversion that takes an argument. A null lang gives an
    // empty pattern and so an empty message.
    const std::string text = Util::string_format(slotText(lang, 44), areaName.c_str());

    place();
    anvil::Label* label = makeMessageLabel(text);
    const float h = contentHeight(label);
    addMiddlePiece(h / 2.0f + 20.0f, h + 100.0f);
    addAt(this, label, 0.0f, h / 2.0f);
    anvil::Sprite* top = addTopPiece(h / 2.0f + 10.0f, "Money Transfer");
    addBottomPiece(-h / 2.0f - 62.0f);
    addCloseButton(top);
    const float y = -h / 2.0f - 10.0f;
    // The three buttons pass false for the click sound, so closeDirectly plays none for them.
    addDirectCloseButton("25%", kActionButton, -180.0f, y, std::move(quarter), false);
    addDirectCloseButton("50%", kActionButton, 0.0f, y, std::move(half), false);
    addDirectCloseButton("100%", kActionButton, 180.0f, y, std::move(all), false);
    popIn();
}

void Popup::showTouristPicker(const std::string& titleText, const std::string& messageText,
                              const std::string& actionText, std::function<void(int)> picked)
{
    title = titleText;
    message = messageText;
    buttonText = actionText;

    place();
    anvil::Label* label = makeMessageLabel(message);
    const float h = contentHeight(label);
    addMiddlePiece(160.0f, 400.0f);
    addAt(this, label, 0.0f, -100.0f);
    anvil::Sprite* top = addTopPiece(0.2f * h + 120.0f, title);

    anvil::Sprite* image = frameSprite(kPickerFrames[0]);
    if (image != nullptr) {
        // The tag holds the index of the frame on display. Starting at 0 makes a stop before the
        // first step report the first picture.
        image->setTag(0);
        image->setAnchorPoint(anvil::Vec2(0.5f, 0.0f));
        image->setScale(1.0f);
        addAt(this, image, 0.0f, -40.0f);
        // Each step waits and then swaps the picture, so step i lands 0.1 * (i + 1) seconds into a
        // round: i = 2 sets tag 2 after 0.3 s. The first step sets picture 0 again, which keeps
        // every picture up equally long once the cycle repeats.
        std::vector<anvil::FiniteTimeAction*> steps;
        for (int i = 0; i < kPickerFrameCount; ++i) {
            steps.push_back(anvil::DelayTime::create(kPickerStepSeconds));
            // Tag and picture change in the same call, so the index read on a stop matches what
            // the player sees.
            steps.push_back(anvil::CallFunc::create([image, frames = kPickerFrames, i] {
                image->setTag(i);
                image->setSpriteFrame(frames[static_cast<std::size_t>(i)]);
            }));
        }
        if (anvil::Sequence* cycle = anvil::Sequence::create(std::move(steps))) {
            image->runAction(anvil::RepeatForever::create(cycle));
        }
    }

    addBottomPiece(-240.0f);
    addCloseButton(top);
    anvil::Button* stop = makeActionButton(buttonText, kActionButton);
    if (stop != nullptr) {
        // The chosen index goes to a callback taking an int, so this button has its own listener
        // instead of buttonClicked.
        stop->addTouchEventListener([this, image, picked = std::move(picked)](anvil::Ref*, TouchType type) {
            if (type != TouchType::ENDED || !beginClosing()) return;
            const anvil::RefPtr<Popup> keepOpen(this);
            int index = 0;
            if (image != nullptr) {
                // Read before closeDirectly, which removes the children and may free the image.
                index = image->getTag();
                image->stopAllActions();
            }
            closeDirectly(true);
            if (picked) picked(index);
        });
        addAt(this, stop, 0.0f, -180.0f);
    }
    popIn();
}

// ----- Settings and language -----

void Popup::showSetting(StringLang* /*lang*/, std::function<void()> musicDown, std::function<void()> musicUp,
                        std::function<void()> effectsDown, std::function<void()> effectsUp,
                        std::function<void()> /*openLanguageChooser*/)
{
    place();
    addMiddlePiece(160.0f, 360.0f);
    addSettingText("BGM:", -200.0f, 140.0f);
    anvil::Text* music = addSettingText("0", 100.0f, 140.0f);
    addSettingText("SFX:", -200.0f, 50.0f);
    anvil::Text* effects = addSettingText("0", 100.0f, 50.0f);
    // Replaces the placeholder with the stored volume, so the panel opens on the current setting.
    if (music != nullptr) music->setString(to_string(anvil::store().getInt("bgm_volume")));
    if (effects != nullptr) effects->setString(to_string(anvil::store().getInt("sfx_volume")));

    // Each step button gets the store key and the text it must refresh; minus and plus of one row
    // share both.
    addVolumeStep("-", 0.0f, 150.0f, std::move(musicDown), "bgm_volume", music);
    addVolumeStep("+", 200.0f, 150.0f, std::move(musicUp), "bgm_volume", music);
    addVolumeStep("-", 0.0f, 60.0f, std::move(effectsDown), "sfx_volume", effects);
    addVolumeStep("+", 200.0f, 60.0f, std::move(effectsUp), "sfx_volume", effects);

    anvil::Sprite* top = addTopPiece(160.0f, "Settings");
    // The middle piece starts at 160 and is 360 high, so it ends at -200, exactly where this piece
    // hangs.
    addBottomPiece(-200.0f);
    addCloseButton(top);
}

void Popup::showChooseLanguage(StringLang* lang, std::function<void()> indonesian, std::function<void()> english,
                               bool showClose)
{
    place();
    addMiddlePiece(60.0f, 80.0f);
    // A null lang leaves the heading empty; the two language names are fixed texts and do not
    // depend on it.
    anvil::Sprite* top = addTopPiece(60.0f, slotText(lang, 63));
    addBottomPiece(-20.0f);
    if (showClose) addCloseButton(top);
    addDirectCloseButton("Indonesia", kLanguageButton, -120.0f, 50.0f, std::move(indonesian), true);
    addDirectCloseButton("English", kLanguageButton, 120.0f, 50.0f, std::move(english), true);
    popIn();
}

// ----- Closing -----

void Popup::buttonClicked(anvil::Ref* sender, anvil::Widget::TouchEventType type)
{
    // The touch type is tested first, so a press or a move does not use up the one permitted
    // close. After beginClosing has returned true, further taps on any closing button are ignored.
    if (type != TouchType::ENDED || !beginClosing()) return;
    // The callback may remove this popup or open a dialog that does: keep it until the close is done.
    const anvil::RefPtr<Popup> keepOpen(this);
    playClick();
    // Needs the parent, so it comes before the removal. It also comes before the callback, so if
    // that shows the layer again for a new dialog, nothing later in this close hides it.
    hideDimLayer();
    const auto* pressed = dynamic_cast<const anvil::Node*>(sender);
    // Any sender without the action tag, the close button included, counts as a close.
    const bool confirm = pressed != nullptr && pressed->getTag() == kActionTag;
    const std::function<void()>& callback = confirm ? confirmCallback : closeCallback;
    // Here the callback runs while the popup is still in its parent, and the closed handler
    // follows after the removal. Buttons made by addDirectCloseButton work the other way round:
    // popup gone, closed handler, then callback.
    if (callback) callback();
    removeFromParentAndCleanup(true);
    reportClosed();
}

void Popup::reportClosed()
{
    if (!closedHandler) return;
    // The member is emptied before the call, so the handler runs at most once, and a new one it
    // may set is not wiped out afterwards.
    const std::function<void()> handler = std::exchange(closedHandler, {});
    handler();
}

// A one-way latch shared by every closing button: the first caller gets true, later ones false.
// This keeps two quick taps, or taps on two buttons, from running two callbacks.
bool Popup::beginClosing()
{
    if (closing) return false;
    closing = true;
    return true;
}

// Hides the layer only when no other child of the parent still holds it. The layer is found by
// name and made invisible rather than removed, so it can be shown again; a parent without one is
// left alone.
void DimLayerHolder::releaseDimLayer(anvil::Node* parent, const anvil::Node* leaving)
{
    if (parent == nullptr) return;
    // While another popup or panel stays open the layer stays too: taps must not reach what lies behind it.
    for (const anvil::Node* child : parent->getChildren()) {
        const auto* other = dynamic_cast<const DimLayerHolder*>(child);
        // The leaving node is still among the children at this point and must not count, or it
        // would keep the layer up for itself.
        if (other != nullptr && child != leaving && other->holdsDimLayer()) return;
    }
    if (anvil::Node* dim = parent->getChildByName(Popup::kDimLayerName)) dim->setVisible(false);
}

void Popup::hideDimLayer() { releaseDimLayer(getParent(), this); }

void Popup::closeDirectly(bool clickSound)
{
    // Leaving the parent may drop the last other reference, and the steps after it still use this
    // object.
    const anvil::RefPtr<Popup> keepOpen(this);
    // Must come before the removal, since it looks up the layer through the parent.
    hideDimLayer();
    removeAllChildrenWithCleanup(true);
    removeFromParentAndCleanup(true);
    if (clickSound) playClick();
    // Last, so the handler finds the popup already out of its parent.
    reportClosed();
}

void Popup::playClick() { anvil::audio().playEffect(kClickSound, false, 1.0f, 0.0f, 1.0f); }

// ----- Shared pieces -----

void Popup::place()
{
    // Centres the popup on the visible area. The builders then place their pieces around (0, 0),
    // with negative y below the centre.
    const anvil::Size visible = anvil::director().getVisibleSize();
    setAnchorPoint(anvil::Vec2(0.5f, 0.5f));
    setPosition(visible.width / 2.0f, visible.height / 2.0f);
}

anvil::Label* Popup::makeMessageLabel(const std::string& text)
{
    // A width of 530 with height 0 wraps the text and lets the label grow as tall as it needs;
    // contentHeight reads that height for the layout.
    anvil::Label* label = anvil::Label::createWithTTF(text, kMessageFont, 32.0f, anvil::Size(kMessageWidth, 0.0f),
                                                      anvil::TextAlign::Center, anvil::VerticalAlign::Top);
    if (label == nullptr) return nullptr;
    label->setTextColor(anvil::Color4B::BLACK);
    // With the top edge as anchor, the y a builder passes is where the text begins, whatever its
    // length.
    label->setAnchorPoint(anvil::Vec2(0.5f, 1.0f));
    return label;
}

void Popup::addMiddlePiece(float y, float targetHeight)
{
    anvil::Sprite* middle = anvil::Sprite::create(kMiddlePiece);
    if (middle == nullptr) return;
    middle->setAnchorPoint(anvil::Vec2(0.5f, 1.0f));
    middle->setScaleX(kFrameScale);
    const float pictureHeight = middle->getContentSize().height;
    // Stretches the picture to the wanted height: a target of 200 with a picture 50 high gives a
    // scale of 4. The test avoids a division by zero for a picture without height.
    middle->setScaleY(pictureHeight > 0.0f ? targetHeight / pictureHeight : 1.0f);
    addAt(this, middle, 0.0f, y);
}

anvil::Sprite* Popup::addTopPiece(float y, const std::string& titleText)
{
    anvil::Sprite* top = anvil::Sprite::create(kTopPiece);
    if (top == nullptr) return nullptr;
    top->setAnchorPoint(anvil::Vec2(0.5f, 0.0f));
    top->setScale(kFrameScale);
    // Children are placed in the top piece's own unscaled coordinates, so half its content size is
    // its centre even though it is drawn at 0.8. The heading shrinks with it: 48 appears as 38.4.
    const anvil::Size& size = top->getContentSize();
    if (anvil::Text* heading = anvil::Text::create(titleText, kTitleFont, 48.0f)) {
        heading->setTextColor(anvil::Color4B::BLACK);
        heading->setAnchorPoint(anvil::Vec2(0.5f, 0.5f));
        addAt(top, heading, size.width / 2.0f, size.height / 2.0f);
    }
    addAt(this, top, 0.0f, y);
    // Returned so that addCloseButton can attach to it; a null result is accepted there.
    return top;
}

void Popup::addBottomPiece(float y)
{
    anvil::Sprite* bottom = anvil::Sprite::create(kBottomPiece);
    if (bottom == nullptr) return;
    bottom->setAnchorPoint(anvil::Vec2(0.5f, 1.0f));
    bottom->setScale(kFrameScale);
    addAt(this, bottom, 0.0f, y);
}

// The button is a child of the top piece and moves and scales with it: its 0.9 times the piece's
// 0.8 draws it at 0.72. Its right edge sits 50 units inside the piece's right edge.
void Popup::addCloseButton(anvil::Sprite* topPiece)
{
    if (topPiece == nullptr) return;
    anvil::Button* close = anvil::Button::create(kCloseButton);
    if (close == nullptr) return;
    close->setAnchorPoint(anvil::Vec2(1.0f, 0.5f));
    // This tag differs from the action button's, which is what sends buttonClicked to
    // closeCallback.
    close->setTag(kCloseTag);
    close->setName(kCloseButtonName);
    close->setScale(0.9f);
    close->addTouchEventListener([this](anvil::Ref* sender, TouchType type) { buttonClicked(sender, type); });
    const anvil::Size& size = topPiece->getContentSize();
    addAt(topPiece, close, size.width - 50.0f, size.height / 2.0f);
}

void Popup::addPicture(const std::string& frameName, float x, float y)
{
    anvil::Sprite* image = frameSprite(frameName);
    if (image == nullptr) return;
    image->setAnchorPoint(anvil::Vec2(0.5f, 0.5f));
    image->setScale(kFrameScale);
    addAt(this, image, x, y);
}

anvil::Button* Popup::makeActionButton(const std::string& text, const std::string& picture)
{
    anvil::Button* button = anvil::Button::create(picture);
    if (button == nullptr) return nullptr;
    button->setTitleText(text);
    button->setTitleFontName(kTitleFont);
    button->setTitleFontSize(36.0f);
    button->setTitleColor(anvil::Color3B::WHITE);
    button->setScale(kFrameScale);
    button->setAnchorPoint(anvil::Vec2(0.5f, 1.0f));
    // Makes buttonClicked choose confirmCallback. Buttons with a listener of their own carry the
    // tag too but do not read it.
    button->setTag(kActionTag);
    return button;
}

// A button that closes the popup first and then runs its own callback, so the callback can open
// another dialog with this one already gone. An empty callback just closes.
anvil::Button* Popup::addDirectCloseButton(const std::string& text, const std::string& picture, float x, float y,
                                           std::function<void()> callback, bool clickSound)
{
    anvil::Button* button = makeActionButton(text, picture);
    if (button == nullptr) return nullptr;
    button->addTouchEventListener(
        [this, callback = std::move(callback), clickSound](anvil::Ref*, TouchType type) {
            if (type != TouchType::ENDED || !beginClosing()) return;
            // The close removes this button and the popup; both stay alive until the callback returns
            // (the engine holds the button and its handler for the length of the call).
            const anvil::RefPtr<Popup> keepOpen(this);
            closeDirectly(clickSound);
            if (callback) callback();
        });
    addAt(this, button, x, y);
    return button;
}

anvil::Text* Popup::addSettingText(const std::string& text, float x, float y)
{
    anvil::Text* label = anvil::Text::create(text, kTitleFont, 48.0f);
    if (label == nullptr) return nullptr;
    label->setTextColor(anvil::Color4B::BLACK);
    label->setAnchorPoint(anvil::Vec2(0.5f, 1.0f));
    addAt(this, label, x, y);
    return label;
}

void Popup::addVolumeStep(const std::string& text, float x, float y, std::function<void()> callback,
                          const std::string& key, anvil::Text* value)
{
    anvil::Button* step = anvil::Button::create(kStepButton);
    if (step == nullptr) return;
    step->setTitleText(text);
    step->setTitleFontName(kMessageFont);
    step->setTitleFontSize(80.0f);
    step->setTitleColor(anvil::Color3B::WHITE);
    step->setScale(kFrameScale);
    step->setAnchorPoint(anvil::Vec2(0.5f, 1.0f));
    // The key is captured by copy, because the caller's string may be gone by the time of a tap.
    // There is no beginClosing here: the panel stays open and the button can be tapped again and
    // again.
    step->addTouchEventListener([this, callback = std::move(callback), key, value](anvil::Ref*, TouchType type) {
        if (type != TouchType::ENDED) return;
        // The callback may close the panel: its value text stays alive until it has been rewritten.
        const anvil::RefPtr<Popup> keepOpen(this);
        const anvil::RefPtr<anvil::Text> keepValue(value);
        if (callback) callback();
        // Read back after the callback, so the number shown is what the store now holds, including
        // any limit the callback applied.
        if (value != nullptr) value->setString(to_string(anvil::store().getInt(key)));
    });
    addAt(this, step, x, y);
}

// Scales the popup itself, so the whole frame and its contents grow together from 0.3 to full size
// in 0.2 s.
void Popup::popIn()
{
    setScale(0.3f);
    if (anvil::Sequence* popping = anvil::Sequence::create(anvil::ScaleTo::create(0.2f, 1.0f), anvil::Show::create())) {
        runAction(popping);
    }
}
