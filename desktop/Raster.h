// Pixel work on 32-bit ARGB frames: filling and texturing parallelograms with tint, opacity and a clip.
#pragma once

#include <cstdint>

#include "engine/base/Geometry.h"

namespace host {

/// A block of ARGB8888 pixels (alpha in the top byte), rows stride pixels apart. It does not own them.
struct PixelView {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

/// The pixels that may be written: x0 <= x < x1, y0 <= y < y1.
struct PixelBox {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    [[nodiscard]] bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
};

/// A picture to draw from: its pixels, the part to draw (texels, origin top left) and whether every pixel
/// is fully opaque (then untinted, unfaded drawing is a copy).
struct TextureView {
    PixelView image;
    anvil::Rect source;
    bool opaque = false;
};

/// Fills the parallelogram that rect (node space) becomes under nodeToPixel with colour, blended by its
/// alpha. Pixels whose centre lies inside are covered.
void fillQuad(PixelView& target, const PixelBox& clip, const anvil::AffineTransform& nodeToPixel,
              const anvil::Rect& rect, const anvil::Color4B& colour);

/// Draws the texture's source over the parallelogram of rect under nodeToPixel, nearest texel per pixel:
/// the top of rect shows the top row of the source. Each texel's colour is multiplied by tint and its alpha
/// by tint's alpha, then blended.
void drawTexture(PixelView& target, const PixelBox& clip, const TextureView& texture,
                 const anvil::AffineTransform& nodeToPixel, const anvil::Rect& rect, const anvil::Color4B& tint);

} // namespace host
