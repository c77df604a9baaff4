#pragma once
// Exact circle sweeps and overlap tests against the world shape of one fixture.
#include <box2d/box2d.h>

#include "engine/core/Math.h"

namespace engine::shape_query {

// A fixture's shape in world space: a circle, or a convex polygon with outward edge normals.
// Polygons are taken without Box2D's skin, so boxes are queried at their true size.
struct WorldShape {
    bool circle = true;
    Vec2 center;
    float radius = 0;
    int count = 0;
    Vec2 vertices[b2_maxPolygonVertices];
    Vec2 normals[b2_maxPolygonVertices];
};

WorldShape FromFixture(const b2Fixture* fixture);

// Distance from a point to the shape; 0 inside.
float Distance(Vec2 point, const WorldShape& shape);
// The shape's point nearest to `point` (the point itself when inside).
Vec2 ClosestPoint(Vec2 point, const WorldShape& shape);

struct SweepHit {
    float distance;
    Vec2 point;   // on the shape's surface
    Vec2 normal;  // the surface normal there
};
// First touch of a circle of `radius` moving from `origin` along the unit `direction`, within
// `maxDistance`. A circle that overlaps the shape at the origin does not count (check Distance first).
bool Sweep(Vec2 origin, float radius, Vec2 direction, float maxDistance, const WorldShape& shape, SweepHit& hit);

}  // namespace engine::shape_query
