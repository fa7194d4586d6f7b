#pragma once

#include <cstdint>

namespace tamboril {

inline constexpr float stageWidth = 1280;
inline constexpr float stageHeight = 720;

struct Point {
    float x = 0;
    float y = 0;

    friend Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
    friend Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
    friend bool operator==(Point, Point) = default;
};

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    float right() const { return x + width; }
    float bottom() const { return y + height; }
    Point center() const { return {x + width / 2, y + height / 2}; }
    bool empty() const { return width <= 0 || height <= 0; }
    bool contains(Point p) const { return p.x >= x && p.x < right() && p.y >= y && p.y < bottom(); }
    bool overlaps(const Rect& other) const { return !intersected(other).empty(); }
    Rect intersected(const Rect& other) const;
    // An empty rectangle adds nothing.
    Rect united(const Rect& other) const;
    friend bool operator==(const Rect&, const Rect&) = default;
};

inline constexpr Rect stageRect{0, 0, stageWidth, stageHeight};

// An affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct Matrix {
    float a = 1;
    float b = 0;
    float c = 0;
    float d = 1;
    float tx = 0;
    float ty = 0;

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The bounding box of the mapped rectangle.
    Rect apply(const Rect& r) const;
    // A map that flattens the plane has no inverse; its stand-in sends every point far away.
    Matrix inverted() const;
    // Applies `inner` first.
    friend Matrix operator*(const Matrix& outer, const Matrix& inner);
    friend bool operator==(const Matrix&, const Matrix&) = default;
};

// 0xRRGGBB.
using Color = std::uint32_t;

// Where and how something stands in its parent. It is scaled, skewed and turned about its pivot,
// then moved by (x, y). Angles are degrees, clockwise.
struct Pose {
    float x = 0;
    float y = 0;
    float scaleX = 1;
    float scaleY = 1;
    float rotation = 0;
    float skewX = 0;
    float skewY = 0;
    float alpha = 1;

    Matrix matrix(Point pivot) const;
    friend bool operator==(const Pose&, const Pose&) = default;
};

enum class Ease : std::uint8_t {
    Linear,
    QuadIn,
    QuadOut,
    QuadInOut,
    ExpoOut,
    BackIn,
    BackOut,
    ElasticOut,
    BounceOut,
};

// Maps time in [0, 1] to progress, which some easings carry past 1 on the way.
float eased(Ease ease, float time);

}  // namespace tamboril
