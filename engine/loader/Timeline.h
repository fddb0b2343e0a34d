// Timelines: named animations of a layout file, played as an action on the node that holds the targets.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/base/Geometry.h"

namespace anvil {

class Node;

/// What a timeline track changes on its node.
enum class TimelineProperty { Position, Scale, Opacity, Visible, Rotation, Texture, SpriteFrame };

/// One key of a track: the value the node has at a frame. Only the field of the track's property is used.
struct TimelineKey {
    float frame = 0.0f;
    Vec2 vector;         ///< position, or scale x and y
    float number = 0.0f; ///< opacity or rotation in degrees
    bool flag = false;   ///< visible
    std::string picture; ///< picture file or sprite-frame name
    /// Whether values between this key and the next are interpolated; otherwise this key's value holds.
    /// Visibility and pictures never interpolate.
    bool tween = true;
};

/// The keys of one property of one named node, in frame order.
struct TimelineTrack {
    std::string target;
    TimelineProperty property = TimelineProperty::Position;
    std::vector<TimelineKey> keys;
};

/// A named stretch of the timeline, in frames, both ends included.
struct TimelineAnimation {
    float start = 0.0f;
    float end = 0.0f;
};

/// A timeline as read from its layout file; shared, unchanged, by every Timeline made from it.
struct TimelineData {
    std::string fileName; ///< names the file in log lines
    float frameRate = 60.0f;
    float duration = 0.0f; ///< frames
    std::map<std::string, TimelineAnimation> animations;
    std::vector<TimelineTrack> tracks;
};

/// Plays the named animations of a layout file. Run it on a node (node->runAction(timeline)); track
/// targets are then found by name among that node's descendants. play() starts an animation once or
/// looping; a timeline is never done by itself, and stopping it (the node's stopAllActions) ends the
/// animation. During an animation only the keys inside its stretch count: a track with none there is
/// left alone, and before its first key there a node keeps what it has.
class Timeline : public Action {
public:
    static Timeline* create(std::shared_ptr<const TimelineData> data);
    bool init(std::shared_ptr<const TimelineData> data);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override { return false; }
    void stop() override;

    /// Starts the animation from its first frame, applying it at once when the timeline runs on a node.
    /// An unknown name logs a line, stops what was playing and returns false.
    bool play(const std::string& animation, bool loop);
    /// True from play() until a non-looping animation reaches its last frame or the timeline is stopped.
    [[nodiscard]] bool isPlaying() const { return playing_; }
    [[nodiscard]] bool isLooping() const { return loop_; }
    /// The animation last played, or empty.
    [[nodiscard]] const std::string& getCurrentAnimation() const { return current_; }
    [[nodiscard]] float getCurrentFrame() const { return frame_; }
    [[nodiscard]] bool hasAnimation(const std::string& animation) const;
    /// Frames per second of the file's frame numbers.
    [[nodiscard]] float getFrameRate() const { return data_->frameRate; }
    /// Called with the animation's name when a non-looping animation reaches its last frame.
    void setAnimationEndCallback(std::function<void(const std::string&)> callback) { onEnd_ = std::move(callback); }
    [[nodiscard]] const TimelineData& getData() const { return *data_; }

private:
    struct BoundTrack {
        const TimelineTrack* track;
        RefPtr<Node> node;     // kept while the timeline runs, so a removed child is never reached freed
        std::size_t first = 0; // keys of the current animation: [first, last)
        std::size_t last = 0;
        std::size_t shownPicture = static_cast<std::size_t>(-1);
    };

    void bindTracks();
    void selectKeys();
    void applyFrame(float frame);
    static void applyTrack(BoundTrack& bound, float frame);

    std::shared_ptr<const TimelineData> data_;
    std::vector<BoundTrack> bound_;
    std::string current_;
    float start_ = 0.0f;
    float end_ = 0.0f;
    float frame_ = 0.0f;
    bool playing_ = false;
    bool loop_ = false;
    std::function<void(const std::string&)> onEnd_;
};

} // namespace anvil
