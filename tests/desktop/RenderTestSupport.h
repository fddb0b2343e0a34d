// Reading and writing PNG files and comparing pixels, for the tests of the desktop drawing backend.
#pragma once

#if KW_WINDOW

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/base/Geometry.h"

namespace host::testing {

/// A decoded picture, RGBA per pixel, origin top left.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<anvil::Color4B> pixels;

    [[nodiscard]] anvil::Color4B at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    /// The pixel under a design point (y up) when the design is width points wide at this image's scale.
    [[nodiscard]] anvil::Color4B atDesign(anvil::Vec2 point, const anvil::Size& design) const
    {
        const int x = std::clamp(static_cast<int>(point.x * static_cast<float>(width) / design.width), 0, width - 1);
        const int y = std::clamp(static_cast<int>((design.height - point.y) * static_cast<float>(height) / design.height),
                                 0, height - 1);
        return at(x, y);
    }
    /// How many pixels of the design rectangle differ from colour by more than tolerance.
    [[nodiscard]] int countDiffering(const anvil::Rect& designRect, const anvil::Size& design,
                                     const anvil::Color4B& colour, int tolerance = 6) const;
    [[nodiscard]] bool isOneColour() const
    {
        for (const anvil::Color4B& p : pixels)
            if (!(p == pixels.front())) return false;
        return true;
    }
};

/// Whether two colours are alike within tolerance on each of red, green and blue.
inline bool near(const anvil::Color4B& a, const anvil::Color4B& b, int tolerance = 6)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline bool near(const anvil::Color4B& a, const anvil::Color3B& b, int tolerance = 6)
{
    return near(a, anvil::Color4B{b.r, b.g, b.b, 255}, tolerance);
}

inline int Image::countDiffering(const anvil::Rect& designRect, const anvil::Size& design, const anvil::Color4B& colour,
                                 int tolerance) const
{
    const float kx = static_cast<float>(width) / design.width;
    const float ky = static_cast<float>(height) / design.height;
    const int x0 = std::clamp(static_cast<int>(designRect.getMinX() * kx), 0, width);
    const int x1 = std::clamp(static_cast<int>(designRect.getMaxX() * kx), 0, width);
    const int y0 = std::clamp(static_cast<int>((design.height - designRect.getMaxY()) * ky), 0, height);
    const int y1 = std::clamp(static_cast<int>((design.height - designRect.getMinY()) * ky), 0, height);
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (!near(at(x, y), colour, tolerance)) ++count;
    return count;
}

/// The PNG at path, or nullopt when it is missing or not a picture.
inline std::optional<Image> loadImage(const std::string& path)
{
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) return std::nullopt;
    Image image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.pixels.reserve(static_cast<std::size_t>(rgba->w * rgba->h));
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            image.pixels.push_back({row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]});
    }
    SDL_FreeSurface(rgba);
    return image;
}

/// Writes a PNG of width by height whose left half is left and right half is right.
inline bool writeTwoColourPng(const std::string& path, int width, int height, anvil::Color3B left, anvil::Color3B right)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return false;
    const SDL_Rect leftHalf{0, 0, width / 2, height};
    const SDL_Rect rightHalf{width / 2, 0, width - width / 2, height};
    SDL_FillRect(surface, &leftHalf, SDL_MapRGBA(surface->format, left.r, left.g, left.b, 255));
    SDL_FillRect(surface, &rightHalf, SDL_MapRGBA(surface->format, right.r, right.g, right.b, 255));
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

} // namespace host::testing

#endif
