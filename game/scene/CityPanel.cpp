// The area panel's frame, cards, Coin Merchant strip, pop-in and close.
#include "game/scene/CityPanel.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/Engine.h"
#include "engine/action/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/director/Director.h"
#include "engine/node/Label.h"
#include "engine/node/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/scene/SceneHelpers.h"
#include "game/ui/Popup.h"

namespace {

// Assembles a framed panel from sprites, labels and buttons, placing its parts by offsets from a
// root node in the middle of the visible screen. The frame is built in init; cards and the strip
// are added afterwards, and cities_ both owns the card records and decides which place the next
// card takes. The buttons share one touch path through armButton: click sound if asked, close,
// then the action. Closing can destroy the panel, so whatever an action needs is copied
// beforehand. A part that cannot be created is left out and the rest still stands.
const char* const kMessageFont = "Assets/Font/ComicNeue-Bold.ttf";
const char* const kCardButton = "Assets/UI/ui_btnBeli.png";
const char* const kCardButtonActive = "Assets/UI/ui_btnBeliActive.png";

constexpr float kFrameScale = 0.8f;
constexpr float kBodyHeight = 580.0f;
constexpr float kTitleWidth = 530.0f;
constexpr float kFontSize = 36.0f;
constexpr int kCloseTag = 0;

// Two columns 280 apart and three rows 140 apart, filled left to right and then downwards: the
// fourth card, index 3, lands at (140, -120). The array's length is tied to kCardPlaces, the limit
// that addCard checks before it indexes here.
constexpr std::array<anvil::Vec2, CityPanel::kCardPlaces> kCardPositions{{
    {-140.0f, 20.0f}, {140.0f, 20.0f}, {-140.0f, -120.0f}, {140.0f, -120.0f}, {-140.0f, -260.0f}, {140.0f, -260.0f},
}};

// Takes null on either side, so callers can pass the result of a create call straight in and a
// failed part is skipped.
void addAt(anvil::Node* parent, anvil::Node* child, float x, float y)
{
    if (parent == nullptr || child == nullptr) return;
    child->setPosition(x, y);
    parent->addChild(child);
}

constexpr float kNameRoom = 112.0f; // card points around the name's centre at x = 60

anvil::Text* blackText(const std::string& text, float size)
{
    anvil::Text* label = anvil::Text::create(text, kGameFont, size);
    if (label != nullptr) label->setTextColor(anvil::Color4B::BLACK);
    return label;
}

// Gives the look shared by card and strip buttons; the caller still has to name, arm and place the
// button, and must expect null.
anvil::Button* makeCardButton(const std::string& title, const std::string& picture)
{
    anvil::Button* button = anvil::Button::create(picture);
    if (button == nullptr) return nullptr;
    button->setTitleText(title);
    button->setTitleColor(anvil::Color3B::WHITE);
    button->setTitleFontSize(kFontSize);
    button->setTitleFontName(kGameFont);
    return button;
}

} // namespace

CityPanel* CityPanel::create(const std::string& title, const std::string& header, float bottomY)
{
    return anvil::create<CityPanel>(title, header, bottomY);
}

// Builds only the fixed frame; a missing picture or label does not make it fail. The parts meet
// around y = 160: the top bar stands on that line, the title hangs from it, and the body's top
// edge at 170 reaches 10 points behind the bar.
bool CityPanel::init(const std::string& title, const std::string& header, float bottomY)
{
    if (!anvil::Node::init()) return false;
    setTag(kTag);
    setAnchorPoint(anvil::Vec2(0.5f, 0.5f));
    const anvil::Size visible = anvil::director().getVisibleSize();
    setPosition(visible.width / 2.0f, visible.height / 2.0f);

    if (anvil::Sprite* body = anvil::Sprite::create("Assets/UI/Popup/pu_mid.png")) {
        body->setAnchorPoint(anvil::Vec2(0.5f, 1.0f));
        body->setScaleX(kFrameScale);
        const float pictureHeight = body->getContentSize().height;
        // Stretches the picture to 580 points whatever its own height: a 290-point picture gets a
        // scale of 2. The body then spans from 170 down to -410, past the area panel's bottom bar,
        // which starts at -400. A height of zero would divide by zero, so the scale stays 1.
        body->setScaleY(pictureHeight > 0.0f ? kBodyHeight / pictureHeight : 1.0f);
        addAt(this, body, 0.0f, 170.0f);
    }
    if (anvil::Label* text = anvil::Label::createWithTTF(title, kMessageFont, 32.0f, anvil::Size(kTitleWidth, 0.0f),
                                                         anvil::TextAlign::Center, anvil::VerticalAlign::Top)) {
        text->setTextColor(anvil::Color4B::BLACK);
        text->setAnchorPoint(anvil::Vec2(0.5f, 1.0f));
        addAt(this, text, 0.0f, 160.0f);
    }
    topBar_ = anvil::Sprite::create("Assets/UI/Popup/pu_top.png");
    if (topBar_ != nullptr) {
        topBar_->setAnchorPoint(anvil::Vec2(0.5f, 0.0f));
        topBar_->setScale(kFrameScale);
        const anvil::Size& size = topBar_->getContentSize();
        if (anvil::Text* heading = blackText(header, 48.0f)) {
            heading->setAnchorPoint(anvil::Vec2(0.5f, 0.5f));
            addAt(topBar_, heading, size.width / 2.0f, size.height / 2.0f);
        }
        closeButton_ = anvil::Button::create("Assets/UI/Popup/pu_btnClose.png");
        if (closeButton_ != nullptr) {
            closeButton_->setTag(kCloseTag);
            closeButton_->setAnchorPoint(anvil::Vec2(1.0f, 0.5f));
            closeButton_->setScale(0.9f);
            // Armed with an empty action here, so the button already closes the panel, silently,
            // before setCloseAction is called.
            armButton(closeButton_, false, {});
            // Measured in the bar's own unscaled points: 50 from its right edge is 40 on the
            // panel, since the bar is drawn at 0.8.
            addAt(topBar_, closeButton_, size.width - 50.0f, size.height / 2.0f);
        }
        addAt(this, topBar_, 0.0f, 160.0f);
    }
    if (anvil::Sprite* bottom = anvil::Sprite::create("Assets/UI/Popup/pu_bottom.png")) {
        bottom->setAnchorPoint(anvil::Vec2(0.5f, 1.0f));
        bottom->setScale(kFrameScale);
        addAt(this, bottom, 0.0f, bottomY);
    }
    return true;
}

// Does nothing when the frame has no close button; the action is then dropped.
void CityPanel::setCloseAction(const std::string& buttonName, bool clickSound, Action action)
{
    if (closeButton_ == nullptr) return;
    closeButton_->setName(buttonName);
    armButton(closeButton_, clickSound, std::move(action));
}

// Takes ownership of the record. With a null record, a full panel or no card picture it returns
// null, adds nothing and the record is destroyed. Null can also mean that only the button failed:
// the card is then still shown and its place is used up.
anvil::Button* CityPanel::addCard(std::unique_ptr<City> city, const std::string& buttonTitle, bool active,
                                  const std::string& buttonName, CardHandler handler)
{
    if (city == nullptr || cities_.size() >= kCardPlaces) return nullptr;
    const anvil::Vec2 place = kCardPositions[cities_.size()];
    anvil::Sprite* card = anvil::Sprite::create("Assets/City/labelShort.png");
    if (card == nullptr) return nullptr;
    card->setScale(kFrameScale);

    constexpr float kDescY = 116.0f;
    constexpr float kButtonY = 45.0f;
    anvil::Label* desc = anvil::Label::createWithTTF(city->desc, kGameFont, kFontSize, anvil::Size(200.0f, 0.0f),
                                                     anvil::TextAlign::Center, anvil::VerticalAlign::Top);
    if (desc != nullptr) {
        desc->setTextColor(anvil::Color4B::BLACK);
        desc->setAnchorPoint(anvil::Vec2(0.0f, 0.5f));
        addAt(card, desc, 135.0f, kDescY);
    }
    if (anvil::Text* name = blackText(city->name, kFontSize)) {
        name->setAnchorPoint(anvil::Vec2(0.5f, 0.5f));
        // Drawn no wider than the card's left end beside the button: a long name is drawn smaller, about
        // its centre.
        name->setTextHorizontalAlignment(anvil::TextAlign::Center);
        name->setFitSize(anvil::Size(kNameRoom, 0.0f));
        addAt(card, name, 60.0f, 30.0f);
    }
    if (anvil::Sprite* icon = anvil::Sprite::create("Assets/City/" + city->icon + ".png")) {
        icon->setScale(kFrameScale);
        addAt(card, icon, 65.0f, 100.0f);
    }
    anvil::Button* button = makeCardButton(buttonTitle, active ? kCardButtonActive : kCardButton);
    if (button != nullptr) {
        button->setName(buttonName);
        // The handler gets its own copy of the record: the panel and its records are gone by then.
        armButton(button, true, [handler = std::move(handler), chosen = *city] {
            if (handler) handler(chosen);
        });
        addAt(card, button, 234.0f, kButtonY);
    }
    // The bonus text keeps to the card above its button, centred where it stands.
    if (desc != nullptr) {
        // The text is centred at y = 116, so its room is twice the smaller distance to the card's
        // top and to the button's top. With a card 160 high and a button 80 high, the button's top
        // is at 85, the distances are 44 and 31, and the text gets 62 points. Without a button the
        // room is measured down to the card's lower edge.
        const float buttonTop = button != nullptr ? kButtonY + button->getContentSize().height * 0.5f : 0.0f;
        const float halfRoom = std::min(card->getContentSize().height - kDescY, kDescY - buttonTop);
        if (halfRoom > 0.0f) desc->setFitSize(anvil::Size(200.0f, 2.0f * halfRoom));
    }
    // Moved last, because the texts, the icon and the handler's copy above read the record through
    // this pointer. The longer list also moves the next card on to the next place.
    cities_.push_back(std::move(city));
    addAt(this, card, place.x, place.y);
    return button;
}

// Stands at a fixed height and takes no card place, so it does not count towards the six. Returns
// null without the strip picture, and also when only the button could not be made.
anvil::Button* CityPanel::addBankStrip(const std::string& label, const std::string& buttonTitle,
                                       const std::string& buttonName, Action action)
{
    anvil::Sprite* strip = anvil::Sprite::create("Assets/City/labelBank.png");
    if (strip == nullptr) return nullptr;
    strip->setScale(kFrameScale);
    addAt(strip, anvil::Sprite::create("Assets/City/icBank.png"), 68.0f, 40.0f);
    addAt(strip, blackText(label, kFontSize), 240.0f, 40.0f);
    anvil::Button* button = makeCardButton(buttonTitle, kCardButton);
    if (button != nullptr) {
        button->setName(buttonName);
        armButton(button, true, std::move(action));
        addAt(strip, button, 581.0f, 44.0f);
    }
    addAt(this, strip, 0.0f, -375.0f);
    return button;
}

// The listener holds a plain pointer to the panel, which works because the armed buttons sit
// inside the panel's own tree.
void CityPanel::armButton(anvil::Button* button, bool clickSound, Action action)
{
    using TouchType = anvil::Widget::TouchEventType;
    button->addTouchEventListener([this, clickSound, action = std::move(action)](anvil::Ref*, TouchType type) {
        if (type != TouchType::ENDED) return;
        // Closing releases the panel and this handler with it: what the action needs is copied first.
        const Action run = action;
        // Holds the panel through the click, the close and the action, even if the parent had the
        // last reference. It is released before run, which lives on the stack and so outlasts the
        // listener it was copied from.
        const anvil::RefPtr<CityPanel> keepUntilDone(this);
        if (clickSound) playClick();
        // Closes before acting, so an action that opens another panel or popup finds this one
        // already off the screen.
        close();
        if (run) run();
    });
}

// Scales the root, so the frame, cards and strip grow together while keeping their own scales
// relative to it.
void CityPanel::popIn()
{
    setScale(0.3f);
    if (anvil::Sequence* opening = anvil::Sequence::create(anvil::ScaleTo::create(0.2f, 1.0f), anvil::Show::create())) {
        runAction(opening);
    }
}

void CityPanel::close()
{
    // Must come before the removal: once the panel is detached, getParent() no longer leads to the
    // node beside whose children the dim layer is looked up.
    releaseDimLayer(getParent(), this);
    // May destroy the panel when the parent held the last reference, so nothing here touches a
    // member afterwards.
    removeFromParentAndCleanup(true);
}
