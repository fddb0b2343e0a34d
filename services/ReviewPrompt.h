// The review prompt that asks the player to rate the app, with its notices.
#pragma once

#include "services/Notifier.h"

namespace kit {

/// Notices of the review prompt; override the ones you need.
class ReviewPromptListener {
public:
    virtual ~ReviewPromptListener() = default;

    virtual void onReviewAlertShown() {}
    virtual void onReviewDeclined() {}
    virtual void onReviewRated() {}
    virtual void onReviewRemindLater() {}
};

/// Review prompt: asks the player to rate the app in its store.
class ReviewPrompt : public Notifier<ReviewPromptListener> {
public:
    virtual ~ReviewPrompt() = default;

    virtual void start() = 0;
    virtual void rate() = 0;
};

} // namespace kit
