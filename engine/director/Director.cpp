// The director's frame loop and scene changes.
#include "engine/director/Director.h"

#include "engine/Engine.h"
#include "engine/action/ActionManager.h"
#include "engine/director/Transition.h"
#include "engine/director/View.h"
#include "engine/input/EventDispatcher.h"
#include "engine/node/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/scheduler/Scheduler.h"

namespace anvil {

// Runs the frame and owns the scene stack. Scene requests only fill next_ and pending_;
// applyPendingScene() carries them out at fixed points of mainLoop(), so a scene is not swapped
// out in the middle of its own callback. runWithScene() is the exception and applies the first
// scene at once. Each frame then updates actions before the scheduler, draws if someone needs the
// picture, runs the hooks and drains the release pool.
Director::Director() = default;

Director::~Director()
{
    // Take the scenes off the stage while the engine's services are still there.
    if (running_ && running_->isRunning()) running_->onExit();
    // Cleanup follows onExit() and must come before the references below are dropped, while the
    // scene is still sure to exist.
    if (running_) running_->cleanup();
    next_.reset();
    running_.reset();
    stack_.clear();
}

void Director::setView(View* view) { view_ = view; }

Size Director::getVisibleSize() const { return view_ ? view_->getVisibleSize() : Size(640.0f, 1136.0f); }

Vec2 Director::getVisibleOrigin() const { return view_ ? view_->getVisibleOrigin() : Vec2(); }

Size Director::getWinSize() const { return getVisibleSize(); }

Size Director::getFrameSize() const { return view_ ? view_->getFrameSize() : Size(640.0f, 1136.0f); }

void Director::runWithScene(Scene* scene)
{
    // Only for the first scene: with one running or waiting the call does nothing.
    if (scene == nullptr || running_ || next_) return;
    pending_ = Pending::Replace;
    next_ = scene;
    applyPendingScene();
}

void Director::replaceScene(Scene* scene)
{
    if (scene == nullptr) return;
    // There is one slot for requests, so a later replace, push or pop before the next application
    // overrides this one.
    pending_ = Pending::Replace;
    next_ = scene;
}

void Director::pushScene(Scene* scene)
{
    if (scene == nullptr) return;
    pending_ = Pending::Push;
    next_ = scene;
}

void Director::popScene()
{
    // The bottom scene has nothing beneath it to return to, so popping it ends the run.
    if (stack_.size() < 2) {
        end();
        return;
    }
    pending_ = Pending::Pop;
    next_ = stack_[stack_.size() - 2];
}

void Director::releaseAtEndOfFrame(Scene* scene)
{
    // The extra reference goes to the pool, so the count is unchanged after the drain, but the
    // scene outlives code still using it in this frame.
    scene->retain();
    scene->autorelease();
}

void Director::applyPendingScene()
{
    if (!next_) return;
    // Emptied before any scene callback runs, so a request made from onExit() or onEnter() is kept
    // for the next application instead of being overwritten here.
    RefPtr<Scene> incoming = std::move(next_);
    RefPtr<Scene> outgoing = running_;
    const Pending op = pending_;
    pending_ = Pending::None;

    auto* incomingTransition = dynamic_cast<TransitionScene*>(incoming.get());
    auto* outgoingTransition = dynamic_cast<TransitionScene*>(outgoing.get());

    if (outgoing) {
        if (outgoingTransition && outgoingTransition->getInScene() == incoming.get()) {
            // The transition is over: the incoming scene has been on stage since it began.
            outgoingTransition->finish();
            outgoingTransition->onExit();
            outgoingTransition->cleanup();
        } else if (incomingTransition) {
            // The outgoing scene stays on stage, frozen, until the transition ends.
        } else {
            if (outgoing->isRunning()) outgoing->onExit();
            // A pushed-over scene stays on the stack to be shown again, so it leaves the stage
            // without cleanup.
            if (op != Pending::Push) outgoing->cleanup();
        }
        releaseAtEndOfFrame(outgoing.get());
    }

    switch (op) {
    case Pending::Push: stack_.push_back(incoming); break;
    // The incoming scene was already second from the top, so removing the top is enough.
    case Pending::Pop: stack_.pop_back(); break;
    case Pending::Replace:
    case Pending::None:
        // Swaps only the top entry; scenes below it stay for later pops.
        if (stack_.empty()) stack_.push_back(incoming);
        else stack_.back() = incoming;
        break;
    }
    running_ = incoming;

    if (incomingTransition) {
        // When one transition interrupts another, the new one starts from the scene the old one
        // was bringing in, not from the old transition itself.
        incomingTransition->begin(outgoingTransition ? outgoingTransition->getInScene() : outgoing.get());
    } else if (!incoming->isRunning()) {
        // After a transition the incoming scene is already running, and entering it again would
        // repeat its onEnter().
        incoming->onEnter();
    }
}

void Director::mainLoop(float dt)
{
    // While not animating, the whole frame is skipped, including scene changes and the pool drain.
    if (!animating_) return;
    Engine& engine = Engine::current();

    applyPendingScene();
    engine.actions().update(dt);
    engine.scheduler().update(dt);
    // The first pass takes requests made between frames; this one takes those made by actions and
    // scheduled callbacks, so the new scene is drawn in the same frame.
    applyPendingScene();

    // A renderer that presents nothing still has to draw when a capture waits, because captures
    // are made from the draw list.
    if (engine.renderer().presentsFrames() || !captures_.empty()) {
        drawFrame();
        engine.renderer().render(drawList_, getVisibleSize());
        servePendingCaptures();
    }

    for (auto& hook : endOfFrameHooks_) hook();
    // Drained after drawing and the hooks, so objects handed to the pool during the frame last
    // until both are done.
    ReleasePool::instance().drain();
    ++totalFrames_;
}

void Director::drawFrame()
{
    drawList_.clear();
    if (running_) running_->visit(drawList_, AffineTransform{}, 255);
}

void Director::captureScreen(const std::string& path, std::function<void(bool, const std::string&)> callback)
{
    captures_.push_back({path, std::move(callback)});
}

void Director::servePendingCaptures()
{
    if (captures_.empty()) return;
    std::vector<CaptureRequest> requests;
    // Takes the whole list first, so a capture requested while these are served waits for a later
    // frame.
    requests.swap(captures_);
    Engine& engine = Engine::current();
    for (CaptureRequest& request : requests) {
        const bool ok = engine.renderer().capture(drawList_, getVisibleSize(), getFrameSize(), request.path);
        // The answer arrives on the main thread with the next frame's queue, as a platform capture would.
        engine.scheduler().performInMainThread(
            [callback = std::move(request.callback), ok, path = request.path] {
                if (callback) callback(ok, path);
            });
    }
}

} // namespace anvil
