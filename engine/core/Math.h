/*
 * Value types for vectors, rotations, colours and rectangles, with a few float helpers. Angles are
 * degrees at the interface and become radians only for the trigonometric calls. Rotations compose
 * by quaternion product with the right-hand factor applied first, and ToEuler reverses Euler. The
 * interpolation functions do not clamp t, so a caller that must stay between the ends has to limit
 * it first, for example with Clamp01.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Compares the components exactly, with no tolerance for rounding.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrLength() const { return x * x + y * y; }
    // A length of 1e-6 or less gives the zero vector instead of a division by almost nothing. For
    // (3, 4) the length is 5 and the result (0.6, 0.8).
    Vec2 Normalized() const { float l = Length(); return l > 1e-6f ? Vec2{x / l, y / l} : Vec2{}; }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    // Signed angle in degrees from a to b, counter-clockwise positive.
    static float SignedAngle(Vec2 a, Vec2 b) { return std::atan2(a.x * b.y - a.y * b.x, Dot(a, b)) * kRad2Deg; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 can be passed where a Vec3 is expected and gets z = 0.
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    Vec3 Normalized() const { float l = Length(); return l > 1e-6f ? *this / l : Vec3{}; }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters: X cross Y gives +Z, and swapping the arguments flips the sign.
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
};

// Rotation as a unit quaternion. Euler angles are degrees applied Z, then X, then Y.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Uses half the angle because rotating a vector applies the quaternion twice. The axis may
    // have any length well above zero. For 90 degrees about Z, h is 45 degrees and the result is
    // about (0, 0, 0.707, 0.707).
    static Quat AngleAxis(float degrees, Vec3 axis) {
        Vec3 a = axis.Normalized();
        float h = degrees * kDeg2Rad * 0.5f, s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }
    // The rightmost factor acts on a vector first, which is why Z is written last.
    static Quat Euler(Vec3 e) {
        return AngleAxis(e.y, {0, 1, 0}) * AngleAxis(e.x, {1, 0, 0}) * AngleAxis(e.z, {0, 0, 1});
    }
    Vec3 ToEuler() const;
    constexpr Quat operator*(Quat o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    // Shortened form of q * v * inverse(q), valid only for a unit quaternion. For 90 degrees about
    // Z and v = (1, 0, 0), t is (0, 1.414, 0), t * w is (0, 1, 0) and the last cross product is
    // (-1, 0, 0), which sum to (0, 1, 0).
    constexpr Vec3 operator*(Vec3 v) const {
        Vec3 q{x, y, z};
        Vec3 t = Vec3::Cross(q, v) * 2.0f;
        return v + t * w + Vec3::Cross(q, t);
    }
    // Negating the vector part gives the true inverse only at unit length; call Normalized first
    // if products have drifted.
    constexpr Quat Inverse() const { return {-x, -y, -z, w}; }
    // A quaternion of almost zero length becomes the identity, so the result is a usable rotation.
    Quat Normalized() const {
        float l = std::sqrt(x * x + y * y + z * z + w * w);
        return l > 1e-9f ? Quat{x / l, y / l, z / l, w / l} : Quat{};
    }
};

inline Vec3 Quat::ToEuler() const {
    // Inverse of Euler(): R = Ry * Rx * Rz.
    float sinx = 2.0f * (w * x - y * z);
    // Rounding can push the sine just past 1, where asin would return NaN.
    sinx = std::clamp(sinx, -1.0f, 1.0f);
    float ex = std::asin(sinx);
    float ey, ez;
    // Beyond about 89.2 degrees of X the Y and Z turns share nearly the same axis and cannot be
    // told apart. The other branch therefore sets Z to 0 and puts the whole turn into Y.
    if (std::fabs(sinx) < 0.9999f) {
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    } else {
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
        ez = 0;
    }
    auto wrap = [](float d) {
        // fmod keeps the sign, so -90 stays -90 and becomes 270 on the next line. Results within
        // 0.001 of 360 snap to 0, so a tiny negative such as -0.0001 does not come out as almost a
        // full turn.
        d = std::fmod(d, 360.0f);
        if (d < 0) d += 360.0f;
        return d > 360.0f - 1e-3f ? 0.0f : d;
    };
    return {wrap(ex * kRad2Deg), wrap(ey * kRad2Deg), wrap(ez * kRad2Deg)};
}

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    // Alpha is multiplied too, so tinting with a half-transparent colour halves the opacity.
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color Lerp(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    // All four edges count as inside, so two rectangles that touch both contain the points on
    // their shared edge. A negative width or height contains nothing.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

// With t outside 0 to 1 the result runs past the ends: Lerp(10, 20, 1.5) is 25.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace engine
