// Frame animations: a list of sprite frame names shown one after another on a sprite.
#pragma once

#include <string>
#include <vector>

#include "engine/action/Action.h"

namespace anvil {

class Sprite;

/// The frames of an animation (names in the sprite-frame cache) and the time each one is shown.
class Animation : public Ref {
public:
    static Animation* create(std::vector<std::string> frameNames, float delayPerFrame);
    bool init(std::vector<std::string> frameNames, float delayPerFrame);

    [[nodiscard]] const std::vector<std::string>& getFrameNames() const { return frameNames_; }
    [[nodiscard]] float getDelayPerFrame() const { return delayPerFrame_; }
    [[nodiscard]] float getDuration() const;

private:
    std::vector<std::string> frameNames_;
    float delayPerFrame_ = 0.1f;
};

/// Plays an animation once on a sprite, frame by frame, and stays on the last frame.
class Animate : public IntervalAction {
public:
    static Animate* create(Animation* animation);
    bool init(Animation* animation);
    void startWithTarget(Node* target) override;

    [[nodiscard]] Animation* getAnimation() const { return animation_.get(); }

protected:
    void update(float t) override;

private:
    RefPtr<Animation> animation_;
    Sprite* sprite_ = nullptr; // the target, when it is a sprite
    std::size_t shown_ = 0;
    bool anyShown_ = false;
};

} // namespace anvil
