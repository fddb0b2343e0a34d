// The flying friend: its balloon and pictures, the touch on the friend and the endless drift.
#include "game/scene/MurrowVideo.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/action/Actions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/node/Sprite.h"
#include "engine/platform/Random.h"
#include "game/text/Util.h"

// Builds a balloon with a friend above it and keeps the pair gliding between the two sides. show()
// sets the direction, callback, sprites and touch listener, then starts the drift; each leg ends
// by calling startAnimation() with the other direction, so the motion goes on until the actions
// are stopped. A touch on the friend runs the stored callback. Directions must be 0 or 1, because
// a leg flips them with 1 - direction.
MurrowVideo* MurrowVideo::create() { return anvil::create<MurrowVideo>(); }

MurrowVideo::~MurrowVideo()
{
    // The touch handler holds a bare this, so the listener must not stay registered once the node
    // is gone.
    if (listener && listener->isRegistered() && anvil::Engine::exists()) anvil::events().removeEventListener(listener.get());
}

void MurrowVideo::show(int startDirection, std::function<void()> callback)
{
    if (balloon != nullptr || character != nullptr) { // shown again: start over rather than stack a second friend
        stopAllActions();
        removeAllChildren();
        balloon = nullptr;
        character = nullptr;
    }
    direction = startDirection;
    onTouched = std::move(callback);
    setAnchorPoint(anvil::Vec2(0.5f, 0.5f));
    anvil::random().srand(static_cast<unsigned>(Util::getCurrentTime() / 1000));

    balloon = anvil::Sprite::create(kBalloon);
    if (balloon != nullptr) {
        balloon->setAnchorPoint(anvil::Vec2(0.5f, 0.5f));
        balloon->setPosition(0.0f, 0.0f);
        balloon->setScale(0.9f);
        addChild(balloon);
    }

    const float drop = Util::isiPad() ? 30.0f : 0.0f;
    if (direction == 0) {
        setPosition(400.0f, 380.0f - drop);
        character = anvil::Sprite::create(kFacingLeft);
    } else {
        setPosition(20.0f, 380.0f - drop);
        character = anvil::Sprite::create(kFacingRight);
    }
    if (character != nullptr) {
        character->setName(kFriendName);
        character->setScale(0.9f);
        character->setAnchorPoint(anvil::Vec2(0.5f, 0.5f));
        character->setPosition(0.0f, 54.0f);
        addChild(character);
    }

    // The previous listener has to leave the dispatcher before the pointer to it is overwritten,
    // or a second show() would leave two handlers for one friend.
    if (listener && listener->isRegistered()) anvil::events().removeEventListener(listener.get());
    listener = anvil::TouchListener::create();
    if (listener) {
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this](anvil::Touch* touch) { return onTouchBegan(touch); };
        anvil::events().addEventListenerWithSceneGraphPriority(listener.get(), this);
    }

    startAnimation(direction);
}

bool MurrowVideo::onTouchBegan(anvil::Touch* touch)
{
    if (character == nullptr || !character->isVisibleInTree()) return false;
    // The friend's bounding box is in its parent's space, which is this node's, so the touch is
    // converted to match.
    const anvil::Vec2 point = convertToNodeSpace(touch->getLocation());
    if (!character->getBoundingBox().containsPoint(point)) return false;
    anvil::RefPtr<MurrowVideo> keep(this); // the callback may take the friend off the screen
    // Calling a copy keeps the function alive even if the callback replaces onTouched through
    // show().
    if (std::function<void()> callback = onTouched) callback();
    return true;
}

void MurrowVideo::startAnimation(int dir)
{
    if (dir != direction) {
        direction = dir;
        if (character != nullptr) character->setTexture(dir != 0 ? kFacingRight : kFacingLeft);
    }
    anvil::Random& random = anvil::random();
    // Rightward legs aim at x 360 to 500, leftward ones at 120 to 138.
    const int target = direction == 1 ? 360 + static_cast<int>(random.rand() % 141)
                                      : 120 + static_cast<int>(random.rand() % 19);
    const int distance = static_cast<int>(static_cast<float>(target) - getPositionX());
    // Whole-number division drops the remainder: from x 20 to 400, 380 / 3 gives 126, so three
    // steps end at 398. The rises of 10, -20 and 10 cancel out, so the height never creeps.
    const auto step = static_cast<float>(distance / 3);
    runAction(anvil::Sequence::create(anvil::MoveBy::create(3.3f, anvil::Vec2(step, 10.0f)),
                                      anvil::MoveBy::create(3.3f, anvil::Vec2(step, -20.0f)),
                                      anvil::MoveBy::create(3.3f, anvil::Vec2(step, 10.0f)),
                                      anvil::CallFunc::create([this] { startAnimation(1 - direction); })));
}
