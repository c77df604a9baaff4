#pragma once
// Drawing helpers shared by every picture: colours, paths, gradients, blur-based shadows and
// glows, a seeded random source and text. Everything is deterministic.
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace assetgen {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

Rgba Rgb255(int r, int g, int b, double a = 1.0);
Rgba Hex(uint32_t rgb, double a = 1.0);
Rgba Mix(const Rgba& x, const Rgba& y, double t);
Rgba Lighten(const Rgba& c, double t);
Rgba Darken(const Rgba& c, double t);
Rgba WithAlpha(const Rgba& c, double a);
// Hue in degrees, saturation and value in 0..1.
Rgba Hsv(double h, double s, double v, double a = 1.0);
double Luma(const Rgba& c);

// Small deterministic random source (splitmix64), seeded from a text so that every picture
// gets its own stable stream.
class Rng {
public:
    explicit Rng(uint64_t seed) : mState(seed) {}
    explicit Rng(std::string_view text);
    uint64_t Next();
    double Uniform();                    // [0, 1)
    double Range(double lo, double hi);  // [lo, hi)
    int Int(int lo, int hiExclusive);

private:
    uint64_t mState;
};

void SetColor(cairo_t* cr, const Rgba& c);
void AddStop(cairo_pattern_t* p, double offset, const Rgba& c);

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void StarPath(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points,
              double rotationDeg = -90.0);
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);

// Fills the current path with a vertical gradient from top to bottom colour.
void FillVertical(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom,
                  bool preserve = false);

// Box-blurs an image surface in place (three passes approach a Gaussian).
void BlurSurface(cairo_surface_t* surface, double radius);

// Draws `shape` (a function that builds and fills paths in a given colour) into a scratch layer,
// blurs it and composites it at an offset: soft drop shadows and glows.
using ShapeFn = std::function<void(cairo_t*)>;
void SoftShadow(cairo_t* cr, int width, int height, const ShapeFn& shape, double dx, double dy,
                double blur, const Rgba& color);

// A soft radial blob: colour at the centre fading to transparent at radius r.
void SoftDot(cairo_t* cr, double cx, double cy, double r, const Rgba& color, double core = 0.0);

// Text with the bundled sans font; (cx, cy) is the centre of the ink.
struct TextStyle {
    double size = 24;
    bool bold = true;
    Rgba fill{1, 1, 1, 1};
    Rgba outline{0, 0, 0, 0};
    double outlineWidth = 0;
    Rgba shadow{0, 0, 0, 0};
    double shadowDy = 0;
};
void DrawText(cairo_t* cr, std::string_view text, double cx, double cy, const TextStyle& style);
// Font size at which `text` fits into maxWidth (never above `size`).
double FitTextSize(cairo_t* cr, std::string_view text, double size, double maxWidth, bool bold);

// A glossy sphere filling the circle (cx, cy, r): body colour over most of the face, a darker
// rim, a soft bounce light at the bottom and a bright highlight at the upper left.
struct SphereStyle {
    double rimDark = 0.42;     // how dark the rim gets
    double faceLight = 0.30;   // how light the lit side gets
    double highlight = 0.85;   // highlight opacity
    double bounce = 0.30;      // bottom bounce-light opacity
    bool rimLight = false;     // thin light rim, for dark bodies
};
void GlossySphere(cairo_t* cr, double cx, double cy, double r, const Rgba& body,
                  const SphereStyle& style = {});
// Just the highlight part of the sphere (used over textured bodies).
void SphereHighlight(cairo_t* cr, double cx, double cy, double r, double opacity);

}  // namespace assetgen
