/*
 * Provides the drawing toolkit for the asset art: colour arithmetic, a repeatable random
 * generator, path builders, blur and shadow, centred text and shaded spheres. Colours are plain
 * channel values from 0 to 1 that reach cairo through SetColor and AddStop. The path builders only
 * append to the current path, leaving clearing, filling and stroking to the caller. SoftShadow
 * renders a shape on a layer of its own, blurs it with BlurSurface and uses the result as a mask,
 * while GlossySphere finishes with SphereHighlight, which in turn uses SoftDot. Several helpers
 * leave their own source colour set, so callers should set theirs afterwards.
 */
#include "Painter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace assetgen {

namespace {
constexpr double kPi = 3.14159265358979323846;
// Shading goes towards deep-sea navy instead of black, which keeps every picture in one palette.
const Rgba kShade{0.03, 0.05, 0.14, 1};
}  // namespace

Rgba Rgb255(int r, int g, int b, double a) { return {r / 255.0, g / 255.0, b / 255.0, a}; }

// Reads 0xRRGGBB and ignores the top byte. For example, 0xffe7a0 splits into 255, 231 and 160, or
// about 1.0, 0.906 and 0.627.
Rgba Hex(uint32_t rgb, double a) {
    return Rgb255(static_cast<int>((rgb >> 16) & 0xff), static_cast<int>((rgb >> 8) & 0xff),
                  static_cast<int>(rgb & 0xff), a);
}

// Does not clamp t, so values outside 0 to 1 extrapolate and can leave the valid colour range.
Rgba Mix(const Rgba& x, const Rgba& y, double t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
}

// The target colour borrows the alpha of c, so mixing changes the colour but not the opacity.
// Darken does the same.
Rgba Lighten(const Rgba& c, double t) { return Mix(c, Rgba{1, 1, 1, c.a}, t); }
Rgba Darken(const Rgba& c, double t) { return Mix(c, Rgba{kShade.r, kShade.g, kShade.b, c.a}, t); }
Rgba WithAlpha(const Rgba& c, double a) { return {c.r, c.g, c.b, a}; }

Rgba Hsv(double h, double s, double v, double a) {
    // fmod keeps the sign of its input, hence the extra turn for negative hues. With s and v at 1,
    // a hue of -30 becomes 330, x comes out as 0.5, and the last branch gives red 1, blue 0.5.
    h = std::fmod(h, 360.0);
    if (h < 0) h += 360.0;
    const double c = v * s;
    const double x = c * (1 - std::fabs(std::fmod(h / 60.0, 2.0) - 1));
    const double m = v - c;
    double r = 0, g = 0, b = 0;
    if (h < 60) { r = c; g = x; }
    else if (h < 120) { r = x; g = c; }
    else if (h < 180) { g = c; b = x; }
    else if (h < 240) { g = x; b = c; }
    else if (h < 300) { r = x; b = c; }
    else { r = c; b = x; }
    return {r + m, g + m, b + m, a};
}

// The weights add up to 1, so white gives 1. Channels are used as stored, without gamma decoding,
// and alpha is ignored.
double Luma(const Rgba& c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; }

// Hashes the text into the starting state, so equal text replays the same sequence. Reading bytes
// as unsigned keeps non-ASCII characters from being sign-extended differently across platforms.
Rng::Rng(std::string_view text) : mState(1469598103934665603ull) {
    for (unsigned char ch : text) {
        mState ^= ch;
        mState *= 1099511628211ull;
    }
}

// One SplitMix64 step. The state only ever advances by a fixed odd constant, with harmless
// unsigned wraparound, and the mixing below affects just the returned value.
uint64_t Rng::Next() {
    uint64_t z = (mState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53. The result can be
// 0 but never 1.
double Rng::Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
double Rng::Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
int Rng::Int(int lo, int hiExclusive) {
    // An empty range returns without using up a draw, so the numbers that follow are not shifted.
    if (hiExclusive <= lo) return lo;
    return lo + static_cast<int>(Next() % static_cast<uint64_t>(hiExclusive - lo));
}

void SetColor(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void AddStop(cairo_pattern_t* p, double offset, const Rgba& c) {
    cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, c.a);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Caps the radius at half the shorter side so that opposite corners cannot overlap. A 100 by
    // 20 box with radius 15 gets 10 and becomes a capsule.
    r = std::min({r, w / 2, h / 2});
    // Without a new subpath, cairo would join the first arc to whatever point the path ended on.
    // The straight sides come from cairo linking one arc to the next.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points,
              double rotationDeg) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Tips and notches alternate every 180 / points degrees. With 4 points and a rotation of
        // -90, the first tip points up, a notch follows at -45 and the next tip lies at 0, to the
        // right.
        const double a = (rotationDeg + i * 180.0 / points) * kPi / 180.0;
        const double rr = (i % 2 == 0) ? rOuter : rInner;
        const double x = cx + rr * std::cos(a);
        const double y = cy + rr * std::sin(a);
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A zero scale cannot be inverted and would put the context into an error state. Nothing is
    // appended in that case.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    // The path is not part of the saved state, so the ellipse survives. Restoring before the
    // caller strokes keeps the line width from being stretched along with the circle.
    cairo_restore(cr);
}

void FillVertical(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom,
                  bool preserve) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    AddStop(p, 0, top);
    AddStop(p, 1, bottom);
    cairo_set_source(cr, p);
    // Preserving keeps the path available, for instance to stroke an outline over the fill.
    if (preserve) cairo_fill_preserve(cr);
    else cairo_fill(cr);
    cairo_pattern_destroy(p);
}

namespace {

// One box pass along rows (horizontal) or columns; premultiplied channels blur independently.
void BoxPass(std::vector<uint32_t>& src, std::vector<uint32_t>& dst, int w, int h, int r,
             bool horizontal) {
    const int lines = horizontal ? h : w;
    const int len = horizontal ? w : h;
    const int win = 2 * r + 1;
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> uint32_t& {
            // Repeats the edge pixel beyond either end, so any radius works, even one larger than
            // the line.
            i = std::clamp(i, 0, len - 1);
            return horizontal ? src[static_cast<size_t>(l) * w + i] : src[static_cast<size_t>(i) * w + l];
        };
        long sum[4] = {0, 0, 0, 0};
        // Seeds the window centred on pixel 0. From there it slides with one addition and one
        // subtraction, so the cost per pixel does not depend on the radius.
        for (int i = -r; i <= r; ++i) {
            const uint32_t p = at(i);
            for (int c = 0; c < 4; ++c) sum[c] += (p >> (8 * c)) & 0xff;
        }
        for (int i = 0; i < len; ++i) {
            uint32_t out = 0;
            for (int c = 0; c < 4; ++c) {
                // Adding half the window rounds to nearest. With a window of 3, a sum of 7 gives 2
                // and a sum of 8 gives 3.
                const long v = (sum[c] + win / 2) / win;
                out |= static_cast<uint32_t>(std::clamp(v, 0L, 255L)) << (8 * c);
            }
            (horizontal ? dst[static_cast<size_t>(l) * w + i] : dst[static_cast<size_t>(i) * w + l]) = out;
            const uint32_t add = at(i + r + 1);
            // Reads the pixel leaving the window from src, already passed by the loop, which is
            // why src and dst must be separate buffers.
            const uint32_t sub = at(i - r);
            for (int c = 0; c < 4; ++c)
                sum[c] += static_cast<long>((add >> (8 * c)) & 0xff) - static_cast<long>((sub >> (8 * c)) & 0xff);
        }
    }
}

}  // namespace

// Blurs in place and expects an image surface with 32-bit pixels. Radii below 0.5 do nothing. The
// box half-width is solved from the variance of three boxes: a radius of 3 gives sqrt(37) / 2 -
// 0.5, about 2.54, which rounds to 3.
void BlurSurface(cairo_surface_t* surface, double radius) {
    if (radius < 0.5) return;
    // Pending drawing must reach memory before the pixels are read directly. Marking the surface
    // dirty at the end tells cairo that they changed.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    if (!data || w <= 0 || h <= 0) return;
    // Rows are packed without stride padding, so BoxPass can index by width alone.
    std::vector<uint32_t> a(static_cast<size_t>(w) * h), b(a.size());
    for (int y = 0; y < h; ++y)
        std::copy_n(reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride), w, &a[static_cast<size_t>(y) * w]);
    // Three box passes of this radius give roughly a Gaussian of standard deviation `radius`.
    const int r = std::max(1, static_cast<int>(std::lround(std::sqrt(4.0 * radius * radius + 1.0) / 2.0 - 0.5)));
    for (int pass = 0; pass < 3; ++pass) {
        // Rows go from a to b and columns back from b to a, so each round ends in a, the buffer
        // that is copied back.
        BoxPass(a, b, w, h, r, true);
        BoxPass(b, a, w, h, r, false);
    }
    for (int y = 0; y < h; ++y)
        std::copy_n(&a[static_cast<size_t>(y) * w], w, reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride));
    cairo_surface_mark_dirty(surface);
}

// The shape callback draws on a fresh layer with an identity matrix, so it must work in pixel
// coordinates and does not see the caller's transform. Only the alpha it leaves matters, since the
// layer masks the shadow colour.
void SoftShadow(cairo_t* cr, int width, int height, const ShapeFn& shape, double dx, double dy,
                double blur, const Rgba& color) {
    cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* lc = cairo_create(layer);
    cairo_set_source_rgba(lc, 0, 0, 0, 1);
    shape(lc);
    cairo_destroy(lc);
    BlurSurface(layer, blur);
    cairo_save(cr);
    // The layer is already in device pixels, so any transform still active would move or scale it
    // a second time.
    cairo_identity_matrix(cr);
    SetColor(cr, color);
    cairo_mask_surface(cr, layer, dx, dy);
    cairo_restore(cr);
    cairo_surface_destroy(layer);
}

void SoftDot(cairo_t* cr, double cx, double cy, double r, const Rgba& color, double core) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    AddStop(p, 0, color);
    if (core > 0) AddStop(p, core, color);
    // Puts 35 percent of the alpha halfway between the core and the rim, which makes the falloff
    // steep first and gentle later. A core of 0.2 places this stop at 0.6.
    AddStop(p, std::max(core, 0.0) + (1 - std::max(core, 0.0)) * 0.5, WithAlpha(color, color.a * 0.35));
    AddStop(p, 1, WithAlpha(color, 0));
    cairo_set_source(cr, p);
    // Discards any path the caller had under construction.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

namespace {
void SelectFont(cairo_t* cr, double size, bool bold) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}
}  // namespace

// Measures once and scales in proportion, assuming width grows linearly with size: 200 wide at
// size 40 with a limit of 150 gives 30. Text without ink keeps its size, which also avoids
// dividing by zero. Outline width is not counted.
double FitTextSize(cairo_t* cr, std::string_view text, double size, double maxWidth, bool bold) {
    const std::string s(text);
    cairo_save(cr);
    SelectFont(cr, size, bold);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, s.c_str(), &ext);
    cairo_restore(cr);
    if (ext.width <= maxWidth || ext.width <= 0) return size;
    return size * maxWidth / ext.width;
}

void DrawText(cairo_t* cr, std::string_view text, double cx, double cy, const TextStyle& style) {
    const std::string s(text);
    cairo_save(cr);
    SelectFont(cr, style.size, style.bold);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, s.c_str(), &ext);
    // Centres the inked box rather than the advance width. The bearings run from the drawing
    // origin to that box, so with height 20 and y bearing -20, a centre of 50 puts the baseline at
    // 60.
    const double x = cx - ext.width / 2 - ext.x_bearing;
    const double y = cy - ext.height / 2 - ext.y_bearing;
    if (style.shadow.a > 0) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, y + style.shadowDy);
        cairo_text_path(cr, s.c_str());
        SetColor(cr, style.shadow);
        if (style.outlineWidth > 0) {
            // A stroke straddles the glyph edge, so it is doubled to show outlineWidth outside.
            // The shadow is widened to match the outlined text.
            cairo_set_line_width(cr, style.outlineWidth * 2);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, s.c_str());
    if (style.outlineWidth > 0 && style.outline.a > 0) {
        SetColor(cr, style.outline);
        cairo_set_line_width(cr, style.outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    SetColor(cr, style.fill);
    // Filling comes last to cover the inner half of the outline.
    cairo_fill(cr);
    cairo_restore(cr);
}

void SphereHighlight(cairo_t* cr, double cx, double cy, double r, double opacity) {
    // Broad soft sheen.
    cairo_save(cr);
    // The sheen's centre lies 0.5r from the ball's centre and its longer half-axis is also 0.5r,
    // so it stays within the ball without a clip. The radius must be above zero for the scaling
    // below.
    cairo_translate(cr, cx - 0.30 * r, cy - 0.40 * r);
    cairo_rotate(cr, -0.55);
    cairo_scale(cr, 0.50 * r, 0.30 * r);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    AddStop(p, 0, Rgba{1, 1, 1, opacity});
    AddStop(p, 0.45, Rgba{1, 1, 1, opacity * 0.55});
    AddStop(p, 1, Rgba{1, 1, 1, 0});
    cairo_set_source(cr, p);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    // Crisp specular point.
    SoftDot(cr, cx - 0.40 * r, cy - 0.47 * r, 0.16 * r, Rgba{1, 1, 1, std::min(1.0, opacity * 1.1)}, 0.35);
}

void GlossySphere(cairo_t* cr, double cx, double cy, double r, const Rgba& body,
                  const SphereStyle& style) {
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_clip(cr);

    // Body: the reference colour owns the middle band of the gradient.
    const double gx = cx - 0.25 * r, gy = cy - 0.30 * r;
    // The focus sits up and to the left, and the flat body colour spans 0.39r to 0.83r from it.
    // Rim points beyond 1.30r take the last, darkest stop.
    cairo_pattern_t* p = cairo_pattern_create_radial(gx, gy, 0, gx, gy, 1.30 * r);
    AddStop(p, 0.0, Lighten(body, style.faceLight));
    AddStop(p, 0.30, body);
    AddStop(p, 0.64, body);
    AddStop(p, 0.86, Darken(body, style.rimDark * 0.55));
    AddStop(p, 1.0, Darken(body, style.rimDark));
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);

    // Light bouncing back up from below.
    if (style.bounce > 0) {
        cairo_save(cr);
        // This ellipse extends past the bottom of the ball and depends on the clip to cut it off
        // at the rim.
        cairo_translate(cr, cx + 0.12 * r, cy + 0.78 * r);
        cairo_scale(cr, 0.62 * r, 0.30 * r);
        cairo_pattern_t* b = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
        AddStop(b, 0, WithAlpha(Lighten(body, 0.55), style.bounce));
        AddStop(b, 1, WithAlpha(Lighten(body, 0.55), 0));
        cairo_set_source(cr, b);
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_pattern_destroy(b);
        cairo_restore(cr);
    }
    cairo_restore(cr);

    // Thin outline keeps neighbouring balls apart against any background.
    cairo_new_path(cr);
    // With the clip lifted, a radius of r - 0.6 and a width of 1.2 put the outer edge of the
    // outline exactly at r.
    cairo_arc(cr, cx, cy, r - 0.6, 0, 2 * kPi);
    SetColor(cr, WithAlpha(Darken(body, std::min(1.0, style.rimDark + 0.15)), 0.75));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    if (style.rimLight) {
        cairo_new_path(cr);
        // Cairo angles grow clockwise on screen from the right, so this arc passes through the
        // bottom of the ball.
        cairo_arc(cr, cx, cy, r - 1.6, 0.15 * kPi, 0.85 * kPi);
        SetColor(cr, Rgba{0.55, 0.75, 1.0, 0.45});
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
    }
    SphereHighlight(cr, cx, cy, r, style.highlight);
}

}  // namespace assetgen
