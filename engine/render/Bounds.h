#pragma once
#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

// An axis-aligned box in world space (renderer bounds). Sprites are flat, so their z extent is 0.
struct Bounds {
    Vec3 center;
    Vec3 extents;  // half the size

    constexpr Bounds() = default;
    constexpr Bounds(Vec3 center_, Vec3 size) : center(center_), extents(size * 0.5f) {}
    static constexpr Bounds FromMinMax(Vec3 mn, Vec3 mx) { return Bounds((mn + mx) * 0.5f, mx - mn); }

    constexpr Vec3 size() const { return extents * 2.0f; }
    constexpr Vec3 min() const { return center - extents; }
    constexpr Vec3 max() const { return center + extents; }

    // Grows the size by `amount` on every axis (amount / 2 on each side).
    constexpr void Expand(float amount) { extents = extents + Vec3{amount, amount, amount} * 0.5f; }
    void Encapsulate(Vec3 p) {
        Vec3 mn = min(), mx = max();
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y), std::min(mn.z, p.z)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y), std::max(mx.z, p.z)};
        *this = FromMinMax(mn, mx);
    }
    constexpr bool Contains(Vec3 p) const {
        Vec3 mn = min(), mx = max();
        return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
    }
    constexpr bool Intersects(const Bounds& o) const {
        Vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }
};

}  // namespace engine
