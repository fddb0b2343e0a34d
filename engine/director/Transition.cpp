// Fade and flip transitions.
#include "engine/director/Transition.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/director/Director.h"
#include "engine/render/DrawList.h"

namespace anvil {

// Runs a timed change between two scenes while the transition itself is the running scene. init
// refuses a null incoming scene, and begin freezes both scenes and schedules update, which adds up
// the time and then asks the director to switch to the incoming scene. finish takes the outgoing
// scene down and lets the incoming one tick. Drawing goes through visit, which turns elapsed time
// into a progress that each subclass's drawProgress renders.
bool TransitionScene::init(float duration, Scene* incoming)
{
    if (!Scene::init() || incoming == nullptr) return false;
    duration_ = std::max(0.0f, duration);
    in_ = incoming;
    return true;
}

void TransitionScene::begin(Scene* outgoing)
{
    out_ = outgoing;
    if (out_) out_->setPausedInTree(true);
    in_->setPausedInTree(true);
    if (!in_->isRunning()) in_->onEnter();
    onEnter();
    scheduleUpdate();
}

void TransitionScene::update(float dt)
{
    // The replacement waits for the next frame, so this stops a further update from requesting it
    // again.
    if (finished_) return;
    elapsed_ += dt;
    if (elapsed_ >= duration_) {
        finished_ = true;
        director().replaceScene(in_.get());
    }
}

void TransitionScene::finish()
{
    unscheduleUpdate();
    if (out_) {
        if (out_->isRunning()) out_->onExit();
        out_->cleanup();
        out_->setPausedInTree(false);
        // Released at the end of this frame, so code still on the stack may finish with it.
        out_->retain();
        // Hands the extra reference to the release pool, so the reset below cannot delete the
        // scene at once.
        out_->autorelease();
        out_.reset();
    }
    in_->setPausedInTree(false);
}

void TransitionScene::visit(DrawList& list, const AffineTransform& parent, std::uint8_t parentOpacity)
{
    // A zero duration counts as complete, which also avoids dividing by zero.
    const float t = duration_ > 0.0f ? std::clamp(elapsed_ / duration_, 0.0f, 1.0f) : 1.0f;
    drawProgress(list, parent, parentOpacity, t);
}

TransitionFade* TransitionFade::create(float duration, Scene* incoming)
{
    return anvil::create<TransitionFade>(duration, incoming);
}

void TransitionFade::drawProgress(DrawList& list, const AffineTransform& parent, std::uint8_t opacity, float t)
{
    Scene* shown = t < 0.5f ? getOutScene() : getInScene();
    if (shown) shown->visit(list, parent, opacity);
    // Darkness peaks at the swap: t = 0.25 and t = 0.75 both give 0.5, an alpha of 127.
    const float darkness = t < 0.5f ? t * 2.0f : (1.0f - t) * 2.0f;
    list.add(DrawCommand::Kind::Solid, parent, director().getVisibleSize()).color =
        Color4B{0, 0, 0, static_cast<std::uint8_t>(std::clamp(darkness, 0.0f, 1.0f) * 255.0f)};
}

TransitionFlipX* TransitionFlipX::create(float duration, Scene* incoming)
{
    return anvil::create<TransitionFlipX>(duration, incoming);
}

void TransitionFlipX::drawProgress(DrawList& list, const AffineTransform& parent, std::uint8_t opacity, float t)
{
    Scene* shown = t < 0.5f ? getOutScene() : getInScene();
    if (!shown) return;
    const float squeeze = t < 0.5f ? 1.0f - t * 2.0f : (t - 0.5f) * 2.0f;
    const float centre = director().getVisibleSize().width * 0.5f;
    AffineTransform flip;
    flip.a = squeeze;
    // Keeps the centre line in place: with width 640 and squeeze 0.5, tx is 160, so x = 320 maps
    // to 160 + 160 = 320.
    flip.tx = centre * (1.0f - squeeze);
    shown->visit(list, parent.concat(flip), opacity);
}

} // namespace anvil
