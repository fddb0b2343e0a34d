// The local kit's simulated time and its video screen.
#include "services/LocalTimeline.h"

#include <algorithm>
#include <utility>

namespace kit {

void LocalTimeline::after(float delay, std::function<void()> work)
{
    // A negative delay counts as 0, so time never has to run backwards to reach an entry.
    pending_.push_back({now_ + static_cast<double>(std::max(delay, 0.0f)), std::move(work)});
}

void LocalTimeline::advance(float dt)
{
    now_ += static_cast<double>(std::max(dt, 0.0f));
    auto firstLater = std::stable_partition(pending_.begin(), pending_.end(),
                                            [this](const Entry& entry) { return entry.due <= now_; });
    // Due work is moved out of pending_ before any of it runs, because work may call after and
    // grow that vector.
    std::vector<Entry> due(std::make_move_iterator(pending_.begin()), std::make_move_iterator(firstLater));
    pending_.erase(pending_.begin(), firstLater);
    std::ranges::stable_sort(due, {}, &Entry::due);
    for (Entry& entry : due) entry.work();
}

bool LocalTimeline::play(std::function<void()> atEnd)
{
    if (playing_) return false;
    playing_ = true;
    // The length is read when the video starts, so a later setVideoLength affects only the next
    // one.
    after(videoLength_, [this, atEnd = std::move(atEnd)] {
        playing_ = false;
        atEnd();
    });
    return true;
}

} // namespace kit
