// The running-text strip.
#include "game/ui/Marquee.h"

#include "engine/action/Actions.h"
#include "engine/node/ClippingNode.h"
#include "engine/node/Label.h"
#include "engine/node/Sprite.h"

namespace {

const char* const kFont = "Assets/Font/ComicNeue-Bold.ttf";

} // namespace

Marquee* Marquee::create(const anvil::Rect& clipRect, float fontSize)
{
    return anvil::create<Marquee>(clipRect, fontSize);
}

Marquee::Marquee() = default;

Marquee::~Marquee() = default;

// Stores both values before calling init(), which reads them to size the stencil and the label.
bool Marquee::init(const anvil::Rect& clip, float size)
{
    clipRect = clip;
    fontSize = size;
    return init();
}

bool Marquee::init()
{
    if (!Node::init()) return false;

    anvil::Sprite* stencil = anvil::Sprite::create();
    if (stencil == nullptr) return false;
    stencil->setTextureRect(clipRect);
    stencil->setAnchorPoint(anvil::Vec2(0.5f, 0.5f));
    stencil->setPosition(0.0f, 0.0f);

    fontPath = kFont;
    label = anvil::Label::createWithTTF("", fontPath, fontSize);
    if (label == nullptr) return false;
    label->setTextColor(anvil::Color4B::BLACK);
    label->setAnchorPoint(anvil::Vec2(0.0f, 0.5f));
    label->setAlignment(anvil::TextAlign::Left);

    anvil::ClippingNode* clipper = anvil::ClippingNode::create(stencil);
    if (clipper == nullptr) return false;
    clipper->setInverted(false);
    clipper->addChild(label);
    addChild(clipper);

    stencil->setColor(anvil::Color3B::BLACK);
    stencil->setOpacity(0);
    addChild(stencil, -1);
    return true;
}

// The chain built here ends in showNext(), which calls show() again, so the strip keeps itself
// running after the first message.
void Marquee::show(const std::string& text)
{
    showing = true;
    // A chain left running would go on moving the label and later call showNext() a second time.
    label->stopActionByTag(kRunActionTag);
    label->setString(text);
    label->setPosition(0.0f, 0.0f);

    // The label's left edge starts at the middle, so its right edge must travel the text's width
    // plus half the window. A 200 wide text in a 400 wide window moves 400.
    const float distance = label->getContentSize().width + clipRect.size.width / 2.0f;
    anvil::Sequence* run = anvil::Sequence::create(
        anvil::Show::create(), anvil::MoveBy::create(kRunSeconds, anvil::Vec2(-distance, 0.0f)),
        anvil::Hide::create(), anvil::DelayTime::create(kPauseSeconds),
        anvil::CallFunc::create([this] { showNext(); }));
    if (run == nullptr) return;
    run->setTag(kRunActionTag);
    label->runAction(run);
}

void Marquee::addMessage(const std::string& text)
{
    if (text.empty()) return;
    // Set by the first show() and not cleared afterwards, so later messages queue even during the
    // pause.
    if (showing) {
        pending.push(text);
    } else {
        show(text);
    }
}

void Marquee::showNext()
{
    // Putting the current text back makes it repeat, and guarantees front() and pop() an element.
    if (pending.empty()) pending.push(label->getString());
    // Copied, because pop() destroys the element that front() refers to.
    const std::string next = pending.front();
    pending.pop();
    show(next);
}
