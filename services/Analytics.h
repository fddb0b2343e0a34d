// Analytics: which screens the player sees.
#pragma once

#include <string>

namespace kit {

/// Analytics provider; it has no notices.
class Analytics {
public:
    virtual ~Analytics() = default;

    virtual void start() = 0;
    /// Reports the screen now on display by its name.
    virtual void logScreen(const std::string& screenName) = 0;
};

} // namespace kit
