// Timelines: named animations of a layout file, played as an action on the node that holds the targets.
#include "engine/loader/Timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/node/Node.h"
#include "engine/node/Sprite.h"
#include "engine/ui/ImageView.h"

namespace anvil {
namespace {

// Frame counts summed from frame times fall a hair short of whole frames (15 steps of 2 frames at 30 fps).
constexpr float kFrameEpsilon = 1e-3f;

// With t at 0 the result is from itself, which applyTrack() relies on to hold a value.
float lerp(float from, float to, float t) { return from + (to - from) * t; }

void showPicture(Node& node, const std::string& picture, bool isFrame)
{
    // A node that is neither a sprite nor an image view is left as it is.
    if (auto* sprite = dynamic_cast<Sprite*>(&node)) {
        if (isFrame) sprite->setSpriteFrame(picture);
        else sprite->setTexture(picture);
    } else if (auto* image = dynamic_cast<ImageView*>(&node)) {
        image->loadTexture(picture, isFrame ? TextureResType::PLIST : TextureResType::LOCAL);
    }
}

} // namespace

Timeline* Timeline::create(std::shared_ptr<const TimelineData> data) { return anvil::create<Timeline>(std::move(data)); }

bool Timeline::init(std::shared_ptr<const TimelineData> data)
{
    // Refusing null here lets the other methods use data_ without testing it.
    if (!data) return false;
    data_ = std::move(data);
    return true;
}

bool Timeline::hasAnimation(const std::string& animation) const { return data_->animations.contains(animation); }

void Timeline::startWithTarget(Node* target)
{
    // The order matters: bindTracks() asks for the target set here, and selectKeys() fills in the
    // tracks just bound.
    Action::startWithTarget(target);
    bindTracks();
    selectKeys();
    if (playing_) applyFrame(frame_); // played before it was run
}

void Timeline::stop()
{
    playing_ = false;
    // Gives up the references to the nodes. The name and frame last played stay readable.
    bound_.clear();
    Action::stop();
}

void Timeline::bindTracks()
{
    bound_.clear();
    Node* target = getTarget();
    if (target == nullptr) return;
    for (const TimelineTrack& track : data_->tracks) {
        Node* node = target->findDescendant(track.target);
        // A missing node costs only its own track; the others still play.
        if (node == nullptr) {
            log("Timeline: %s: no node named \"%s\" under \"%s\"; its track is skipped", data_->fileName.c_str(),
                track.target.c_str(), target->getName().c_str());
            continue;
        }
        // The plain pointer to the track stays valid because data_ is kept and its tracks are
        // never changed.
        bound_.push_back(BoundTrack{&track, RefPtr<Node>(node)});
    }
}

void Timeline::selectKeys()
{
    for (BoundTrack& bound : bound_) {
        const std::vector<TimelineKey>& keys = bound.track->keys;
        // Finds the keys inside the stretch, both ends included. For a stretch from 30 to 60 and
        // keys at 0, 30, 45, 60 and 90, first becomes 1 and last becomes 4.
        auto first = std::lower_bound(keys.begin(), keys.end(), start_ - kFrameEpsilon,
                                      [](const TimelineKey& key, float frame) { return key.frame < frame; });
        auto last = std::upper_bound(first, keys.end(), end_ + kFrameEpsilon,
                                     [](float frame, const TimelineKey& key) { return frame < key.frame; });
        bound.first = static_cast<std::size_t>(first - keys.begin());
        bound.last = static_cast<std::size_t>(last - keys.begin());
        // No key has this index, so the first picture is shown again whenever an animation starts.
        bound.shownPicture = static_cast<std::size_t>(-1);
    }
}

bool Timeline::play(const std::string& animation, bool loop)
{
    auto found = data_->animations.find(animation);
    if (found == data_->animations.end()) {
        log("Timeline: %s has no animation \"%s\"", data_->fileName.c_str(), animation.c_str());
        playing_ = false;
        return false;
    }
    current_ = animation;
    start_ = found->second.start;
    end_ = found->second.end;
    frame_ = start_;
    loop_ = loop;
    playing_ = true;
    // Before the timeline runs on a node nothing is bound and this does nothing; startWithTarget()
    // selects the keys then.
    selectKeys();
    if (getTarget() != nullptr) applyFrame(frame_);
    return true;
}

void Timeline::step(float dt)
{
    if (!playing_ || getTarget() == nullptr) return;
    // A negative dt counts as no time, so the timeline never runs backwards.
    frame_ += std::max(dt, 0.0f) * data_->frameRate;
    if (frame_ + kFrameEpsilon < end_) {
        applyFrame(frame_);
        return;
    }
    if (loop_) {
        const float length = end_ - start_;
        // Keeps the overshoot: with a stretch from 10 to 40, frame 43 becomes 10 + fmod(33, 30) =
        // 13. A stretch without length stays at its start.
        frame_ = length > kFrameEpsilon ? start_ + std::fmod(frame_ - start_, length) : start_;
        // A remainder a hair short of the full length counts as the start of the next round.
        if (frame_ + kFrameEpsilon >= end_) frame_ = start_;
        applyFrame(frame_);
        return;
    }
    frame_ = end_;
    // Applied at the exact end, so a long step still leaves the nodes at their final values.
    applyFrame(end_);
    // Cleared before the callback, so that a play() made inside it stays in force.
    playing_ = false;
    if (onEnd_) {
        // The callback may play again, replace itself or drop the timeline's last reference.
        auto onEnd = onEnd_;
        const std::string ended = current_;
        RefPtr<Timeline> keep(this);
        onEnd(ended);
    }
}

void Timeline::applyFrame(float frame)
{
    for (BoundTrack& bound : bound_) applyTrack(bound, frame);
}

void Timeline::applyTrack(BoundTrack& bound, float frame)
{
    // No key of this track lies inside the stretch, so the node is left alone.
    if (bound.first >= bound.last) return;
    const std::vector<TimelineKey>& keys = bound.track->keys;
    if (frame + kFrameEpsilon < keys[bound.first].frame) return;

    // The last key at or before the frame, and how far the frame is towards the next one.
    std::size_t at = bound.first;
    while (at + 1 < bound.last && keys[at + 1].frame <= frame + kFrameEpsilon) ++at;
    const TimelineKey& key = keys[at];
    float t = 0.0f;
    if (at + 1 < bound.last && key.tween) {
        const TimelineKey& next = keys[at + 1];
        const float gap = next.frame - key.frame;
        // For keys at 10 and 20, frame 15 gives 0.5. The clamp is needed because the tolerance
        // above can pick a key slightly ahead of the frame, which would make the fraction
        // negative.
        if (gap > 0.0f) t = std::clamp((frame - key.frame) / gap, 0.0f, 1.0f);
    }
    // After the last key of the stretch, next is the key itself and its value holds.
    const TimelineKey& next = at + 1 < bound.last ? keys[at + 1] : key;

    Node& node = *bound.node;
    switch (bound.track->property) {
    case TimelineProperty::Position:
        node.setPosition(Vec2(lerp(key.vector.x, next.vector.x, t), lerp(key.vector.y, next.vector.y, t)));
        break;
    case TimelineProperty::Scale:
        node.setScale(lerp(key.vector.x, next.vector.x, t), lerp(key.vector.y, next.vector.y, t));
        break;
    case TimelineProperty::Rotation: node.setRotation(lerp(key.number, next.number, t)); break;
    case TimelineProperty::Opacity:
        // Rounded and limited before the cast, since a float outside the range of the byte must
        // not be converted.
        node.setOpacity(static_cast<std::uint8_t>(std::clamp(std::round(lerp(key.number, next.number, t)), 0.0f, 255.0f)));
        break;
    case TimelineProperty::Visible: node.setVisible(key.flag); break;
    case TimelineProperty::Texture:
    case TimelineProperty::SpriteFrame:
        // The picture is set only when another key is reached, not on every step.
        if (bound.shownPicture != at) {
            bound.shownPicture = at;
            showPicture(node, key.picture, bound.track->property == TimelineProperty::SpriteFrame);
        }
        break;
    }
}

} // namespace anvil
