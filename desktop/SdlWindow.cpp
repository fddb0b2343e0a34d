// The SDL window: opening, presenting scaled frames and translating events.
#include "desktop/SdlWindow.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <SDL.h>

namespace host {
namespace {

// Room kept for the title bar and panels when the window is zoomed to fit the screen.
constexpr int kScreenMargin = 48;

bool isSet(const char* variable)
{
    // A variable set to an empty string counts as unset.
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

/// SDL falls back to drivers that draw nowhere; only a driver asked for by name may be one of those.
bool drawsNowhere(const char* driver)
{
    // The null test comes first because strcmp must not be given null.
    return driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

} // namespace

// Each failure fills error and returns null; on success error is left as it was. Once the video
// subsystem is up, every early return has to quit it again.
std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, const anvil::Size& frameSize, std::string& error)
{
    // Frames are drawn in software already: show them through the window system's own framebuffer
    // rather than an OpenGL texture, which on a virtual display means a software GL and its threads.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A driver named in the environment skips the display checks below, so SDL_VIDEODRIVER=dummy
    // opens a window without any display.
    const bool driverAskedFor = isSet("SDL_VIDEODRIVER");
    if (!driverAskedFor && !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY")) {
        error = "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set); run it with --headless";
        return nullptr;
    }
    if (!driverAskedFor) {
        // Only the window systems that are named: trying the others prints their own complaints.
        std::string drivers = isSet("DISPLAY") ? "x11" : "";
        // With both set the hint reads "x11,wayland", and SDL tries them in that order.
        if (isSet("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display to open a window on (") + SDL_GetError() + "); run it with --headless";
        return nullptr;
    }
    if (!driverAskedFor && drawsNowhere(SDL_GetCurrentVideoDriver())) {
        error = "no display to open a window on (the display cannot be reached); run it with --headless";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    float zoom = 1.0f;
    SDL_Rect usable{};
    // If the bounds cannot be read, zoom stays 1 and the window opens at the frame's full size.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        // A usable height of 1080 leaves 1032 for the frame; the floor of 1 keeps a tiny screen
        // from giving zero or a negative height.
        zoom = zoomToFit(frameSize, anvil::Size(static_cast<float>(usable.w),
                                                static_cast<float>(std::max(1, usable.h - kScreenMargin))));
    }
    // Rounded to the nearest pixel, 961 at zoom 0.5 giving 481, and never below 1.
    const int width = std::max(1, static_cast<int>(std::lround(frameSize.width * zoom)));
    const int height = std::max(1, static_cast<int>(std::lround(frameSize.height * zoom)));
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (window == nullptr) {
        // SDL_GetError is read before the subsystem is shut down, while it still holds the reason.
        error = std::string("cannot open a window (") + SDL_GetError() + "); run it with --headless";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The constructor is private, so make_unique cannot be used. From here the object owns the
    // window and the subsystem's shutdown.
    return std::unique_ptr<SdlWindow>(new SdlWindow(window, frameSize, zoom));
}

SdlWindow::SdlWindow(SDL_Window* window, const anvil::Size& frameSize, float zoom)
    : window_(window), frameSize_(frameSize), zoom_(zoom)
{
}

SdlWindow::~SdlWindow()
{
    // Only the staging surface is freed by hand; the window's own surface goes with the window.
    // SDL_Quit then ends every SDL subsystem, so other SDL resources must be released before this
    // object.
    if (staging_ != nullptr) SDL_FreeSurface(staging_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

WindowFit SdlWindow::fit() const
{
    int width = 0;
    int height = 0;
    // Asked afresh on each call because the user can resize. This size is in the same units as the
    // mouse events, whereas present measures the surface's pixels.
    SDL_GetWindowSize(window_, &width, &height);
    return WindowFit::of(frameSize_, anvil::Size(static_cast<float>(width), static_cast<float>(height)));
}

void SdlWindow::present(SDL_Surface* frame)
{
    SDL_Surface* screen = SDL_GetWindowSurface(window_); // owned by the window; new after a resize
    if (screen == nullptr || frame == nullptr) return;
    const WindowFit placed = WindowFit::of(anvil::Size(static_cast<float>(frame->w), static_cast<float>(frame->h)),
                                           anvil::Size(static_cast<float>(screen->w), static_cast<float>(screen->h)));
    SDL_Rect target{static_cast<int>(std::lround(placed.offset.x)), static_cast<int>(std::lround(placed.offset.y)),
                    static_cast<int>(std::lround(placed.shown.width)), static_cast<int>(std::lround(placed.shown.height))};
    // Cleared only when the frame leaves part of the window bare: an 800x600 frame in a 1000x600
    // window leaves 100 pixels each side, which would otherwise keep old contents.
    if (target.w != screen->w || target.h != screen->h) SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
    // The frame carries an alpha channel; without this it would be blended with what the window
    // showed before.
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
    // At equal size a plain copy is enough, with no filtering.
    if (target.w == frame->w && target.h == frame->h) {
        SDL_BlitSurface(frame, nullptr, screen, &target);
    } else {
        // The smooth stretch wants both sides in one format: convert the frame first.
        if (staging_ == nullptr || staging_->w != frame->w || staging_->h != frame->h ||
            staging_->format->format != screen->format->format) {
            if (staging_ != nullptr) SDL_FreeSurface(staging_);
            // Kept across frames and remade only when the frame's size or the window's format
            // changes. It may come back null, which the test below allows for.
            staging_ = SDL_CreateRGBSurfaceWithFormat(0, frame->w, frame->h, 32, screen->format->format);
        }
        // The order matters: the frame is copied into staging before staging is stretched. SDL's
        // linear stretch takes 32-bit surfaces only, hence the 4-byte test. If any step fails, the
        // unsmoothed scaling draws the whole target instead.
        const bool smooth = staging_ != nullptr && screen->format->BytesPerPixel == 4 &&
                            SDL_BlitSurface(frame, nullptr, staging_, nullptr) == 0 &&
                            SDL_SoftStretchLinear(staging_, nullptr, screen, &target) == 0;
        if (!smooth) SDL_BlitScaled(frame, nullptr, screen, &target);
    }
    // Nothing drawn above reaches the screen until this call.
    SDL_UpdateWindowSurface(window_);
}

void SdlWindow::poll(WindowEvents& events)
{
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        // Closing the last window makes SDL send both the window's close event and a quit, so
        // closeRequested can arrive twice for one click.
        case SDL_QUIT: events.closeRequested(); break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN: events.hidden(); break;
            // SDL also reports a restore when a maximised window returns to normal size, so shown
            // can come without a hidden before it.
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN: events.shown(); break;
            case SDL_WINDOWEVENT_CLOSE: events.closeRequested(); break;
            default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT)
                events.mousePressed({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            // The back button acts on release, giving one backPressed per click.
            if (event.button.button == SDL_BUTTON_LEFT)
                events.mouseReleased({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            else if (event.button.button == SDL_BUTTON_X1)
                events.backPressed();
            break;
        case SDL_MOUSEMOTION:
            // Motion is passed on only while the left button is held, so handlers see drags and
            // not hovering.
            if ((event.motion.state & SDL_BUTTON_LMASK) != 0)
                events.mouseMoved({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
            break;
        case SDL_MOUSEWHEEL: {
            // Flipped scrolling arrives with its sign reversed; negating it keeps positive as away
            // from the user. preciseY keeps fractions of a notch from smooth devices.
            const float notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY : event.wheel.preciseY;
            // Purely sideways scrolling has a zero y and is not reported.
            if (notches != 0.0f)
                events.wheelTurned({static_cast<float>(event.wheel.mouseX), static_cast<float>(event.wheel.mouseY)}, notches);
            break;
        }
        case SDL_KEYUP:
            // Taken on release because a held key repeats its key-down events, which would go back
            // several times.
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) events.backPressed();
            break;
        default: break;
        }
    }
}

} // namespace host
