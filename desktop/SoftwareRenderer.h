// The desktop drawing backend: every frame drawn in software into an off-screen frame, shown or saved.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "desktop/DeviceStorage.h"
#include "desktop/TtfTextMetrics.h"
#include "engine/base/Geometry.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"

struct SDL_Surface;

namespace host {

class FontLibrary;

/// Shows a drawn frame: the window implements it.
class FramePresenter {
public:
    virtual ~FramePresenter() = default;
    /// frame holds the whole frame at frame size; it stays the renderer's.
    virtual void present(SDL_Surface* frame) = 0;
};

/// Draws draw lists in software into a frame of the frame size: pictures from their PNG under the search
/// paths, else from our SVG art (rendered once per picture and size), else as a plain placeholder; sheet
/// frames, solids, DejaVu text, clips, scale and rotation. Without a presenter render() draws nothing, so a headless run costs nothing until it captures.
class SoftwareRenderer final : public anvil::Renderer {
public:
    explicit SoftwareRenderer(std::shared_ptr<FontLibrary> fonts);
    ~SoftwareRenderer() override;
    SoftwareRenderer(const SoftwareRenderer&) = delete;
    SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

    /// Only with a presenter: headless, frames are drawn for captures alone.
    [[nodiscard]] bool presentsFrames() const override { return presenter_ != nullptr; }
    void render(const anvil::DrawList& list, const anvil::Size& designSize) override;
    /// Draws the list off screen and writes it as a PNG of frame size; the device storage folder in path
    /// is mapped to the host's. False, with a log line, when the file cannot be written.
    bool capture(const anvil::DrawList& list, const anvil::Size& designSize, const anvil::Size& frameSize,
                 const std::string& path) override;

    /// The window that render() shows frames in; null for none.
    void setPresenter(FramePresenter* presenter) { presenter_ = presenter; }
    void setDeviceStorage(DeviceStorage storage) { storage_ = std::move(storage); }
    [[nodiscard]] const DeviceStorage& getDeviceStorage() const { return storage_; }
    /// Writes each picture's short file name over it (the host's --debug-names); off by default.
    void setShowPictureNames(bool show) { showNames_ = show; }
    /// How many pictures have been rendered from art sources so far in the current frame size.
    [[nodiscard]] int artRendered() const;
    /// The pictures the last frame drew as placeholders, for want of a file or an art source.
    [[nodiscard]] std::span<const std::string> placeholdersDrawn() const;

    /// Draws the list (design points, y up, over designSize) into the off-screen frame of frameSize pixels
    /// and returns it; null when no frame of that size can be made. Valid until the next draw.
    SDL_Surface* drawFrame(const anvil::DrawList& list, const anvil::Size& designSize, const anvil::Size& frameSize);

private:
    class Canvas;

    std::shared_ptr<FontLibrary> fonts_;
    TtfTextMetrics metrics_;
    std::unique_ptr<Canvas> canvas_;
    FramePresenter* presenter_ = nullptr;
    DeviceStorage storage_;
    bool showNames_ = false;
};

} // namespace host
