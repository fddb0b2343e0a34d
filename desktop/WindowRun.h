// Playing the game in a window on the machine's clock.
#pragma once

#include <optional>

#include "desktop/HostOptions.h"
#include "desktop/SdlWindow.h"

namespace host {

class Host;
class WindowInput;

/// Routes what the window reports to the game: the mouse as touches and the wheel as scrolling (not while in
/// the background), the back key, minimising as going to the background and showing again as the return.
class GameWindowEvents final : public WindowEvents {
public:
    GameWindowEvents(Host& game, WindowInput& input);

    void mousePressed(anvil::Vec2 pixel) override;
    void mouseMoved(anvil::Vec2 pixel) override;
    void mouseReleased(anvil::Vec2 pixel) override;
    void wheelTurned(anvil::Vec2 pixel, float notches) override;
    void backPressed() override;
    void hidden() override;
    void shown() override;
    void closeRequested() override;

    [[nodiscard]] bool isClosing() const { return closing_; }

private:
    Host& game_;
    WindowInput& input_;
    bool closing_ = false;
};

/// Opens the "Klonkwerk" window, starts the game in it and plays at 30 frames a second until the window
/// is closed, the game ends or closeAfterSeconds of real time have passed. Returns the exit code; with no
/// display it prints one line that points to --headless and returns non-zero.
int runWindowed(const HostOptions& options, std::optional<double> closeAfterSeconds);

} // namespace host
