// The desktop window: opens on the screen at the zoom that fits, shows frames and reports input.
#pragma once

#include <memory>
#include <string>

#include "desktop/SoftwareRenderer.h"
#include "desktop/WindowMapping.h"
#include "engine/base/Geometry.h"

struct SDL_Window;

namespace host {

/// What the window reports while it is polled.
class WindowEvents {
public:
    virtual ~WindowEvents() = default;
    /// Left button, in window pixels.
    virtual void mousePressed(anvil::Vec2 windowPixel) = 0;
    virtual void mouseMoved(anvil::Vec2 windowPixel) = 0;
    virtual void mouseReleased(anvil::Vec2 windowPixel) = 0;
    /// The wheel turned by notches (positive away from the user) with the pointer at windowPixel.
    virtual void wheelTurned(anvil::Vec2 windowPixel, float notches) = 0;
    /// Escape or the mouse's back button.
    virtual void backPressed() = 0;
    /// Minimised or hidden.
    virtual void hidden() = 0;
    /// Shown again after being minimised or hidden.
    virtual void shown() = 0;
    /// The window was closed or the program told to stop.
    virtual void closeRequested() = 0;
};

/// An SDL window that shows each frame scaled to fit and centred, with black bars when its shape differs.
class SdlWindow final : public FramePresenter {
public:
    /// Opens a window for a frame of frameSize pixels, zoomed down to fit the usable screen; null with a
    /// one-line reason when there is no display.
    static std::unique_ptr<SdlWindow> open(const std::string& title, const anvil::Size& frameSize, std::string& error);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void present(SDL_Surface* frame) override;
    /// Delivers every pending event to events.
    void poll(WindowEvents& events);

    [[nodiscard]] float getZoom() const { return zoom_; }
    /// Where the frame sits in the window as it is now (window pixels).
    [[nodiscard]] WindowFit fit() const;

private:
    SdlWindow(SDL_Window* window, const anvil::Size& frameSize, float zoom);

    SDL_Window* window_;
    anvil::Size frameSize_;
    float zoom_;
    SDL_Surface* staging_ = nullptr; ///< the frame in the window's pixel format, for the smooth stretch
};

} // namespace host
