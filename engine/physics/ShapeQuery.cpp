/*
 * Answers distance, nearest-point and circle-sweep questions against one Box2D fixture.
 * FromFixture() first copies the fixture into world space, and the other calls work on that copy
 * alone, so it has to be taken again once the body moves. Circles are solved directly; polygons
 * are handled through their edges and outward normals. Sweep() expects a unit direction and treats
 * the moving circle as a ray against a shape grown by its radius.
 */
#include "engine/physics/ShapeQuery.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/PhysicsMath.h"

namespace engine::shape_query {
namespace {

Vec2 ClosestOnSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 e = b - a;
    float len2 = e.SqrLength();
    // Position along the segment, 0 at a and 1 at b; a zero-length segment gives a instead of a
    // division by zero.
    float u = len2 > 0 ? Vec2::Dot(p - a, e) / len2 : 0.0f;
    u = std::clamp(u, 0.0f, 1.0f);
    return a + e * u;
}

// Entry of a ray into a circle; false when it misses, starts inside or goes past maxDistance.
bool RayCircle(Vec2 origin, Vec2 d, float maxDistance, Vec2 center, float radius, float& t) {
    // Solves |m + d * t| = radius for a unit d. From (-5, 0) along (1, 0) at a circle of radius 1
    // around (0, 0): b = -5, c = 24, disc = 1, so t = 5 - 1 = 4.
    Vec2 m = origin - center;
    float b = Vec2::Dot(m, d);
    float c = m.SqrLength() - radius * radius;
    if (c <= 0) return false;
    float disc = b * b - c;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    return t >= 0 && t <= maxDistance;
}

bool Inside(Vec2 p, const WorldShape& s) {
    // Being in front of one face is enough to be outside; points exactly on the outline count as
    // inside.
    for (int i = 0; i < s.count; ++i)
        if (Vec2::Dot(s.normals[i], p - s.vertices[i]) > 0) return false;
    return true;
}

}  // namespace

WorldShape FromFixture(const b2Fixture* fixture) {
    WorldShape s;
    const b2Transform& xf = fixture->GetBody()->GetTransform();
    const b2Shape* shape = fixture->GetShape();
    if (shape->GetType() == b2Shape::e_circle) {
        auto* c = static_cast<const b2CircleShape*>(shape);
        s.circle = true;
        s.center = FromB2(b2Mul(xf, c->m_p));
        s.radius = c->m_radius;
    } else if (shape->GetType() == b2Shape::e_polygon) {
        auto* p = static_cast<const b2PolygonShape*>(shape);
        s.circle = false;
        s.count = p->m_count;
        for (int i = 0; i < p->m_count; ++i) {
            s.vertices[i] = FromB2(b2Mul(xf, p->m_vertices[i]));
            s.normals[i] = FromB2(b2Mul(xf.q, p->m_normals[i]));
        }
        s.center = FromB2(b2Mul(xf, p->m_centroid));
    } else {
        // Only circles and boxes are made; anything else is a point that nothing hits.
        s.circle = true;
        s.center = FromB2(xf.p);
        s.radius = 0;
    }
    return s;
}

float Distance(Vec2 point, const WorldShape& s) {
    if (s.circle) return std::max(0.0f, Vec2::Distance(point, s.center) - s.radius);
    if (Inside(point, s)) return 0.0f;
    return Vec2::Distance(point, ClosestPoint(point, s));
}

Vec2 ClosestPoint(Vec2 point, const WorldShape& s) {
    if (s.circle) {
        Vec2 d = point - s.center;
        float len = d.Length();
        // Also keeps a point at the centre from dividing by a zero length below.
        if (len <= s.radius) return point;
        return s.center + d * (s.radius / len);
    }
    if (Inside(point, s)) return point;
    Vec2 best = s.vertices[0];
    float bestD = std::numeric_limits<float>::max();
    for (int i = 0; i < s.count; ++i) {
        Vec2 q = ClosestOnSegment(point, s.vertices[i], s.vertices[(i + 1) % s.count]);
        float d = (q - point).SqrLength();
        if (d < bestD) {
            bestD = d;
            best = q;
        }
    }
    return best;
}

bool Sweep(Vec2 origin, float radius, Vec2 d, float maxDistance, const WorldShape& s, SweepHit& hit) {
    if (s.circle) {
        float t;
        if (!RayCircle(origin, d, maxDistance, s.center, s.radius + radius, t)) return false;
        Vec2 at = origin + d * t;
        Vec2 n = (at - s.center).Normalized();
        hit = {t, s.center + n * s.radius, n};
        return true;
    }
    // The first point where the moving circle touches the polygon: its centre reaches an edge pushed
    // out by the radius, or a corner rounded by it.
    bool found = false;
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i < s.count; ++i) {
        Vec2 n = s.normals[i];
        float denom = Vec2::Dot(n, d);
        if (denom >= 0) continue;  // moving along or away from this face
        float sep = Vec2::Dot(n, origin - s.vertices[i]);
        // Distance until the circle's rim reaches the face's line. With normal (-1, 0) at x = 0,
        // radius 1 and a start at x = -5 moving right: sep = 5, denom = -1, t = (1 - 5) / -1 = 4.
        float t = (radius - sep) / denom;
        if (t < 0 || t > maxDistance || t >= best) continue;
        Vec2 contact = origin + d * t - n * radius;
        Vec2 a = s.vertices[i], b = s.vertices[(i + 1) % s.count];
        Vec2 e = b - a;
        float u = Vec2::Dot(contact - a, e) / e.SqrLength();
        // Beyond the ends of the edge the face is missed; the corner test below covers that case.
        if (u < 0 || u > 1) continue;
        best = t;
        hit = {t, contact, n};
        found = true;
    }
    if (radius > 0) {
        for (int i = 0; i < s.count; ++i) {
            float t;
            // best carries over from the faces, so a corner replaces a face hit only when it is
            // reached sooner.
            if (!RayCircle(origin, d, maxDistance, s.vertices[i], radius, t) || t >= best) continue;
            best = t;
            hit = {t, s.vertices[i], ((origin + d * t) - s.vertices[i]).Normalized()};
            found = true;
        }
    }
    return found;
}

}  // namespace engine::shape_query
