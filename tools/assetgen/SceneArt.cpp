// Full-screen art: level backgrounds, their overlay layers, background fish, the menu, the
// level map and the start-up logos.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ArtCommon.h"
#include "AssetRegistry.h"

namespace assetgen {

namespace {

constexpr int kScreenW = 640, kScreenH = 960;

// Filled by position in Themes() and MenuBg, so the field order is part of the contract: three
// water colours, rays, floorY, the near floor colour before the far one, then decor.
struct Theme {
    Rgba top, mid, bottom;
    double rays = 1.0;       // strength of the light from above
    double floorY = 0.84;    // where the sea floor starts, as a fraction of the height
    Rgba floorNear, floorFar;
    enum Decor { Reef, Kelp, Abyss, Wreck, Trench, Lagoon } decor = Reef;
};

// Paints the rectangle from the origin to (w, h). The middle colour sits at 45% of the height, so
// the lower blend is a little longer than the upper one.
void Gradient3(cairo_t* cr, double w, double h, const Rgba& top, const Rgba& mid, const Rgba& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    AddStop(p, 0, top);
    AddStop(p, 0.45, mid);
    AddStop(p, 1, bottom);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Shafts of light fanning down from the surface, softened by blur.
void LightRays(cairo_t* cr, DrawContext& ctx, double strength, double lengthFrac = 0.85) {
    const int w = ctx.width, h = ctx.height;
    // The shafts go into their own layer because the blur works on a whole surface; blurring the
    // target would also soften what is already painted there.
    cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* lc = cairo_create(layer);
    const int rays = 7;
    for (int i = 0; i < rays; ++i) {
        // Seven origins are spread from 5% to 95% of the width, each shifted by up to 0.3 of a
        // step. At 640 px a step is 96 px, so a shaft moves at most about 29 px.
        const double x0 = w * (0.05 + 0.9 * (i + ctx.rng.Range(-0.3, 0.3)) / (rays - 1));
        const double spread = ctx.rng.Range(18, 48);
        // Negative throughout, so the shafts lean to the left on their way down.
        const double tilt = ctx.rng.Range(-0.22, -0.08) * h;
        const double len = h * lengthFrac * ctx.rng.Range(0.7, 1.0);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, len);
        const double a = strength * ctx.rng.Range(0.06, 0.14);
        AddStop(p, 0, Rgba{0.85, 1, 1, a});
        AddStop(p, 0.6, Rgba{0.8, 1, 1, a * 0.45});
        AddStop(p, 1, Rgba{0.8, 1, 1, 0});
        cairo_set_source(lc, p);
        cairo_move_to(lc, x0 - spread * 0.35, -10);
        cairo_line_to(lc, x0 + spread * 0.35, -10);
        // The shift is scaled by len / h, so a short shaft keeps the slope of a long one instead
        // of leaning more steeply. The shaft widens from 0.35 of spread on either side at the top
        // to the full spread at the bottom.
        cairo_line_to(lc, x0 + tilt * (len / h) + spread, len);
        cairo_line_to(lc, x0 + tilt * (len / h) - spread, len);
        cairo_close_path(lc);
        cairo_fill(lc);
        cairo_pattern_destroy(p);
    }
    // Drawing into the layer is finished before BlurSurface changes its pixels.
    cairo_destroy(lc);
    BlurSurface(layer, 10);
    cairo_set_source_surface(cr, layer, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(layer);
}

// Rolling silhouette from y (fraction of height) downward.
void Ridge(cairo_t* cr, DrawContext& ctx, double baseY, double amp, const Rgba& color, int waves = 4) {
    const double w = ctx.width, h = ctx.height;
    // The outline is the sum of four sine waves with random frequency and phase. Higher ones are
    // faster and flatter: amp = 22 gives about 18, 10, 7 and 5 px, so the crest can rise up to
    // about 40 px above the base line, not just 22.
    double f[4], ph[4], am[4];
    for (int i = 0; i < 4; ++i) {
        f[i] = (i + 1) * ctx.rng.Range(0.8, 1.3) * 2 * kPi / w * (waves / 4.0 + 0.5);
        ph[i] = ctx.rng.Range(0, 2 * kPi);
        am[i] = amp / (i + 1.2);
    }
    // The path starts and ends at the bottom corners, so the fill covers everything from the wavy
    // line down to the lower edge.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h);
    for (int x = 0; x <= static_cast<int>(w); x += 4) {
        double y = baseY * h;
        for (int i = 0; i < 4; ++i) y += am[i] * std::sin(f[i] * x + ph[i]);
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    SetColor(cr, color);
    cairo_fill(cr);
}

// Scatters faint dots over the whole picture. Each dot takes four random numbers, so a different
// count also shifts the random values of whatever is drawn afterwards with the same ctx.
void Plankton(cairo_t* cr, DrawContext& ctx, int count, double alpha) {
    for (int i = 0; i < count; ++i) {
        const double x = ctx.rng.Range(0, ctx.width), y = ctx.rng.Range(0, ctx.height);
        const double r = ctx.rng.Range(0.6, 2.2);
        SoftDot(cr, x, y, r * 2.2, Rgba{0.8, 1, 0.95, alpha * ctx.rng.Range(0.3, 1.0)}, 0.25);
    }
}

// A faint disc, a stronger rim and a small highlight at the upper left, all scaled by alpha. The
// rim never gets thinner than 0.8 px, which takes effect for radii below about 6.7, so tiny
// bubbles keep a visible edge.
void Bubble(cairo_t* cr, double x, double y, double r, double alpha) {
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    SetColor(cr, Rgba{0.8, 1, 1, alpha * 0.18});
    cairo_fill_preserve(cr);
    SetColor(cr, Rgba{0.9, 1, 1, alpha * 0.8});
    cairo_set_line_width(cr, std::max(0.8, r * 0.12));
    cairo_stroke(cr);
    SoftDot(cr, x - r * 0.38, y - r * 0.38, r * 0.38, Rgba{1, 1, 1, alpha}, 0.35);
}

void BubbleColumns(cairo_t* cr, DrawContext& ctx, int columns, double alpha) {
    // Trails of bubbles rising and wobbling; each bubble grows as it rises.
    for (int c = 0; c < columns; ++c) {
        double x = ctx.rng.Range(40, ctx.width - 40);
        double y = ctx.height * ctx.rng.Range(0.75, 0.98);
        const int n = ctx.rng.Int(5, 9);
        const double phase = ctx.rng.Range(0, 2 * kPi);
        // Int excludes its upper bound, so a trail has 5 to 8 bubbles, fewer if it passes the top
        // edge first.
        for (int i = 0; i < n && y > 0; ++i) {
            const double r = ctx.rng.Range(2.5, 4.5) + i * 0.9;
            // Opacity drops by 6% of alpha per bubble, so the eighth is drawn at 58%.
            Bubble(cr, x + 10 * std::sin(phase + i * 0.9), y, r, alpha * (1 - 0.06 * i));
            // The gap widens by 6 px per bubble along with the radius, which keeps the larger
            // upper bubbles from crowding each other.
            y -= ctx.rng.Range(26, 60) + i * 6;
        }
    }
}

void Coral(cairo_t* cr, DrawContext& ctx, double x, double y, double size, const Rgba& col, int depth = 4) {
    // Branching coral.
    std::function<void(double, double, double, double, int)> branch = [&](double bx, double by, double ang,
                                                                          double len, int d) {
        const double ex = bx + len * std::cos(ang), ey = by + len * std::sin(ang);
        cairo_new_path(cr);
        cairo_move_to(cr, bx, by);
        cairo_line_to(cr, ex, ey);
        SetColor(cr, col);
        // Thickness follows the remaining depth: size 150 starts at 21 px with depth 4 and ends at
        // the 2 px minimum.
        cairo_set_line_width(cr, std::max(2.0, d * size * 0.035));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        // The last segment ends in a lighter round tip and stops the recursion; a depth of zero or
        // less still draws that one segment.
        if (d <= 0) {
            cairo_new_path(cr);
            cairo_arc(cr, ex, ey, std::max(2.0, size * 0.03), 0, 2 * kPi);
            SetColor(cr, Lighten(col, 0.15));
            cairo_fill(cr);
            return;
        }
        const int kids = 2;
        for (int k = 0; k < kids; ++k) {
            // One child turns left and the other right of the parent's direction, by 0.25 to 0.6
            // radians each, so a fork is always open.
            const double na = ang + (k == 0 ? -1 : 1) * ctx.rng.Range(0.25, 0.6);
            branch(ex, ey, na, len * ctx.rng.Range(0.62, 0.8), d - 1);
        }
    };
    // Straight up is -pi / 2 because y points down; the trunk leans by at most 0.2 radians.
    branch(x, y, -kPi / 2 + ctx.rng.Range(-0.2, 0.2), size * 0.32, depth);
}

// Draws a tapering ribbon along a swaying centre line, then the leaves. The centre points are kept
// in xs and ys because both edges and the leaves are built from them.
void KelpStrand(cairo_t* cr, DrawContext& ctx, double x, double bottom, double height, const Rgba& col) {
    const double sway = ctx.rng.Range(10, 26), ph = ctx.rng.Range(0, 2 * kPi);
    const double wBase = ctx.rng.Range(9, 15);
    std::vector<double> xs, ys;
    const int n = 40;
    for (int i = 0; i <= n; ++i) {
        const double t = i / static_cast<double>(n);
        // The sway is multiplied by t, so the root stays fixed at x and the tip swings the most.
        xs.push_back(x + sway * std::sin(ph + t * 5.0) * t);
        ys.push_back(bottom - t * height);
    }
    cairo_new_path(cr);
    // The outline runs up the left edge and back down the right one, which gives one closed shape.
    // The half width shrinks from wBase at the root to 0.4 of it at the tip.
    for (int i = 0; i <= n; ++i) {
        const double wdt = wBase * (1 - 0.6 * i / static_cast<double>(n));
        if (i == 0) cairo_move_to(cr, xs[i] - wdt, ys[i]);
        else cairo_line_to(cr, xs[i] - wdt, ys[i]);
    }
    for (int i = n; i >= 0; --i) {
        const double wdt = wBase * (1 - 0.6 * i / static_cast<double>(n));
        cairo_line_to(cr, xs[i] + wdt, ys[i]);
    }
    cairo_close_path(cr);
    SetColor(cr, col);
    cairo_fill(cr);
    // Leaves.
    for (int i = 4; i < n; i += 5) {
        // Leaves sit at points 4, 9, up to 39, eight in all, starting on the left and changing
        // sides each time. Their size is fixed in pixels, so a short strand looks bushier than a
        // tall one.
        const double s = (i / 5) % 2 ? 1 : -1;
        cairo_new_path(cr);
        cairo_move_to(cr, xs[i], ys[i]);
        cairo_curve_to(cr, xs[i] + s * 26, ys[i] - 8, xs[i] + s * 34, ys[i] - 26, xs[i] + s * 18, ys[i] - 34);
        cairo_curve_to(cr, xs[i] + s * 16, ys[i] - 20, xs[i] + s * 8, ys[i] - 10, xs[i], ys[i]);
        SetColor(cr, col);
        cairo_fill(cr);
    }
}

// Layers a soft halo, a translucent bell and five trailing tentacles; (x, y) is the middle of the
// bell's lower rim and the tentacles reach 2.3 * r below it.
void Jelly(cairo_t* cr, double x, double y, double r, const Rgba& col) {
    SoftDot(cr, x, y, r * 2.6, WithAlpha(col, 0.22), 0.2);
    cairo_new_path(cr);
    // With y pointing down, the arc from pi to 2 pi runs over the top from left to right; the
    // curve then returns to the left end with a slight sag.
    cairo_arc(cr, x, y, r, kPi, 2 * kPi);
    cairo_curve_to(cr, x + r, y + r * 0.3, x - r, y + r * 0.3, x - r, y);
    SetColor(cr, WithAlpha(Lighten(col, 0.3), 0.55));
    cairo_fill(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = -2; i <= 2; ++i) {
        cairo_new_path(cr);
        cairo_move_to(cr, x + i * r * 0.35, y + r * 0.15);
        cairo_curve_to(cr, x + i * r * 0.45 + r * 0.3, y + r * 1.0, x + i * r * 0.35 - r * 0.3, y + r * 1.6,
                       x + i * r * 0.4, y + r * 2.3);
        SetColor(cr, WithAlpha(col, 0.45));
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
    }
}

// The hull is drawn in units of s around (x, y), so s sets the line widths as well as the size.
// The small negative rotation lifts the right end by about 7 degrees.
void Wreck(cairo_t* cr, double x, double y, double s, const Rgba& col) {
    // A listing hull with a broken mast.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, -0.12);
    cairo_new_path(cr);
    cairo_move_to(cr, -1.3 * s, -0.25 * s);
    cairo_line_to(cr, 1.1 * s, -0.3 * s);
    cairo_curve_to(cr, 1.25 * s, -0.1 * s, 1.0 * s, 0.3 * s, 0.7 * s, 0.4 * s);
    cairo_line_to(cr, -1.0 * s, 0.4 * s);
    cairo_curve_to(cr, -1.2 * s, 0.2 * s, -1.3 * s, 0 * s, -1.3 * s, -0.25 * s);
    cairo_close_path(cr);
    SetColor(cr, col);
    cairo_fill(cr);
    cairo_rectangle(cr, -0.7 * s, -0.5 * s, 0.6 * s, 0.26 * s);
    cairo_fill(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The mast and its cross beam are two separate subpaths, so a single stroke draws both without
    // a line joining them.
    cairo_move_to(cr, 0.2 * s, -0.3 * s);
    cairo_line_to(cr, 0.32 * s, -1.3 * s);
    cairo_move_to(cr, 0.32 * s, -1.0 * s);
    cairo_line_to(cr, 0.7 * s, -0.95 * s);
    cairo_set_line_width(cr, 0.07 * s);
    cairo_stroke(cr);
    for (int i = 0; i < 4; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, -0.5 * s + i * 0.35 * s, 0.05 * s, 0.07 * s, 0, 2 * kPi);
        SetColor(cr, Darken(col, 0.5));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// Darkens towards the edges and must come after the content it should darken. On a 640 x 960
// picture the darkening starts 240 px from the centre and would be complete at 720 px; the corners
// are only about 577 px away, so they stay below full strength.
void Vignette(cairo_t* cr, double w, double h, double strength) {
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h * 0.45, h * 0.25, w / 2, h * 0.5, h * 0.75);
    AddStop(p, 0, Rgba{0, 0, 0, 0});
    AddStop(p, 1, Rgba{0.0, 0.01, 0.05, strength});
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

// Paints a whole underwater scene from back to front: water, surface glow, rays, the decor of the
// theme, bubbles and plankton, then two darkening layers. The steps share ctx.rng, so adding or
// removing a random draw in one changes the look of the later ones too.
void Background(cairo_t* cr, DrawContext& ctx, const Theme& th) {
    const double w = ctx.width, h = ctx.height;
    Gradient3(cr, w, h, th.top, th.mid, th.bottom);
    // Glow of the surface.
    cairo_pattern_t* s = cairo_pattern_create_radial(w * 0.5, -h * 0.15, 0, w * 0.5, -h * 0.15, h * 0.6);
    // The glow is centred above the picture and has a radius of 0.6 h, so it fades out 45% of the
    // way down. Its opacity is half of rays, for example 0.6 for the Lagoon's 1.2.
    AddStop(s, 0, WithAlpha(Lighten(th.top, 0.5), 0.5 * th.rays));
    AddStop(s, 1, WithAlpha(th.top, 0));
    cairo_set_source(cr, s);
    cairo_paint(cr);
    cairo_pattern_destroy(s);
    // With rays at zero the layer is skipped entirely, and with it the random numbers it would
    // use.
    if (th.rays > 0) LightRays(cr, ctx, th.rays);

    const Rgba far = th.floorFar, near = th.floorNear;
    // Most cases paint the far ridge, then what stands on it, then the near ridge, so that the
    // foreground overlaps the background. Moving a ridge call changes what it hides.
    switch (th.decor) {
        case Theme::Reef: {
            // With floorY at 0.84 and a height of 960, the far ridge runs around y = 758, the
            // corals behind root at 806 within its body, and the near ridge follows around 845.
            Ridge(cr, ctx, th.floorY - 0.05, 22, far, 3);
            for (int i = 0; i < 5; ++i)
                Coral(cr, ctx, ctx.rng.Range(0, w), h * (th.floorY + 0.0), ctx.rng.Range(120, 200),
                      Mix(far, Hex(0xff7a8a), 0.45), 4);
            Ridge(cr, ctx, th.floorY + 0.04, 16, near, 5);
            // The front corals stand near the sides, the middle one of the loop on the right and
            // the other two on the left, which leaves the centre open.
            for (int i = 0; i < 3; ++i)
                Coral(cr, ctx, i == 1 ? w - ctx.rng.Range(20, 90) : ctx.rng.Range(10, 110),
                      h * (th.floorY + 0.09), ctx.rng.Range(150, 230), Mix(near, Hex(0xff6f91), 0.6), 4);
            break;
        }
        case Theme::Kelp: {
            Ridge(cr, ctx, th.floorY - 0.02, 18, far, 3);
            // Three strands grow at each side. They are rooted at 1.02 h, just below the picture,
            // so their flat lower ends are out of view.
            for (int i = 0; i < 6; ++i) {
                const double x = i < 3 ? ctx.rng.Range(-10, 130) : ctx.rng.Range(w - 130, w + 10);
                KelpStrand(cr, ctx, x, h * 1.02, h * ctx.rng.Range(0.35, 0.62), Mix(far, Hex(0x3f9a5a), 0.35));
            }
            Ridge(cr, ctx, th.floorY + 0.06, 14, near, 5);
            for (int i = 0; i < 4; ++i) {
                const double x = i < 2 ? ctx.rng.Range(-20, 70) : ctx.rng.Range(w - 70, w + 20);
                KelpStrand(cr, ctx, x, h * 1.03, h * ctx.rng.Range(0.45, 0.7), Mix(near, Hex(0x2f7f4a), 0.45));
            }
            break;
        }
        case Theme::Abyss: {
            Plankton(cr, ctx, 160, 0.5);
            // Odd indices go to the left side and even ones to the right, giving two jellies on
            // the left and three on the right, each side with its own colour.
            for (int i = 0; i < 5; ++i) {
                const double x = i % 2 ? ctx.rng.Range(30, 150) : ctx.rng.Range(w - 150, w - 30);
                Jelly(cr, x, h * ctx.rng.Range(0.15, 0.8), ctx.rng.Range(10, 20),
                      i % 2 ? Hex(0xd58cff) : Hex(0x6ff0ff));
            }
            Ridge(cr, ctx, th.floorY, 26, far, 3);
            Ridge(cr, ctx, th.floorY + 0.07, 14, near, 6);
            // Glowing specks on the sea floor; they come after the ridges, which would otherwise
            // cover them.
            for (int i = 0; i < 14; ++i)
                SoftDot(cr, ctx.rng.Range(0, w), h * ctx.rng.Range(th.floorY + 0.05, 0.99), ctx.rng.Range(3, 7),
                        Rgba{0.4, 1.0, 0.9, 0.5}, 0.3);
            break;
        }
        case Theme::Wreck: {
            Ridge(cr, ctx, th.floorY - 0.03, 20, far, 3);
            // Placed between the two ridges, so the near one, painted next, covers the keel and
            // the hull seems sunk into the floor. The unqualified name calls the drawing function;
            // the enumerator of that name is reached through Theme.
            Wreck(cr, w * 0.68, h * (th.floorY + 0.02), 150, Mix(far, th.bottom, 0.35));
            Ridge(cr, ctx, th.floorY + 0.06, 12, near, 5);
            for (int i = 0; i < 2; ++i)
                KelpStrand(cr, ctx, ctx.rng.Range(20, 120), h * 1.02, h * ctx.rng.Range(0.22, 0.34),
                           Mix(near, Hex(0x2f6f5a), 0.4));
            break;
        }
        case Theme::Trench: {
            // Cliffs on both sides.
            for (int side = 0; side < 2; ++side) {
                cairo_new_path(cr);
                const double edge = side == 0 ? 0 : w;
                cairo_move_to(cr, edge, 0);
                for (int y = 0; y <= static_cast<int>(h); y += 20) {
                    // Width of the cliff at this height: two sines, whose phase depends on the
                    // side so that the walls don't mirror each other, plus a small jitter. Below
                    // 70% of the height it widens by 0.4 px per px, reaching about 115 px extra at
                    // the bottom of a 960 px picture. Where the sum goes negative the cliff lies
                    // outside the picture.
                    const double d = 40 + 40 * std::sin(y * 0.011 + side * 2.0) + 22 * std::sin(y * 0.037 + side) +
                                     ctx.rng.Range(-6, 6) + (y > h * 0.7 ? (y - h * 0.7) * 0.4 : 0);
                    cairo_line_to(cr, side == 0 ? d : w - d, y);
                }
                cairo_line_to(cr, edge, h);
                cairo_close_path(cr);
                SetColor(cr, far);
                cairo_fill(cr);
            }
            Plankton(cr, ctx, 90, 0.35);
            Ridge(cr, ctx, th.floorY + 0.05, 18, near, 4);
            break;
        }
        case Theme::Lagoon: {
            Ridge(cr, ctx, th.floorY - 0.02, 14, far, 2);
            Ridge(cr, ctx, th.floorY + 0.04, 10, near, 3);
            // Sand ripples, shells and a starfish.
            for (int i = 0; i < 9; ++i) {
                // Nine lines from 0.06 h below floorY, each 0.012 h lower; with floorY at 0.82
                // they run from 0.88 h to 0.976 h.
                const double y = h * (th.floorY + 0.06 + i * 0.012);
                cairo_new_path(cr);
                cairo_move_to(cr, ctx.rng.Range(0, w * 0.3), y);
                cairo_curve_to(cr, w * 0.4, y - 6, w * 0.6, y + 6, ctx.rng.Range(w * 0.7, w), y);
                SetColor(cr, Rgba{1, 1, 0.9, 0.12});
                cairo_set_line_width(cr, 2);
                cairo_stroke(cr);
            }
            StarPath(cr, w * 0.2, h * 0.93, 22, 9, 5, -80);
            SetColor(cr, Hex(0xf08a5d, 0.85));
            cairo_fill(cr);
            for (int i = 0; i < 5; ++i)
                SoftDot(cr, ctx.rng.Range(0, w), h * ctx.rng.Range(0.9, 0.99), 6, Rgba{1, 0.95, 0.85, 0.5}, 0.5);
            Coral(cr, ctx, w - 60, h * 0.97, 170, Mix(near, Hex(0xffa070), 0.4), 4);
            break;
        }
    }
    // These come after the decor, so bubbles and plankton float in front of it.
    BubbleColumns(cr, ctx, 4, 0.45);
    Plankton(cr, ctx, 70, 0.25);
    // Calm the middle of the screen, where the cluster is, for contrast.
    cairo_pattern_t* m = cairo_pattern_create_radial(w / 2, h * 0.42, 0, w / 2, h * 0.42, w * 0.55);
    // The darkening is strongest, at 22%, in its centre and fades to nothing at 0.55 of the width,
    // so it leaves no visible edge.
    AddStop(m, 0, Rgba{0.0, 0.02, 0.08, 0.22});
    AddStop(m, 1, Rgba{0.0, 0.02, 0.08, 0});
    cairo_set_source(cr, m);
    cairo_paint(cr);
    cairo_pattern_destroy(m);
    Vignette(cr, w, h, 0.5);
}

// The name becomes the last part of the registered path, so changing it also changes the path
// under which callers such as WritePreview find the picture.
struct NamedTheme {
    const char* name;
    Theme theme;
};

// Each entry lists its values in the order of Theme's fields. A new theme here is registered as a
// background without further changes, but a new kind of decor also needs a case in Background.
std::vector<NamedTheme> Themes() {
    std::vector<NamedTheme> t;
    {
        Theme th{Hex(0x2bb3c0), Hex(0x11608a), Hex(0x0a2350), 1.0, 0.84, Hex(0x0a2a4a), Hex(0x165a78), Theme::Reef};
        t.push_back({"Reef", th});
    }
    {
        Theme th{Hex(0x2fb59a), Hex(0x0f6a6e), Hex(0x082a40), 0.9, 0.86, Hex(0x07263a), Hex(0x14584f), Theme::Kelp};
        t.push_back({"Kelp", th});
    }
    {
        Theme th{Hex(0x123f78), Hex(0x0a1f4a), Hex(0x040a1e), 0.35, 0.88, Hex(0x03081a), Hex(0x0a1838), Theme::Abyss};
        t.push_back({"Abyss", th});
    }
    {
        Theme th{Hex(0x2a8fb0), Hex(0x134d80), Hex(0x081a3e), 0.8, 0.83, Hex(0x081b36), Hex(0x163f66), Theme::Wreck};
        t.push_back({"Wreck", th});
    }
    {
        Theme th{Hex(0x1b6d9a), Hex(0x0d3466), Hex(0x050f2a), 0.6, 0.9, Hex(0x040c22), Hex(0x0b2446), Theme::Trench};
        t.push_back({"Trench", th});
    }
    {
        Theme th{Hex(0x5fe0d8), Hex(0x1c9cb8), Hex(0x1a5a80), 1.2, 0.82, Hex(0xb79e6e), Hex(0x5f9ea0), Theme::Lagoon};
        t.push_back({"Lagoon", th});
    }
    return t;
}

// --- Background fish ----------------------------------------------------------------------------

struct BgFishSpec {
    const char* name;
    int w, h;
    FishLook look;
};

std::vector<BgFishSpec> BgFishes() {
    // Faded a little towards the water colour so they stay behind the play.
    auto fade = [](FishLook f) {
        // The look is taken by value, so the original stays as it was. The cute and eyeSize
        // settings are overwritten here, which means that setting them on a fish before the call
        // has no effect.
        const Rgba water = Hex(0x2a6f98);
        f.body = Mix(f.body, water, 0.3);
        f.belly = Mix(f.belly, water, 0.3);
        f.fin = Mix(f.fin, water, 0.3);
        f.stripe = Mix(f.stripe, water, 0.3);
        f.cute = false;
        f.eyeSize = 0.8;
        return f;
    };
    std::vector<BgFishSpec> v;
    // Each look sets only the fields that differ from FishLook's defaults; the two numbers after
    // the path are the picture's width and height in pixels.
    FishLook tang;
    tang.body = Hex(0x2f6fe0); tang.belly = Hex(0x5f9ff0); tang.fin = Hex(0xf2d23a); tang.height = 0.56;
    v.push_back({"BgFish/Fish_1", 120, 80, fade(tang)});
    FishLook butterfly;
    butterfly.body = Hex(0xf5d547); butterfly.belly = Hex(0xfff0a0); butterfly.fin = Hex(0xe8b32a);
    butterfly.stripe = Hex(0x1d2438); butterfly.stripes = 1; butterfly.height = 0.82; butterfly.dorsal = 1.3;
    v.push_back({"BgFish/Fish_2", 100, 100, fade(butterfly)});
    FishLook sardine;
    sardine.body = Hex(0x8fa8c8); sardine.belly = Hex(0xe6eef8); sardine.fin = Hex(0x7f96b8); sardine.height = 0.3;
    sardine.dorsal = 0.5;
    v.push_back({"BgFish/Fish_3", 110, 48, fade(sardine)});
    FishLook angel;
    angel.body = Hex(0x8a5ae0); angel.belly = Hex(0xc6a8ff); angel.fin = Hex(0xf0a23a); angel.height = 0.78;
    angel.dorsal = 1.6; angel.stripe = Hex(0xf6e9ff); angel.stripes = 3;
    v.push_back({"BgFish/Fish_4", 110, 120, fade(angel)});
    FishLook puffer;
    puffer.body = Hex(0x4fc3b8); puffer.belly = Hex(0xd8f6ee); puffer.fin = Hex(0x3a9c92); puffer.height = 0.86;
    puffer.dorsal = 0.5;
    v.push_back({"BgFish/Fish_5", 90, 90, fade(puffer)});
    FishLook snapper;
    snapper.body = Hex(0xe2504a); snapper.belly = Hex(0xf6a08a); snapper.fin = Hex(0xd8443e); snapper.height = 0.5;
    v.push_back({"BgFish/Fish_6", 84, 54, fade(snapper)});
    return v;
}

// --- Menu, logos ---------------------------------------------------------------------------------

void TitleLogo(cairo_t* cr, double cx, double cy, double width, double height) {
    // A vortex swirl behind bubbly letters.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Four arms start a quarter turn apart and wind through 4.2 radians, about 240 degrees, while
    // the radius grows from 0.05 to 0.47 of the width. The flattening is applied to the y values
    // rather than through cairo_scale, so the stroke keeps the same thickness all along the arm.
    for (int arm = 0; arm < 4; ++arm) {
        cairo_new_path(cr);
        for (int k = 0; k <= 60; ++k) {
            const double t = k / 60.0;
            const double ang = arm * kPi / 2 + t * 4.2;
            const double rad = width * (0.05 + 0.42 * t);
            const double x = rad * std::cos(ang), y = (height / width) * 0.8 * rad * std::sin(ang);
            if (k == 0) cairo_move_to(cr, x, y);
            else cairo_line_to(cr, x, y);
        }
        SetColor(cr, Rgba{0.6, 1.0, 1.0, 0.22});
        cairo_set_line_width(cr, width * 0.02);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    TextStyle big;
    // FitTextSize returns at most the height-based size and goes smaller when the word would
    // exceed half the logo's width. Outline and shadow are derived from the result, so they shrink
    // with it.
    big.size = FitTextSize(cr, "ORB", height * 0.36, width * 0.5, true);
    big.fill = Hex(0xffd84a);
    big.outline = Hex(0x5a2a06);
    big.outlineWidth = big.size * 0.07;
    big.shadow = Rgba{0, 0.02, 0.1, 0.6};
    big.shadowDy = big.size * 0.08;
    DrawText(cr, "ORB", cx, cy - height * 0.2, big);
    // Copied from the first word, so it shares the bold face and the shadow, including the shadow
    // offset computed from the first word's size.
    TextStyle second = big;
    second.size = FitTextSize(cr, "VORTEX", height * 0.34, width * 0.84, true);
    second.fill = Hex(0x7ff2ff);
    second.outline = Hex(0x06305a);
    second.outlineWidth = second.size * 0.07;
    DrawText(cr, "VORTEX", cx, cy + height * 0.2, second);
    // Candy balls riding the swirl on both sides of the words.
    const double ballR = height * 0.09;
    // Indices into kBallColors, which must therefore hold at least nine entries. The spots below
    // are fractions of the logo's width and height, measured from its centre.
    const int colours[] = {2, 4, 6, 1, 3, 8};
    const double spots[][2] = {{-0.4, -0.3}, {-0.3, -0.05}, {-0.46, 0.1}, {0.4, -0.32}, {0.31, -0.08}, {0.46, 0.08}};
    for (int i = 0; i < 6; ++i)
        GlossySphere(cr, cx + width * spots[i][0], cy + height * spots[i][1], ballR * (i % 2 ? 0.75 : 1.0),
                     RefColor(kBallColors[static_cast<size_t>(colours[i])]));
}

// Uses the reef decor with its own brighter colours. Its theme stays out of Themes(), so it isn't
// registered as a level background.
void MenuBg(cairo_t* cr, DrawContext& ctx) {
    Theme th{Hex(0x3cc8d0), Hex(0x136a94), Hex(0x0a2352), 1.3, 0.8, Hex(0x0b2c4e), Hex(0x1b6a86), Theme::Reef};
    Background(cr, ctx, th);
}

void MenuTitle(cairo_t* cr, DrawContext& ctx) { TitleLogo(cr, ctx.width / 2.0, ctx.height / 2.0, ctx.width * 0.94, ctx.height * 0.94); }

// The variant picks the colour pair and must be 0, 1 or 2, since it indexes both arrays directly.
void StartButtonBg(cairo_t* cr, DrawContext& ctx, int variant) {
    const double w = ctx.width, h = ctx.height;
    const Rgba tops[] = {Hex(0x7af06a), Hex(0x4fd8ff), Hex(0xffc14a)};
    const Rgba bots[] = {Hex(0x24a03a), Hex(0x1a78c8), Hex(0xe0701c)};
    SoftShadow(cr, ctx.width, ctx.height, [&](cairo_t* k) { RoundedRect(k, 8, 10, w - 16, h - 18, (h - 18) / 2); cairo_fill(k); },
               0, 5, 5, Rgba{0, 0.02, 0.1, 0.6});
    RoundedRect(cr, 8, 6, w - 16, h - 18, (h - 18) / 2);
    // The final true keeps the path after the fill, so the darker outline can be stroked along the
    // same shape.
    FillVertical(cr, 6, h - 12, tops[variant], bots[variant], true);
    SetColor(cr, Darken(bots[variant], 0.5));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The gloss strip's corner radius, 0.19, is half its height of 0.38, which makes its ends
    // fully round.
    RoundedRect(cr, 22, 12, w - 44, (h - 18) * 0.38, (h - 18) * 0.19);
    SetColor(cr, Rgba{1, 1, 1, 0.35});
    cairo_fill(cr);
    for (int i = 0; i < 5; ++i)
        Bubble(cr, w * (0.12 + 0.18 * i) + ctx.rng.Range(-8, 8), h * ctx.rng.Range(0.45, 0.7), ctx.rng.Range(3, 6), 0.5);
}

void StudioLogo(cairo_t* cr, DrawContext& ctx) {
    const double w = ctx.width, h = ctx.height;
    Gradient3(cr, w, h, Hex(0x0a1c44), Hex(0x071434), Hex(0x030a1e));
    // Emblem: three waves in a circle.
    const double cx = w / 2, cy = h * 0.42, r = 110;
    SoftDot(cr, cx, cy, r * 1.7, Rgba{0.2, 0.7, 0.9, 0.25}, 0.2);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
    AddStop(p, 0, Hex(0x5fe6f0));
    AddStop(p, 1, Hex(0x1570b0));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r - 8, 0, 2 * kPi);
    // Keeps the waves inside the emblem, 8 px short of its edge. The restore after the loop lifts
    // the clip again, or the ring and the text would be cut off.
    cairo_clip(cr);
    for (int i = 0; i < 3; ++i) {
        const double y = cy - 20 + i * 34;
        cairo_new_path(cr);
        cairo_move_to(cr, cx - r, y);
        // Each wave is traced from left to right and closed along the bottom of the emblem. The
        // fills are translucent, so the lower waves are painted over the ones before them and the
        // colour deepens downward.
        for (int x = 0; x <= 2 * static_cast<int>(r); x += 4)
            cairo_line_to(cr, cx - r + x, y + 12 * std::sin(x * 0.045 + i * 1.3));
        cairo_line_to(cr, cx + r, cy + r);
        cairo_line_to(cr, cx - r, cy + r);
        cairo_close_path(cr);
        SetColor(cr, Rgba{0.02 + 0.02 * i, 0.1 + 0.05 * i, 0.3 + 0.03 * i, 0.55});
        cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    SetColor(cr, Hex(0xe8fbff));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    TextStyle t;
    t.size = 64;
    t.fill = Hex(0xe8fbff);
    t.shadow = Rgba{0, 0, 0, 0.5};
    t.shadowDy = 4;
    DrawText(cr, "MARLOWEN", cx, h * 0.66, t);
    // The style is reused for the second line; only size, weight and fill change, so the shadow
    // stays the same.
    t.size = 30;
    t.bold = false;
    t.fill = Hex(0x7fd8ee);
    DrawText(cr, "G  A  M  E  S", cx, h * 0.72, t);
}

// The title goes over the rays and bubbles, and the vignette comes last so that it darkens all of
// them towards the edges.
void GameLogo(cairo_t* cr, DrawContext& ctx) {
    const double w = ctx.width, h = ctx.height;
    Gradient3(cr, w, h, Hex(0x1689a8), Hex(0x0b3e72), Hex(0x050f2c));
    LightRays(cr, ctx, 1.0, 0.8);
    BubbleColumns(cr, ctx, 6, 0.5);
    TitleLogo(cr, w / 2, h * 0.45, w * 0.9, w * 0.42);
    Vignette(cr, w, h, 0.55);
}

// --- Level map ---------------------------------------------------------------------------------

constexpr int kMapSegments = 4;

// Blends between five colours across four equal spans. For t = 0.5, x is 2 and the result is
// exactly the third colour. At t = 1, x is 4; limiting i to 3 keeps i + 1 inside the array and the
// blend factor of 1 yields the last colour.
Rgba MapColorAt(double t) {  // t = 0 at the bottom of the whole map, 1 at the top
    const Rgba stops[] = {Hex(0x071a3e), Hex(0x0d3f6e), Hex(0x137aa0), Hex(0x2bb5c4), Hex(0x6fe4dc)};
    const double x = std::clamp(t, 0.0, 1.0) * 4;
    const int i = std::min(3, static_cast<int>(x));
    return Mix(stops[i], stops[i + 1], x - i);
}

// Segment 0 is the bottom of the map and the highest index its top, while y inside a picture still
// grows downward; this is why the formulas below subtract from seg + 1.
void MapSegment(cairo_t* cr, DrawContext& ctx, int seg) {
    const double w = ctx.width, h = ctx.height;
    // The gradient runs across all segments so that they join without a seam.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    for (int i = 0; i <= 8; ++i) {
        // The top edge of segment 0 (i = 0) and the bottom edge of segment 1 (i = 8) both give t =
        // 1 / 4 and so the same colour, which is what hides the join.
        const double t = (seg + 1 - i / 8.0) / kMapSegments;
        AddStop(p, i / 8.0, MapColorAt(t));
    }
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    // Only the top segment is near the surface, so only it gets light.
    if (seg == kMapSegments - 1) LightRays(cr, ctx, 1.0, 0.7);
    // Rocks and plants on both edges, kept clear of the joins.
    for (int side = 0; side < 2; ++side) {
        for (int k = 0; k < 3; ++k) {
            // In a 960 px picture the rock centres fall between 152 and 808, so a rock of up to 60
            // px half height doesn't reach the upper or lower edge, where it would be cut off at
            // the next segment.
            const double y = h * (0.2 + 0.3 * k) + ctx.rng.Range(-40, 40);
            const double x = side == 0 ? ctx.rng.Range(-30, 10) : w - ctx.rng.Range(-30, 10);
            // Uses the gradient's formula at the rock's own height, so the rock is a darker shade
            // of the water around it.
            const Rgba rock = Darken(MapColorAt((seg + 1 - y / h) / kMapSegments), 0.45);
            EllipsePath(cr, x, y, ctx.rng.Range(50, 90), ctx.rng.Range(36, 60));
            SetColor(cr, rock);
            cairo_fill(cr);
            // The two deeper segments get coral and the two upper ones kelp, each shifted from the
            // rock towards the middle of the map.
            if (seg < 2) {
                Coral(cr, ctx, x + (side == 0 ? 30 : -30), y - 20, ctx.rng.Range(80, 120),
                      Mix(rock, Hex(0xff7a8a), 0.3), 3);
            } else {
                KelpStrand(cr, ctx, x + (side == 0 ? 25 : -25), y, ctx.rng.Range(90, 150), Mix(rock, Hex(0x3f9a5a), 0.35));
            }
        }
    }
    // The sea floor belongs to the bottom segment alone.
    if (seg == 0) {
        Ridge(cr, ctx, 0.9, 14, Hex(0x0a2340), 4);
        Ridge(cr, ctx, 0.95, 8, Hex(0x143256), 5);
    }
    BubbleColumns(cr, ctx, 3, 0.4);
    Plankton(cr, ctx, 80, 0.3);
}

// An open clam holding a pearl: the level map's reward for three stars on a route's last level.
void PearlClam(cairo_t* cr, DrawContext& ctx) {
    const double w = ctx.width, h = ctx.height, cx = w / 2, base = h * 0.78;
    SoftDot(cr, cx, base + 4, w * 0.42, Rgba{0, 0.02, 0.1, 0.45}, 0.5);
    // The two halves: a fan of ribs, the upper one opened back.
    for (int half = 0; half < 2; ++half) {
        // The lower half is painted first, wide and shallow; the upper one is a little narrower,
        // starts 0.12 h higher and arches three times as far up.
        const double r = half == 0 ? w * 0.44 : w * 0.4;
        const double top = half == 0 ? base : base - h * 0.12;
        cairo_new_path(cr);
        cairo_move_to(cr, cx - r, top);
        cairo_curve_to(cr, cx - r, top - r * (half == 0 ? 0.35 : 1.05), cx + r, top - r * (half == 0 ? 0.35 : 1.05), cx + r, top);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, top - r, 0, top);
        AddStop(p, 0, half == 0 ? Hex(0xffb7c4) : Hex(0xffd3dc));
        AddStop(p, 1, half == 0 ? Hex(0xd9617e) : Hex(0xe98aa0));
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        SetColor(cr, Hex(0x8a2f4a));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        if (half == 1) {
            // Seven ribs fan out from the hinge, 0.06 * r apart at the bottom and 0.27 * r at the
            // top.
            for (int k = -3; k <= 3; ++k) {
                cairo_move_to(cr, cx + k * r * 0.06, top - 2);
                cairo_line_to(cr, cx + k * r * 0.27, top - r * 0.72);
            }
            SetColor(cr, Rgba{0.55, 0.18, 0.3, 0.45});
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
        }
    }
    // The pearl comes after both halves, so it rests in front of the opened shell; the warm glow
    // is then laid over it.
    GlossySphere(cr, cx, base - h * 0.14, w * 0.14, Hex(0xf4f1ff));
    SoftDot(cr, cx, base - h * 0.14, w * 0.3, Rgba{1, 0.97, 0.8, 0.35}, 0.2);
}

void LevelIcon(cairo_t* cr, DrawContext& ctx, int kind) {  // 0 normal, 1 grey, 2 current
    // Sizes and positions derive from the width alone, so the picture is expected to be square.
    const double c = ctx.width / 2.0, r = ctx.width * 0.42;
    Rgba body = kind == 1 ? Hex(0x5a6a88) : kind == 2 ? Hex(0xffc23a) : Hex(0x2fc7e0);
    SoftDot(cr, c, c + 5, r * 1.12, Rgba{0, 0.02, 0.1, 0.5}, 0.7);
    SphereStyle st;
    st.rimDark = 0.5;
    // The sphere's own highlight is off because the lens painted next would dim it; the bright arc
    // stroked after the lens takes its place.
    st.highlight = 0;
    GlossySphere(cr, c, c, r, body, st);
    // A soft darker lens behind the number in the upper half.
    cairo_save(cr);
    cairo_translate(cr, c, c - r * 0.22);
    // Squashes a unit circle into an ellipse of 0.7 by 0.42 of r. The gradient is set inside the
    // same transform, so it fades out exactly at the ellipse's edge.
    cairo_scale(cr, r * 0.7, r * 0.42);
    cairo_pattern_t* lens = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    AddStop(lens, 0, kind == 1 ? Rgba{0.08, 0.1, 0.2, 0.45} : Rgba{0.02, 0.1, 0.3, 0.4});
    AddStop(lens, 1, Rgba{0.02, 0.1, 0.3, 0});
    cairo_set_source(cr, lens);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(lens);
    cairo_restore(cr);
    cairo_new_path(cr);
    // Angles run clockwise from the right, with pi at the left and 1.5 pi at the top, so this arc
    // lies at the upper left.
    cairo_arc(cr, c, c, r * 0.82, 1.12 * kPi, 1.42 * kPi);
    SetColor(cr, Rgba{1, 1, 1, kind == 1 ? 0.35 : 0.7});
    cairo_set_line_width(cr, r * 0.1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_new_path(cr);
    // The radius is reduced by half the line width, so the outer edge of the ring falls exactly on
    // r.
    cairo_arc(cr, c, c, r - 1.5, 0, 2 * kPi);
    SetColor(cr, kind == 1 ? Hex(0x9aa6bb) : kind == 2 ? Hex(0xfff3c0) : Hex(0xd8fbff));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    if (kind == 1) {
        // Padlock in the lower half.
        const double lx = c, ly = c + r * 0.38;
        cairo_new_path(cr);
        cairo_arc(cr, lx, ly - 6, 6, kPi, 2 * kPi);
        SetColor(cr, Hex(0xc8d0dc));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // The body is drawn after the shackle and covers its lower ends.
        RoundedRect(cr, lx - 9, ly - 6, 18, 14, 3);
        SetColor(cr, Hex(0xe2e8f0));
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_arc(cr, lx, ly, 2, 0, 2 * kPi);
        SetColor(cr, Hex(0x3a4458));
        cairo_fill(cr);
    } else if (kind == 2) {
        FishLook f = ClownFishLook();
        cairo_save(cr);
        // DrawFish takes no position, so the origin is moved to where the fish belongs; the
        // restore puts it back.
        cairo_translate(cr, c, c + r * 0.42);
        DrawFish(cr, r * 0.85, f);
        cairo_restore(cr);
    } else {
        for (int i = 0; i < 3; ++i)
            Bubble(cr, c - r * 0.3 + i * r * 0.3, c + r * 0.45 - (i % 2) * 4, 3 + i % 2, 0.8);
    }
}

// Stars fill from the left: filled = 2 gives two gold ones and a dark one, 0 leaves all three
// dark. The middle star is larger and sits higher than its neighbours.
void StarsRow(cairo_t* cr, DrawContext& ctx, int filled) {
    const double h = ctx.height;
    for (int i = 0; i < 3; ++i) {
        const double x = ctx.width * (0.2 + 0.3 * i), y = h * (i == 1 ? 0.45 : 0.55);
        const double r = h * (i == 1 ? 0.46 : 0.4);
        StarPath(cr, x, y + 1.5, r, r * 0.48, 5);
        SetColor(cr, Rgba{0, 0.02, 0.1, 0.5});
        cairo_fill(cr);
        StarPath(cr, x, y, r, r * 0.48, 5);
        // Both branches fill with the path preserved and leave the outline colour set, because the
        // shared stroke below uses that path and that colour.
        if (i < filled) {
            cairo_pattern_t* p = cairo_pattern_create_linear(0, y - r, 0, y + r);
            AddStop(p, 0, Hex(0xfff0a0));
            AddStop(p, 0.5, Hex(0xffc531));
            AddStop(p, 1, Hex(0xe08a10));
            cairo_set_source(cr, p);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(p);
            SetColor(cr, Hex(0x8a4a06));
        } else {
            SetColor(cr, Hex(0x2a3a5c));
            cairo_fill_preserve(cr);
            SetColor(cr, Hex(0x6a7fa8));
        }
        cairo_set_line_width(cr, 1.5);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
}

void CurLevelGlow(cairo_t* cr, DrawContext& ctx) {
    const double c = ctx.width / 2.0;
    cairo_save(cr);
    cairo_translate(cr, c, c);
    for (int i = 0; i < 12; ++i) {
        // The rotation adds up: twelve turns of 30 degrees make a full circle. Each ray and its
        // gradient are set in the turned coordinates, so the fade follows the ray outward.
        cairo_rotate(cr, kPi / 6);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, -c * 0.14, -c);
        cairo_line_to(cr, c * 0.14, -c);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, -c);
        AddStop(p, 0, Rgba{1, 0.9, 0.5, 0.5});
        AddStop(p, 1, Rgba{1, 0.9, 0.5, 0});
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    cairo_restore(cr);
    SoftDot(cr, c, c, c * 0.75, Rgba{1, 0.88, 0.45, 0.7}, 0.45);
}

void ChallengeSign(cairo_t* cr, DrawContext& ctx) {
    const double w = ctx.width, h = ctx.height;
    // A pennant on a pole, carrying three stars.
    cairo_new_path(cr);
    cairo_move_to(cr, 8, h - 4);
    cairo_line_to(cr, 8, 6);
    SetColor(cr, Hex(0xc9953b));
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 10, 8);
    cairo_curve_to(cr, w * 0.5, 2, w * 0.7, 16, w - 4, 12);
    // Steps back in to 0.78 of the width before going out again, which cuts the pennant's
    // swallowtail.
    cairo_line_to(cr, w * 0.78, h * 0.34);
    cairo_line_to(cr, w - 4, h * 0.56);
    cairo_curve_to(cr, w * 0.7, h * 0.6, w * 0.5, h * 0.48, 10, h * 0.54);
    cairo_close_path(cr);
    FillVertical(cr, 4, h * 0.6, Hex(0xff5a6e), Hex(0xc22a45), true);
    SetColor(cr, Hex(0x6a1022));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i) {
        StarPath(cr, 22 + i * 13, h * 0.3, 6, 2.6, 5);
        SetColor(cr, Hex(0xffe066));
        cairo_fill(cr);
    }
}

void SplitLine(cairo_t* cr, DrawContext& ctx) {
    const double w = ctx.width, h = ctx.height, y = h / 2;
    // A rope of pearls across the map, open in the middle where the gate's badge sits.
    for (int x = 10; x < w - 10; x += 14) {
        // At a width of 640 the pearls stop at x = 248 and resume at 402. This clears the badge
        // plate drawn by GateBadge, which reaches 66 px to either side of its centre.
        if (std::fabs(x - w / 2) < 70) continue;
        GlossySphere(cr, x, y + 2 * std::sin(x * 0.05), 4.5, Hex(0xe8eef8), SphereStyle{0.4, 0.3, 0.9, 0.2, false});
    }
}

// The closed gate's badge: a lock on the left, a star on the right, the stars still needed between.
void GateBadge(cairo_t* cr, DrawContext& ctx) {
    const double w = ctx.width, h = ctx.height, y = h / 2;
    RoundedRect(cr, w / 2 - 66, y - 24, 132, 48, 24);
    FillVertical(cr, y - 24, y + 24, Hex(0x1d5d8f), Hex(0x0c2d5a), true);
    SetColor(cr, Hex(0x7fe3f0));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // The lock's body ends 26 px left of the centre and the star begins 31 px right of it. The
    // space between them stays empty here, since the number isn't part of the picture.
    const double lx = w / 2 - 36, ly = y + 3;
    cairo_new_path(cr);
    cairo_arc(cr, lx, ly - 7, 7, kPi, 2 * kPi);
    SetColor(cr, Hex(0xdfe6f2));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    RoundedRect(cr, lx - 10, ly - 7, 20, 16, 3);
    FillVertical(cr, ly - 7, ly + 9, Hex(0xffe08a), Hex(0xd0901e));
    StarPath(cr, w / 2 + 42, y, 11, 4.6, 5);
    SetColor(cr, Hex(0xffd447));
    cairo_fill(cr);
}

void PadLock(cairo_t* cr, DrawContext& ctx) {
    const double w = ctx.width, h = ctx.height, c = w / 2;
    cairo_new_path(cr);
    cairo_arc(cr, c, h * 0.42, w * 0.22, kPi, 2 * kPi);
    // The arc ends on the right, so this line continues into the right leg; the left leg needs its
    // own move_to. Both legs end at 0.5 h, below the body's upper edge at 0.42 h, and the body is
    // painted over them.
    cairo_line_to(cr, c + w * 0.22, h * 0.5);
    cairo_move_to(cr, c - w * 0.22, h * 0.42);
    cairo_line_to(cr, c - w * 0.22, h * 0.5);
    SetColor(cr, Hex(0xc8d2e0));
    cairo_set_line_width(cr, w * 0.1);
    cairo_stroke(cr);
    SoftShadow(cr, ctx.width, ctx.height, [&](cairo_t* k) { RoundedRect(k, w * 0.18, h * 0.44, w * 0.64, h * 0.46, w * 0.1); cairo_fill(k); },
               0, 2, 2, Rgba{0, 0.02, 0.1, 0.5});
    RoundedRect(cr, w * 0.18, h * 0.42, w * 0.64, h * 0.46, w * 0.1);
    FillVertical(cr, h * 0.42, h * 0.88, Hex(0xffe58a), Hex(0xc98418), true);
    SetColor(cr, Hex(0x6a3c08));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, c, h * 0.6, w * 0.07, 0, 2 * kPi);
    SetColor(cr, Hex(0x5a3408));
    cairo_fill(cr);
    // The slot below the round keyhole is filled with the colour already set for the circle.
    cairo_rectangle(cr, c - w * 0.025, h * 0.6, w * 0.05, h * 0.14);
    cairo_fill(cr);
}

void RouteDot(cairo_t* cr, DrawContext& ctx) {
    const double c = ctx.width / 2.0;
    // One pixel is left free around the sphere so its smooth edge isn't cut off; the 14 px picture
    // holds a radius of 6.
    GlossySphere(cr, c, c, c - 1, Hex(0xd8f6ff), SphereStyle{0.35, 0.3, 0.9, 0.2, false});
}

}  // namespace

// Adds each picture under its path, with its size in pixels and a function that draws it. The
// functions run later, when a picture is rendered, so whatever they need from here has to be
// captured by value.
void RegisterSceneArt(AssetRegistry& reg) {
    for (const auto& t : Themes()) {
        // Copied so that the lambda holds its own theme; the vector returned by Themes() is gone
        // once this loop ends.
        const Theme th = t.theme;
        reg.Add(std::string("Backgrounds/") + t.name, kScreenW, kScreenH,
                [th](cairo_t* cr, DrawContext& ctx) { Background(cr, ctx, th); });
    }
    // Draws the shafts alone, without any water behind them, so the picture can be laid over
    // others.
    reg.Add("Backgrounds/LightRays", kScreenW, kScreenH,
            [](cairo_t* cr, DrawContext& ctx) { LightRays(cr, ctx, 1.6, 0.9); });
    reg.Add("Backgrounds/Plankton", 512, 256, [](cairo_t* cr, DrawContext& ctx) { Plankton(cr, ctx, 140, 0.6); });
    reg.Add("Backgrounds/BubbleColumn", 96, 480, [](cairo_t* cr, DrawContext& ctx) {
        double y = ctx.height - 12;
        while (y > 8) {
            const double r = ctx.rng.Range(3, 9);
            Bubble(cr, ctx.width / 2.0 + ctx.rng.Range(-22, 22), y, r, 0.8);
            // The step is the bubble's own diameter plus a gap of 10 to 34 px. Sideways, 22 px of
            // drift plus a radius below 9 stays well inside the 96 px width.
            y -= r * 2 + ctx.rng.Range(10, 34);
        }
    });
    for (const auto& f : BgFishes()) {
        const FishLook look = f.look;
        const int w = f.w;
        reg.Add(f.name, f.w, f.h, [look, w](cairo_t* cr, DrawContext& ctx) {
            // Puts the fish in the middle of its picture; at 0.9 of the width it leaves a small
            // margin at both ends.
            cairo_translate(cr, ctx.width / 2.0, ctx.height / 2.0);
            DrawFish(cr, w * 0.9, look);
        });
    }

    reg.Add("Menu/MenuBg", kScreenW, kScreenH, MenuBg);
    reg.Add("Menu/Title", 600, 280, MenuTitle);
    // Three variants, matching the number of colours in StartButtonBg.
    for (int i = 0; i < 3; ++i)
        reg.Add("Menu/StartBtnBg_" + std::to_string(i), 320, 120,
                [i](cairo_t* cr, DrawContext& ctx) { StartButtonBg(cr, ctx, i); });
    reg.Add("Logo/Studio", kScreenW, kScreenH, StudioLogo);
    reg.Add("Logo/Game", kScreenW, kScreenH, GameLogo);

    // The number in the path counts from the bottom of the map upward.
    for (int s = 0; s < kMapSegments; ++s)
        reg.Add("LevelMap/MapBg_" + std::to_string(s), kScreenW, kScreenH,
                [s](cairo_t* cr, DrawContext& ctx) { MapSegment(cr, ctx, s); });
    reg.Add("LevelMap/LevelIcon_Normal", 96, 96, [](cairo_t* cr, DrawContext& ctx) { LevelIcon(cr, ctx, 0); });
    reg.Add("LevelMap/LevelIcon_Grey", 96, 96, [](cairo_t* cr, DrawContext& ctx) { LevelIcon(cr, ctx, 1); });
    reg.Add("LevelMap/LevelIcon_Current", 96, 96, [](cairo_t* cr, DrawContext& ctx) { LevelIcon(cr, ctx, 2); });
    // Four pictures, for zero to three earned stars.
    for (int n = 0; n <= 3; ++n)
        reg.Add("LevelMap/Stars_" + std::to_string(n), 96, 32,
                [n](cairo_t* cr, DrawContext& ctx) { StarsRow(cr, ctx, n); });
    reg.Add("LevelMap/CurLevelGlow", 160, 160, CurLevelGlow);
    reg.Add("LevelMap/Challenge3Stars", 72, 72, ChallengeSign);
    reg.Add("LevelMap/PearlClam", 72, 72, PearlClam);
    reg.Add("LevelMap/SplitLine", kScreenW, 72, SplitLine);
    reg.Add("LevelMap/GateBadge", 140, 56, GateBadge);
    reg.Add("LevelMap/Lock", 64, 64, PadLock);
    reg.Add("LevelMap/RouteDot", 14, 14, RouteDot);
}

}  // namespace assetgen
