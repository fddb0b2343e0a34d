// Points, sizes, rectangles, colours and 2D affine transforms in design points (y up).
#pragma once

#include <algorithm>
#include <cstdint>

namespace anvil {

// Plain value types for layout and drawing, with no ownership or shared state. Rectangles are
// built from a point and a size, and transforms map points and combine with each other, so a chain
// of nested transforms can be folded into one and then applied or inverted. Equality throughout is
// memberwise and exact, so floats that differ by a rounding error compare as different.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    [[nodiscard]] float distance(Vec2 o) const;
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    constexpr bool operator==(const Vec3&) const = default;
};

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

// Stored as an origin and a size, with the maximum edges computed on demand. Nothing normalises a
// negative size: the maximum then lies below the minimum and containsPoint() is false for every
// point.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}

    [[nodiscard]] constexpr float getMinX() const { return origin.x; }
    [[nodiscard]] constexpr float getMinY() const { return origin.y; }
    [[nodiscard]] constexpr float getMaxX() const { return origin.x + size.width; }
    [[nodiscard]] constexpr float getMaxY() const { return origin.y + size.height; }
    [[nodiscard]] constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    [[nodiscard]] constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
    /// Edges included, as touch hit tests expect.
    [[nodiscard]] constexpr bool containsPoint(Vec2 p) const
    {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Tests for a gap on either axis and negates it. Touching edges count as an overlap: spans 0
    // to 10 and 10 to 20 intersect, because 10 < 10 is false.
    [[nodiscard]] constexpr bool intersectsRect(const Rect& o) const
    {
        return !(getMaxX() < o.getMinX() || o.getMaxX() < getMinX() || getMaxY() < o.getMinY() ||
                 o.getMaxY() < getMinY());
    }
    constexpr bool operator==(const Rect&) const = default;
};

struct Color3B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    constexpr bool operator==(const Color3B&) const = default;

    static const Color3B WHITE;
    static const Color3B BLACK;
    static const Color3B ORANGE;
};

// Opaque white by default; unlike Color3B it carries its own alpha.
struct Color4B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
    constexpr bool operator==(const Color4B&) const = default;

    static const Color4B WHITE;
    static const Color4B BLACK;
};

// Defined after the classes because a constexpr object needs a complete type, which a class is not
// inside its own body. Being inline lets several source files include the header without duplicate
// definitions.
inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};
inline constexpr Color3B Color3B::ORANGE{255, 127, 0};
inline constexpr Color4B Color4B::WHITE{255, 255, 255, 255};
inline constexpr Color4B Color4B::BLACK{0, 0, 0, 255};

/// x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct AffineTransform {
    // The defaults form the identity, which leaves every point where it is.
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    [[nodiscard]] Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// this ∘ inner: applies inner first, then this.
    [[nodiscard]] AffineTransform concat(const AffineTransform& in) const
    {
        // Order matters. A move by 10 in x concatenated with a scale of 2 takes x = 3 to 16, since
        // the scale comes first; the scale concatenated with the move takes it to 26.
        return {a * in.a + c * in.b,        b * in.a + d * in.b,        a * in.c + c * in.d,
                b * in.c + d * in.d,        a * in.tx + c * in.ty + tx, b * in.tx + d * in.ty + ty};
    }
    // Returns the all-zero transform when the determinant is zero, so a caller that needs a true
    // inverse must rule that case out.
    [[nodiscard]] AffineTransform inverted() const;
    bool operator==(const AffineTransform&) const = default;
    /// The axis-aligned bounds of rect after the transform.
    [[nodiscard]] Rect applyToRect(const Rect& rect) const;
};

} // namespace anvil
