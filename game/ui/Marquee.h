// The running-text strip: queued messages scroll through a clipping window, the last one repeating.
#pragma once

#include <cstddef>
#include <queue>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/node/Node.h"

namespace anvil {
class Label;
} // namespace anvil

/// A news ticker: each message scrolls from the middle of its window out to the left edge in 30 s, waits
/// 1 s, then the next queued message runs, or the same one again when none waits.
class Marquee : public anvil::Node {
public:
    /// Seconds a message takes to cross the window, whatever its length.
    static constexpr float kRunSeconds = 30.0f;
    /// Seconds of blank strip between two runs.
    static constexpr float kPauseSeconds = 1.0f;
    /// Tag of the label's run chain.
    static constexpr int kRunActionTag = 1;

    /// A strip clipped to clipRect's size, its text set at fontSize; null when it cannot be built.
    [[nodiscard]] static Marquee* create(const anvil::Rect& clipRect, float fontSize);

    Marquee();
    ~Marquee() override;
    /// Sets the window and the font size, then builds the strip.
    bool init(const anvil::Rect& clip, float size);
    /// Builds the clipping window and the label from the window and font size already set.
    bool init() override;

    /// Starts one run of the text at once, replacing any run in progress.
    void show(const std::string& text);
    /// Ignores an empty text; queues it while a message runs; otherwise shows it at once.
    void addMessage(const std::string& text);

    [[nodiscard]] bool isShowing() const { return showing; }
    [[nodiscard]] std::size_t getPendingCount() const { return pending.size(); }
    [[nodiscard]] anvil::Label* getLabel() const { return label; }
    [[nodiscard]] const anvil::Rect& getClipRect() const { return clipRect; }
    [[nodiscard]] float getFontSize() const { return fontSize; }

private:
    void showNext();

    bool showing = false;
    std::string fontPath;
    float fontSize = 0.0f;
    anvil::Rect clipRect;
    anvil::Label* label = nullptr;
    std::queue<std::string> pending;
};
