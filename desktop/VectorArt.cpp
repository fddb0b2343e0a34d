// Rendering SVG art with librsvg into cairo image surfaces, copied into SDL surfaces of the frame's format.
#include "desktop/VectorArt.h"

#include <cstdint>
#include <memory>

#include <cairo.h>
#include <librsvg/rsvg.h>

#include "engine/base/Log.h"

namespace host {
namespace {

// Draws an SVG file into a premultiplied cairo image, then converts it pixel by pixel into a
// straight-alpha SDL surface. renderSvg runs the whole path: it loads the document, renders it on
// a canvas of the requested size and passes canvas and new surface to copyStraight. artSourceName
// opens no file, it only builds a name. The deleters let unique_ptr release the C library objects
// on early returns too.
struct GObjectDeleter {
    void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
struct CairoSurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct CairoDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

/// One channel of a premultiplied pixel back to straight alpha.
std::uint32_t unpremultiply(std::uint32_t channel, std::uint32_t alpha)
{
    // Adding half of alpha before the division rounds to nearest: channel 64 at alpha 128 gives
    // (16320 + 64) / 128 = 128. Zero alpha has no colour to recover and would divide by zero.
    return alpha == 0 ? 0 : (channel * 255 + alpha / 2) / alpha;
}

/// Copies cairo's premultiplied ARGB32 pixels into the straight-alpha ARGB8888 surface of the same size.
void copyStraight(cairo_surface_t* from, SDL_Surface* to)
{
    // Drawing still pending in cairo must reach the pixel memory before it is read directly.
    cairo_surface_flush(from);
    const unsigned char* source = cairo_image_surface_get_data(from);
    const int sourceStride = cairo_image_surface_get_stride(from);
    auto* target = static_cast<unsigned char*>(to->pixels);
    for (int y = 0; y < to->h; ++y) {
        // Each image advances by its own row length in bytes, since either may pad its rows.
        const auto* in = reinterpret_cast<const std::uint32_t*>(source + static_cast<std::ptrdiff_t>(y) * sourceStride);
        auto* out = reinterpret_cast<std::uint32_t*>(target + static_cast<std::ptrdiff_t>(y) * to->pitch);
        for (int x = 0; x < to->w; ++x) {
            const std::uint32_t p = in[x];
            const std::uint32_t a = p >> 24;
            // Opaque pixels are equal in both forms and clear ones become zero, so only partly
            // transparent pixels need the divisions.
            if (a == 0xFFu || a == 0) {
                out[x] = a == 0 ? 0u : p;
                continue;
            }
            out[x] = (a << 24) | (unpremultiply((p >> 16) & 0xFFu, a) << 16) |
                     (unpremultiply((p >> 8) & 0xFFu, a) << 8) | unpremultiply(p & 0xFFu, a);
        }
    }
}

} // namespace

std::string artSourceName(std::string_view picture)
{
    std::string name(kArtFolder);
    const std::size_t slash = picture.find_last_of('/');
    const std::size_t dot = picture.find_last_of('.');
    // After a slash, a dot counts only with at least one character between them: "UI.v2/check" and
    // "UI/.check" keep their whole names and become "art/UI.v2/check.svg" and "art/UI/.check.svg".
    const bool hasExtension = dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash + 1);
    name += hasExtension ? picture.substr(0, dot) : picture;
    name += ".svg";
    return name;
}

SurfacePtr renderSvg(const std::string& path, int width, int height)
{
    if (width <= 0 || height <= 0) return nullptr;
    GError* error = nullptr;
    std::unique_ptr<RsvgHandle, GObjectDeleter> handle(rsvg_handle_new_from_file(path.c_str(), &error));
    if (!handle) {
        anvil::log("VectorArt: cannot read '%s': %s", path.c_str(), error != nullptr ? error->message : "unknown error");
        // The caller owns a GError, so it is freed once its message is logged.
        if (error != nullptr) g_error_free(error);
        return nullptr;
    }
    std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter> canvas(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    std::unique_ptr<cairo_t, CairoDeleter> cr(cairo_create(canvas.get()));
    const RsvgRectangle viewport{0.0, 0.0, static_cast<double>(width), static_cast<double>(height)};
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error)) {
        anvil::log("VectorArt: cannot draw '%s': %s", path.c_str(), error != nullptr ? error->message : "unknown error");
        if (error != nullptr) g_error_free(error);
        return nullptr;
    }
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        anvil::log("VectorArt: no %dx%d surface for '%s': %s", width, height, path.c_str(), SDL_GetError());
        return nullptr;
    }
    copyStraight(canvas.get(), surface.get());
    return surface;
}

} // namespace host
