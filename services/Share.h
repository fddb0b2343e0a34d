// Native sharing of a text, a picture and a link.
#pragma once

#include <string>

namespace kit {

/// What one share offers to the system's share sheet; empty parts are left out.
struct ShareRequest {
    std::string text;
    std::string title;
    std::string imagePath;
    std::string link;

    bool operator==(const ShareRequest&) const = default;
};

/// Native share; it has no notices.
class Share {
public:
    virtual ~Share() = default;

    virtual void start() = 0;
    virtual void share(const ShareRequest& request) = 0;
};

} // namespace kit
