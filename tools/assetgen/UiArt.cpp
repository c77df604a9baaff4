// Interface art: panels, buttons and their pictograms, stars, item icons, badges, the shop
// window, result screens, compliments and the curtain mask.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ArtCommon.h"
#include "AssetRegistry.h"

namespace assetgen {

namespace {

// --- Panels ------------------------------------------------------------------------------------

void Panel(cairo_t* cr, DrawContext& ctx, const Rgba& top, const Rgba& bottom, const Rgba& rim, double radius) {
    // The 12-pixel margin m keeps the body away from the image edge so the shadow has room to
    // fade. At 580 by 760 the body drawn below spans x 12 to 568 and y 8 to 744.
    const double w = ctx.width, h = ctx.height, m = 12;
    SoftShadow(cr, ctx.width, ctx.height, [&](cairo_t* k) { RoundedRect(k, m, m + 2, w - 2 * m, h - 2 * m - 2, radius); cairo_fill(k); },
               0, 6, 6, Rgba{0, 0.02, 0.08, 0.6});
    // The body sits 4 pixels above the margin. The fill must leave this path in place, because the
    // dark outline further down strokes it without building a new one.
    RoundedRect(cr, m, m - 4, w - 2 * m, h - 2 * m, radius);
    FillVertical(cr, m, h - m, top, bottom, true);
    SetColor(cr, Darken(bottom, 0.6));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The rim is inset by 5 pixels and its radius shrinks by the same 5, so its corner arcs share
    // their centres with the body's arcs and the gap stays even. The sheen below does the same
    // with 7, so radius has to be greater than 7.
    RoundedRect(cr, m + 5, m + 1, w - 2 * m - 10, h - 2 * m - 10, radius - 5);
    SetColor(cr, WithAlpha(rim, 0.9));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // Glassy upper sheen.
    cairo_save(cr);
    RoundedRect(cr, m + 7, m + 3, w - 2 * m - 14, h - 2 * m - 14, radius - 7);
    // The clip confines both the sheen and the bubbles to the inside of the panel. The paint call
    // would otherwise cover the whole image, and bubbles near the edge would spill over the rim.
    cairo_clip(cr);
    // The sheen fades out over 35 percent of the height but at most 160 pixels: a 280-pixel panel
    // gets 98, a 760-pixel one gets 160 instead of 266. Past the last stop the gradient continues
    // with fully transparent white, so painting the rest of the panel changes nothing.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, m, 0, m + std::min(160.0, h * 0.35));
    AddStop(p, 0, Rgba{1, 1, 1, 0.16});
    AddStop(p, 1, Rgba{1, 1, 1, 0});
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    // Faint bubbles in the corners.
    for (int i = 0; i < 10; ++i) {
        // The first five bubbles go to the left corner and the other five to the right. At width
        // 580 that is x 26 to 82 and x 498 to 554. Position and radius come from ctx.rng in
        // sequence, so an extra draw here shifts every bubble after it.
        const double x = i < 5 ? ctx.rng.Range(m + 14, m + 70) : ctx.rng.Range(w - m - 70, w - m - 14);
        const double y = ctx.rng.Range(h - m - 90, h - m - 20);
        cairo_new_path(cr);
        cairo_arc(cr, x, y, ctx.rng.Range(2, 6), 0, 2 * kPi);
        SetColor(cr, Rgba{0.8, 1, 1, 0.2});
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    // The clip has to end before the pearls. With radius 36 the clip's corner arc has radius 29
    // around (48, 44), while the top left pearl at (26, 22) is about 31 away from that point and
    // would be cut. That distance also puts it right on the rim line.
    cairo_restore(cr);
    // Pearls at the corners.
    const double cxs[] = {m + 14, w - m - 14}, cys[] = {m + 10, h - m - 18};
    for (double x : cxs)
        for (double y : cys) GlossySphere(cr, x, y, 5, Hex(0xeaf4ff), SphereStyle{0.35, 0.3, 0.9, 0.2, false});
}

// The fixed pixel margins and radius in Panel give the same corners at any registered size, which
// is why one function can serve the large, medium and small panels as well as the task pages.
void StandardPanel(cairo_t* cr, DrawContext& ctx) { Panel(cr, ctx, pal::PanelTop, pal::PanelBottom, pal::PanelRim, 36); }

// The plate is a pill: its corner radius is half of its height. At height 96 the body is 74 high
// with radius 37, and the gloss strip on top is about 26.6 high with radius 13.3, so its ends are
// half circles too.
void HeaderPlate(cairo_t* cr, DrawContext& ctx) {
    const double w = ctx.width, h = ctx.height;
    SoftShadow(cr, ctx.width, ctx.height, [&](cairo_t* k) { RoundedRect(k, 10, 12, w - 20, h - 22, (h - 22) / 2); cairo_fill(k); },
               0, 4, 4, Rgba{0, 0.02, 0.1, 0.55});
    RoundedRect(cr, 10, 8, w - 20, h - 22, (h - 22) / 2);
    FillVertical(cr, 8, h - 14, Hex(0xffe27a), Hex(0xe09224), true);
    SetColor(cr, Hex(0x7a4208));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    RoundedRect(cr, 24, 13, w - 48, (h - 22) * 0.36, (h - 22) * 0.18);
    SetColor(cr, Rgba{1, 1, 1, 0.4});
    cairo_fill(cr);
}

// The bar runs edge to edge and stops 14 pixels above the image bottom. That last strip holds a
// gradient shadow, drawn by hand because it only falls downwards. At height 130 the bar ends at
// 116 and the shadow fills 116 to 130.
void TopPanel(cairo_t* cr, DrawContext& ctx) {
    const double w = ctx.width, h = ctx.height;
    cairo_rectangle(cr, 0, 0, w, h - 14);
    FillVertical(cr, 0, h - 14, Rgba{0.03, 0.1, 0.26, 0.92}, Rgba{0.05, 0.2, 0.4, 0.88});
    cairo_pattern_t* sh = cairo_pattern_create_linear(0, h - 14, 0, h);
    AddStop(sh, 0, Rgba{0, 0.02, 0.08, 0.5});
    AddStop(sh, 1, Rgba{0, 0.02, 0.08, 0});
    cairo_set_source(cr, sh);
    cairo_rectangle(cr, 0, h - 14, w, 14);
    cairo_fill(cr);
    cairo_pattern_destroy(sh);
    cairo_new_path(cr);
    // The bright line is centred 1 pixel above the bar's end. Being 3 wide, it covers the seam
    // between bar and shadow. It is a separate line rather than an outline, so the sides and top
    // of the screen-wide bar get no border.
    cairo_move_to(cr, 0, h - 15);
    cairo_line_to(cr, w, h - 15);
    SetColor(cr, Hex(0x7fe3f0, 0.85));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_rectangle(cr, 0, 0, w, (h - 14) * 0.45);
    SetColor(cr, Rgba{1, 1, 1, 0.05});
    cairo_fill(cr);
}

void DownPanel(cairo_t* cr, DrawContext& ctx) {
    const double w = ctx.width, h = ctx.height;
    // Rises from the bottom edge with a gentle hump in the middle for the launcher.
    auto shape = [&](cairo_t* k) {
        cairo_new_path(k);
        cairo_move_to(k, 0, h);
        cairo_line_to(k, 0, 40);
        // The control points share the height of the curve ends they belong to, 40 at the shoulder
        // and 14 at the crest. The tangents are therefore level there, and the hump meets the flat
        // shoulders and its own mirrored half without a kink.
        cairo_curve_to(k, w * 0.3, 40, w * 0.36, 14, w * 0.5, 14);
        cairo_curve_to(k, w * 0.64, 14, w * 0.7, 40, w, 40);
        cairo_line_to(k, w, h);
        cairo_close_path(k);
    };
    // The shape is built twice by the same lambda, once on the shadow's context and once on cr, so
    // shadow and body can't drift apart. The negative offset throws the shadow upwards, since the
    // panel stands on the bottom edge of the image.
    SoftShadow(cr, ctx.width, ctx.height, [&](cairo_t* k) { shape(k); cairo_fill(k); }, 0, -3, 5, Rgba{0, 0.02, 0.08, 0.55});
    shape(cr);
    FillVertical(cr, 14, h, Rgba{0.06, 0.22, 0.42, 0.92}, Rgba{0.02, 0.07, 0.2, 0.96}, true);
    SetColor(cr, Hex(0x7fe3f0, 0.85));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (int i = 0; i < 14; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, ctx.rng.Range(10, w - 10), ctx.rng.Range(60, h - 10), ctx.rng.Range(2, 5), 0, 2 * kPi);
        SetColor(cr, Rgba{0.8, 1, 1, 0.14});
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
}

// A rounded box with a triangular tail underneath. With tailLeft the tail's base is 54 to 86 and
// its tip leans out to x 48. Without it the tail is centred, so at width 380 the base is 174 to
// 206 with the tip at 190.
void SpeechBubble(cairo_t* cr, DrawContext& ctx, bool tailLeft) {
    const double w = ctx.width, h = ctx.height, tail = 22;
    auto shape = [&](cairo_t* k) {
        RoundedRect(k, 8, 6, w - 16, h - tail - 10, 24);
        cairo_new_sub_path(k);
        const double tx = tailLeft ? 70 : w / 2;
        // The tail's base lies 2 pixels above the box's bottom edge: at height 130 the box ends at
        // 104 and the tail starts at 102. The overlap ties the two shapes together, and the tip
        // ends 6 pixels above the image bottom.
        cairo_move_to(k, tx - 16, h - tail - 6);
        cairo_line_to(k, tx + (tailLeft ? -22 : 0), h - 6);
        cairo_line_to(k, tx + 16, h - tail - 6);
        cairo_close_path(k);
    };
    SoftShadow(cr, ctx.width, ctx.height, [&](cairo_t* k) { shape(k); cairo_fill(k); }, 0, 3, 4, Rgba{0, 0.02, 0.1, 0.5});
    shape(cr);
    FillVertical(cr, 6, h - 6, Hex(0xfdfdf4), Hex(0xd8eef6), true);
    SetColor(cr, Hex(0x1d5d8f));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void Hand(cairo_t* cr, DrawContext& ctx) {
    const double w = ctx.width;
    cairo_save(cr);
    // The outline below is written for a 96 by 112 image and scaled by width alone, line widths
    // included. Another size has to keep that ratio, or the wrist, which reaches y 106, may be cut
    // off.
    cairo_scale(cr, w / 96.0, w / 96.0);
    auto shape = [](cairo_t* k) {
        cairo_new_path(k);
        cairo_move_to(k, 38, 8);
        cairo_curve_to(k, 38, 2, 50, 2, 50, 8);
        cairo_line_to(k, 50, 44);
        cairo_curve_to(k, 56, 38, 64, 42, 64, 48);
        cairo_curve_to(k, 70, 44, 78, 48, 78, 54);
        cairo_curve_to(k, 84, 52, 90, 56, 90, 62);
        cairo_line_to(k, 90, 82);
        cairo_curve_to(k, 90, 98, 78, 106, 64, 106);
        cairo_line_to(k, 52, 106);
        cairo_curve_to(k, 40, 106, 34, 100, 28, 90);
        cairo_line_to(k, 14, 66);
        cairo_curve_to(k, 10, 58, 20, 52, 26, 58);
        cairo_line_to(k, 38, 70);
        cairo_close_path(k);
    };
    shape(cr);
    FillVertical(cr, 0, 106, Hex(0xfff1e0), Hex(0xf2c9a4), true);
    SetColor(cr, Hex(0x5a3018));
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 50, 48);
    cairo_line_to(cr, 50, 60);
    // Each move_to starts a separate finger line, so the three creases can share one stroke. They
    // keep the outline's brown, which is still the current source colour.
    cairo_move_to(cr, 64, 50);
    cairo_line_to(cr, 64, 62);
    cairo_move_to(cr, 78, 56);
    cairo_line_to(cr, 78, 66);
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The inset of 1.5 leaves room for the rim: its 2-pixel line reaches 1 pixel outwards and so stays
// half a pixel inside the image. The radius is half the body height, which gives round ends at any
// size, such as 20.5 for a 44-pixel image.
void Pill(cairo_t* cr, DrawContext& ctx, const Rgba& top, const Rgba& bottom, const Rgba& rim) {
    const double w = ctx.width, h = ctx.height;
    RoundedRect(cr, 1.5, 1.5, w - 3, h - 3, (h - 3) / 2);
    FillVertical(cr, 0, h, top, bottom, true);
    SetColor(cr, rim);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    RoundedRect(cr, 6, 4, w - 12, (h - 6) * 0.4, (h - 6) * 0.2);
    SetColor(cr, Rgba{1, 1, 1, 0.18});
    cairo_fill(cr);
}

// The gradient runs along the width rather than the height, so the colour turns from cyan at the
// left to green at the right. It is registered at the same 400 by 24 as the progress background,
// and its 1-pixel inset roughly matches that pill's outline.
void ProgressFill(cairo_t* cr, DrawContext& ctx) {
    const double w = ctx.width, h = ctx.height;
    RoundedRect(cr, 1, 1, w - 2, h - 2, (h - 2) / 2);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    AddStop(p, 0, Hex(0x2fd6e8));
    AddStop(p, 1, Hex(0x7af06a));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    RoundedRect(cr, 4, 2, w - 8, h * 0.4, h * 0.2);
    SetColor(cr, Rgba{1, 1, 1, 0.45});
    cairo_fill(cr);
}

// cairo_paint covers the whole surface and needs no path or size, so the context argument stays
// unnamed and the same function serves any image size.
void WhiteSquare(cairo_t* cr, DrawContext&) {
    SetColor(cr, Rgba{1, 1, 1, 1});
    cairo_paint(cr);
}

// Draws count wedges that fade towards the edge, with a bright dot on top to hide where their
// points meet. The image is taken to be square, as only the width is used.
void Rays(cairo_t* cr, DrawContext& ctx, const Rgba& col, int count) {
    const double c = ctx.width / 2.0;
    cairo_save(cr);
    cairo_translate(cr, c, c);
    for (int i = 0; i < count; ++i) {
        // The rotation adds up from ray to ray, so every wedge is built pointing straight up. With
        // 16 rays the step is 22.5 degrees.
        cairo_rotate(cr, 2 * kPi / count);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        // The wedge reaches 0.45 of half a step to either side. With 16 rays that is about 5.1
        // degrees each way, so a ray is some 10 degrees wide and a gap of about 12 degrees remains
        // before the next.
        cairo_arc(cr, 0, 0, c, -kPi / 2 - kPi / count * 0.45, -kPi / 2 + kPi / count * 0.45);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, c);
        AddStop(p, 0, WithAlpha(col, 0.7));
        AddStop(p, 1, WithAlpha(col, 0));
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    // The restore brings back image coordinates, and the central dot below depends on that: it is
    // placed at (c, c), which under the moved origin would be the bottom right corner.
    cairo_restore(cr);
    SoftDot(cr, c, c, c * 0.5, WithAlpha(Lighten(col, 0.4), 0.8), 0.3);
}

// --- Pictograms (drawn in a unit box centred on the origin, white) -----------------------------

using Glyph = std::function<void(cairo_t*)>;

// Glyph functions share a contract: coordinates run from about -0.4 to 0.4 with y pointing down,
// and position and size come from the caller's transform. DrawGlyph runs a glyph twice, for the
// shadow and for the picture, so a glyph must draw the same thing on each call and keep no state.
void GlyphArrowLeft(cairo_t* cr) {
    cairo_move_to(cr, -0.34, 0);
    cairo_line_to(cr, 0.02, -0.32);
    cairo_line_to(cr, 0.02, -0.14);
    cairo_line_to(cr, 0.34, -0.14);
    cairo_line_to(cr, 0.34, 0.14);
    cairo_line_to(cr, 0.02, 0.14);
    cairo_line_to(cr, 0.02, 0.32);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void GlyphHome(cairo_t* cr) {
    cairo_move_to(cr, 0, -0.36);
    cairo_line_to(cr, 0.38, -0.02);
    cairo_line_to(cr, 0.26, -0.02);
    cairo_line_to(cr, 0.26, 0.32);
    cairo_line_to(cr, 0.07, 0.32);
    cairo_line_to(cr, 0.07, 0.1);
    cairo_line_to(cr, -0.07, 0.1);
    cairo_line_to(cr, -0.07, 0.32);
    cairo_line_to(cr, -0.26, 0.32);
    cairo_line_to(cr, -0.26, -0.02);
    cairo_line_to(cr, -0.38, -0.02);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void GlyphRestart(cairo_t* cr) {
    cairo_new_path(cr);
    // The arc runs from -63 to 243 degrees, leaving a 54-degree gap centred on the top. It starts
    // near (0.12, -0.22), which lies inside the arrow head drawn next, so the head hides the blunt
    // end of the line.
    cairo_arc(cr, 0, 0.02, 0.27, -0.35 * kPi, 1.35 * kPi);
    cairo_set_line_width(cr, 0.11);
    cairo_stroke(cr);
    cairo_move_to(cr, 0.1, -0.38);
    cairo_line_to(cr, 0.34, -0.28);
    cairo_line_to(cr, 0.12, -0.1);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void GlyphPlay(cairo_t* cr) {
    cairo_move_to(cr, -0.2, -0.32);
    cairo_line_to(cr, 0.34, 0);
    cairo_line_to(cr, -0.2, 0.32);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// The first triangle ends at x 0.08 and the second begins at x 0, so the two arrow heads overlap
// slightly and read as one sign.
void GlyphNext(cairo_t* cr) {
    cairo_move_to(cr, -0.32, -0.3);
    cairo_line_to(cr, 0.08, 0);
    cairo_line_to(cr, -0.32, 0.3);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_move_to(cr, 0.0, -0.3);
    cairo_line_to(cr, 0.34, 0);
    cairo_line_to(cr, 0.0, 0.3);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void GlyphClose(cairo_t* cr) {
    cairo_set_line_width(cr, 0.13);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, -0.24, -0.24);
    cairo_line_to(cr, 0.24, 0.24);
    cairo_move_to(cr, 0.24, -0.24);
    cairo_line_to(cr, -0.24, 0.24);
    cairo_stroke(cr);
}

void GlyphMenu(cairo_t* cr) {
    // The bars are centred at y -0.2, 0 and 0.2, each 0.1 thick. One fill after the loop paints
    // all three, which relies on RoundedRect adding to the current path rather than replacing it.
    for (int i = -1; i <= 1; ++i) RoundedRect(cr, -0.3, i * 0.2 - 0.05, 0.6, 0.1, 0.05);
    cairo_fill(cr);
}

void GlyphShop(cairo_t* cr) {
    // A shopping bag.
    RoundedRect(cr, -0.3, -0.12, 0.6, 0.46, 0.07);
    cairo_fill(cr);
    cairo_new_path(cr);
    // With y pointing down, the angles from pi to two pi give the upper half circle. It is centred
    // on the bag's top edge at -0.12, so the handle rises out of the bag.
    cairo_arc(cr, 0, -0.12, 0.15, kPi, 2 * kPi);
    cairo_set_line_width(cr, 0.08);
    cairo_stroke(cr);
}

void GlyphShare(cairo_t* cr) {
    const double p[3][2] = {{0.22, -0.26}, {-0.22, 0}, {0.22, 0.26}};
    cairo_set_line_width(cr, 0.08);
    cairo_move_to(cr, p[0][0], p[0][1]);
    cairo_line_to(cr, p[1][0], p[1][1]);
    cairo_line_to(cr, p[2][0], p[2][1]);
    cairo_stroke(cr);
    // The dots are drawn after the line and, with radius 0.12, cover its two ends and the corner
    // in the middle, so no caps or joins need to be set.
    for (auto& q : p) {
        cairo_new_path(cr);
        cairo_arc(cr, q[0], q[1], 0.12, 0, 2 * kPi);
        cairo_fill(cr);
    }
}

// The speaker body fills the left half up to x 0.02, and the state is shown in the right half: two
// sound waves when on, a small cross when off. The body is identical in both, so the picture
// doesn't jump when the setting is toggled.
void GlyphSpeaker(cairo_t* cr, bool on) {
    cairo_move_to(cr, -0.34, -0.12);
    cairo_line_to(cr, -0.18, -0.12);
    cairo_line_to(cr, 0.02, -0.3);
    cairo_line_to(cr, 0.02, 0.3);
    cairo_line_to(cr, -0.18, 0.12);
    cairo_line_to(cr, -0.34, 0.12);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, 0.07);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (on) {
        cairo_new_path(cr);
        // Both waves share one centre and span 54 degrees above and below the axis. The path is
        // cleared before each arc because cairo_arc would otherwise draw a line from the current
        // point to the arc's start.
        cairo_arc(cr, 0.04, 0, 0.16, -0.3 * kPi, 0.3 * kPi);
        cairo_stroke(cr);
        cairo_new_path(cr);
        cairo_arc(cr, 0.04, 0, 0.3, -0.3 * kPi, 0.3 * kPi);
        cairo_stroke(cr);
    } else {
        cairo_move_to(cr, 0.14, -0.12);
        cairo_line_to(cr, 0.36, 0.12);
        cairo_move_to(cr, 0.36, -0.12);
        cairo_line_to(cr, 0.14, 0.12);
        cairo_stroke(cr);
    }
}

void GlyphMusic(cairo_t* cr, bool on) {
    cairo_new_path(cr);
    EllipsePath(cr, -0.14, 0.2, 0.12, 0.09);
    EllipsePath(cr, 0.2, 0.12, 0.12, 0.09);
    cairo_fill(cr);
    // The stems stand 0.02 inside the right edge of each note head: the left head ends at -0.02
    // and its stem is at -0.04. The slanted beam is filled separately underneath the top line.
    cairo_move_to(cr, -0.04, 0.2);
    cairo_line_to(cr, -0.04, -0.3);
    cairo_line_to(cr, 0.3, -0.38);
    cairo_line_to(cr, 0.3, 0.12);
    cairo_set_line_width(cr, 0.07);
    cairo_stroke(cr);
    cairo_move_to(cr, -0.04, -0.3);
    cairo_line_to(cr, 0.3, -0.38);
    cairo_line_to(cr, 0.3, -0.26);
    cairo_line_to(cr, -0.04, -0.18);
    cairo_close_path(cr);
    cairo_fill(cr);
    // The diagonal is drawn in the same solid colour as the notes, so it doesn't cut through them.
    // It shows only where it leaves the filled parts.
    if (!on) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 0.08);
        cairo_move_to(cr, -0.34, -0.34);
        cairo_line_to(cr, 0.36, 0.36);
        cairo_stroke(cr);
    }
}

// The diagonal across a glyph of a setting that is off.
void StrikeThrough(cairo_t* cr) {
    // The cap and line width stay changed on the context afterwards, so a glyph should call this
    // as its last step, as both current callers do.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 0.08);
    cairo_move_to(cr, -0.36, -0.36);
    cairo_line_to(cr, 0.36, 0.36);
    cairo_stroke(cr);
}

// Three of the colour symbols: "show a shape on every colour".
void GlyphSymbols(cairo_t* cr, bool on) {
    // The triangle, diamond and square are separate closed shapes in one path, painted by a single
    // fill. They don't touch, so the fill rule doesn't matter.
    cairo_new_path(cr);
    cairo_move_to(cr, -0.2, -0.34);  // triangle
    cairo_line_to(cr, -0.04, -0.06);
    cairo_line_to(cr, -0.36, -0.06);
    cairo_close_path(cr);
    cairo_move_to(cr, 0.2, -0.36);  // diamond
    cairo_line_to(cr, 0.33, -0.2);
    cairo_line_to(cr, 0.2, -0.04);
    cairo_line_to(cr, 0.07, -0.2);
    cairo_close_path(cr);
    cairo_rectangle(cr, -0.13, 0.06, 0.26, 0.26);  // square
    cairo_fill(cr);
    if (!on) StrikeThrough(cr);
}

// A recording dot in a ring; struck through when off.
void GlyphRecord(cairo_t* cr, bool on) {
    cairo_new_path(cr);
    cairo_set_line_width(cr, 0.07);
    // The ring's inner edge is at 0.285 and the dot ends at 0.17, which leaves a clear gap. The
    // dot's arc needs no path reset, because cairo_stroke has just cleared the path.
    cairo_arc(cr, 0, 0, 0.32, 0, 2 * kPi);
    cairo_stroke(cr);
    cairo_arc(cr, 0, 0, 0.17, 0, 2 * kPi);
    cairo_fill(cr);
    if (!on) StrikeThrough(cr);
}

void GlyphTrophy(cairo_t* cr) {
    cairo_move_to(cr, -0.24, -0.32);
    cairo_line_to(cr, 0.24, -0.32);
    cairo_curve_to(cr, 0.24, -0.02, 0.12, 0.06, 0.05, 0.08);
    cairo_line_to(cr, 0.05, 0.2);
    cairo_line_to(cr, 0.18, 0.2);
    cairo_line_to(cr, 0.18, 0.32);
    cairo_line_to(cr, -0.18, 0.32);
    cairo_line_to(cr, -0.18, 0.2);
    cairo_line_to(cr, -0.05, 0.2);
    cairo_line_to(cr, -0.05, 0.08);
    cairo_curve_to(cr, -0.12, 0.06, -0.24, -0.02, -0.24, -0.32);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, 0.06);
    // The loop visits -1 and 1 only. For the left handle the arc runs from 90 to 270 degrees, for
    // the right one from -90 to 90, so both bulge away from the cup.
    for (int s = -1; s <= 1; s += 2) {
        cairo_new_path(cr);
        cairo_arc(cr, s * 0.26, -0.18, 0.1, s < 0 ? 0.5 * kPi : -0.5 * kPi, s < 0 ? 1.5 * kPi : 0.5 * kPi);
        cairo_stroke(cr);
    }
}

void GlyphTask(cairo_t* cr) {
    RoundedRect(cr, -0.26, -0.34, 0.52, 0.68, 0.06);
    cairo_set_line_width(cr, 0.07);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, -0.14, -0.16 + i * 0.16);
        cairo_line_to(cr, 0.14, -0.16 + i * 0.16);
    }
    cairo_stroke(cr);
}

void GlyphPower(cairo_t* cr) {
    cairo_set_line_width(cr, 0.1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    // The ring leaves a 72-degree gap centred on the top, from 234 to 306 degrees. The upright bar
    // passes through that gap from y -0.36 down to the middle.
    cairo_arc(cr, 0, 0.03, 0.28, -0.3 * kPi, 1.3 * kPi);
    cairo_stroke(cr);
    cairo_move_to(cr, 0, -0.36);
    cairo_line_to(cr, 0, 0.0);
    cairo_stroke(cr);
}

void GlyphVideo(cairo_t* cr) {
    RoundedRect(cr, -0.36, -0.22, 0.52, 0.44, 0.08);
    cairo_fill(cr);
    cairo_move_to(cr, 0.18, -0.04);
    cairo_line_to(cr, 0.38, -0.2);
    cairo_line_to(cr, 0.38, 0.2);
    cairo_line_to(cr, 0.18, 0.04);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void GlyphQuestion(cairo_t* cr) {
    cairo_set_line_width(cr, 0.11);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    // The hook starts at the left, goes over the top and stops 63 degrees below the right-hand
    // side. cairo_arc leaves the current point at its end, so the following line_to continues the
    // same stroke down to the stem.
    cairo_arc(cr, 0, -0.12, 0.17, -kPi, 0.35 * kPi);
    cairo_line_to(cr, 0, 0.12);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0.3, 0.07, 0, 2 * kPi);
    cairo_fill(cr);
}

void GlyphMic(cairo_t* cr) {
    // A microphone: capsule, cradle and stand.
    RoundedRect(cr, -0.12, -0.36, 0.24, 0.44, 0.12);
    cairo_fill(cr);
    cairo_set_line_width(cr, 0.07);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    // The arc from 9 to 171 degrees is the lower half of a circle, so the cradle opens upwards
    // around the capsule. Its lowest point is at -0.04 + 0.22 = 0.18, exactly where the stand
    // begins.
    cairo_arc(cr, 0, -0.04, 0.22, 0.05 * kPi, 0.95 * kPi);
    cairo_stroke(cr);
    cairo_move_to(cr, 0, 0.18);
    cairo_line_to(cr, 0, 0.32);
    cairo_move_to(cr, -0.14, 0.32);
    cairo_line_to(cr, 0.14, 0.32);
    cairo_stroke(cr);
}

void GlyphMap(cairo_t* cr) {
    // A folded map: three panels with gaps at the folds, the middle one in shade.
    const double xs[4] = {-0.38, -0.13, 0.13, 0.38};
    for (int i = 0; i < 3; ++i) {
        // The tilt changes sign from panel to panel so that the edges meet at equal heights. The
        // top of panel 0 goes from -0.23 to -0.33, panel 1 starts at -0.33 and returns to -0.23,
        // and panel 2 starts there again.
        double tilt = i % 2 ? 0.05 : -0.05;
        cairo_move_to(cr, xs[i] + 0.015, -0.28 - tilt);
        cairo_line_to(cr, xs[i + 1] - 0.015, -0.28 + tilt);
        cairo_line_to(cr, xs[i + 1] - 0.015, 0.3 + tilt);
        cairo_line_to(cr, xs[i] + 0.015, 0.3 - tilt);
        cairo_close_path(cr);
        // The shade is given as opacity, not as grey, because DrawGlyph uses the finished glyph as
        // a mask and ignores its colour. A darker but opaque colour would look the same as white.
        cairo_set_source_rgba(cr, 1, 1, 1, i % 2 ? 0.6 : 1.0);
        cairo_fill(cr);
    }
}

void GlyphCheck(cairo_t* cr) {
    cairo_set_line_width(cr, 0.14);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, -0.28, 0.02);
    cairo_line_to(cr, -0.08, 0.22);
    cairo_line_to(cr, 0.3, -0.2);
    cairo_stroke(cr);
}

void GlyphGear(cairo_t* cr) {
    StarPath(cr, 0, 0, 0.36, 0.27, 8, 0);
    cairo_fill(cr);
    // The clear operator erases the hub, so the button shows through the hole. This works because
    // DrawGlyph renders the glyph on a layer of its own; drawn straight onto the button, it would
    // punch a hole in the button as well. The operator is put back afterwards since it would
    // affect later drawing.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 0.12, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// Draws a white glyph with a soft dark drop at (cx, cy) in a box of size s.
void DrawGlyph(cairo_t* cr, const Glyph& g, double cx, double cy, double s, int w, int h,
               const Rgba& color = Rgba{1, 1, 1, 1}) {
    // The glyph scales with s, so its line widths do too. On a 104-pixel round button s is 54.6,
    // and a line of 0.07 becomes about 3.8 pixels wide.
    SoftShadow(cr, w, h, [&](cairo_t* k) {
        cairo_translate(k, cx, cy);
        cairo_scale(k, s, s);
        g(k);
    }, 0, s * 0.03, s * 0.02, Rgba{0, 0.03, 0.12, 0.6});
    // The layer starts fully transparent and is as large as the target image. w and h must be the
    // image size, and cr must carry no transform of its own, because the layer is laid over it at
    // (0, 0).
    cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* lc = cairo_create(layer);
    cairo_translate(lc, cx, cy);
    cairo_scale(lc, s, s);
    cairo_set_source_rgba(lc, 1, 1, 1, 1);
    g(lc);
    cairo_destroy(lc);
    SetColor(cr, color);
    // Only the layer's opacity counts here: color is painted through it. That is how one white
    // glyph can take on any tint and how partly transparent panels keep their shading. The layer
    // must stay alive until this call is done.
    cairo_mask_surface(cr, layer, 0, 0);
    cairo_surface_destroy(layer);
}

// --- Buttons -----------------------------------------------------------------------------------

struct ButtonColors {
    Rgba top, bottom, rim;
};

// The palettes have static lifetime, and that matters: the drawing closures made in RegisterUiArt
// keep pointers to them and read the colours when they run, not when they are registered.
const ButtonColors kGreen{Hex(0x8ff07a), Hex(0x25a03c), Hex(0x0e5a1e)};
const ButtonColors kBlue{Hex(0x7fe0ff), Hex(0x1a78c8), Hex(0x0a3a70)};
const ButtonColors kOrange{Hex(0xffd27a), Hex(0xe8761c), Hex(0x7a3a06)};
const ButtonColors kRed{Hex(0xff8a8a), Hex(0xd8304a), Hex(0x6a0a1e)};
const ButtonColors kPurple{Hex(0xd2a8ff), Hex(0x7a48e0), Hex(0x3a1a7a)};

// Paints shadow, base disc, face, gloss and glyph from back to front. The normal and pressed
// states use the same image size and the same base disc; only the face and glyph move, so the
// button seems to sink instead of shifting as a whole.
void RoundButton(cairo_t* cr, DrawContext& ctx, const ButtonColors& bc, const Glyph& g, bool pressed) {
    const double w = ctx.width, c = w / 2.0, r = w * 0.42;
    // At rest the face is centred at c - 1 and the base at c + 3, so 4 pixels of the base show
    // underneath. Pressed, the face moves to c + 2 and only 1 pixel remains.
    const double dy = pressed ? 3 : 0;
    const Rgba top = pressed ? Darken(bc.top, 0.18) : bc.top;
    const Rgba bottom = pressed ? Darken(bc.bottom, 0.18) : bc.bottom;
    SoftShadow(cr, ctx.width, ctx.height, [&](cairo_t* k) { cairo_arc(k, c, c + 1, r, 0, 2 * kPi); cairo_fill(k); },
               0, pressed ? 2 : 5, pressed ? 2 : 4, Rgba{0, 0.02, 0.1, 0.6});
    // Thick base ring gives the button depth.
    cairo_new_path(cr);
    cairo_arc(cr, c, c + 3, r, 0, 2 * kPi);
    SetColor(cr, bc.rim);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, c, c - 1 + dy, r, 0, 2 * kPi);
    FillVertical(cr, c - r, c + r, top, bottom, true);
    SetColor(cr, bc.rim);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    EllipsePath(cr, c, c - r * 0.45 + dy, r * 0.7, r * 0.36);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, c - r * 0.8, 0, c - r * 0.1);
    AddStop(p, 0, Rgba{1, 1, 1, 0.55});
    AddStop(p, 1, Rgba{1, 1, 1, 0.05});
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    DrawGlyph(cr, g, c, c + dy, r * 1.25, ctx.width, ctx.height);
}

void TextButton(cairo_t* cr, DrawContext& ctx, const ButtonColors& bc, bool pressed) {
    const double w = ctx.width, h = ctx.height, m = 8;
    const double dy = pressed ? 4 : 0;
    // At height 112 the body is 90 high. The base runs from y 14 to 104, and the face from 8 to 98
    // at rest or 12 to 102 when pressed, so the visible lip shrinks from 6 pixels to 2.
    const double bh = h - 2 * m - 6;
    const Rgba top = pressed ? Darken(bc.top, 0.18) : bc.top;
    const Rgba bottom = pressed ? Darken(bc.bottom, 0.18) : bc.bottom;
    SoftShadow(cr, ctx.width, ctx.height, [&](cairo_t* k) { RoundedRect(k, m, m + 4, w - 2 * m, bh, bh / 2); cairo_fill(k); },
               0, pressed ? 2 : 5, pressed ? 2 : 4, Rgba{0, 0.02, 0.1, 0.55});
    RoundedRect(cr, m, m + 6, w - 2 * m, bh, bh / 2);
    SetColor(cr, bc.rim);
    cairo_fill(cr);
    RoundedRect(cr, m, m + dy, w - 2 * m, bh, bh / 2);
    FillVertical(cr, m + dy, m + dy + bh, top, bottom, true);
    SetColor(cr, bc.rim);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // The gloss is inset by 0.3 of the body height, 27 pixels at height 90, to keep clear of the
    // round ends. It moves down with the face, and its opacity drops when pressed.
    RoundedRect(cr, m + bh * 0.3, m + dy + 4, w - 2 * m - bh * 0.6, bh * 0.38, bh * 0.19);
    SetColor(cr, Rgba{1, 1, 1, pressed ? 0.25 : 0.4});
    cairo_fill(cr);
}

// --- Stars, items, badges ----------------------------------------------------------------------

void BigStar(cairo_t* cr, DrawContext& ctx, bool full) {
    const double c = ctx.width / 2.0, r = ctx.width * 0.46;
    SoftShadow(cr, ctx.width, ctx.height, [&](cairo_t* k) { StarPath(k, c, c + 2, r, r * 0.5, 5); cairo_fill(k); },
               0, ctx.width * 0.03, ctx.width * 0.03, Rgba{0, 0.02, 0.1, 0.55});
    // The star is moved down by 0.06 of its radius. A five-pointed star reaches a full radius
    // upwards but only about 0.81 of it downwards, so at the exact centre it would look too high.
    StarPath(cr, c, c + r * 0.06, r, r * 0.5, 5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (full) {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, c - r, 0, c + r);
        AddStop(p, 0, Hex(0xfff6b0));
        AddStop(p, 0.45, Hex(0xffcc33));
        AddStop(p, 1, Hex(0xe9850e));
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        SetColor(cr, Hex(0x8a4406));
    } else {
        FillVertical(cr, c - r, c + r, Hex(0x31466e), Hex(0x1a2648), true);
        SetColor(cr, Hex(0x7890bb));
    }
    // The line scales with the image but never falls below 1.5 pixels. A 128-pixel star gets 4.48
    // and the 48-pixel one 1.68; the floor takes effect below about 43 pixels.
    cairo_set_line_width(cr, std::max(1.5, ctx.width * 0.035));
    cairo_stroke(cr);
    if (full) {
        // Facets and gloss.
        cairo_save(cr);
        // The outline's stroke has used up the path, so it is built again as a clip for the
        // facets. Centre and radii must match the star above, or the facets would be cut in the
        // wrong place.
        StarPath(cr, c, c + r * 0.06, r, r * 0.5, 5);
        cairo_clip(cr);
        for (int i = 0; i < 5; ++i) {
            // Each facet is a triangle from the centre to a tip and on to the next inner corner,
            // 0.628 radians or 36 degrees further. Only one half of each arm is lightened, which
            // makes the flat star look bevelled. The angles expect a tip at the top.
            const double a = (-90 + i * 72) * kPi / 180;
            cairo_new_path(cr);
            cairo_move_to(cr, c, c + r * 0.06);
            cairo_line_to(cr, c + r * std::cos(a), c + r * 0.06 + r * std::sin(a));
            cairo_line_to(cr, c + r * 0.5 * std::cos(a + 0.628), c + r * 0.06 + r * 0.5 * std::sin(a + 0.628));
            cairo_close_path(cr);
            SetColor(cr, Rgba{1, 1, 1, 0.16});
            cairo_fill(cr);
        }
        cairo_restore(cr);
        SoftDot(cr, c - r * 0.22, c - r * 0.2, r * 0.22, Rgba{1, 1, 1, 0.8}, 0.3);
    }
}

void SpinIcon(cairo_t* cr, DrawContext& ctx) {
    const double c = ctx.width / 2.0, s = ctx.width;
    // A whirlpool: spiral arrows around a ball.
    SoftDot(cr, c, c, s * 0.5, Rgba{0.3, 0.9, 1.0, 0.35}, 0.3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int arm = 0; arm < 3; ++arm) {
        // The three arms start 120 degrees apart. Each one turns by 2.6 radians, about 149
        // degrees, while its radius grows from 0.2 to 0.44 of the image size, approximated with 30
        // straight pieces.
        const double a0 = arm * 2 * kPi / 3;
        cairo_new_path(cr);
        const int n = 30;
        double lx = 0, ly = 0, px = 0, py = 0;
        for (int k = 0; k <= n; ++k) {
            const double t = k / static_cast<double>(n);
            const double ang = a0 + t * 2.6;
            const double rad = s * (0.2 + 0.24 * t);
            // The previous point is kept before the new one is computed. After the loop the two
            // differ by the last piece of the spiral, which gives the arrow head its direction.
            // The zero point stored on the first pass is overwritten on the next.
            px = lx; py = ly;
            lx = c + rad * std::cos(ang);
            ly = c + rad * std::sin(ang);
            if (k == 0) cairo_move_to(cr, lx, ly);
            else cairo_line_to(cr, lx, ly);
        }
        SetColor(cr, Hex(0x0a3a70));
        cairo_set_line_width(cr, s * 0.11);
        // The path is stroked twice, wide and dark first and then narrower with the gradient,
        // which leaves a dark border of 0.02 of the size on either side. The first stroke must
        // preserve the path for the second.
        cairo_stroke_preserve(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(c - s / 2, c - s / 2, c + s / 2, c + s / 2);
        AddStop(p, 0, Hex(0xb8f8ff));
        AddStop(p, 1, Hex(0x2ab8e8));
        cairo_set_source(cr, p);
        cairo_set_line_width(cr, s * 0.07);
        cairo_stroke(cr);
        cairo_pattern_destroy(p);
        // Arrow head along the last direction.
        const double dx = lx - px, dy = ly - py, len = std::hypot(dx, dy);
        // The direction is scaled to length 1, and (-uy, ux) is the same vector turned by 90
        // degrees. The tip lies hs ahead of the arm's end and the base corners hs to either side.
        // The length can't be zero, since the radius grows with every step.
        const double ux = dx / len, uy = dy / len;
        const double hs = s * 0.1;
        cairo_new_path(cr);
        cairo_move_to(cr, lx + ux * hs, ly + uy * hs);
        cairo_line_to(cr, lx - uy * hs, ly + ux * hs);
        cairo_line_to(cr, lx + uy * hs, ly - ux * hs);
        cairo_close_path(cr);
        SetColor(cr, Hex(0xe8fcff));
        cairo_fill_preserve(cr);
        SetColor(cr, Hex(0x0a3a70));
        cairo_set_line_width(cr, s * 0.02);
        cairo_stroke(cr);
    }
    // The ball comes last because the arms begin close to it: their round caps reach in to about
    // 0.145 of the size, and the ball with radius 0.16 covers those ends.
    GlossySphere(cr, c, c, s * 0.16, RefColor(kBallColors[2]));
}

void LaserIcon(cairo_t* cr, DrawContext& ctx) {
    const double s = ctx.width;
    SoftDot(cr, s * 0.5, s * 0.5, s * 0.5, Rgba{1.0, 0.4, 0.5, 0.3}, 0.3);
    // A beam bouncing off a wall to a target.
    const double pts[][2] = {{0.2, 0.88}, {0.82, 0.46}, {0.3, 0.16}};
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The same line is drawn three times, from a wide faint glow to a red beam to a thin
    // near-white core. At 72 pixels the widths are about 11.5, 5.4 and 2. The path is rebuilt on
    // each pass because cairo_stroke clears it.
    for (int pass = 0; pass < 3; ++pass) {
        cairo_new_path(cr);
        for (int i = 0; i < 3; ++i) {
            if (i == 0) cairo_move_to(cr, pts[i][0] * s, pts[i][1] * s);
            else cairo_line_to(cr, pts[i][0] * s, pts[i][1] * s);
        }
        const Rgba col = pass == 0 ? Rgba{1, 0.2, 0.35, 0.35} : pass == 1 ? Hex(0xff3a5a) : Hex(0xfff0f4);
        SetColor(cr, col);
        cairo_set_line_width(cr, s * (pass == 0 ? 0.16 : pass == 1 ? 0.075 : 0.028));
        cairo_stroke(cr);
    }
    // Wall at the bounce.
    RoundedRect(cr, s * 0.86, s * 0.2, s * 0.08, s * 0.56, s * 0.04);
    FillVertical(cr, s * 0.2, s * 0.76, Hex(0xc8d6ea), Hex(0x6a7c9a));
    SoftDot(cr, pts[1][0] * s, pts[1][1] * s, s * 0.1, Rgba{1, 0.9, 0.9, 0.9}, 0.3);
    // Ball at the source, sparkle at the end.
    GlossySphere(cr, pts[0][0] * s, pts[0][1] * s, s * 0.12, RefColor(kBallColors[6]));
    StarPath(cr, pts[2][0] * s, pts[2][1] * s, s * 0.14, s * 0.035, 4, 0);
    SetColor(cr, Rgba{1, 1, 1, 1});
    cairo_fill(cr);
}

void ItemButtonBg(cairo_t* cr, DrawContext& ctx) {
    const double c = ctx.width / 2.0, r = ctx.width * 0.45;
    SoftShadow(cr, ctx.width, ctx.height, [&](cairo_t* k) { RoundedRect(k, c - r, c - r + 3, 2 * r, 2 * r, r * 0.4); cairo_fill(k); },
               0, 3, 3, Rgba{0, 0.02, 0.1, 0.6});
    RoundedRect(cr, c - r, c - r, 2 * r, 2 * r, r * 0.4);
    FillVertical(cr, c - r, c + r, Hex(0x1f6aa0), Hex(0x0b2a5a), true);
    SetColor(cr, Hex(0x7fe3f0));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    RoundedRect(cr, c - r + 6, c - r + 5, 2 * r - 12, r * 0.7, r * 0.3);
    SetColor(cr, Rgba{1, 1, 1, 0.12});
    cairo_fill(cr);
}

// The rim is 5 percent of the width but at least 1.5 pixels, which gives 2 pixels on the 40-pixel
// count badge and 3.2 on the 64-pixel ones.
void CircleBadge(cairo_t* cr, DrawContext& ctx, const Rgba& top, const Rgba& bottom, const Glyph& g) {
    const double c = ctx.width / 2.0, r = ctx.width * 0.44;
    SoftDot(cr, c, c + 2, r * 1.1, Rgba{0, 0.02, 0.1, 0.5}, 0.7);
    cairo_new_path(cr);
    cairo_arc(cr, c, c, r, 0, 2 * kPi);
    FillVertical(cr, c - r, c + r, top, bottom, true);
    SetColor(cr, Rgba{1, 1, 1, 0.95});
    cairo_set_line_width(cr, std::max(1.5, ctx.width * 0.05));
    cairo_stroke(cr);
    // An empty glyph is allowed and leaves the disc blank, as the count badge does. The test is
    // needed because calling an empty std::function throws.
    if (g) DrawGlyph(cr, g, c, c, r * 1.35, ctx.width, ctx.height);
}

// --- Shop, result, compliments -----------------------------------------------------------------

void Ribbon(cairo_t* cr, DrawContext& ctx, const Rgba& top, const Rgba& bottom, const Rgba& edge) {
    const double w = ctx.width, h = ctx.height;
    // The layout is proportional to the image. At 580 by 200 the band's ends run from y 36 to 144,
    // and the band spans x 69.6 to 510.4.
    const double bandTop = h * 0.18, bandBot = h * 0.72, tail = w * 0.12;
    // Folded tails behind the band.
    for (int s = 0; s < 2; ++s) {
        // The second pass mirrors the first: it starts at the right edge and dir turns every
        // horizontal step inwards. At width 580 a tail is 97 pixels long, so about 32 pixels of it
        // disappear behind the band.
        const double x0 = s == 0 ? 4 : w - 4, dir = s == 0 ? 1 : -1;
        cairo_new_path(cr);
        cairo_move_to(cr, x0, bandTop + h * 0.18);
        cairo_line_to(cr, x0 + dir * tail * 1.4, bandTop + h * 0.18);
        cairo_line_to(cr, x0 + dir * tail * 1.4, h - 4);
        cairo_line_to(cr, x0, h - 4);
        cairo_line_to(cr, x0 + dir * tail * 0.5, (bandTop + h) / 2 + h * 0.08);
        cairo_close_path(cr);
        SetColor(cr, Darken(bottom, 0.25));
        cairo_fill_preserve(cr);
        SetColor(cr, edge);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        cairo_new_path(cr);
        // This triangle below the band's corner is the shaded back of the fold, where the ribbon
        // turns from the band into the tail. It is darkened more strongly than the tail itself.
        cairo_move_to(cr, x0 + dir * tail * 1.4, bandBot);
        cairo_line_to(cr, x0 + dir * tail * 1.4, h - 4);
        cairo_line_to(cr, x0 + dir * tail * 1.0, bandBot);
        cairo_close_path(cr);
        SetColor(cr, Darken(bottom, 0.55));
        cairo_fill(cr);
    }
    auto band = [&](cairo_t* k) {
        cairo_new_path(k);
        cairo_move_to(k, tail, bandTop);
        // Both edges bow upwards by the same amount, so the band keeps its thickness. A curve of
        // this kind reaches three quarters of its control offset: at height 200 the offset is 24
        // and the middle rises 18 pixels.
        cairo_curve_to(k, w * 0.35, bandTop - h * 0.12, w * 0.65, bandTop - h * 0.12, w - tail, bandTop);
        cairo_line_to(k, w - tail, bandBot);
        cairo_curve_to(k, w * 0.65, bandBot - h * 0.12, w * 0.35, bandBot - h * 0.12, tail, bandBot);
        cairo_close_path(k);
    };
    SoftShadow(cr, ctx.width, ctx.height, [&](cairo_t* k) { band(k); cairo_fill(k); }, 0, 4, 4, Rgba{0, 0.02, 0.1, 0.5});
    band(cr);
    FillVertical(cr, bandTop - h * 0.1, bandBot, top, bottom, true);
    SetColor(cr, edge);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Stitching.
    cairo_new_path(cr);
    cairo_move_to(cr, tail + 10, bandTop + 8);
    cairo_curve_to(cr, w * 0.35, bandTop - h * 0.12 + 8, w * 0.65, bandTop - h * 0.12 + 8, w - tail - 10, bandTop + 8);
    const double dash[] = {6, 5};
    // Stitches are 6 pixels long with gaps of 5. The dash pattern is part of the context's state
    // and is reset after the stroke, since solid lines drawn later on the same context would
    // otherwise come out dashed.
    cairo_set_dash(cr, dash, 2, 0);
    SetColor(cr, Rgba{1, 1, 1, 0.45});
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

void WinBanner(cairo_t* cr, DrawContext& ctx) {
    Ribbon(cr, ctx, Hex(0xffe27a), Hex(0xe8901c), Hex(0x7a3e06));
    const double w = ctx.width;
    // The stars are laid over the finished ribbon. At 580 by 200 they sit at x 81, 290 and 499,
    // all at height 28.
    for (int i = -1; i <= 1; ++i) {
        const double x = w / 2 + i * w * 0.36;
        StarPath(cr, x, ctx.height * 0.1 + 8, 12, 5, 5);
        SetColor(cr, Rgba{1, 1, 0.9, 0.95});
        cairo_fill(cr);
    }
}

void LoseBanner(cairo_t* cr, DrawContext& ctx) { Ribbon(cr, ctx, Hex(0x8a9ad8), Hex(0x3a4a8c), Hex(0x141c48)); }

void ScorePanel(cairo_t* cr, DrawContext& ctx) {
    const double w = ctx.width, h = ctx.height;
    SoftShadow(cr, ctx.width, ctx.height, [&](cairo_t* k) { RoundedRect(k, 6, 8, w - 12, h - 14, (h - 14) / 2); cairo_fill(k); },
               0, 3, 3, Rgba{0, 0.02, 0.1, 0.5});
    RoundedRect(cr, 6, 6, w - 12, h - 14, (h - 14) / 2);
    FillVertical(cr, 6, h - 8, Rgba{0.02, 0.08, 0.22, 0.9}, Rgba{0.05, 0.18, 0.38, 0.9}, true);
    SetColor(cr, Hex(0xffd76a));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void StarSlot(cairo_t* cr, DrawContext& ctx) {
    const double c = ctx.width / 2.0, r = ctx.width * 0.44;
    cairo_new_path(cr);
    cairo_arc(cr, c, c, r, 0, 2 * kPi);
    // The gradient's inner point is moved up by 0.3 of the radius, so the light part sits above
    // the middle. It stays inside the outer circle, which lets the gradient cover the whole disc.
    cairo_pattern_t* p = cairo_pattern_create_radial(c, c - r * 0.3, 0, c, c, r);
    AddStop(p, 0, Rgba{0.1, 0.3, 0.55, 0.8});
    AddStop(p, 1, Rgba{0.02, 0.08, 0.22, 0.9});
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_new_path(cr);
    cairo_arc(cr, c, c, r, 0, 2 * kPi);
    SetColor(cr, Hex(0x7fe3f0, 0.7));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The faint star is smaller than the slot, 0.7 of its radius, and is moved slightly down for
    // the same balance as in BigStar.
    StarPath(cr, c, c + r * 0.05, r * 0.7, r * 0.35, 5);
    SetColor(cr, Rgba{0.5, 0.7, 1.0, 0.25});
    cairo_fill(cr);
}

void HitWallIcon(cairo_t* cr, DrawContext& ctx) {
    const double s = ctx.width;
    RoundedRect(cr, s * 0.66, s * 0.08, s * 0.2, s * 0.84, s * 0.05);
    FillVertical(cr, 0, s, Hex(0xb8c4d8), Hex(0x5a6a88), true);
    SetColor(cr, Hex(0x2a3450));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Cracks where the ball struck.
    cairo_new_path(cr);
    // The cracks start at the wall's left face, level with the ball's centre. The ball's right
    // edge is at 0.46 + 0.19 = 0.65 and the wall begins at 0.66, so all three meet at the point of
    // impact. Moving one means moving the others.
    cairo_move_to(cr, s * 0.66, s * 0.5);
    cairo_line_to(cr, s * 0.74, s * 0.4);
    cairo_line_to(cr, s * 0.8, s * 0.32);
    cairo_move_to(cr, s * 0.74, s * 0.4);
    cairo_line_to(cr, s * 0.84, s * 0.46);
    cairo_move_to(cr, s * 0.66, s * 0.5);
    cairo_line_to(cr, s * 0.76, s * 0.6);
    SetColor(cr, Hex(0x1a2238));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    GlossySphere(cr, s * 0.46, s * 0.5, s * 0.19, RefColor(kBallColors[2]));
    for (int i = 0; i < 3; ++i) {
        cairo_new_path(cr);
        cairo_move_to(cr, s * 0.08, s * (0.38 + i * 0.12));
        cairo_line_to(cr, s * 0.22, s * (0.38 + i * 0.12));
        SetColor(cr, Rgba{1, 1, 1, 0.8});
        cairo_set_line_width(cr, 3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
}

void HitBombIcon(cairo_t* cr, DrawContext& ctx) {
    const double s = ctx.width, c = s / 2;
    StarPath(cr, c, c, s * 0.48, s * 0.26, 12, -90);
    cairo_pattern_t* p = cairo_pattern_create_radial(c, c, 0, c, c, s * 0.48);
    AddStop(p, 0, Hex(0xfff6a0));
    AddStop(p, 0.5, Hex(0xffa030));
    AddStop(p, 1, Hex(0xe83a20));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The mine itself in the middle of the blast.
    for (int i = 0; i < 8; ++i) {
        // Eight knobs sit on a circle of radius 0.2. They reach in to 0.165, so the sphere with
        // radius 0.17, drawn afterwards, covers their inner edges and they seem to stick out of
        // it.
        const double a = i * kPi / 4;
        cairo_new_path(cr);
        cairo_arc(cr, c + s * 0.2 * std::cos(a), c + s * 0.2 * std::sin(a), s * 0.035, 0, 2 * kPi);
        SetColor(cr, Hex(0x9aa6bd));
        cairo_fill(cr);
    }
    GlossySphere(cr, c, c, s * 0.17, Hex(0x2b3244), SphereStyle{0.6, 0.35, 0.7, 0, true});
}

void ShopWindow(cairo_t* cr, DrawContext& ctx) {
    // The standard frame is drawn first with its own colours, and the header and emblem are
    // painted over it. The header uses fixed pixel positions, so only its width follows the image.
    Panel(cr, ctx, Hex(0x2a7fb0), Hex(0x123a6b), pal::PanelRim, 40);
    const double w = ctx.width;
    // Header band with a shell emblem.
    RoundedRect(cr, 40, 34, w - 80, 96, 32);
    FillVertical(cr, 34, 130, Hex(0xffe27a), Hex(0xe09224), true);
    SetColor(cr, Hex(0x7a4208));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    const double sx = w / 2, sy = 44;
    cairo_new_path(cr);
    cairo_move_to(cr, sx, sy + 20);
    for (int i = 0; i <= 8; ++i) {
        // The fan's outline runs over the upper half circle in steps of 22.5 degrees. With the
        // hinge at (290, 64) it goes from (256, 64) over the top at (290, 34) to (324, 64).
        const double a = kPi + i * kPi / 8;
        cairo_line_to(cr, sx + 34 * std::cos(a), sy + 20 + 30 * std::sin(a));
    }
    cairo_close_path(cr);
    FillVertical(cr, sy - 10, sy + 20, Hex(0xfff0f0), Hex(0xf7a8b8), true);
    SetColor(cr, Hex(0x8a3a52));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The ribs skip the first and last angle, which would lie along the flat base. They are 4
    // pixels shorter than the fan and so end before its outline, and they reuse the outline's
    // colour.
    for (int i = 1; i < 8; ++i) {
        const double a = kPi + i * kPi / 8;
        cairo_new_path(cr);
        cairo_move_to(cr, sx, sy + 20);
        cairo_line_to(cr, sx + 30 * std::cos(a), sy + 20 + 26 * std::sin(a));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
}

void OfferCard(cairo_t* cr, DrawContext& ctx) {
    const double w = ctx.width, h = ctx.height;
    SoftShadow(cr, ctx.width, ctx.height, [&](cairo_t* k) { RoundedRect(k, 8, 10, w - 16, h - 18, 24); cairo_fill(k); },
               0, 4, 4, Rgba{0, 0.02, 0.1, 0.5});
    RoundedRect(cr, 8, 8, w - 16, h - 18, 24);
    FillVertical(cr, 8, h - 10, Hex(0xe8fbff), Hex(0xa8d8ee), true);
    SetColor(cr, Hex(0x1d5d8f));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The picture area takes 55 percent of the height, from y 20 to 174 on a 280-pixel card, and
    // leaves the light part below it free. It has no outline, so its fill needn't keep the path.
    RoundedRect(cr, 20, 20, w - 40, h * 0.55, 18);
    FillVertical(cr, 20, 20 + h * 0.55, Hex(0x2a8fc0), Hex(0x0f3f78));
}

void Compliment(cairo_t* cr, DrawContext& ctx, int grade) {
    const double w = ctx.width, h = ctx.height;
    // grade indexes these three arrays without a check and must be 0, 1 or 2. The order of words,
    // fills and outlines has to match the names used where the images are registered.
    const char* words[] = {"GOOD!", "GREAT!", "PERFECT!"};
    const Rgba fills[] = {Hex(0x8ff0ff), Hex(0xb6ff6a), Hex(0xffe04a)};
    const Rgba outlines[] = {Hex(0x0a3a70), Hex(0x1a5a12), Hex(0x8a3006)};
    // Bubbles and stars grow with the grade.
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    // The unequal scale turns a dot of radius 1 into an ellipse that fits the wide image. At 320
    // by 140 it is about 154 by 64 pixels in half-axes. Its opacity rises with the grade: 0.16,
    // 0.24, 0.32.
    cairo_scale(cr, w * 0.48, h * 0.46);
    SoftDot(cr, 0, 0, 1, WithAlpha(fills[grade], 0.16 + 0.08 * grade), 0.3);
    cairo_restore(cr);
    // There are 4, 8 or 12 ornaments, alternating between stars and bubbles. Their distance from
    // the centre is at least 0.3 of the width or height along each axis, which keeps them around
    // the word rather than gathered in the middle.
    for (int i = 0; i < 4 + grade * 4; ++i) {
        const double a = ctx.rng.Range(0, 2 * kPi);
        const double x = w / 2 + std::cos(a) * w * ctx.rng.Range(0.3, 0.46);
        const double y = h / 2 + std::sin(a) * h * ctx.rng.Range(0.3, 0.45);
        if (i % 2 == 0) {
            StarPath(cr, x, y, 5 + grade * 2.5, 2 + grade, grade == 2 ? 5 : 4, 0);
            SetColor(cr, Lighten(fills[grade], 0.4));
            cairo_fill(cr);
        } else {
            cairo_new_path(cr);
            cairo_arc(cr, x, y, 3 + grade, 0, 2 * kPi);
            SetColor(cr, Rgba{1, 1, 1, 0.7});
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
    }
    TextStyle t;
    // The wanted size follows from the height and the grade: 67, 73 or 78 pixels at height 140.
    // The width limit of 86 percent matters for long words. Outline and shadow are derived from
    // the resulting size, so they have to be set after it.
    t.size = FitTextSize(cr, words[grade], h * (0.48 + 0.04 * grade), w * 0.86, true);
    t.fill = fills[grade];
    t.outline = outlines[grade];
    t.outlineWidth = t.size * 0.09;
    t.shadow = Rgba{0, 0.02, 0.1, 0.6};
    t.shadowDy = t.size * 0.08;
    cairo_save(cr);
    // Moving the origin to the centre before rotating makes the word tilt about its own middle.
    // The angle of -0.06 radians lifts the right end by about 3.4 degrees.
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, -0.06);
    DrawText(cr, words[grade], 0, 0, t);
    cairo_restore(cr);
    // Shine across the upper half of the letters.
    if (grade == 2) {
        StarPath(cr, w * 0.88, h * 0.22, 14, 3, 4, 0);
        SetColor(cr, Rgba{1, 1, 1, 0.95});
        cairo_fill(cr);
    }
}

void Wheel(cairo_t* cr, DrawContext& ctx) {
    // A ship's wheel: it turns with the reward game.
    const double c = ctx.width / 2.0, R = ctx.width * 0.36;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 8; ++i) {
        const double a = i * kPi / 4;
        cairo_new_path(cr);
        cairo_move_to(cr, c, c);
        cairo_line_to(cr, c + (R + ctx.width * 0.11) * std::cos(a), c + (R + ctx.width * 0.11) * std::sin(a));
        SetColor(cr, Hex(0x5a3210));
        cairo_set_line_width(cr, ctx.width * 0.06);
        // Spokes and ring use the same trick: a wide dark stroke that keeps the path, then a
        // narrower light one. At 220 pixels a spoke is 13.2 wide with a 7.7 core, which leaves a
        // border of 2.75 on each side.
        cairo_stroke_preserve(cr);
        SetColor(cr, Hex(0xc98a3e));
        cairo_set_line_width(cr, ctx.width * 0.035);
        cairo_stroke(cr);
        GlossySphere(cr, c + (R + ctx.width * 0.11) * std::cos(a), c + (R + ctx.width * 0.11) * std::sin(a),
                     ctx.width * 0.04, Hex(0xb8742e), SphereStyle{0.5, 0.3, 0.7, 0, false});
    }
    cairo_new_path(cr);
    cairo_arc(cr, c, c, R, 0, 2 * kPi);
    SetColor(cr, Hex(0x5a3210));
    cairo_set_line_width(cr, ctx.width * 0.1);
    cairo_stroke_preserve(cr);
    SetColor(cr, Hex(0xd9a14e));
    cairo_set_line_width(cr, ctx.width * 0.065);
    cairo_stroke(cr);
    cairo_new_path(cr);
    // The highlight follows the ring from 198 to 288 degrees, the upper left part, as if light
    // came from there. It is part of the picture and so turns along with the wheel.
    cairo_arc(cr, c, c, R, 1.1 * kPi, 1.6 * kPi);
    SetColor(cr, Rgba{1, 0.95, 0.8, 0.5});
    cairo_set_line_width(cr, ctx.width * 0.015);
    cairo_stroke(cr);
    GlossySphere(cr, c, c, ctx.width * 0.12, Hex(0xd9a441));
}

// One row of the icon button table. The glyph is held by value, while name and colors are plain
// pointers, so they must refer to things that live on, such as string literals and the static
// palettes.
struct IconButtonSpec {
    const char* name;
    const ButtonColors* colors;
    Glyph glyph;
};

}  // namespace

// The frame that marks the widget chosen with keys or a controller: a glowing golden ring with round
// corners, drawn to be nine-sliced (20 px corners).
void FocusFrame(cairo_t* cr, DrawContext& ctx) {
    const double w = ctx.width, h = ctx.height;
    // Three translucent rings build the glow, from the widest to the narrowest: widths 9.5, 7 and
    // 4.5 with opacities 0.36, 0.24 and 0.12. They overlap, so the glow is strongest near the
    // crisp ring drawn on top.
    for (int i = 3; i >= 1; --i) {
        RoundedRect(cr, 4 + i, 4 + i, w - 8 - 2 * i, h - 8 - 2 * i, 16);
        SetColor(cr, WithAlpha(pal::Gold, 0.12 * i));
        cairo_set_line_width(cr, 2.0 + 2.5 * i);
        cairo_stroke(cr);
    }
    RoundedRect(cr, 6, 6, w - 12, h - 12, 14);
    SetColor(cr, Lighten(pal::Gold, 0.35));
    cairo_set_line_width(cr, 3.0);
    cairo_stroke(cr);
}

// Ties each asset name to a pixel size and a drawing function. Most functions derive their layout
// from the size, so a changed size also changes proportions, and those that use fixed pixel
// offsets need a check by eye. One function may serve several names.
void RegisterUiArt(AssetRegistry& reg) {
    reg.Add("UI/FocusFrame", 64, 64, FocusFrame);
    reg.Add("UI/Panel_Large", 580, 760, StandardPanel);
    reg.Add("UI/Panel_Medium", 560, 460, StandardPanel);
    reg.Add("UI/Panel_Small", 460, 280, StandardPanel);
    reg.Add("UI/PanelHeader", 420, 96, HeaderPlate);
    reg.Add("UI/TopPanel", 640, 130, TopPanel);
    reg.Add("UI/DownPanel", 640, 190, DownPanel);
    reg.Add("UI/TipBubble", 380, 130, [](cairo_t* cr, DrawContext& ctx) { SpeechBubble(cr, ctx, false); });
    reg.Add("UI/GuideBubble", 560, 160, [](cairo_t* cr, DrawContext& ctx) { SpeechBubble(cr, ctx, true); });
    reg.Add("UI/Hand", 96, 112, Hand);
    reg.Add("UI/TimeBg", 160, 44, [](cairo_t* cr, DrawContext& ctx) {
        Pill(cr, ctx, Rgba{0.02, 0.08, 0.22, 0.85}, Rgba{0.05, 0.16, 0.34, 0.85}, Hex(0x7fe3f0));
    });
    reg.Add("UI/CountBadge", 40, 40, [](cairo_t* cr, DrawContext& ctx) {
        CircleBadge(cr, ctx, Hex(0xff7a7a), Hex(0xd0203a), Glyph{});
    });
    reg.Add("UI/AdBadge", 52, 52, [](cairo_t* cr, DrawContext& ctx) {
        CircleBadge(cr, ctx, Hex(0xffc14a), Hex(0xe0601c), GlyphVideo);
    });
    reg.Add("UI/Checkmark", 64, 64, [](cairo_t* cr, DrawContext& ctx) {
        CircleBadge(cr, ctx, Hex(0x8ff07a), Hex(0x25a03c), GlyphCheck);
    });
    reg.Add("UI/QuestionMark", 64, 64, [](cairo_t* cr, DrawContext& ctx) {
        CircleBadge(cr, ctx, Hex(0x7fe0ff), Hex(0x1a78c8), GlyphQuestion);
    });
    reg.Add("UI/ProgressBack", 400, 24, [](cairo_t* cr, DrawContext& ctx) {
        Pill(cr, ctx, Hex(0x030b22), Hex(0x0c2348), Hex(0x7fe3f0, 0.7));
    });
    reg.Add("UI/ProgressFill", 400, 24, ProgressFill);
    reg.Add("UI/InputField", 420, 72, [](cairo_t* cr, DrawContext& ctx) {
        Pill(cr, ctx, Hex(0xf4fbff), Hex(0xd2e8f4), Hex(0x1d5d8f));
    });
    reg.Add("UI/AwardGlow", 400, 400, [](cairo_t* cr, DrawContext& ctx) { Rays(cr, ctx, Hex(0xffe08a), 16); });
    reg.Add("UI/CurtainMask", 64, 64, WhiteSquare);
    reg.Add("UI/White", 16, 16, WhiteSquare);

    const std::vector<std::pair<const char*, const ButtonColors*>> textButtons = {
        {"Green", &kGreen}, {"Blue", &kBlue}, {"Orange", &kOrange}, {"Red", &kRed}, {"Purple", &kPurple}};
    for (const auto& [name, colors] : textButtons) {
        // The pointer is copied into an ordinary variable because a structured binding can't be
        // captured by a lambda before C++20. Capturing the pointer by value also frees the closure
        // from the local list, which is gone when this function returns.
        const ButtonColors* bc = colors;
        reg.Add(std::string("UI/Button_") + name, 300, 112,
                [bc](cairo_t* cr, DrawContext& ctx) { TextButton(cr, ctx, *bc, false); });
        // The pressed picture has the same size and the same name plus a suffix, so the two states
        // can be swapped without moving anything on screen.
        reg.Add(std::string("UI/Button_") + name + "_Pressed", 300, 112,
                [bc](cairo_t* cr, DrawContext& ctx) { TextButton(cr, ctx, *bc, true); });
    }

    // Glyphs that take an on/off flag are wrapped in small lambdas to fit the Glyph signature. The
    // two states of a setting share one colour, so only the glyph tells them apart.
    const std::vector<IconButtonSpec> iconButtons = {
        {"Back", &kBlue, GlyphArrowLeft},
        {"Home", &kBlue, GlyphHome},
        {"Restart", &kOrange, GlyphRestart},
        {"Next", &kGreen, GlyphNext},
        {"Play", &kGreen, GlyphPlay},
        {"Shop", &kOrange, GlyphShop},
        {"Share", &kPurple, GlyphShare},
        {"Close", &kRed, GlyphClose},
        {"Menu", &kBlue, GlyphMenu},
        {"SoundOn", &kBlue, [](cairo_t* cr) { GlyphSpeaker(cr, true); }},
        {"SoundOff", &kBlue, [](cairo_t* cr) { GlyphSpeaker(cr, false); }},
        {"MusicOn", &kBlue, [](cairo_t* cr) { GlyphMusic(cr, true); }},
        {"MusicOff", &kBlue, [](cairo_t* cr) { GlyphMusic(cr, false); }},
        {"SymbolsOn", &kBlue, [](cairo_t* cr) { GlyphSymbols(cr, true); }},
        {"SymbolsOff", &kBlue, [](cairo_t* cr) { GlyphSymbols(cr, false); }},
        {"ReplaysOn", &kBlue, [](cairo_t* cr) { GlyphRecord(cr, true); }},
        {"ReplaysOff", &kBlue, [](cairo_t* cr) { GlyphRecord(cr, false); }},
        {"Leaderboard", &kPurple, GlyphTrophy},
        {"Task", &kOrange, GlyphTask},
        {"Quit", &kRed, GlyphPower},
        {"Video", &kGreen, GlyphVideo},
        {"Settings", &kBlue, GlyphGear},
        {"Help", &kBlue, GlyphQuestion},
        {"Mic", &kPurple, GlyphMic},
        {"Map", &kGreen, GlyphMap},
    };
    for (const auto& b : iconButtons) {
        // The closures take a full copy of the row. A reference would point into the local table,
        // which is destroyed at the end of this function, while the closures are handed to the
        // registry.
        const IconButtonSpec spec = b;
        reg.Add(std::string("UI/Btn_") + b.name, 104, 104,
                [spec](cairo_t* cr, DrawContext& ctx) { RoundButton(cr, ctx, *spec.colors, spec.glyph, false); });
        reg.Add(std::string("UI/Btn_") + b.name + "_Pressed", 104, 104,
                [spec](cairo_t* cr, DrawContext& ctx) { RoundButton(cr, ctx, *spec.colors, spec.glyph, true); });
    }

    reg.Add("UI/StarFull", 128, 128, [](cairo_t* cr, DrawContext& ctx) { BigStar(cr, ctx, true); });
    reg.Add("UI/StarEmpty", 128, 128, [](cairo_t* cr, DrawContext& ctx) { BigStar(cr, ctx, false); });
    // The small stars are drawn anew at 48 pixels instead of being scaled down from 128, so their
    // outline keeps a readable width.
    reg.Add("UI/StarFull_Small", 48, 48, [](cairo_t* cr, DrawContext& ctx) { BigStar(cr, ctx, true); });
    reg.Add("UI/StarEmpty_Small", 48, 48, [](cairo_t* cr, DrawContext& ctx) { BigStar(cr, ctx, false); });

    reg.Add("Items/Spin_Small", 72, 72, SpinIcon);
    reg.Add("Items/Spin_Big", 180, 180, SpinIcon);
    reg.Add("Items/Laser_Small", 72, 72, LaserIcon);
    reg.Add("Items/Laser_Big", 180, 180, LaserIcon);
    reg.Add("UI/ItemBtnBg", 112, 112, ItemButtonBg);

    reg.Add("Shop/Window", 580, 780, ShopWindow);
    reg.Add("Shop/OfferCard", 240, 280, OfferCard);

    reg.Add("Result/WinBanner", 580, 200, WinBanner);
    reg.Add("Result/LoseBanner", 580, 200, LoseBanner);
    reg.Add("Result/Ribbon", 600, 120, [](cairo_t* cr, DrawContext& ctx) {
        Ribbon(cr, ctx, Hex(0x5fe6f0), Hex(0x1576b8), Hex(0x06305a));
    });
    reg.Add("Result/ScorePanel", 380, 100, ScorePanel);
    reg.Add("Result/StarSlot", 150, 150, StarSlot);
    reg.Add("Result/HitWallIcon", 140, 140, HitWallIcon);
    reg.Add("Result/HitBombIcon", 140, 140, HitBombIcon);
    for (int g = 0; g < 3; ++g) {
        // The order follows the grade: 0 draws GOOD!, 1 draws GREAT! and 2 draws PERFECT! in
        // Compliment. The loop variable is captured by value, so each image keeps its own grade.
        const char* names[] = {"Compliments/Good", "Compliments/Great", "Compliments/Perfect"};
        reg.Add(names[g], 320, 140, [g](cairo_t* cr, DrawContext& ctx) { Compliment(cr, ctx, g); });
    }
    reg.Add("Menu/Wheel", 220, 220, Wheel);
    // The task menu's entry card and the daily award page.
    reg.Add("Task/EntryCard", 540, 300, StandardPanel);
    reg.Add("Task/AwardPage", 560, 640, StandardPanel);
}

}  // namespace assetgen
