// The drawing backend seam: the director hands each frame's draw list to it.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/render/DrawList.h"

namespace anvil {

/// A drawing backend. The engine core runs with the null backend; the desktop host installs a window.
class Renderer {
public:
    virtual ~Renderer() = default;
    /// Whether render() shows frames somewhere. When it does not, the director builds no draw list for a
    /// frame unless a capture waits for it.
    [[nodiscard]] virtual bool presentsFrames() const { return true; }
    /// Presents one frame.
    virtual void render(const DrawList& list, const Size& designSize) = 0;
    /// Renders the list off screen into a PNG at path; returns whether the file was written.
    virtual bool capture(const DrawList& list, const Size& designSize, const Size& frameSize,
                         const std::string& path) = 0;
};

/// Draws nothing; capture always fails.
class NullRenderer final : public Renderer {
public:
    [[nodiscard]] bool presentsFrames() const override { return false; }
    void render(const DrawList&, const Size&) override {}
    bool capture(const DrawList&, const Size&, const Size&, const std::string&) override { return false; }
};

} // namespace anvil
