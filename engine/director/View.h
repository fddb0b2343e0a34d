// The window (or its headless stand-in): frame size in pixels and the design resolution policy.
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace anvil {

enum class ResolutionPolicy { FixedWidth, ShowAll };

/// The surface the game draws to. Frame size is physical pixels; the design size is in points.
class View : public Ref {
public:
    /// A view with no window behind it; the host may attach one.
    static View* createWithRect(const std::string& title, const Rect& rect, float zoom = 1.0f);
    bool init(const std::string& title, const Rect& rect, float zoom);

    [[nodiscard]] const std::string& getTitle() const { return title_; }
    [[nodiscard]] float getZoom() const { return zoom_; }
    [[nodiscard]] const Size& getFrameSize() const { return frameSize_; }
    void setFrameSize(const Size& size);

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    [[nodiscard]] const Size& getDesignResolutionSize() const { return designSize_; }
    /// With fixed width: the design width by the frame's aspect (640 × frameH / frameW).
    [[nodiscard]] Size getVisibleSize() const;
    [[nodiscard]] Vec2 getVisibleOrigin() const { return {}; }
    /// Frame pixel (origin top left, y down) to design point (origin bottom left, y up).
    [[nodiscard]] Vec2 frameToDesign(Vec2 pixel) const;

private:
    std::string title_;
    float zoom_ = 1.0f;
    Size frameSize_;
    Size designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::FixedWidth;
};

} // namespace anvil
