// Interval actions that change one property of the node over time: move, scale, fade, delay.
#pragma once

#include <cstdint>

#include "engine/action/Action.h"
#include "engine/base/Geometry.h"

namespace anvil {

/// Moves the node by an offset from where it stands when the action starts. Moves running at the same
/// time add up: each one carries along what the others moved since its last step.
class MoveBy : public IntervalAction {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;

protected:
    void update(float t) override;

private:
    Vec2 delta_;
    Vec2 startPosition_;
    Vec2 previousPosition_;
};

/// Moves the node to a position.
class MoveTo : public IntervalAction {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;

protected:
    void update(float t) override;

private:
    Vec2 end_;
    Vec2 start_;
};

/// Scales the node to a uniform scale or to separate x and y scales.
class ScaleTo : public IntervalAction {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;

protected:
    void update(float t) override;

private:
    float endX_ = 1.0f;
    float endY_ = 1.0f;
    float startX_ = 1.0f;
    float startY_ = 1.0f;
};

/// Changes the node's opacity to a value (0 transparent, 255 opaque).
class FadeTo : public IntervalAction {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    bool init(float duration, std::uint8_t opacity);
    void startWithTarget(Node* target) override;

protected:
    void update(float t) override;

private:
    std::uint8_t end_ = 255;
    std::uint8_t start_ = 255;
};

/// Fades the node to fully opaque.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    bool init(float duration);
};

/// Fades the node out to opacity 0.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    bool init(float duration);
};

/// Waits; in a sequence, it holds back what follows.
class DelayTime : public IntervalAction {
public:
    static DelayTime* create(float duration);
    bool init(float duration);

protected:
    void update(float) override {}
};

} // namespace anvil
