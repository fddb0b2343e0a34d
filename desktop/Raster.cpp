// Scanline filling and nearest-texel mapping of parallelograms, with a copy path for opaque pictures.
#include "desktop/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace host {
namespace {

using anvil::AffineTransform;
using anvil::Color4B;
using anvil::Rect;

// Pixels are 32-bit words with alpha in the top byte, then red, green and blue.
constexpr std::uint32_t kOpaque = 0xFF000000u;

/// 0..255 to 0..256, so that 255 means "all of it".
std::uint32_t toUnit(std::uint32_t value) { return value + (value >> 7); }

/// d and s mixed by a (0..256); the result is opaque, as the frame always is.
std::uint32_t blend(std::uint32_t d, std::uint32_t s, std::uint32_t a)
{
    // Red and blue are mixed in one multiplication, with the empty byte between them taking the
    // overflow. The weights add up to 256, so no sum leaves its 16 bits. With a at 128, 200 over 0
    // gives 200 * 128 >> 8 = 100.
    const std::uint32_t na = 256 - a;
    const std::uint32_t rb = (((s & 0xFF00FFu) * a + (d & 0xFF00FFu) * na) >> 8) & 0xFF00FFu;
    const std::uint32_t g = (((s & 0x00FF00u) * a + (d & 0x00FF00u) * na) >> 8) & 0x00FF00u;
    return kOpaque | rb | g;
}

/// Where in the rectangle a pixel centre falls: s across (0 left, 1 right), t down (0 top, 1 bottom), both
/// affine in the pixel coordinates.
struct UnitMap {
    // For a pixel centre (cx, cy), s = s0 + sx * cx + sy * cy, and t likewise.
    double s0 = 0.0, sx = 0.0, sy = 0.0;
    double t0 = 0.0, tx = 0.0, ty = 0.0;
};

bool unitMapOf(const AffineTransform& m, const Rect& rect, UnitMap& map)
{
    // A determinant near 0 means the rectangle has collapsed to a line or a point and has no
    // inverse. The callers then draw nothing.
    const double det = static_cast<double>(m.a) * m.d - static_cast<double>(m.b) * m.c;
    if (std::fabs(det) < 1e-12 || rect.size.width <= 0.0f || rect.size.height <= 0.0f) return false;
    // Pixel to node space: the inverse of m, in doubles.
    const double ia = m.d / det, ib = -m.b / det, ic = -m.c / det, id = m.a / det;
    const double itx = (static_cast<double>(m.c) * m.ty - static_cast<double>(m.d) * m.tx) / det;
    const double ity = (static_cast<double>(m.b) * m.tx - static_cast<double>(m.a) * m.ty) / det;
    const double w = rect.size.width;
    const double h = rect.size.height;
    map.sx = ia / w;
    map.sy = ic / w;
    map.s0 = (itx - rect.getMinX()) / w;
    // Node y grows towards getMaxY, the top edge, while t grows downwards from it; that turns the
    // signs of the t terms around.
    map.tx = -ib / h;
    map.ty = -id / h;
    map.t0 = (rect.getMaxY() - ity) / h;
    return true;
}

/// The pixels the parallelogram's bounds touch, within the clip and the target.
PixelBox boundsOf(const PixelView& target, const PixelBox& clip, const AffineTransform& m, const Rect& rect)
{
    const Rect bounds = m.applyToRect(rect);
    // The clamp comes before the cast, because converting a float beyond int's range is undefined.
    auto toPixel = [](float v) { return static_cast<int>(std::clamp(v, -1.0e6f, 1.0e6f)); };
    PixelBox box;
    box.x0 = std::max({0, clip.x0, toPixel(std::floor(bounds.getMinX()))});
    box.y0 = std::max({0, clip.y0, toPixel(std::floor(bounds.getMinY()))});
    // x1 and y1 are exclusive. For a rectangle wholly outside the clip they do not exceed x0 or
    // y0, which the callers catch with isEmpty.
    box.x1 = std::min({target.width, clip.x1, toPixel(std::ceil(bounds.getMaxX()))});
    box.y1 = std::min({target.height, clip.y1, toPixel(std::ceil(bounds.getMaxY()))});
    return box;
}

/// Narrows [first, last) to the pixels px where 0 <= start + step * px < 1.
void narrowToUnit(double start, double step, int& first, int& last)
{
    // The value does not change along the row, so the row is either kept as it is or emptied;
    // dividing by the step would be meaningless.
    if (std::fabs(step) < 1e-12) {
        if (start < 0.0 || start >= 1.0) last = first;
        return;
    }
    // The pixels where the line crosses 0 and 1. With start 0.05 and step 0.1 they are -0.5 and
    // 9.5, and rounding both up gives [0, 10): ten pixels, the last at 0.95.
    double lo = (0.0 - start) / step;
    double hi = (1.0 - start) / step;
    if (step < 0.0) std::swap(lo, hi);
    // Half-open on the far side: a centre exactly on the far edge belongs to the neighbour.
    first = std::max(first, static_cast<int>(std::ceil(std::max(lo, -1.0e6))));
    last = std::min(last, static_cast<int>(std::ceil(std::min(hi, 1.0e6))));
}

/// The run of pixels of row py (with pixel centres) that the rectangle covers, and its s and t at the start.
struct Run {
    // last is exclusive, and last <= first means the row has nothing to draw.
    int first = 0;
    int last = 0;
    double s = 0.0;
    double t = 0.0;
};

Run runOf(const UnitMap& map, const PixelBox& box, int py)
{
    const double cy = py + 0.5;
    // The value at the centre of pixel 0, so that narrowToUnit can count in whole pixels from
    // there.
    const double s = map.s0 + map.sy * cy + map.sx * 0.5;
    const double t = map.t0 + map.ty * cy + map.tx * 0.5;
    Run run;
    run.first = box.x0;
    run.last = box.x1;
    // Both calls narrow the same range, which leaves the pixels that lie inside in s and in t.
    narrowToUnit(s, map.sx, run.first, run.last);
    narrowToUnit(t, map.tx, run.first, run.last);
    run.s = s + map.sx * run.first;
    run.t = t + map.tx * run.first;
    return run;
}

// Copy ignores alpha, Blend weighs the texel by its own alpha and the tint's, and Tint also
// multiplies its colour. The choice is a template argument, so the pixel loops do not test it.
enum class Shade { Copy, Blend, Tint };

template <Shade shade>
std::uint32_t shaded(std::uint32_t d, std::uint32_t s, std::uint32_t alpha, std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    if constexpr (shade == Shade::Copy) {
        return s | kOpaque;
    } else {
        // Texel and tint alpha multiplied, again 0 to 256: two alphas of 128 become 129 each and
        // give 129 * 129 >> 8 = 65. Two of 255 give exactly 256, fully opaque.
        const std::uint32_t a = (toUnit(s >> 24) * alpha) >> 8;
        if (a == 0) return d;
        if constexpr (shade == Shade::Tint) {
            // r, g and b are 0 to 256 here: a channel of 200 under a tint of 128 gives 200 * 129
            // >> 8 = 100. The alpha byte is lost, which is why a is taken first.
            s = ((((s >> 16) & 0xFFu) * r >> 8) << 16) | ((((s >> 8) & 0xFFu) * g >> 8) << 8) | ((s & 0xFFu) * b >> 8);
        }
        // blend multiplies the colour by a, so texels must hold colours not yet multiplied by
        // their alpha.
        return a >= 256 ? (s | kOpaque) : blend(d, s, a);
    }
}

/// One texel per pixel, in order: no stepping, no clamping.
template <Shade shade>
void directRow(std::uint32_t* out, const std::uint32_t* in, int count, std::uint32_t alpha, std::uint32_t r,
               std::uint32_t g, std::uint32_t b)
{
    for (int i = 0; i < count; ++i) out[i] = shaded<shade>(out[i], in[i], alpha, r, g, b);
}

// With rowFixed the whole run reads one image row, found once before the loop. Otherwise the row
// is looked up for each pixel from v.
template <Shade shade, bool rowFixed>
void textureRow(std::uint32_t* out, int count, const PixelView& image, std::int64_t u, std::int64_t v, std::int64_t du,
                std::int64_t dv, int u0, int u1, int v0, int v1, std::uint32_t alpha, std::uint32_t r, std::uint32_t g,
                std::uint32_t b)
{
    const std::uint32_t* fixedRow =
        image.pixels + static_cast<std::ptrdiff_t>(std::clamp(static_cast<int>(v >> 16), v0, v1)) * image.stride;
    for (int i = 0; i < count; ++i, u += du, v += dv) {
        // u is 16.16 fixed point, so the shift gives the texel. Rounded steps can drift just past
        // the source's edge; the clamp keeps them from reading a neighbouring picture in the same
        // image.
        const int x = std::clamp(static_cast<int>(u >> 16), u0, u1);
        const std::uint32_t* row = rowFixed ? fixedRow
                                            : image.pixels + static_cast<std::ptrdiff_t>(
                                                                 std::clamp(static_cast<int>(v >> 16), v0, v1)) *
                                                                 image.stride;
        out[i] = shaded<shade>(out[i], row[x], alpha, r, g, b);
    }
}

} // namespace

void fillQuad(PixelView& target, const PixelBox& clip, const AffineTransform& nodeToPixel, const Rect& rect,
              const Color4B& colour)
{
    if (colour.a == 0) return;
    UnitMap map;
    if (!unitMapOf(nodeToPixel, rect, map)) return;
    const PixelBox box = boundsOf(target, clip, nodeToPixel, rect);
    if (box.isEmpty()) return;
    const std::uint32_t pixel = kOpaque | (std::uint32_t{colour.r} << 16) | (std::uint32_t{colour.g} << 8) | colour.b;
    const std::uint32_t a = toUnit(colour.a);
    for (int py = box.y0; py < box.y1; ++py) {
        const Run run = runOf(map, box, py);
        if (run.last <= run.first) continue;
        // The stride counts pixels, not bytes, since it is added to a 32-bit pointer.
        std::uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(py) * target.stride + run.first;
        const int count = run.last - run.first;
        // Alpha 255 became 256 in toUnit, so the frame need not be read at all.
        if (a >= 256) {
            std::fill(out, out + count, pixel);
        } else {
            for (int i = 0; i < count; ++i) out[i] = blend(out[i], pixel, a);
        }
    }
}

void drawTexture(PixelView& target, const PixelBox& clip, const TextureView& texture, const AffineTransform& nodeToPixel,
                 const Rect& rect, const Color4B& tint)
{
    const PixelView& image = texture.image;
    if (tint.a == 0 || image.pixels == nullptr || image.width <= 0 || image.height <= 0) return;
    UnitMap map;
    if (!unitMapOf(nodeToPixel, rect, map)) return;
    const PixelBox box = boundsOf(target, clip, nodeToPixel, rect);
    if (box.isEmpty()) return;

    const Rect& source = texture.source;
    // The first and last texel that may be read, both inclusive: a source from x 10 with width 20
    // gives 10 and 29. The lower bound on u1 and v1 leaves at least one texel for a source thinner
    // than that.
    const int u0 = std::clamp(static_cast<int>(std::floor(source.getMinX())), 0, image.width - 1);
    const int v0 = std::clamp(static_cast<int>(std::floor(source.getMinY())), 0, image.height - 1);
    const int u1 = std::clamp(static_cast<int>(std::ceil(source.getMaxX())) - 1, u0, image.width - 1);
    const int v1 = std::clamp(static_cast<int>(std::ceil(source.getMaxY())) - 1, v0, image.height - 1);
    constexpr double kFixed = 65536.0;
    const double du = map.sx * source.size.width * kFixed;
    const double dv = map.tx * source.size.height * kFixed;
    // The image row stays the same along a screen row when the picture is not rotated or skewed
    // that way; it may still be scaled.
    const bool rowFixed = std::fabs(dv) < 1e-9;

    const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255;
    // Copy needs all three: a white tint, full tint alpha and a texture marked opaque, because it
    // writes texels without looking at their alpha.
    const Shade shade = !white ? Shade::Tint : (texture.opaque && tint.a == 255 ? Shade::Copy : Shade::Blend);
    const std::uint32_t alpha = toUnit(tint.a);
    const std::uint32_t r = toUnit(tint.r), g = toUnit(tint.g), b = toUnit(tint.b);

    for (int py = box.y0; py < box.y1; ++py) {
        const Run run = runOf(map, box, py);
        if (run.last <= run.first) continue;
        std::uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(py) * target.stride + run.first;
        const int count = run.last - run.first;
        // The start is worked out afresh for each row, so the rounding of the steps never adds up
        // from row to row.
        const std::int64_t u = std::llround((source.getMinX() + run.s * source.size.width) * kFixed);
        const std::int64_t v = std::llround((source.getMinY() + run.t * source.size.height) * kFixed);
        const std::int64_t stepU = std::llround(du);
        const std::int64_t stepV = std::llround(dv);
        if (rowFixed) {
            // 65536 is 1.0 in fixed point. A mirrored picture steps by -65536 and takes the
            // general path.
            if (stepU == 65536) {
                // One texel per pixel in order, the common case of pictures shown at their size.
                const int x = std::clamp(static_cast<int>(u >> 16), u0, u1);
                // directRow does not clamp, so the run is cut where the source ends: from x 27
                // with u1 at 29, at most 3 texels are read.
                const int n = std::min(count, u1 - x + 1);
                const std::uint32_t* in = image.pixels +
                                          static_cast<std::ptrdiff_t>(std::clamp(static_cast<int>(v >> 16), v0, v1)) *
                                              image.stride + x;
                switch (shade) {
                case Shade::Copy: directRow<Shade::Copy>(out, in, n, alpha, r, g, b); break;
                case Shade::Blend: directRow<Shade::Blend>(out, in, n, alpha, r, g, b); break;
                case Shade::Tint: directRow<Shade::Tint>(out, in, n, alpha, r, g, b); break;
                }
                continue;
            }
            // The run-time shade picks a compiled loop once a row, not once a pixel.
            switch (shade) {
            case Shade::Copy: textureRow<Shade::Copy, true>(out, count, image, u, v, stepU, 0, u0, u1, v0, v1, alpha, r, g, b); break;
            case Shade::Blend: textureRow<Shade::Blend, true>(out, count, image, u, v, stepU, 0, u0, u1, v0, v1, alpha, r, g, b); break;
            case Shade::Tint: textureRow<Shade::Tint, true>(out, count, image, u, v, stepU, 0, u0, u1, v0, v1, alpha, r, g, b); break;
            }
        } else {
            // Here v moves along the row as well, so stepV is passed on and each pixel finds its
            // own image row.
            switch (shade) {
            case Shade::Copy: textureRow<Shade::Copy, false>(out, count, image, u, v, stepU, stepV, u0, u1, v0, v1, alpha, r, g, b); break;
            case Shade::Blend: textureRow<Shade::Blend, false>(out, count, image, u, v, stepU, stepV, u0, u1, v0, v1, alpha, r, g, b); break;
            case Shade::Tint: textureRow<Shade::Tint, false>(out, count, image, u, v, stepU, stepV, u0, u1, v0, v1, alpha, r, g, b); break;
            }
        }
    }
}

} // namespace host
