// Colour symbols: one shape per ball colour, drawn on the ball so that colours can be told apart by
// shape alone. Shapes are chosen to stay distinct at the 40 px ball size: no two share an outline,
// and each fills a similar area so none reads as "bigger".
#include <cmath>

#include "ArtCommon.h"

namespace assetgen {

namespace {

void TrianglePath(cairo_t* cr, double cx, double cy, double r) {
    for (int i = 0; i < 3; ++i) {
        const double a = -kPi / 2 + i * 2 * kPi / 3;
        (i == 0 ? cairo_move_to : cairo_line_to)(cr, cx + r * std::cos(a), cy + 0.12 * r + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void HeartPath(cairo_t* cr, double cx, double cy, double r) {
    const double top = cy - 0.35 * r;
    cairo_move_to(cr, cx, cy + 0.85 * r);
    cairo_curve_to(cr, cx - 1.15 * r, cy + 0.05 * r, cx - 0.85 * r, top - 0.75 * r, cx, top);
    cairo_curve_to(cr, cx + 0.85 * r, top - 0.75 * r, cx + 1.15 * r, cy + 0.05 * r, cx, cy + 0.85 * r);
    cairo_close_path(cr);
}

void DiamondPath(cairo_t* cr, double cx, double cy, double r) {
    cairo_move_to(cr, cx, cy - r);
    cairo_line_to(cr, cx + 0.72 * r, cy);
    cairo_line_to(cr, cx, cy + r);
    cairo_line_to(cr, cx - 0.72 * r, cy);
    cairo_close_path(cr);
}

void StarShape(cairo_t* cr, double cx, double cy, double r) { StarPath(cr, cx, cy + 0.06 * r, 1.05 * r, 0.45 * r, 5); }

void CrescentPath(cairo_t* cr, double cx, double cy, double r) {
    // Outer arc of a disc, inner arc of a second disc shifted to the right.
    const double d = 0.5 * r;
    const double ri = 0.78 * r;
    // Where the two circles meet.
    const double x = (r * r - ri * ri + d * d) / (2 * d);
    const double y = std::sqrt(std::max(0.0, r * r - x * x));
    const double a0 = std::atan2(-y, x), a1 = std::atan2(y, x);
    const double b0 = std::atan2(y, x - d), b1 = std::atan2(-y, x - d);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, a1, a0 + 2 * kPi);
    cairo_arc_negative(cr, cx + d, cy, ri, b1, b0);
    cairo_close_path(cr);
}

void DropPath(cairo_t* cr, double cx, double cy, double r) {
    const double rb = 0.62 * r, by = cy + 0.3 * r;
    cairo_move_to(cr, cx, cy - r);
    cairo_curve_to(cr, cx + 0.2 * r, cy - 0.55 * r, cx + rb, by - 0.6 * rb, cx + rb, by);
    cairo_arc(cr, cx, by, rb, 0, kPi);
    cairo_curve_to(cr, cx - rb, by - 0.6 * rb, cx - 0.2 * r, cy - 0.55 * r, cx, cy - r);
    cairo_close_path(cr);
}

void SquarePath(cairo_t* cr, double cx, double cy, double r) {
    const double h = 0.72 * r;
    RoundedRect(cr, cx - h, cy - h, 2 * h, 2 * h, 0.18 * r);
}

void RingPath(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, 0.85 * r, 0, 2 * kPi);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, 0.42 * r, 2 * kPi, 0);
}

void PlusPath(cairo_t* cr, double cx, double cy, double r) {
    const double a = 0.9 * r, w = 0.32 * r;
    cairo_move_to(cr, cx - w, cy - a);
    cairo_line_to(cr, cx + w, cy - a);
    cairo_line_to(cr, cx + w, cy - w);
    cairo_line_to(cr, cx + a, cy - w);
    cairo_line_to(cr, cx + a, cy + w);
    cairo_line_to(cr, cx + w, cy + w);
    cairo_line_to(cr, cx + w, cy + a);
    cairo_line_to(cr, cx - w, cy + a);
    cairo_line_to(cr, cx - w, cy + w);
    cairo_line_to(cr, cx - a, cy + w);
    cairo_line_to(cr, cx - a, cy - w);
    cairo_line_to(cr, cx - w, cy - w);
    cairo_close_path(cr);
}

void CloverPath(cairo_t* cr, double cx, double cy, double r) {
    const double off = 0.44 * r, rp = 0.46 * r;
    for (int i = 0; i < 4; ++i) {
        const double a = i * kPi / 2;
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + off * std::cos(a), cy + off * std::sin(a), rp, 0, 2 * kPi);
    }
}

void CrossPath(cairo_t* cr, double cx, double cy, double r) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, kPi / 4);
    PlusPath(cr, 0, 0, r);
    cairo_restore(cr);
}

}  // namespace

void ColourSymbol(cairo_t* cr, double cx, double cy, double r, int colourIndex, bool lightBody) {
    using PathFn = void (*)(cairo_t*, double, double, double);
    // Index = colour enumeration value; Rand (0) has no symbol.
    static constexpr PathFn kPaths[] = {nullptr,      TrianglePath, HeartPath, DiamondPath, StarShape,
                                        CrescentPath, DropPath,     SquarePath, RingPath,   CloverPath,
                                        CrossPath};
    if (colourIndex <= 0 || colourIndex >= static_cast<int>(std::size(kPaths))) return;
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    kPaths[colourIndex](cr, cx, cy, r);
    const Rgba fill = lightBody ? Rgba{0.05, 0.08, 0.2, 0.92} : Rgba{1, 1, 1, 0.95};
    const Rgba edge = lightBody ? Rgba{1, 1, 1, 0.7} : Rgba{0.03, 0.05, 0.15, 0.8};
    // The edge is stroked first and the fill laid over it, so overlapping petals show no seams.
    SetColor(cr, edge);
    cairo_set_line_width(cr, std::max(1.2, r * 0.22));
    cairo_stroke_preserve(cr);
    SetColor(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace assetgen
