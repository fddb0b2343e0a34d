// The director: the running scene, scene changes and transitions, and the frame loop.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/DrawList.h"

namespace anvil {

class Scene;
class View;

/// Runs one frame at a time on the host's call. A frame, in order: apply a pending scene change, step the
/// actions, the per-frame updates and timers, the main-thread queue, draw, commit the store, then drain the
/// release pool. A frame draws only when the renderer presents frames or a capture waits for it. While the
/// frame loop is stopped (the app in the background) mainLoop does nothing.
class Director {
public:
    Director();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // ----- View and sizes -----
    [[nodiscard]] View* getView() const { return view_.get(); }
    void setView(View* view);
    [[nodiscard]] Size getVisibleSize() const;
    [[nodiscard]] Vec2 getVisibleOrigin() const;
    [[nodiscard]] Size getWinSize() const;
    /// Physical pixels of the window or device screen.
    [[nodiscard]] Size getFrameSize() const;

    // ----- Frame loop -----
    void setAnimationInterval(float seconds) { animationInterval_ = seconds; }
    [[nodiscard]] float getAnimationInterval() const { return animationInterval_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    [[nodiscard]] bool isAnimating() const { return animating_; }
    /// One turn of the main loop with the frame time dt in seconds.
    void mainLoop(float dt);
    [[nodiscard]] unsigned long getTotalFrames() const { return totalFrames_; }
    /// Asks the host to end the app after this frame.
    void end() { endRequested_ = true; }
    [[nodiscard]] bool isEndRequested() const { return endRequested_; }

    // ----- Scenes -----
    void runWithScene(Scene* scene);
    /// Replaces the running scene at the start of the next frame; pass a transition scene to animate.
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    /// Goes back to the scene below; the popped scene is released at the end of the frame.
    void popScene();
    /// The running scene: during a transition, the transition scene itself.
    [[nodiscard]] Scene* getRunningScene() const { return running_.get(); }
    [[nodiscard]] std::size_t sceneStackDepth() const { return stack_.size(); }

    /// What the last drawn frame (or drawFrame) drew.
    [[nodiscard]] const DrawList& lastDrawList() const { return drawList_; }
    /// Builds the draw list of the running scene now (for captures between frames).
    void drawFrame();

    /// Captures the current screen into a PNG at path; the callback gets success and the path on a later
    /// frame, on the main thread.
    void captureScreen(const std::string& path, std::function<void(bool, const std::string&)> callback);

    /// Called at the end of each frame after drawing, before the release pool drains (store commit).
    void addEndOfFrameHook(std::function<void()> hook) { endOfFrameHooks_.push_back(std::move(hook)); }

    /// The scene that the next frame will switch to, if a change is pending.
    [[nodiscard]] Scene* getPendingScene() const { return next_.get(); }

private:
    enum class Pending { None, Replace, Push, Pop };
    struct CaptureRequest {
        std::string path;
        std::function<void(bool, const std::string&)> callback;
    };
    void applyPendingScene();
    void releaseAtEndOfFrame(Scene* scene);
    void servePendingCaptures();

    RefPtr<View> view_;
    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    Pending pending_ = Pending::None;
    std::vector<RefPtr<Scene>> stack_;
    std::vector<CaptureRequest> captures_;
    float animationInterval_ = 1.0f / 60.0f;
    bool animating_ = true;
    bool endRequested_ = false;
    unsigned long totalFrames_ = 0;
    DrawList drawList_;
    std::vector<std::function<void()>> endOfFrameHooks_;
};

} // namespace anvil
