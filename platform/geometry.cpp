/*
 * Does the arithmetic behind rectangles, affine maps, poses and easing curves. A pose turns into a
 * matrix, matrices multiply together from parent to child, and mapping a rectangle through one
 * gives an upright box that can be united or intersected with others. The functions keep no state,
 * so their results depend on nothing but their inputs.
 */
#include "platform/geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tamboril {

Rect Rect::intersected(const Rect& other) const {
    float left = std::max(x, other.x);
    float top = std::max(y, other.y);
    float r = std::min(right(), other.right());
    float b = std::min(bottom(), other.bottom());
    // Rectangles that merely touch do not overlap: spans 0 to 10 and 10 to 20 give left = 10 and r
    // = 10, hence zero size.
    if (r <= left || b <= top) return {left, top, 0, 0};
    return {left, top, r - left, b - top};
}

Rect Rect::united(const Rect& other) const {
    // Empty inputs leave before the minimum is taken, otherwise a default rectangle would stretch
    // the box to the origin.
    if (other.empty()) return *this;
    if (empty()) return other;
    float left = std::min(x, other.x);
    float top = std::min(y, other.y);
    return {left, top, std::max(right(), other.right()) - left, std::max(bottom(), other.bottom()) - top};
}

Rect Matrix::apply(const Rect& r) const {
    // All four corners are needed, because a turn or a negative scale can make any of them the
    // extreme one.
    Point corners[] = {apply(Point{r.x, r.y}), apply(Point{r.right(), r.y}), apply(Point{r.x, r.bottom()}),
                       apply(Point{r.right(), r.bottom()})};
    float left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
    for (const Point& p : corners) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    return {left, top, right - left, bottom - top};
}

Matrix Matrix::inverted() const {
    float determinant = a * d - b * c;
    // A scale of 0 ends here instead of dividing by zero; every point then lands on (1e9, 1e9).
    if (std::abs(determinant) < 1e-12f) return {0, 0, 0, 0, 1e9f, 1e9f};
    Matrix m;
    m.a = d / determinant;
    m.b = -b / determinant;
    m.c = -c / determinant;
    m.d = a / determinant;
    // Uses the entries inverted just above. With a = d = 2 and tx = 10, m.a is 0.5 and m.tx is -5,
    // so 16 maps back to 3.
    m.tx = -(m.a * tx + m.c * ty);
    m.ty = -(m.b * tx + m.d * ty);
    return m;
}

Matrix operator*(const Matrix& outer, const Matrix& inner) {
    Matrix m;
    m.a = outer.a * inner.a + outer.c * inner.b;
    m.b = outer.b * inner.a + outer.d * inner.b;
    m.c = outer.a * inner.c + outer.c * inner.d;
    m.d = outer.b * inner.c + outer.d * inner.d;
    m.tx = outer.a * inner.tx + outer.c * inner.ty + outer.tx;
    m.ty = outer.b * inner.tx + outer.d * inner.ty + outer.ty;
    return m;
}

Matrix Pose::matrix(Point pivot) const {
    Matrix m;
    if (rotation == 0 && skewX == 0 && skewY == 0) {
        m.a = scaleX;
        m.d = scaleY;
    } else {
        constexpr float toRadians = std::numbers::pi_v<float> / 180;
        // With rotation 90 and no skew this gives a = 0, b = 1, c = -1, d = 0, so (1, 0) turns to
        // (0, 1).
        float angleX = (skewX + rotation) * toRadians;
        float angleY = (skewY + rotation) * toRadians;
        m.a = scaleX * std::cos(angleY);
        m.b = scaleX * std::sin(angleY);
        m.c = -scaleY * std::sin(angleX);
        m.d = scaleY * std::cos(angleX);
    }
    // About the pivot: the pivot stays where it is, then everything moves by (x, y).
    m.tx = x + pivot.x - (m.a * pivot.x + m.c * pivot.y);
    m.ty = y + pivot.y - (m.b * pivot.x + m.d * pivot.y);
    return m;
}

namespace {

float bounceOut(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    // Four parabolas that meet at their joints: at t = 1 / d both this one and the next give 1.
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float eased(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float back = 1.70158f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::QuadIn:
            return t * t;
        case Ease::QuadOut:
            return t * (2 - t);
        case Ease::QuadInOut:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::ExpoOut:
            // The curve itself only reaches 1 - 1/1024 at t = 1, so the end is set outright.
            return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case Ease::BackIn:
            // Dips below 0 first: t = 0.5 gives about -0.088.
            return t * t * ((back + 1) * t - back);
        case Ease::BackOut: {
            float u = t - 1;
            return u * u * ((back + 1) * u + back) + 1;
        }
        case Ease::ElasticOut: {
            if (t <= 0 || t >= 1) return t;
            constexpr float period = 0.3f;
            return std::pow(2.0f, -10 * t) * std::sin((t - period / 4) * (2 * std::numbers::pi_v<float>) / period) + 1;
        }
        case Ease::BounceOut:
            return bounceOut(t);
    }
    return t;
}

}  // namespace tamboril
