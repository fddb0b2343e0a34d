// The local kit's simulated time: notices due later and the one screen a video plays on.
#pragma once

#include <functional>
#include <vector>

namespace kit {

/// Time that moves only by advance(); work runs on the advance that reaches its time, in the order it falls
/// due (ties in the order it was added). Work added by running work waits for a later advance.
class LocalTimeline {
public:
    static constexpr float kDefaultVideoLength = 2.0f;

    /// Runs work once delay seconds have passed; delay 0 runs it on the next advance.
    void after(float delay, std::function<void()> work);
    void advance(float dt);
    [[nodiscard]] double getTime() const { return now_; }

    /// Plays a video: atEnd runs when it has played for the video length. False, and nothing happens, while
    /// another video plays. The screen is free again when atEnd runs, so atEnd may start the next one.
    [[nodiscard]] bool play(std::function<void()> atEnd);
    [[nodiscard]] bool isPlaying() const { return playing_; }

    [[nodiscard]] float getVideoLength() const { return videoLength_; }
    void setVideoLength(float seconds) { videoLength_ = seconds; }

private:
    struct Entry {
        double due;
        std::function<void()> work;
    };

    std::vector<Entry> pending_;
    double now_ = 0.0;
    bool playing_ = false;
    float videoLength_ = kDefaultVideoLength;
};

} // namespace kit
