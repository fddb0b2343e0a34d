// Frame animations: a list of sprite frame names shown one after another on a sprite.
#include "engine/action/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/node/Sprite.h"

namespace anvil {

// Turns a list of frame names and a delay per frame into an interval action. Animation holds the
// checked data, and Animate takes its length from it once, in init. While running, update maps
// progress to a frame index and calls the sprite only when that index changes. Starting on a node
// that is no sprite is logged, and the action then runs its time without showing anything.
Animation* Animation::create(std::vector<std::string> frameNames, float delayPerFrame)
{
    return anvil::create<Animation>(std::move(frameNames), delayPerFrame);
}

bool Animation::init(std::vector<std::string> frameNames, float delayPerFrame)
{
    if (!std::isfinite(delayPerFrame) || delayPerFrame < 0.0f) {
        log("Animation: the delay per frame must be 0 or more, not %g", static_cast<double>(delayPerFrame));
        return false;
    }
    frameNames_ = std::move(frameNames);
    delayPerFrame_ = delayPerFrame;
    return true;
}

float Animation::getDuration() const { return delayPerFrame_ * static_cast<float>(frameNames_.size()); }

Animate* Animate::create(Animation* animation) { return anvil::create<Animate>(animation); }

bool Animate::init(Animation* animation)
{
    if (animation == nullptr) {
        log("Animate: the animation is null");
        return false;
    }
    animation_ = animation;
    setDuration(animation->getDuration());
    return true;
}

void Animate::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    if (sprite_ == nullptr && target != nullptr)
        log("Animate: the target \"%s\" is not a sprite; nothing is shown", target->getName().c_str());
    // Makes the first update of a rerun set its frame even when the index equals the old one.
    anyShown_ = false;
    shown_ = 0;
}

void Animate::update(float t)
{
    const std::vector<std::string>& frames = animation_->getFrameNames();
    if (sprite_ == nullptr || frames.empty()) return;
    const auto count = frames.size();
    // With 4 frames, t = 0.5 gives index 2; t = 1 gives 4, which min brings back to 3, the last
    // frame.
    const auto index = std::min(count - 1, static_cast<std::size_t>(t * static_cast<float>(count)));
    if (anyShown_ && index == shown_) return;
    anyShown_ = true;
    shown_ = index;
    sprite_->setSpriteFrame(frames[index]);
}

} // namespace anvil
