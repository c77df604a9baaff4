// Particle sprites. Most are white so that effects tint them; shards keep their material colour.
#include <cmath>

#include "ArtCommon.h"
#include "AssetRegistry.h"

namespace assetgen {

namespace {

// Paints every particle sprite with its own cairo function, and RegisterFxArt at the end ties each
// function to an asset name and a pixel size. Geometry comes from ctx.width and ctx.height, so
// shapes follow the registered size, apart from a few insets and line widths given in plain
// pixels. Soft sprites are built from gradients that fade out or from overlapping SoftDot calls,
// while the shards and the fragment are filled outlines with a stroked edge. Splash and Smoke also
// take numbers from ctx.rng, so the order of those calls decides which value lands where.
const Rgba kWhite{1, 1, 1, 1};

void Dot(cairo_t* cr, DrawContext& ctx) { SoftDot(cr, ctx.width / 2.0, ctx.height / 2.0, ctx.width / 2.0, kWhite, 0.15); }

// Cairo extends a gradient beyond its end circle with the last stop, so the zero alpha at radius c
// also keeps the painted corners clear. Any higher alpha there would show up as a square.
void Glow(cairo_t* cr, DrawContext& ctx) {
    const double c = ctx.width / 2.0;
    cairo_pattern_t* p = cairo_pattern_create_radial(c, c, 0, c, c, c);
    AddStop(p, 0, Rgba{1, 1, 1, 0.9});
    AddStop(p, 0.25, Rgba{1, 1, 1, 0.45});
    AddStop(p, 0.6, Rgba{1, 1, 1, 0.12});
    AddStop(p, 1, Rgba{1, 1, 1, 0});
    cairo_set_source(cr, p);
    cairo_paint(cr);
    // The context holds its own reference to the source pattern, so this only gives up ours.
    cairo_pattern_destroy(p);
}

// Layers a halo, a long four-point star and a shorter star turned by 45 degrees, whose tips fall
// between the long ones. StarPath only appends to the path, so it relies on the fill before it
// having emptied that path.
void Sparkle(cairo_t* cr, DrawContext& ctx) {
    const double c = ctx.width / 2.0;
    SoftDot(cr, c, c, c * 0.55, Rgba{1, 1, 1, 0.6}, 0.2);
    StarPath(cr, c, c, c * 0.98, c * 0.12, 4, -90);
    cairo_pattern_t* p = cairo_pattern_create_radial(c, c, 0, c, c, c);
    AddStop(p, 0, kWhite);
    AddStop(p, 1, Rgba{1, 1, 1, 0.2});
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    StarPath(cr, c, c, c * 0.5, c * 0.08, 4, -45);
    SetColor(cr, Rgba{1, 1, 1, 0.7});
    cairo_fill(cr);
}

// The gradient starts at radius 0.7c, and its clear first stop also fills everything inside that
// circle. The band is brightest at 0.7 + 0.3 * 0.55 = 0.865 of c, about 55 pixels out when c is
// 64.
void Ring(cairo_t* cr, DrawContext& ctx) {
    const double c = ctx.width / 2.0;
    cairo_pattern_t* p = cairo_pattern_create_radial(c, c, c * 0.7, c, c, c);
    AddStop(p, 0, Rgba{1, 1, 1, 0});
    AddStop(p, 0.55, Rgba{1, 1, 1, 1});
    AddStop(p, 1, Rgba{1, 1, 1, 0});
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

void AlertRing(cairo_t* cr, DrawContext& ctx) {
    const double c = ctx.width / 2.0;
    SoftDot(cr, c, c, c, Rgba{1, 1, 1, 0.25}, 0.6);
    cairo_new_path(cr);
    cairo_arc(cr, c, c, c * 0.78, 0, 2 * kPi);
    // Round caps lengthen each dash by half the line width at both ends, so the visible gap is
    // 0.18c - 0.14c = 0.04c, about 1.3 pixels when c is 32. A slightly thicker line would close
    // the ring.
    const double dash[] = {c * 0.36, c * 0.18};
    cairo_set_dash(cr, dash, 2, 0);
    SetColor(cr, kWhite);
    cairo_set_line_width(cr, c * 0.14);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // Dashing is context state and would otherwise carry over to later strokes.
    cairo_set_dash(cr, nullptr, 0, 0);
}

// The 2 and 3 pixel insets leave room for the outline, which reaches 0.6 pixels past the path. The
// fill preserves the path so that the edge stroke can reuse it, and the short white line from the
// top corner inwards suggests a facet.
void ShardShape(cairo_t* cr, DrawContext& ctx, const Rgba& light, const Rgba& dark, const Rgba& edge) {
    const double w = ctx.width, h = ctx.height;
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.45, 2);
    cairo_line_to(cr, w - 3, h * 0.38);
    cairo_line_to(cr, w * 0.62, h - 2);
    cairo_line_to(cr, 3, h * 0.6);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, h);
    AddStop(p, 0, light);
    AddStop(p, 1, dark);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColor(cr, edge);
    cairo_set_line_width(cr, 1.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.45, 4);
    cairo_line_to(cr, w * 0.5, h * 0.55);
    SetColor(cr, Rgba{1, 1, 1, 0.8});
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

void Shard(cairo_t* cr, DrawContext& ctx) {
    ShardShape(cr, ctx, Rgba{1, 1, 1, 0.95}, Rgba{0.75, 0.9, 1.0, 0.7}, Rgba{1, 1, 1, 1});
}

void IceShard(cairo_t* cr, DrawContext& ctx) {
    ShardShape(cr, ctx, Rgba{0.92, 1, 1, 0.95}, Rgba{0.4, 0.8, 0.98, 0.8}, Rgba{0.15, 0.5, 0.75, 0.9});
}

void Fragment(cairo_t* cr, DrawContext& ctx) {
    // A piece of the brass porthole ring.
    const double w = ctx.width, h = ctx.height;
    // Two arcs share a centre below the sprite. At 40 by 32 that centre is (20, 51.2), the outer
    // arc peaks at y 4.8 and the inner one at y 17.6. The inner arc must run backwards, or the
    // outline would cross itself instead of closing into a band.
    cairo_new_path(cr);
    cairo_arc(cr, w * 0.5, h * 1.6, h * 1.45, -0.62 * kPi, -0.38 * kPi);
    cairo_arc_negative(cr, w * 0.5, h * 1.6, h * 1.05, -0.4 * kPi, -0.6 * kPi);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, h);
    AddStop(p, 0, Hex(0xffe7a0));
    AddStop(p, 1, Hex(0x8a5516));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColor(cr, Hex(0x4a2a0c));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

void BubbleSprite(cairo_t* cr, DrawContext& ctx) {
    // The 1.5 pixel margin leaves space for the antialiased rim, which is the most opaque part of
    // the bubble.
    const double c = ctx.width / 2.0, r = c - 1.5;
    cairo_new_path(cr);
    cairo_arc(cr, c, c, r, 0, 2 * kPi);
    cairo_pattern_t* p = cairo_pattern_create_radial(c, c, r * 0.5, c, c, r);
    AddStop(p, 0, Rgba{1, 1, 1, 0.05});
    AddStop(p, 0.85, Rgba{1, 1, 1, 0.3});
    AddStop(p, 1, Rgba{1, 1, 1, 0.9});
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    SoftDot(cr, c - r * 0.4, c - r * 0.4, r * 0.35, kWhite, 0.3);
}

void StarSprite(cairo_t* cr, DrawContext& ctx) {
    const double c = ctx.width / 2.0;
    StarPath(cr, c, c + 1, c * 0.95, c * 0.45, 5);
    SetColor(cr, kWhite);
    cairo_fill(cr);
}

void Ray(cairo_t* cr, DrawContext& ctx) {
    const double w = ctx.width, h = ctx.height;
    cairo_pattern_t* across = cairo_pattern_create_linear(0, 0, w, 0);
    AddStop(across, 0, Rgba{1, 1, 1, 0});
    AddStop(across, 0.5, Rgba{1, 1, 1, 1});
    AddStop(across, 1, Rgba{1, 1, 1, 0});
    // A linear gradient varies along one axis only, so the second one serves as a mask and the two
    // alphas multiply. Only the mask's alpha counts, not its black. The ray is brightest on the
    // centre line at 0.3 of the height.
    cairo_pattern_t* along = cairo_pattern_create_linear(0, 0, 0, h);
    AddStop(along, 0, Rgba{0, 0, 0, 0});
    AddStop(along, 0.3, Rgba{0, 0, 0, 1});
    AddStop(along, 1, Rgba{0, 0, 0, 0});
    cairo_set_source(cr, across);
    cairo_mask(cr, along);
    cairo_pattern_destroy(across);
    cairo_pattern_destroy(along);
}

void Swirl(cairo_t* cr, DrawContext& ctx) {
    const double c = ctx.width / 2.0;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int arm = 0; arm < 4; ++arm) {
        for (int k = 0; k < 40; ++k) {
            const double t = k / 40.0;
            // Arms start a quarter turn apart, and each winds through about 190 degrees as t goes
            // from 0 to 0.975. Meanwhile the dots move outwards, grow and fade from alpha 0.7 to
            // about 0.21.
            const double ang = arm * kPi / 2 + t * 3.4;
            const double rad = c * (0.1 + 0.85 * t);
            SoftDot(cr, c + rad * std::cos(ang), c + rad * std::sin(ang), c * (0.05 + 0.07 * t),
                    Rgba{1, 1, 1, 0.5 * (1 - t) + 0.2}, 0.3);
        }
    }
}

void Splash(cairo_t* cr, DrawContext& ctx) {
    // Fans out towards +x from the left edge.
    const double w = ctx.width, h = ctx.height;
    for (int i = 0; i < 9; ++i) {
        // The nine strands spread from -0.64 to 0.64 radians. The jitter of 0.05 is less than half
        // the 0.16 step, so neighbours never swap places.
        const double a = (i - 4) * 0.16 + ctx.rng.Range(-0.05, 0.05);
        const double len = w * ctx.rng.Range(0.55, 0.95);
        const double x1 = len * std::cos(a), y1 = h / 2 + len * std::sin(a);
        cairo_new_path(cr);
        cairo_move_to(cr, 2, h / 2);
        cairo_line_to(cr, x1, y1);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, h / 2, x1, y1);
        AddStop(p, 0, Rgba{1, 1, 1, 0.9});
        AddStop(p, 1, Rgba{1, 1, 1, 0});
        cairo_set_source(cr, p);
        cairo_set_line_width(cr, ctx.rng.Range(2.5, 5));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        cairo_pattern_destroy(p);
        SoftDot(cr, x1, y1, ctx.rng.Range(2.5, 4.5), Rgba{1, 1, 1, 0.8}, 0.4);
    }
    // Drawn last to cover the point where all strands meet.
    SoftDot(cr, 4, h / 2, h * 0.4, Rgba{1, 1, 1, 0.7}, 0.2);
}

void Smoke(cairo_t* cr, DrawContext& ctx) {
    const double c = ctx.width / 2.0;
    for (int i = 0; i < 7; ++i) {
        // Offset and puff radius peak at 0.4c and 0.6c, which add up to c, so no puff is cut off
        // by the sprite's edge.
        const double a = i * 2 * kPi / 7 + ctx.rng.Range(-0.3, 0.3);
        const double d = c * ctx.rng.Range(0.15, 0.4);
        SoftDot(cr, c + d * std::cos(a), c + d * std::sin(a), c * ctx.rng.Range(0.4, 0.6), Rgba{1, 1, 1, 0.45}, 0.2);
    }
}

void Streak(cairo_t* cr, DrawContext& ctx) {
    const double w = ctx.width, h = ctx.height;
    cairo_new_path(cr);
    EllipsePath(cr, w / 2, h / 2, w / 2 - 0.5, h / 2 - 0.5);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    AddStop(p, 0, Rgba{1, 1, 1, 0});
    AddStop(p, 0.35, Rgba{1, 1, 1, 1});
    AddStop(p, 1, Rgba{1, 1, 1, 0.1});
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void Flare(cairo_t* cr, DrawContext& ctx) {
    const double c = ctx.width / 2.0;
    Glow(cr, ctx);
    for (int i = 0; i < 2; ++i) {
        // Each pass turns the axes about the centre, giving a horizontal and then a vertical
        // spike. Restoring stops the second turn from adding to the first.
        cairo_save(cr);
        cairo_translate(cr, c, c);
        cairo_rotate(cr, i * kPi / 2);
        EllipsePath(cr, 0, 0, c, c * 0.05);
        cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, c);
        AddStop(p, 0, kWhite);
        AddStop(p, 1, Rgba{1, 1, 1, 0});
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_restore(cr);
    }
}

}  // namespace

// Functions that use half the width as the centre on both axes need square sizes here. The shards,
// Fragment, Ray, Splash and Streak read width and height separately.
void RegisterFxArt(AssetRegistry& reg) {
    reg.Add("Particles/SoftDot", 64, 64, Dot);
    reg.Add("Particles/Glow", 128, 128, Glow);
    reg.Add("Particles/Sparkle", 64, 64, Sparkle);
    reg.Add("Particles/Ring", 128, 128, Ring);
    reg.Add("Particles/AlertRing", 64, 64, AlertRing);
    reg.Add("Particles/Shard", 32, 48, Shard);
    reg.Add("Particles/IceShard", 32, 48, IceShard);
    reg.Add("Particles/Fragment", 40, 32, Fragment);
    reg.Add("Particles/Bubble", 48, 48, BubbleSprite);
    reg.Add("Particles/Star", 48, 48, StarSprite);
    reg.Add("Particles/Ray", 32, 256, Ray);
    reg.Add("Particles/Swirl", 128, 128, Swirl);
    reg.Add("Particles/Splash", 128, 64, Splash);
    reg.Add("Particles/Smoke", 96, 96, Smoke);
    reg.Add("Particles/Streak", 16, 64, Streak);
    reg.Add("Particles/Flare", 128, 128, Flare);
}

}  // namespace assetgen
