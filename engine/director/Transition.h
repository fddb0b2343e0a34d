// Scene transitions: the outgoing and incoming scenes are both frozen while the transition plays.
#pragma once

#include "engine/base/Ref.h"
#include "engine/node/Scene.h"

namespace anvil {

/// Plays between two scenes. Both enter the stage when it starts but neither ticks, acts or hears input
/// until it ends; then the incoming scene runs and the outgoing one leaves.
class TransitionScene : public Scene {
public:
    bool init(float duration, Scene* incoming);

    [[nodiscard]] Scene* getInScene() const { return in_.get(); }
    [[nodiscard]] Scene* getOutScene() const { return out_.get(); }
    [[nodiscard]] float getDuration() const { return duration_; }
    [[nodiscard]] float getElapsed() const { return elapsed_; }
    [[nodiscard]] bool isFinished() const { return finished_; }

    /// Called by the director when the transition becomes the running scene.
    void begin(Scene* outgoing);
    /// Called by the director when the incoming scene has taken over.
    void finish();

    void update(float dt) override;
    void visit(DrawList& list, const AffineTransform& parent, std::uint8_t parentOpacity) override;
    [[nodiscard]] const char* kindName() const override { return "Transition"; }

protected:
    /// Draws both scenes at progress t in [0, 1].
    virtual void drawProgress(DrawList& list, const AffineTransform& parent, std::uint8_t opacity, float t) = 0;

private:
    RefPtr<Scene> in_;
    RefPtr<Scene> out_;
    float duration_ = 0.0f;
    float elapsed_ = 0.0f;
    bool finished_ = false;
};

/// Fades the outgoing scene to black, then the incoming one in from black.
class TransitionFade final : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* incoming);

protected:
    void drawProgress(DrawList& list, const AffineTransform& parent, std::uint8_t opacity, float t) override;
};

/// Turns the outgoing scene away around the vertical axis, then turns the incoming one in.
class TransitionFlipX final : public TransitionScene {
public:
    static TransitionFlipX* create(float duration, Scene* incoming);

protected:
    void drawProgress(DrawList& list, const AffineTransform& parent, std::uint8_t opacity, float t) override;
};

} // namespace anvil
