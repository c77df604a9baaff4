// Balls: the eleven colours, stone, bomb, the ice and icy-bomb overlays, and the animated overlay
// frames of splitting and colour-changing balls.
#include <cmath>
#include <string>

#include "ArtCommon.h"
#include "AssetRegistry.h"

namespace assetgen {

namespace {

constexpr double kC = kBallPx / 2.0;       // centre of a ball texture
constexpr double kR = kBallPx / 2.0 - 0.5;  // ball radius, leaving a half pixel for antialiasing

// Centre and radius are parameters because splitting balls draw this at a smaller size. Colours
// not named below keep the default style.
void ColorBall(cairo_t* cr, double cx, double cy, double r, const BallColor& bc) {
    const Rgba body = RefColor(bc);
    SphereStyle st;
    if (bc.name == "Rand") {
        // The reference colour here is black, so the sphere needs extra light to show its shape at
        // all.
        st.faceLight = 0.38;
        st.rimLight = true;
        st.highlight = 0.75;
    } else if (bc.name == "White" || bc.name == "Pink" || bc.name == "Yellow") {
        st.rimDark = 0.34;
        st.highlight = 0.95;
    } else if (bc.name == "DeepBlue" || bc.name == "Brown") {
        st.faceLight = 0.36;
    }
    GlossySphere(cr, cx, cy, r, body, st);
    if (bc.name == "Rand") {
        // A shimmer of every colour on the rim: "any colour".
        for (int i = 1; i <= 10; ++i) {
            // Starting at 1 leaves out "Rand" itself, which has no colour of its own to show.
            const BallColor& c = kBallColors[static_cast<size_t>(i)];
            // Cairo's y axis points down, so angles from 0 to pi run along the lower half. The ten
            // arcs start at 0.08 pi and end at 0.911 pi.
            const double a0 = kPi * (0.08 + 0.084 * (i - 1));
            cairo_new_path(cr);
            cairo_arc(cr, cx, cy, r - 2.6, a0, a0 + 0.075 * kPi);
            SetColor(cr, WithAlpha(RefColor(c), 0.9));
            cairo_set_line_width(cr, 1.7);
            // The arcs are 0.009 pi apart, about half a pixel at full size, and the round ends of
            // 0.85 pixels each close that gap.
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        }
    }
}

void StoneBall(cairo_t* cr, DrawContext& ctx) {
    const Rgba body = Hex(0x7d7f86);
    SphereStyle st;
    st.highlight = 0.35;
    st.faceLight = 0.22;
    st.rimDark = 0.55;
    GlossySphere(cr, kC, kC, kR, body, st);
    cairo_save(cr);
    cairo_new_path(cr);
    // Grain, facets and moss may all reach past the edge; this clip, one pixel inside it, keeps
    // the rim smooth.
    cairo_arc(cr, kC, kC, kR - 1, 0, 2 * kPi);
    cairo_clip(cr);
    // Grain.
    for (int i = 0; i < 70; ++i) {
        // The square root spreads the grains evenly over the area; without it they would crowd at
        // the centre. A draw of 0.25 lands at half the radius. The order of the random calls is
        // part of the look, since changing it changes every later grain and the moss.
        const double a = ctx.rng.Range(0, 2 * kPi), d = std::sqrt(ctx.rng.Uniform()) * kR;
        const bool dark = ctx.rng.Uniform() < 0.6;
        SetColor(cr, dark ? Rgba{0.18, 0.19, 0.24, 0.35} : Rgba{0.85, 0.86, 0.9, 0.25});
        cairo_new_path(cr);
        cairo_arc(cr, kC + d * std::cos(a), kC + d * std::sin(a), ctx.rng.Range(0.4, 1.3), 0, 2 * kPi);
        cairo_fill(cr);
    }
    // Flat facets give it a chiselled look.
    for (int i = 0; i < 3; ++i) {
        // The angles are -0.9, 1.2 and 3.3. The first faces the upper right and is lightened, the
        // other two are darkened.
        const double a = -0.9 + i * 2.1;
        cairo_new_path(cr);
        cairo_move_to(cr, kC + 4 * std::cos(a), kC + 4 * std::sin(a));
        cairo_line_to(cr, kC + kR * 1.1 * std::cos(a - 0.5), kC + kR * 1.1 * std::sin(a - 0.5));
        cairo_line_to(cr, kC + kR * 1.1 * std::cos(a + 0.4), kC + kR * 1.1 * std::sin(a + 0.4));
        cairo_close_path(cr);
        SetColor(cr, i == 0 ? Rgba{1, 1, 1, 0.08} : Rgba{0.05, 0.06, 0.12, 0.12});
        cairo_fill(cr);
    }
    // Cracks.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Points are fractions of the radius, with y measured from 3 pixels below the centre. The
    // first lands at about (9.3, 21.1).
    const double crack[][2] = {{-0.55, -0.1}, {-0.2, 0.05}, {0.05, -0.15}, {0.3, 0.12}, {0.62, 0.05}};
    cairo_new_path(cr);
    for (size_t i = 0; i < 5; ++i) {
        const double x = kC + crack[i][0] * kR, y = kC + 3 + crack[i][1] * kR;
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    // The side crack starts exactly on the third point above, (0.05, -0.15), so the two join. Move
    // that point and this one must follow.
    cairo_move_to(cr, kC + 0.05 * kR, kC + 3 - 0.15 * kR);
    cairo_line_to(cr, kC + 0.1 * kR, kC + 3 - 0.5 * kR);
    SetColor(cr, Rgba{0.1, 0.1, 0.16, 0.7});
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
    // Moss at the bottom: it has lain on the sea floor.
    for (int i = 0; i < 26; ++i) {
        // With y pointing down these angles cover the lower part of the ball, and the distances
        // keep the moss near the rim.
        const double a = ctx.rng.Range(0.15 * kPi, 0.85 * kPi), d = kR * ctx.rng.Range(0.72, 1.0);
        SetColor(cr, WithAlpha(Hex(0x4f9a5a), ctx.rng.Range(0.35, 0.7)));
        cairo_new_path(cr);
        cairo_arc(cr, kC + d * std::cos(a), kC + d * std::sin(a), ctx.rng.Range(0.8, 1.8), 0, 2 * kPi);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void BombBall(cairo_t* cr, DrawContext&) {
    // A sea mine: studded sphere with a red warning light.
    const Rgba metal = Hex(0x3a4358);
    // About 13.65 pixels, which leaves nearly 6 for the spikes. They are drawn before the sphere
    // so that it covers their roots.
    const double body = kR * 0.7;
    // A red danger halo: a bomb must stand out in any cluster.
    SoftDot(cr, kC, kC, kR, Rgba{1, 0.2, 0.25, 0.45}, 0.45);
    for (int i = 0; i < 8; ++i) {
        // The extra pi / 8 turns the ring by half a step, so no spike points straight up or
        // sideways.
        const double a = i * kPi / 4 + kPi / 8;
        const double ca = std::cos(a), sa = std::sin(a);
        cairo_save(cr);
        cairo_translate(cr, kC, kC);
        cairo_rotate(cr, a);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, -2.5, 0, 2.5);
        AddStop(p, 0, Hex(0x9aa6bd));
        AddStop(p, 1, Hex(0x3a4256));
        cairo_set_source(cr, p);
        // Runs from 11.65 to 16.7 pixels out, starting inside the body and ending just short of
        // the knob's centre at 16.9, so no gap shows at either end.
        cairo_rectangle(cr, body - 2, -2.0, kR - body - 0.8, 4.0);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_restore(cr);
        // Worked out in picture coordinates, after the rotation is undone, so each knob has its
        // shine at the upper left and not turned with its spike. Its outer edge is at 19.4, just
        // inside the ball radius of 19.5.
        const double kx = kC + (kR - 2.6) * ca, ky = kC + (kR - 2.6) * sa;
        cairo_new_path(cr);
        cairo_arc(cr, kx, ky, 2.5, 0, 2 * kPi);
        cairo_pattern_t* k = cairo_pattern_create_radial(kx - 0.8, ky - 0.9, 0, kx, ky, 2.5);
        AddStop(k, 0, Hex(0xdfe6f2));
        AddStop(k, 1, Hex(0x4a5368));
        cairo_set_source(cr, k);
        cairo_fill(cr);
        cairo_pattern_destroy(k);
    }
    SphereStyle st;
    st.faceLight = 0.35;
    st.rimDark = 0.6;
    st.highlight = 0.7;
    st.rimLight = true;
    GlossySphere(cr, kC, kC, body, metal, st);
    // Riveted band.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, kC, kC, body, 0, 2 * kPi);
    // The band is as wide as the body, so half of its line would stick out at the sides without
    // this clip.
    cairo_clip(cr);
    cairo_new_path(cr);
    EllipsePath(cr, kC, kC + 1, body, 2.2);
    SetColor(cr, Rgba{0.62, 0.68, 0.8, 0.45});
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Warning light.
    SoftDot(cr, kC, kC - 1, 8.0, Rgba{1, 0.15, 0.2, 0.6});
    cairo_new_path(cr);
    cairo_arc(cr, kC, kC - 1, 3.4, 0, 2 * kPi);
    SetColor(cr, Hex(0xff3346));
    cairo_fill(cr);
    SoftDot(cr, kC - 0.9, kC - 2, 1.6, Rgba{1, 0.9, 0.9, 0.95}, 0.3);
}

void IceOverlay(cairo_t* cr, DrawContext& ctx) {
    // See-through frost: the colour underneath stays readable.
    cairo_pattern_t* p = cairo_pattern_create_radial(kC - 4, kC - 5, 0, kC, kC, kR);
    // Thin in the middle and dense at the edge, which is what keeps the ball's colour readable.
    AddStop(p, 0, Rgba{0.85, 0.97, 1.0, 0.30});
    AddStop(p, 0.7, Rgba{0.70, 0.92, 1.0, 0.42});
    AddStop(p, 1, Rgba{0.92, 0.99, 1.0, 0.85});
    cairo_set_source(cr, p);
    cairo_new_path(cr);
    cairo_arc(cr, kC, kC, kR, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);

    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, kC, kC, kR, 0, 2 * kPi);
    cairo_clip(cr);
    // Facets.
    const int n = 7;
    double px[n], py[n];
    for (int i = 0; i < n; ++i) {
        // The corners are about 0.9 radians apart and each moves by at most 0.25, so they can't
        // swap places and the outline never crosses itself.
        const double a = i * 2 * kPi / n + ctx.rng.Range(-0.25, 0.25);
        px[i] = kC + kR * 0.55 * std::cos(a);
        py[i] = kC + kR * 0.55 * std::sin(a);
    }
    for (int i = 0; i < n; ++i) {
        // Wraps from the last corner back to the first, closing the ring.
        const int j = (i + 1) % n;
        cairo_new_path(cr);
        cairo_move_to(cr, px[i], py[i]);
        cairo_line_to(cr, px[j], py[j]);
        // The direction comes from the midpoint of the two corners. Averaging their angles would
        // go wrong between the last corner and the first, where the angle jumps back by a full
        // turn.
        const double a = std::atan2((py[i] + py[j]) / 2 - kC, (px[i] + px[j]) / 2 - kC);
        // Reaches 1.2 radii out, past the ball, so the clip gives the facet a round outer edge.
        cairo_line_to(cr, kC + kR * 1.2 * std::cos(a), kC + kR * 1.2 * std::sin(a));
        cairo_close_path(cr);
        // Brightest where the angle is -2.3, the upper left, and darkest opposite. The shade runs
        // from 0 to 1, so the alpha stays between 0.05 and 0.27.
        const double shade = 0.5 + 0.5 * std::cos(a + 2.3);
        SetColor(cr, Rgba{1, 1, 1, 0.05 + 0.22 * shade});
        // Keeps the path, because the same outline is stroked next.
        cairo_fill_preserve(cr);
        SetColor(cr, Rgba{1, 1, 1, 0.35});
        cairo_set_line_width(cr, 0.6);
        cairo_stroke(cr);
    }
    // Cracks.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColor(cr, Rgba{1, 1, 1, 0.85});
    cairo_set_line_width(cr, 0.8);
    cairo_new_path(cr);
    cairo_move_to(cr, kC + 3, kC - 2);
    cairo_line_to(cr, kC + 9, kC + 4);
    cairo_line_to(cr, kC + 15, kC + 6);
    // The branch leaves from the middle point of the main crack, so it must move along with that
    // point.
    cairo_move_to(cr, kC + 9, kC + 4);
    cairo_line_to(cr, kC + 8, kC + 12);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Frosted rim and glints.
    cairo_new_path(cr);
    // Drawn after the clip is lifted. The line is 1.8 wide, so its outer edge comes to 19.4 and
    // stays inside the ball.
    cairo_arc(cr, kC, kC, kR - 1, 0, 2 * kPi);
    SetColor(cr, Rgba{1, 1, 1, 0.8});
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    SphereHighlight(cr, kC, kC, kR, 0.95);
    for (int i = 0; i < 4; ++i) {
        const double a = ctx.rng.Range(0, 2 * kPi), d = ctx.rng.Range(0.3, 0.85) * kR;
        const double x = kC + d * std::cos(a), y = kC + d * std::sin(a);
        StarPath(cr, x, y, 2.6, 0.6, 4, 0);
        SetColor(cr, Rgba{1, 1, 1, 0.85});
        cairo_fill(cr);
    }
}

void IcyBombOverlay(cairo_t* cr, DrawContext&) {
    // A six-fold crystal crown; it turns slowly in play, so it is symmetric about the centre.
    cairo_new_path(cr);
    cairo_arc(cr, kC, kC, kR * 0.80, 0, 2 * kPi);
    // Running the inner circle the other way cancels the winding, so the fill leaves a hole and
    // the middle of the bomb stays visible. With both circles in the same direction the whole disc
    // would be filled.
    cairo_arc_negative(cr, kC, kC, kR * 0.56, 2 * kPi, 0);
    SetColor(cr, Rgba{0.75, 0.95, 1.0, 0.45});
    cairo_fill(cr);
    for (int i = 0; i < 6; ++i) {
        cairo_save(cr);
        cairo_translate(cr, kC, kC);
        // Each spike is drawn pointing up and turned into place, 60 degrees further each time.
        cairo_rotate(cr, i * kPi / 3);
        // Main spike.
        cairo_new_path(cr);
        cairo_move_to(cr, 0, -kR * 0.5);
        cairo_line_to(cr, 2.6, -kR * 0.72);
        cairo_line_to(cr, 0, -kR + 0.3);
        cairo_line_to(cr, -2.6, -kR * 0.72);
        cairo_close_path(cr);
        // The gradient lies across the spike in its own turned coordinates, so all six have their
        // light edge on the same side.
        cairo_pattern_t* p = cairo_pattern_create_linear(-2.6, 0, 2.6, 0);
        AddStop(p, 0, Rgba{1, 1, 1, 0.95});
        AddStop(p, 0.5, Rgba{0.65, 0.92, 1.0, 0.9});
        AddStop(p, 1, Rgba{0.35, 0.75, 0.95, 0.9});
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        SetColor(cr, Rgba{0.15, 0.45, 0.7, 0.8});
        cairo_set_line_width(cr, 0.6);
        cairo_stroke(cr);
        // Side barbs.
        cairo_rotate(cr, kPi / 6);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, -kR * 0.58);
        cairo_line_to(cr, 1.5, -kR * 0.7);
        cairo_line_to(cr, 0, -kR * 0.86);
        cairo_line_to(cr, -1.5, -kR * 0.7);
        cairo_close_path(cr);
        SetColor(cr, Rgba{0.9, 0.98, 1.0, 0.85});
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_new_path(cr);
    cairo_arc(cr, kC, kC, kR * 0.56, 0, 2 * kPi);
    SetColor(cr, Rgba{1, 1, 1, 0.7});
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

// Splitting: the ball breathes and shows a glowing cell wall round a "+"; frames 0..4 play
// back and forth.
void SplitFrame(cairo_t* cr, const BallColor& bc, int frame, bool plus) {
    // Turns frames 0 to 4 into 0 to 1 in quarter steps; everything that pulses below follows this
    // one value.
    const double t = frame / 4.0;
    const Rgba body = RefColor(bc);
    const bool light = Luma(body) > 0.7;
    // "Rand" is black and would only lighten to a dull grey, so it gets a fixed pale blue glow.
    const Rgba glow = bc.name == "Rand" ? Rgba{0.8, 0.8, 1.0, 1} : Lighten(body, 0.45);
    SoftDot(cr, kC, kC, kR + 0.4, WithAlpha(glow, 0.25 + 0.45 * t), 0.55);
    // Grows from about 16.8 pixels to the full 19.5, so the ball never leaves its texture.
    const double rr = kR * (0.86 + 0.14 * t);
    ColorBall(cr, kC, kC, rr, bc);
    const Rgba mark = light ? WithAlpha(Darken(body, 0.55), 0.55 + 0.3 * t) : Rgba{1, 1, 1, 0.45 + 0.4 * t};
    // Cell wall.
    cairo_new_path(cr);
    cairo_arc(cr, kC, kC + 0.5, rr * 0.62, 0, 2 * kPi);
    const double dash[] = {2.2, 1.6};
    // One dash and one gap make 3.8 pixels, so the pattern moves by exactly one period from frame
    // 0 to frame 4 and looks the same at both ends.
    cairo_set_dash(cr, dash, 2, t * 3.8);
    SetColor(cr, mark);
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
    // Dashes stay set on the context, and without this the "+" would be drawn broken as well.
    cairo_set_dash(cr, nullptr, 0, 0);
    if (!plus) return;
    // "+": this ball multiplies.
    const double arm = rr * (0.22 + 0.08 * t);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    cairo_move_to(cr, kC - arm, kC + 0.5);
    cairo_line_to(cr, kC + arm, kC + 0.5);
    cairo_move_to(cr, kC, kC + 0.5 - arm);
    cairo_line_to(cr, kC, kC + 0.5 + arm);
    // At frame 4 the alpha would come to 1.05, hence the limit.
    SetColor(cr, WithAlpha(mark, std::min(1.0, mark.a + 0.2)));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
}

// Colour changing: a band of every colour turns around the ball; 11 frames make one turn.
void ChangingFrame(cairo_t* cr, const BallColor& bc, int frame) {
    // Frame 11 would be the full turn and equal frame 0, so stopping at 10 lets the frames loop
    // without showing one twice.
    const double turn = 2 * kPi * frame / 11.0;
    ColorBall(cr, kC, kC, kR, bc);
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, kC, kC, kR - 0.6, 0, 2 * kPi);
    cairo_clip(cr);
    const int segments = 10;
    for (int i = 0; i < segments; ++i) {
        // The first segment takes index 1, so the ten real colours fill the ring and "Rand" is
        // left out.
        const BallColor& c = kBallColors[static_cast<size_t>(1 + i)];
        const double a0 = turn + i * 2 * kPi / segments;
        cairo_new_path(cr);
        // The extra 0.02 radians overlaps the next segment and hides the seam. The band covers
        // 14.6 to 18.8 pixels from the centre, within the clip at 18.9.
        cairo_arc(cr, kC, kC, kR - 2.8, a0, a0 + 2 * kPi / segments + 0.02);
        SetColor(cr, WithAlpha(RefColor(c), 0.95));
        cairo_set_line_width(cr, 4.2);
        cairo_stroke(cr);
    }
    // Shade the band so it sits on the sphere rather than on top of it.
    cairo_pattern_t* p = cairo_pattern_create_radial(kC - 5, kC - 6, kR * 0.4, kC, kC, kR * 1.1);
    AddStop(p, 0, Rgba{1, 1, 1, 0});
    // Nothing is darkened up to three quarters of the gradient, so only the outer part of the band
    // is shaded.
    AddStop(p, 0.75, Rgba{0, 0, 0, 0});
    AddStop(p, 1, Rgba{0.02, 0.04, 0.12, 0.45});
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    cairo_new_path(cr);
    // At radius 14.5 this thin line covers the band's inner edge.
    cairo_arc(cr, kC, kC, kR - 5.0, 0, 2 * kPi);
    SetColor(cr, Rgba{1, 1, 1, 0.55});
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // A sparkle rides on the band.
    const double sa = -turn * 2 - 0.8;
    // The sparkle goes round twice per cycle, against the band. The factor must stay a whole
    // number, or the sparkle would jump when the frames start over.
    StarPath(cr, kC + (kR - 2.8) * std::cos(sa), kC + (kR - 2.8) * std::sin(sa), 3.4, 0.8, 4, 0);
    SetColor(cr, Rgba{1, 1, 1, 0.95});
    cairo_fill(cr);
    SphereHighlight(cr, kC, kC, kR, 0.7);
}

// Takes the position from the address, so the argument must be an element of kBallColors itself; a
// copy would give a meaningless number. "Red" gives 2.
int ColourIndex(const BallColor& bc) { return static_cast<int>(&bc - kBallColors.data()); }

// Sits half a pixel low, like the cell wall, so the two share a centre. "Rand" has index 0 and
// gets no symbol.
void Symbol(cairo_t* cr, const BallColor& bc, double r) { ColourSymbol(cr, kC, kC + 0.5, r, ColourIndex(bc), Luma(RefColor(bc)) > 0.7); }

// The same looks with the colour's symbol on top, for players who tell colours apart by shape. The
// splitting ball's "+" makes way for the symbol; its pulsing cell wall still says what it is.
void RegisterSymbolBalls(AssetRegistry& reg) {
    constexpr double kSymbolR = kBallPx * 0.27;
    for (const BallColor& bc : kBallColors) {
        const std::string name(bc.name);
        // The drawing runs long after this loop, but the captured reference leads to the table
        // itself, which lasts as long as the program.
        reg.Add("Balls/Symbols/" + name, kBallPx, kBallPx, [&bc](cairo_t* cr, DrawContext&) {
            ColorBall(cr, kC, kC, kR, bc);
            Symbol(cr, bc, kSymbolR);
        });
        for (int n = 0; n < 5; ++n)
            reg.Add("Balls/Symbols/Split_" + name + "_" + std::to_string(n), kBallPx, kBallPx,
                    [&bc, n](cairo_t* cr, DrawContext&) {
                        SplitFrame(cr, bc, n, false);
                        // Grows from 0.9 to 1.0 of the symbol size over the five frames, 9.72 to
                        // 10.8 pixels, in step with the swelling ball.
                        Symbol(cr, bc, kSymbolR * (0.9 + 0.025 * n));
                    });
        for (int n = 0; n < 11; ++n)
            reg.Add("Balls/Symbols/Changing_" + name + "_" + std::to_string(n), kBallPx, kBallPx,
                    [&bc, n](cairo_t* cr, DrawContext&) {
                        ChangingFrame(cr, bc, n);
                        // Made smaller, about 9.2 pixels, to stay clear of the colour band.
                        Symbol(cr, bc, kSymbolR * 0.85);
                    });
    }
}

}  // namespace

// Each colour gives one plain picture, 5 splitting and 11 changing frames, and the same 17 again
// with symbols. Paths must stay unique, because Add throws on a repeat.
void RegisterBallArt(AssetRegistry& reg) {
    for (const BallColor& bc : kBallColors) {
        reg.Add("Balls/" + std::string(bc.name), kBallPx, kBallPx,
                [&bc](cairo_t* cr, DrawContext&) { ColorBall(cr, kC, kC, kR, bc); });
    }
    // These four have no colour variants, so their drawing functions already fit the expected
    // signature and need no lambda.
    reg.Add("Balls/Stone", kBallPx, kBallPx, StoneBall);
    reg.Add("Balls/Bomb", kBallPx, kBallPx, BombBall);
    reg.Add("Balls/Ice", kBallPx, kBallPx, IceOverlay);
    reg.Add("Balls/IcyBomb", kBallPx, kBallPx, IcyBombOverlay);
    // Frames for every colour, Rand included: the map editor shows unresolved balls with it.
    for (const BallColor& bc : kBallColors) {
        const std::string name(bc.name);
        for (int n = 0; n < 5; ++n)
            reg.Add("Balls/Split_" + name + "_" + std::to_string(n), kBallPx, kBallPx,
                    [&bc, n](cairo_t* cr, DrawContext&) { SplitFrame(cr, bc, n, true); });
        for (int n = 0; n < 11; ++n)
            reg.Add("Balls/Changing_" + name + "_" + std::to_string(n), kBallPx, kBallPx,
                    [&bc, n](cairo_t* cr, DrawContext&) { ChangingFrame(cr, bc, n); });
    }
    RegisterSymbolBalls(reg);
}

}  // namespace assetgen
