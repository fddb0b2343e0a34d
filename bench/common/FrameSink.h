// A drawing backend for benchmarks that takes every frame, as a window does, and shows it nowhere.
#pragma once

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/render/Renderer.h"

namespace bench {

/// Presents frames (so the director builds each frame's draw list) and draws nothing.
class FrameSink final : public anvil::Renderer {
public:
    /// Installs a sink into engine in place of its renderer.
    static void install(anvil::Engine& engine) { engine.setRenderer(std::make_unique<FrameSink>()); }

    void render(const anvil::DrawList&, const anvil::Size&) override {}
    bool capture(const anvil::DrawList&, const anvil::Size&, const anvil::Size&, const std::string&) override
    {
        return false;
    }
};

} // namespace bench
