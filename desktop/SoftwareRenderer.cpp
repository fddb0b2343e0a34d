// Software drawing of draw lists into an off-screen frame: PNG pictures, SVG art, placeholders, DejaVu text, PNG captures.
#include "desktop/SoftwareRenderer.h"

#include <algorithm>
#include <string>
#include <cmath>
#include <filesystem>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "desktop/FontLibrary.h"
#include "desktop/Placeholder.h"
#include "desktop/Raster.h"
#include "desktop/Surface.h"
#include "desktop/TextFit.h"
#include "desktop/VectorArt.h"
#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace host {
namespace {

using anvil::AffineTransform;
using anvil::Color4B;
using anvil::DrawCommand;
using anvil::Rect;
using anvil::Size;
using anvil::Vec2;

constexpr int kMaxFrameSide = 8192;
constexpr int kMaxPlaceholderSide = 2048;
constexpr unsigned long kTextSweepEvery = 60;  // frames
constexpr unsigned long kTextKeptUnused = 300; // frames a text texture survives without being drawn
constexpr Color4B kClearColor{0, 0, 0, 255};
const std::string kNameFont = "bold"; // picture names (--debug-names) are written in the bold face

/// A picture ready to draw from, in the frame's pixel format; surface null remembers that it could not
/// be made.
struct Picture {
    SurfacePtr surface;
    bool opaque = false; ///< every pixel fully opaque: drawn untinted and unfaded, it is a plain copy
    unsigned long lastUsed = 0;
};

/// What a picture command shows: a picture and the part of it, in its pixels.
struct Art {
    const Picture* picture = nullptr;
    Rect source;
};

PixelView viewOf(SDL_Surface* surface)
{
    return {static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch / 4};
}

/// The surface in the frame's format (ARGB8888), or null.
SurfacePtr inFrameFormat(SurfacePtr surface)
{
    if (!surface || surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
    return SurfacePtr(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

bool isOpaque(SDL_Surface* surface)
{
    const PixelView view = viewOf(surface);
    for (int y = 0; y < view.height; ++y) {
        const std::uint32_t* row = view.pixels + static_cast<std::ptrdiff_t>(y) * view.stride;
        for (int x = 0; x < view.width; ++x)
            if ((row[x] >> 24) != 0xFFu) return false;
    }
    return true;
}

/// An ARGB pixel as a light grey of its brightness, its alpha kept.
std::uint32_t greyOf(std::uint32_t pixel)
{
    const std::uint32_t r = (pixel >> 16) & 0xFFu;
    const std::uint32_t g = (pixel >> 8) & 0xFFu;
    const std::uint32_t b = pixel & 0xFFu;
    const std::uint32_t brightness = (77 * r + 150 * g + 29 * b) >> 8;
    const std::uint32_t grey = 70 + brightness * 160 / 255;
    return (pixel & 0xFF000000u) | (grey << 16) | (grey << 8) | grey;
}

bool isFinite(const DrawCommand& command)
{
    const AffineTransform& t = command.transform;
    const Rect& c = command.clipRect;
    for (const float v : {t.a, t.b, t.c, t.d, t.tx, t.ty, command.size.width, command.size.height, command.fontSize,
                          c.origin.x, c.origin.y, c.size.width, c.size.height})
        if (!std::isfinite(v)) return false;
    return true;
}

/// The whole pixels a picture of that logical size is made at, kept to a sane range.
std::pair<int, int> pixelSize(const Size& size)
{
    return {std::clamp(static_cast<int>(std::lround(size.width)), 1, kMaxPlaceholderSide),
            std::clamp(static_cast<int>(std::lround(size.height)), 1, kMaxPlaceholderSide)};
}

/// Writes name@WIDTHxHEIGHT into key, reusing its storage: cache keys are made for every command drawn.
void writeSizedKey(std::string& key, const std::string& name, int width, int height)
{
    key.assign(name);
    key += '@';
    key += std::to_string(width);
    key += 'x';
    key += std::to_string(height);
}

/// Writes line@FACE:PIXELS:OUTLINE into key, reusing its storage, as writeSizedKey does.
void writeTextKey(std::string& key, const std::string& line, FontFace face, int pixels, int outline)
{
    key.assign(line);
    key += '@';
    key += static_cast<char>('0' + static_cast<int>(face));
    key += ':';
    key += std::to_string(pixels);
    key += ':';
    key += std::to_string(outline);
}

/// Writes what a text's fitting depends on into key, reusing its storage.
void writeFitKey(std::string& key, const DrawCommand& command, float pixelsPerPoint)
{
    key.assign(command.text);
    key += '\x1f';
    key += command.font;
    for (const float value : {command.fontSize, command.size.width, command.size.height, command.fitRect.size.width,
                              command.fitRect.size.height, pixelsPerPoint}) {
        key += ':';
        key += std::to_string(value);
    }
}

} // namespace

/// The off-screen frame and the pictures, placeholders and text lines made for it.
class SoftwareRenderer::Canvas {
public:
    Canvas(SurfacePtr surface, FontLibrary& fonts, const TtfTextMetrics& metrics)
        : surface_(std::move(surface)), frame_(viewOf(surface_.get())), fonts_(fonts), metrics_(metrics)
    {
    }

    static std::unique_ptr<Canvas> make(int width, int height, FontLibrary& fonts, const TtfTextMetrics& metrics)
    {
        SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!surface) {
            anvil::log("SoftwareRenderer: no %dx%d frame: %s", width, height, SDL_GetError());
            return nullptr;
        }
        return std::make_unique<Canvas>(std::move(surface), fonts, metrics);
    }

    [[nodiscard]] int width() const { return frame_.width; }
    [[nodiscard]] int height() const { return frame_.height; }
    [[nodiscard]] SDL_Surface* surface() const { return surface_.get(); }
    [[nodiscard]] int artRendered() const { return artRendered_; }
    [[nodiscard]] std::span<const std::string> placeholdersDrawn() const
    {
        return {placeholdersDrawn_.data(), placeholderCount_};
    }

    /// Draws the list over the whole frame; showNames writes each picture's short name over it.
    void draw(const anvil::DrawList& list, const Size& designSize, bool showNames)
    {
        ++frameCount_;
        showNames_ = showNames;
        placeholderCount_ = 0;
        const float sx = designSize.width > 0.0f ? static_cast<float>(width()) / designSize.width : 1.0f;
        const float sy = designSize.height > 0.0f ? static_cast<float>(height()) / designSize.height : 1.0f;
        toPixels_ = AffineTransform{sx, 0.0f, 0.0f, -sy, 0.0f, static_cast<float>(height())};

        const std::uint32_t clear = 0xFF000000u | (std::uint32_t{kClearColor.r} << 16) |
                                    (std::uint32_t{kClearColor.g} << 8) | kClearColor.b;
        for (int y = 0; y < height(); ++y) {
            std::uint32_t* row = frame_.pixels + static_cast<std::ptrdiff_t>(y) * frame_.stride;
            std::fill(row, row + width(), clear);
        }
        for (const DrawCommand& command : list.commands()) {
            if (!isFinite(command)) continue; // a node placed at NaN or infinity shows nowhere
            const PixelBox clip = clipOf(command);
            if (clip.isEmpty()) continue;
            const AffineTransform m = toPixels_.concat(command.transform);
            const Rect rect(0.0f, 0.0f, command.size.width, command.size.height);
            switch (command.kind) {
            case DrawCommand::Kind::Solid: fillQuad(frame_, clip, m, rect, command.color); break;
            case DrawCommand::Kind::Picture: drawPicture(command, clip, m, rect); break;
            case DrawCommand::Kind::Text: drawText(command, clip, m); break;
            }
        }
        if (frameCount_ % kTextSweepEvery == 0) sweepTexts();
    }

private:
    /// The pixels the command may touch: the whole frame, or its clip rectangle in pixels.
    [[nodiscard]] PixelBox clipOf(const DrawCommand& command) const
    {
        if (command.clipDepth <= 0) return {0, 0, width(), height()};
        const Rect& clip = command.clipRect;
        const Vec2 a = toPixels_.apply({clip.getMinX(), clip.getMaxY()});
        const Vec2 b = toPixels_.apply({clip.getMaxX(), clip.getMinY()});
        PixelBox box;
        box.x0 = std::max(0, static_cast<int>(std::lround(std::min(a.x, b.x))));
        box.y0 = std::max(0, static_cast<int>(std::lround(std::min(a.y, b.y))));
        box.x1 = std::min(width(), static_cast<int>(std::lround(std::max(a.x, b.x))));
        box.y1 = std::min(height(), static_cast<int>(std::lround(std::max(a.y, b.y))));
        return box;
    }

    void drawPicture(const DrawCommand& command, const PixelBox& clip, const AffineTransform& m, const Rect& rect)
    {
        const Art art = resolve(command);
        if (art.picture == nullptr || !art.picture->surface) return;
        const Picture& shown = command.greyed ? greyPicture(*art.picture) : *art.picture;
        if (!shown.surface) return;
        drawTexture(frame_, clip, {viewOf(shown.surface.get()), art.source, shown.opaque}, m, rect, command.color);
        if (showNames_) drawPictureName(command, clip, m, rect);
    }

    /// The short name across the middle of a picture, at a size that fits it as it shows (so a stretched
    /// picture still reads), light with a dark edge.
    void drawPictureName(const DrawCommand& command, const PixelBox& clip, const AffineTransform& m, const Rect& rect)
    {
        const float scaleX = std::hypot(m.a, m.b);
        const float scaleY = std::hypot(m.c, m.d);
        const float shownWidth = rect.size.width * scaleX;
        const float shownHeight = rect.size.height * scaleY;
        if (shownWidth < 8.0f || shownHeight < 6.0f || scaleX <= 0.0f || scaleY <= 0.0f) return;
        const std::string label = shortName(command.picture);
        int pixels = std::clamp(static_cast<int>(shownHeight * 0.45f), 7, 22);
        const float width = metrics_.lineWidth(label, kNameFont, static_cast<float>(pixels));
        const float room = shownWidth - 6.0f;
        if (width > room && width > 0.0f) pixels = std::max(7, static_cast<int>(static_cast<float>(pixels) * room / width));
        const Picture& glyphs = textPicture(FontFace::Bold, pixels, 0, label);
        if (!glyphs.surface) return;
        const TextureView view = wholeOf(glyphs);
        // The glyphs' own pixel size, in node units, centred on the rectangle.
        const float w = static_cast<float>(glyphs.surface->w) / scaleX;
        const float h = static_cast<float>(glyphs.surface->h) / scaleY;
        const Rect box(rect.getMidX() - w * 0.5f, rect.getMidY() - h * 0.5f, w, h);
        const Rect edge(box.getMinX() + 1.0f / scaleX, box.getMinY() - 1.0f / scaleY, w, h);
        const std::uint8_t alpha = command.color.a;
        drawTexture(frame_, clip, view, m, edge, Color4B{0, 0, 0, static_cast<std::uint8_t>(alpha * 160 / 255)});
        drawTexture(frame_, clip, view, m, box, Color4B{255, 255, 255, alpha});
    }

    /// The picture and part that a picture command shows: the sheet frame or the file, our art of it, or a
    /// placeholder.
    Art resolve(const DrawCommand& command)
    {
        const std::string* pictureName = &command.picture;
        Rect region;
        bool isFrame = false;
        if (const anvil::SpriteFrame* frame = anvil::spriteFrames().getSpriteFrameByName(command.picture)) {
            pictureName = &frame->getPicturePath();
            region = frame->getRect();
            isFrame = true;
        }
        const anvil::TextureCache::Picture& picture = anvil::textures().getPicture(*pictureName);
        if (picture.source == anvil::TextureCache::Source::File) {
            const Picture& file = filePicture(picture.fullPath);
            if (file.surface) {
                const Rect whole(0.0f, 0.0f, static_cast<float>(file.surface->w), static_cast<float>(file.surface->h));
                const Rect base = isFrame ? region : whole;
                return {&file, sourceWithin(base, base.size, command.sourceRect, whole)};
            }
        }
        // No file: our art of what the node asked for, else its placeholder, at its registered size.
        Size logical = isFrame ? region.size : picture.size;
        if (logical.width <= 0.0f || logical.height <= 0.0f) logical = command.size;
        const Picture* drawn = &artPicture(command.picture, logical);
        if (!drawn->surface) {
            drawn = &placeholderPicture(command.picture, logical);
            notePlaceholder(command.picture);
        }
        if (!drawn->surface) return {};
        const Rect whole(0.0f, 0.0f, static_cast<float>(drawn->surface->w), static_cast<float>(drawn->surface->h));
        return {drawn, sourceWithin(whole, logical, command.sourceRect, whole)};
    }

    /// Adds a name to the frame's placeholders, in a name kept from an earlier frame where there is one, so
    /// the same placeholders frame after frame cost no copies.
    void notePlaceholder(const std::string& name)
    {
        if (placeholderCount_ < placeholdersDrawn_.size()) placeholdersDrawn_[placeholderCount_] = name;
        else placeholdersDrawn_.push_back(name);
        ++placeholderCount_;
    }

    /// The part of base (picture pixels, standing for logical pixels) that the command's source rectangle
    /// (logical pixels, relative to the picture or frame) picks, kept inside the picture.
    static Rect sourceWithin(const Rect& base, const Size& logical, const Rect& sourceRect, const Rect& whole)
    {
        Rect part = base;
        if (sourceRect.size.width > 0.0f && sourceRect.size.height > 0.0f && logical.width > 0.0f &&
            logical.height > 0.0f) {
            const float kx = base.size.width / logical.width;
            const float ky = base.size.height / logical.height;
            part = Rect(base.getMinX() + sourceRect.getMinX() * kx, base.getMinY() + sourceRect.getMinY() * ky,
                        sourceRect.size.width * kx, sourceRect.size.height * ky);
        }
        const float x0 = std::clamp(part.getMinX(), whole.getMinX(), whole.getMaxX());
        const float y0 = std::clamp(part.getMinY(), whole.getMinY(), whole.getMaxY());
        const float x1 = std::clamp(part.getMaxX(), whole.getMinX(), whole.getMaxX());
        const float y1 = std::clamp(part.getMaxY(), whole.getMinY(), whole.getMaxY());
        return {x0, y0, std::max(x1 - x0, 1.0f), std::max(y1 - y0, 1.0f)};
    }

    const Picture& filePicture(const std::string& fullPath)
    {
        if (const auto it = files_.find(fullPath); it != files_.end()) return it->second;
        Picture entry;
        entry.surface = inFrameFormat(SurfacePtr(IMG_Load(fullPath.c_str())));
        if (!entry.surface) {
            anvil::log("SoftwareRenderer: cannot decode the picture '%s': %s; it shows as a placeholder",
                       fullPath.c_str(), IMG_GetError());
        } else {
            entry.opaque = isOpaque(entry.surface.get());
        }
        return files_.emplace(fullPath, std::move(entry)).first->second;
    }

    /// The art source of the picture rendered at size, once; an entry without a surface remembers that
    /// there is no source (or that it could not be drawn).
    const Picture& artPicture(const std::string& name, const Size& size)
    {
        const auto [w, h] = pixelSize(size);
        writeSizedKey(key_, name, w, h);
        if (const auto it = art_.find(key_); it != art_.end()) return it->second;
        Picture entry;
        if (const std::optional<std::string> source = anvil::files().fullPathForFilename(artSourceName(name))) {
            entry.surface = renderSvg(*source, w, h);
            if (entry.surface) {
                entry.opaque = isOpaque(entry.surface.get());
                ++artRendered_;
            }
        }
        return art_.emplace(key_, std::move(entry)).first->second;
    }

    /// The picture in light greys, made once per picture: how a disabled button without its own picture shows.
    const Picture& greyPicture(const Picture& picture)
    {
        if (const auto it = greys_.find(&picture); it != greys_.end()) return it->second;
        Picture entry;
        entry.opaque = picture.opaque;
        entry.surface.reset(SDL_ConvertSurface(picture.surface.get(), picture.surface->format, 0));
        if (entry.surface) {
            const PixelView view = viewOf(entry.surface.get());
            for (int y = 0; y < view.height; ++y) {
                std::uint32_t* row = view.pixels + static_cast<std::ptrdiff_t>(y) * view.stride;
                for (int x = 0; x < view.width; ++x) row[x] = greyOf(row[x]);
            }
        }
        return greys_.emplace(&picture, std::move(entry)).first->second;
    }

    const Picture& placeholderPicture(const std::string& name, const Size& size)
    {
        const auto [w, h] = pixelSize(size);
        writeSizedKey(key_, name, w, h);
        if (const auto it = placeholders_.find(key_); it != placeholders_.end()) return it->second;
        Picture entry;
        entry.surface = paintPlaceholder(name, w, h);
        entry.opaque = true;
        return placeholders_.emplace(key_, std::move(entry)).first->second;
    }

    /// A filled box in the name's colour with a darker frame.
    static SurfacePtr paintPlaceholder(const std::string& name, int w, int h)
    {
        SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!surface) return nullptr;
        const anvil::Color3B fill = placeholderColor(name);
        SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, fill.r / 2, fill.g / 2, fill.b / 2, 255));
        const int border = (w >= 8 && h >= 8) ? 2 : 0;
        const SDL_Rect inner{border, border, w - 2 * border, h - 2 * border};
        SDL_FillRect(surface.get(), &inner, SDL_MapRGBA(surface->format, fill.r, fill.g, fill.b, 255));
        return surface;
    }

    void drawText(const DrawCommand& command, const PixelBox& clip, const AffineTransform& m)
    {
        if (command.text.empty() || command.fontSize <= 0.0f || command.color.a == 0) return;
        // The glyphs are made at the pixel size they show at, so they are drawn nearly unscaled.
        const float verticalScale = std::hypot(m.c, m.d);
        const float horizontalScale = std::hypot(m.a, m.b);
        const FittedText& text = fittedText(command, verticalScale);
        const int pixels = static_cast<int>(std::lround(text.fontSize * verticalScale));
        if (pixels < 3 || horizontalScale <= 0.0f) return;
        const FontFace face = FontLibrary::faceFor(command.font);
        const int outline = command.outlineWidth > 0.0f
                                ? std::max(1, static_cast<int>(std::lround(command.outlineWidth * verticalScale)))
                                : 0;
        Color4B shadow = command.shadowColor;
        shadow.a = static_cast<std::uint8_t>(shadow.a * command.color.a / 255);
        Color4B edge = command.outlineColor;
        edge.a = static_cast<std::uint8_t>(edge.a * command.color.a / 255);
        for (std::size_t i = 0; i < text.lines.size(); ++i) {
            const std::string& line = text.lines[i];
            if (!line.empty()) {
                const Rect box = lineBox(metrics_, command, text, i);
                if (const Picture& glyphs = textPicture(face, pixels, 0, line); glyphs.surface) {
                    const TextureView view = wholeOf(glyphs);
                    if (command.shadow) {
                        const Rect shifted(box.getMinX() + command.shadowOffset.x,
                                           box.getMinY() + command.shadowOffset.y, box.size.width, box.size.height);
                        drawTexture(frame_, clip, view, m, shifted, shadow);
                    }
                    if (outline > 0) drawOutline(clip, m, box, face, pixels, outline, line, edge);
                    drawTexture(frame_, clip, view, m, box, command.color);
                }
            }
        }
    }

    /// The glyphs' outline of outline pixels around the line's box: its picture is that much larger on
    /// every side.
    void drawOutline(const PixelBox& clip, const AffineTransform& m, const Rect& box, FontFace face, int pixels,
                     int outline, const std::string& line, const Color4B& colour)
    {
        const Picture& ring = textPicture(face, pixels, outline, line);
        if (!ring.surface) return;
        const float dx = static_cast<float>(outline) / std::hypot(m.a, m.b);
        const float dy = static_cast<float>(outline) / std::hypot(m.c, m.d);
        const Rect around(box.getMinX() - dx, box.getMinY() - dy, box.size.width + 2.0f * dx, box.size.height + 2.0f * dy);
        drawTexture(frame_, clip, wholeOf(ring), m, around, colour);
    }

    static TextureView wholeOf(const Picture& picture)
    {
        return {viewOf(picture.surface.get()),
                Rect(0.0f, 0.0f, static_cast<float>(picture.surface->w), static_cast<float>(picture.surface->h)), false};
    }

    const Picture& textPicture(FontFace face, int pixels, int outline, const std::string& line)
    {
        writeTextKey(key_, line, face, pixels, outline);
        auto it = texts_.find(key_);
        if (it == texts_.end()) {
            Picture entry;
            if (TTF_Font* font = fonts_.font(face, pixels, outline))
                entry.surface = inFrameFormat(SurfacePtr(TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255})));
            it = texts_.emplace(key_, std::move(entry)).first;
        }
        it->second.lastUsed = frameCount_;
        return it->second;
    }

    /// The command's text as fitted into its room, kept while it is drawn: the same texts come every frame.
    const FittedText& fittedText(const DrawCommand& command, float pixelsPerPoint)
    {
        writeFitKey(key_, command, pixelsPerPoint);
        auto it = fitted_.find(key_);
        if (it == fitted_.end()) it = fitted_.emplace(key_, Fitted{fitText(metrics_, command, pixelsPerPoint), 0}).first;
        it->second.lastUsed = frameCount_;
        return it->second.text;
    }

    void sweepTexts()
    {
        const auto unused = [this](const auto& entry) { return frameCount_ - entry.second.lastUsed > kTextKeptUnused; };
        std::erase_if(texts_, unused);
        std::erase_if(fitted_, unused);
    }

    SurfacePtr surface_;
    PixelView frame_;
    FontLibrary& fonts_;
    const TtfTextMetrics& metrics_;
    AffineTransform toPixels_;
    unsigned long frameCount_ = 0;
    bool showNames_ = false;
    std::unordered_map<std::string, Picture> files_;
    std::unordered_map<std::string, Picture> art_;
    std::unordered_map<std::string, Picture> placeholders_;
    std::unordered_map<const Picture*, Picture> greys_; ///< grey copies of the pictures above, which stay put
    int artRendered_ = 0;
    std::vector<std::string> placeholdersDrawn_; ///< the first placeholderCount_ are this frame's
    std::size_t placeholderCount_ = 0;
    std::unordered_map<std::string, Picture> texts_;
    struct Fitted {
        FittedText text;
        unsigned long lastUsed = 0;
    };
    std::unordered_map<std::string, Fitted> fitted_;
    std::string key_; ///< the cache key being looked up, kept to reuse its storage
};

SoftwareRenderer::SoftwareRenderer(std::shared_ptr<FontLibrary> fonts) : fonts_(std::move(fonts)), metrics_(fonts_) {}

SoftwareRenderer::~SoftwareRenderer() = default;

int SoftwareRenderer::artRendered() const { return canvas_ ? canvas_->artRendered() : 0; }

std::span<const std::string> SoftwareRenderer::placeholdersDrawn() const
{
    return canvas_ ? canvas_->placeholdersDrawn() : std::span<const std::string>();
}

SDL_Surface* SoftwareRenderer::drawFrame(const anvil::DrawList& list, const Size& designSize, const Size& frameSize)
{
    const int width = static_cast<int>(std::lround(frameSize.width));
    const int height = static_cast<int>(std::lround(frameSize.height));
    if (width <= 0 || height <= 0 || width > kMaxFrameSide || height > kMaxFrameSide) {
        anvil::log("SoftwareRenderer: cannot draw a frame of %dx%d pixels", width, height);
        return nullptr;
    }
    if (!canvas_ || canvas_->width() != width || canvas_->height() != height) {
        canvas_.reset();
        canvas_ = Canvas::make(width, height, *fonts_, metrics_);
        if (!canvas_) return nullptr;
    }
    canvas_->draw(list, designSize, showNames_);
    return canvas_->surface();
}

void SoftwareRenderer::render(const anvil::DrawList& list, const Size& designSize)
{
    if (presenter_ == nullptr) return;
    if (SDL_Surface* frame = drawFrame(list, designSize, anvil::director().getFrameSize())) presenter_->present(frame);
}

bool SoftwareRenderer::capture(const anvil::DrawList& list, const Size& designSize, const Size& frameSize,
                               const std::string& path)
{
    const std::optional<std::string> target = storage_.map(path);
    if (!target) {
        anvil::log("SoftwareRenderer: the screenshot path '%s' leaves the storage folder; nothing written", path.c_str());
        return false;
    }
    SDL_Surface* frame = drawFrame(list, designSize, frameSize);
    if (frame == nullptr) return false;
    // Written beside the target and renamed over it, so a failed write leaves no half a picture behind.
    const std::string partial = *target + ".part";
    if (IMG_SavePNG(frame, partial.c_str()) != 0) {
        anvil::log("SoftwareRenderer: cannot write the screenshot '%s': %s", target->c_str(), IMG_GetError());
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(partial, *target, ec);
    if (ec) {
        anvil::log("SoftwareRenderer: cannot write the screenshot '%s': %s", target->c_str(), ec.message().c_str());
        std::filesystem::remove(partial, ec);
        return false;
    }
    return true;
}

} // namespace host
