// Interval actions that change one property of the node over time: move, scale, fade, delay.
#include "engine/action/IntervalActions.h"

#include <algorithm>
#include <cmath>

#include "engine/node/Node.h"

namespace anvil {
namespace {

// Computes a node's position, scale or opacity from the value read at the start, a stored goal and
// the progress t. Each init stores the goal and sets the length through setLength, which turns a
// negative length into 0 and refuses NaN and infinity, making init fail. startWithTarget has to
// run before update because it reads the start value, so a rerun begins from wherever the node is
// by then. DelayTime changes nothing and only lets its length pass.
bool setLength(FiniteTimeAction& action, float duration)
{
    if (!std::isfinite(duration)) return false;
    action.setDuration(std::max(duration, 0.0f));
    return true;
}

float lerp(float from, float to, float t) { return from + (to - from) * t; }

} // namespace

// ----- MoveBy -----

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return anvil::create<MoveBy>(duration, delta); }

bool MoveBy::init(float duration, const Vec2& delta)
{
    delta_ = delta;
    return setLength(*this, duration);
}

void MoveBy::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    // Both begin equal, so the first update sees a shift only if something else has moved the node
    // since the start.
    startPosition_ = previousPosition_ = target->getPosition();
}

void MoveBy::update(float t)
{
    Node* target = getTarget();
    // Whatever moved the node since the last step (another move running alongside) shifts our path.
    startPosition_ += target->getPosition() - previousPosition_;
    // With start x 10 and delta 100, t = 0.4 puts the node at 50. If another move then takes it to
    // 55, the start becomes 15 and t = 0.5 gives 65.
    const Vec2 position = startPosition_ + delta_ * t;
    target->setPosition(position);
    // Remembers our own write, so that the next update counts only what others moved.
    previousPosition_ = position;
}

// ----- MoveTo -----

MoveTo* MoveTo::create(float duration, const Vec2& position) { return anvil::create<MoveTo>(duration, position); }

bool MoveTo::init(float duration, const Vec2& position)
{
    end_ = position;
    return setLength(*this, duration);
}

void MoveTo::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t)
{
    // The last step writes end_ itself, since from + (to - from) can miss the goal by a rounding
    // error.
    getTarget()->setPosition(t >= 1.0f ? end_ : Vec2(lerp(start_.x, end_.x, t), lerp(start_.y, end_.y, t)));
}

// ----- ScaleTo -----

ScaleTo* ScaleTo::create(float duration, float scale) { return anvil::create<ScaleTo>(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY)
{
    return anvil::create<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY)
{
    endX_ = scaleX;
    endY_ = scaleY;
    return setLength(*this, duration);
}

void ScaleTo::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t)
{
    Node* target = getTarget();
    // Ends on the exact scales, free of interpolation rounding.
    if (t >= 1.0f) {
        target->setScale(endX_, endY_);
        return;
    }
    target->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

// ----- FadeTo, FadeIn, FadeOut -----

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) { return anvil::create<FadeTo>(duration, opacity); }

bool FadeTo::init(float duration, std::uint8_t opacity)
{
    end_ = opacity;
    return setLength(*this, duration);
}

void FadeTo::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t)
{
    // Rounds to the nearest step instead of cutting off: from 255 to 0, t = 0.5 gives 127.5 and so
    // 128.
    const float value = std::round(lerp(static_cast<float>(start_), static_cast<float>(end_), t));
    getTarget()->setOpacity(static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f)));
}

FadeIn* FadeIn::create(float duration) { return anvil::create<FadeIn>(duration); }
// The qualified name is needed because this init hides the one in FadeTo.
bool FadeIn::init(float duration) { return FadeTo::init(duration, 255); }

FadeOut* FadeOut::create(float duration) { return anvil::create<FadeOut>(duration); }
bool FadeOut::init(float duration) { return FadeTo::init(duration, 0); }

// ----- DelayTime -----

DelayTime* DelayTime::create(float duration) { return anvil::create<DelayTime>(duration); }
bool DelayTime::init(float duration) { return setLength(*this, duration); }

} // namespace anvil
