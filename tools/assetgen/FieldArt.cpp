// The play field's own pieces: the centre porthole, the trapped fish, the launcher and queue,
// the aiming line and the score bar.
#include <algorithm>
#include <cmath>
#include <string>

#include "ArtCommon.h"
#include "AssetRegistry.h"

namespace assetgen {

// Base look of the fish drawn in this file. Callers take their own copy and then change pose or
// colour fields, so an edit here reaches the swim, idle and waiting frames and the score marks
// alike.
FishLook ClownFishLook() {
    FishLook f;
    f.body = Hex(0xff8a1e);
    f.belly = Hex(0xffc06a);
    f.fin = Hex(0xff7414);
    f.stripe = Hex(0xfdfcf6);
    f.stripes = 2;
    f.height = 0.64;
    return f;
}

// Draws a fish facing right around the current origin; callers translate first. The nose lies at
// 0.42 of len and the resting tail tip near -0.51, so len is only roughly the full length. Parts
// are painted back to front: tail, rear fins, body with stripes and sheen, pectoral fin, eye,
// mouth. The graphics state is restored at the end, but the current path is not kept.
void DrawFish(cairo_t* cr, double len, const FishLook& look) {
    const double a = 0.34 * len;              // body half length
    // For a len of 100 and a height of 0.64, a is 34, b is 32 and bx is 8. Nearly all later
    // measures are fractions of these, so the fish scales as a whole.
    const double b = 0.5 * look.height * len;  // body half height
    const double bx = 0.08 * len;              // body centre
    // Below a len of about 45 the proportional width would drop under one unit, so the floor keeps
    // small fish outlined.
    const double lw = std::max(1.0, len * 0.022);
    const Rgba outline = Darken(look.fin, 0.6);
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);

    // Tail, swinging about where it meets the body.
    {
        // The joint sits inside the body, at 86 percent of the way from its centre to its rear
        // end. The body is painted later and hides it, so the swing shows no gap.
        const double ax = bx - a * 0.86;
        cairo_save(cr);
        cairo_translate(cr, ax, 0);
        cairo_rotate(cr, look.tail * 0.38);
        // Distance from the joint back to -0.5 len: with a len of 100, ax is -21.24 and tl is
        // 28.76. From here on the tail is drawn in coordinates whose origin is the joint.
        const double tl = ax - (-0.5 * len);
        const double th = b * 0.95;
        cairo_new_path(cr);
        cairo_move_to(cr, 0.12 * tl, 0);
        cairo_curve_to(cr, -0.3 * tl, -0.2 * th, -0.7 * tl, -0.9 * th, -1.02 * tl, -th);
        cairo_curve_to(cr, -0.85 * tl, -0.4 * th, -0.85 * tl, 0.4 * th, -1.02 * tl, th);
        cairo_curve_to(cr, -0.7 * tl, 0.9 * th, -0.3 * tl, 0.2 * th, 0.12 * tl, 0);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, -tl, 0);
        AddStop(p, 0, look.fin);
        AddStop(p, 1, Lighten(look.fin, 0.25));
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        // The context took its own reference when the source was set, so dropping this one here is
        // correct. The same create, set, fill, destroy order is used for the other gradients.
        cairo_pattern_destroy(p);
        SetColor(cr, outline);
        cairo_set_line_width(cr, lw);
        cairo_stroke(cr);
        // Fin rays.
        SetColor(cr, WithAlpha(Lighten(look.fin, 0.6), 0.6));
        cairo_set_line_width(cr, lw * 0.6);
        // The values -1, 0 and 1 give an upper, a middle and a lower ray that fan out from 0.1 to
        // 0.6 of the tail's half height.
        for (int i = -1; i <= 1; ++i) {
            cairo_new_path(cr);
            cairo_move_to(cr, -0.15 * tl, i * 0.1 * th);
            cairo_line_to(cr, -0.8 * tl, i * 0.6 * th);
            cairo_stroke(cr);
        }
        cairo_restore(cr);
    }

    // Dorsal and lower fins behind the body.
    if (look.dorsal > 0) {
        // One factor sizes both fins, and zero leaves both out. Their bases lie inside the body
        // outline, which is filled over them afterwards.
        const double dh = b * 0.62 * look.dorsal;
        cairo_new_path(cr);
        cairo_move_to(cr, bx + a * 0.25, -b * 0.9);
        cairo_curve_to(cr, bx, -b - dh * 1.1, bx - a * 0.5, -b - dh, bx - a * 0.72, -b * 0.55);
        cairo_close_path(cr);
        SetColor(cr, look.fin);
        cairo_fill_preserve(cr);
        SetColor(cr, outline);
        cairo_set_line_width(cr, lw);
        cairo_stroke(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, bx - a * 0.05, b * 0.9);
        cairo_curve_to(cr, bx - a * 0.2, b + dh * 0.6, bx - a * 0.5, b + dh * 0.5, bx - a * 0.62, b * 0.6);
        cairo_close_path(cr);
        SetColor(cr, look.fin);
        cairo_fill_preserve(cr);
        SetColor(cr, outline);
        cairo_stroke(cr);
    }

    // Body.
    auto bodyPath = [&] {
        // Starts at the nose and runs over the back to the rear end, then returns along the belly,
        // since y grows downwards. It only builds the path, leaving the caller to fill, clip or
        // stroke it.
        cairo_new_path(cr);
        cairo_move_to(cr, bx + a, 0);
        cairo_curve_to(cr, bx + a, -b * 0.62, bx + a * 0.45, -b, bx, -b);
        cairo_curve_to(cr, bx - a * 0.6, -b, bx - a, -b * 0.45, bx - a, 0);
        cairo_curve_to(cr, bx - a, b * 0.45, bx - a * 0.6, b, bx, b);
        cairo_curve_to(cr, bx + a * 0.45, b, bx + a, b * 0.62, bx + a, 0);
        cairo_close_path(cr);
    };
    bodyPath();
    {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, -b, 0, b);
        AddStop(p, 0, Darken(look.body, 0.12));
        AddStop(p, 0.45, look.body);
        AddStop(p, 1, look.belly);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
    }
    cairo_save(cr);
    // Uses the body outline still held from the fill, so the stripes and the sheen stay inside the
    // fish.
    cairo_clip_preserve(cr);
    if (look.stripes > 0 && look.stripe.a > 0) {
        for (int i = 0; i < look.stripes; ++i) {
            // Spreads the stripes from 0.38 to -0.34 of the half length. Two stripes land on those
            // ends, three add one at 0.02, and a single stripe sits at 0.38, where the added 1
            // keeps the divisor from being zero.
            const double sx = bx + a * (0.38 - 0.72 * i / std::max(1, look.stripes - 1 + (look.stripes == 1)));
            const double w = a * 0.2;
            cairo_new_path(cr);
            // The stripe runs to 1.1 times the half height, past the body, so the clip cuts its
            // ends along the outline. Both long edges bow towards the tail by the same amount,
            // which keeps the band evenly wide.
            cairo_move_to(cr, sx - w / 2, -b * 1.1);
            cairo_curve_to(cr, sx - w, -b * 0.3, sx - w, b * 0.3, sx - w / 2, b * 1.1);
            cairo_line_to(cr, sx + w / 2, b * 1.1);
            cairo_curve_to(cr, sx, b * 0.3, sx, -b * 0.3, sx + w / 2, -b * 1.1);
            cairo_close_path(cr);
            SetColor(cr, look.stripe);
            cairo_fill_preserve(cr);
            SetColor(cr, WithAlpha(outline, 0.8));
            cairo_set_line_width(cr, lw * 0.9);
            cairo_stroke(cr);
        }
    }
    // Sheen along the back.
    EllipsePath(cr, bx + a * 0.1, -b * 0.5, a * 0.55, b * 0.22);
    SetColor(cr, Rgba{1, 1, 1, 0.28});
    cairo_fill(cr);
    cairo_restore(cr);
    // The stripes and sheen used up the path, and restoring the state does not bring a path back,
    // so it is built again. Stroking after the clip is lifted shows the full line width and covers
    // the cut stripe ends.
    bodyPath();
    SetColor(cr, outline);
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);

    // Pectoral fin.
    cairo_save(cr);
    cairo_translate(cr, bx - a * 0.05, b * 0.25);
    // The fin rests at 0.5 radians and swings by 0.45 for each unit of fins, so a range of -1 to 1
    // turns it between 0.05 and 0.95. The ellipse is centred behind the origin, so it pivots near
    // its front end.
    cairo_rotate(cr, 0.5 + look.fins * 0.45);
    EllipsePath(cr, -a * 0.16, 0, a * 0.2, b * 0.16);
    SetColor(cr, WithAlpha(Lighten(look.fin, 0.15), 0.95));
    cairo_fill_preserve(cr);
    SetColor(cr, outline);
    cairo_set_line_width(cr, lw * 0.8);
    cairo_stroke(cr);
    cairo_restore(cr);

    // Eye.
    const double ex = bx + a * 0.5, ey = -b * 0.18;
    const double er = b * 0.3 * look.eyeSize;
    if (look.cute) SoftDot(cr, ex - er * 0.2, ey + er * 1.55, er * 0.8, Rgba{1, 0.45, 0.55, 0.45});
    // Above 0.15 the round eye is drawn and flattened; at or below it a flattened circle would be
    // a mere sliver, so a curved lid line replaces it.
    if (look.eyeOpen > 0.15) {
        cairo_save(cr);
        cairo_translate(cr, ex, ey);
        // The squeeze acts about the eye's own centre, so white, pupil and highlights flatten
        // together. It also thins the horizontal parts of the outline, because the pen is scaled
        // too.
        cairo_scale(cr, 1, std::max(0.15, look.eyeOpen));
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, er, 0, 2 * kPi);
        SetColor(cr, Rgba{1, 1, 1, 1});
        cairo_fill_preserve(cr);
        SetColor(cr, outline);
        cairo_set_line_width(cr, lw * 0.9);
        cairo_stroke(cr);
        cairo_new_path(cr);
        // The pupil is set slightly forward. Even the larger one reaches only 0.86 of the eye
        // radius along that axis, so white remains in front of it.
        cairo_arc(cr, er * 0.18, er * 0.05, er * (look.cute ? 0.68 : 0.5), 0, 2 * kPi);
        SetColor(cr, Hex(0x10142a));
        cairo_fill(cr);
        if (look.cute) {
            cairo_new_path(cr);
            cairo_arc(cr, -er * 0.08, -er * 0.28, er * 0.26, 0, 2 * kPi);
            SetColor(cr, Rgba{1, 1, 1, 1});
            cairo_fill(cr);
            cairo_new_path(cr);
            cairo_arc(cr, er * 0.38, er * 0.3, er * 0.11, 0, 2 * kPi);
            cairo_fill(cr);
        }
        cairo_restore(cr);
    } else {
        cairo_new_path(cr);
        // Angles grow clockwise on screen, so this span is the lower part of a circle and the lid
        // hangs downwards.
        cairo_arc(cr, ex, ey - er * 0.2, er * 0.85, 0.15 * kPi, 0.85 * kPi);
        SetColor(cr, outline);
        cairo_set_line_width(cr, lw * 1.2);
        cairo_stroke(cr);
    }

    // Mouth.
    const double mx = bx + a * 0.9, my = b * 0.18;
    SetColor(cr, outline);
    cairo_set_line_width(cr, lw);
    cairo_new_path(cr);
    // An open mouth grows with the value: at 1.0 its factor is 1.6, just over the threshold about
    // 0.9. Smaller values give a short curved line instead.
    if (look.mouth > 0.3) {
        EllipsePath(cr, mx, my, b * 0.07 * (0.6 + look.mouth), b * 0.09 * (0.6 + look.mouth));
        SetColor(cr, Hex(0x5a1a22));
        cairo_fill_preserve(cr);
        SetColor(cr, outline);
        cairo_stroke(cr);
    } else {
        cairo_arc(cr, mx - b * 0.1, my - b * 0.08, b * 0.12, 0.1 * kPi, 0.6 * kPi);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

namespace {

// --- Centre porthole --------------------------------------------------------------------------

constexpr double kCC = kCenterPx / 2.0;
constexpr double kWindow = kCC * 0.74;  // radius of the glass window

// Paints the porthole from the rim inwards: a full brass disc, bevels, enamel band and rivets,
// then the water over the middle. The bubbles take their places from ctx.rng, so adding or
// reordering its calls changes the picture.
void CenterPiece(cairo_t* cr, DrawContext& ctx) {
    // Half a pixel is left free so the soft edge of the circle is not cut off by the picture's
    // border.
    const double R = kCC - 0.5;
    // Brass ring.
    cairo_new_path(cr);
    cairo_arc(cr, kCC, kCC, R, 0, 2 * kPi);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, kCenterPx, kCenterPx);
    AddStop(p, 0, Hex(0xffe7a0));
    AddStop(p, 0.35, Hex(0xe0a63e));
    AddStop(p, 0.7, Hex(0xa86a1c));
    AddStop(p, 1, Hex(0x6e4113));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Bevel.
    cairo_new_path(cr);
    cairo_arc(cr, kCC, kCC, R - 1, 0, 2 * kPi);
    SetColor(cr, Hex(0x4a2a0c, 0.9));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_new_path(cr);
    // This arc runs from the left over the top to the upper right, on the side where the brass
    // gradient is lightest.
    cairo_arc(cr, kCC, kCC, R - 4, 1.0 * kPi, 1.75 * kPi);
    SetColor(cr, Rgba{1, 0.97, 0.85, 0.7});
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Teal enamel band.
    cairo_new_path(cr);
    cairo_arc(cr, kCC, kCC, kWindow + 7, 0, 2 * kPi);
    // The inner circle runs the opposite way to the outer one, so under the default winding rule
    // the two cancel and leave a hole. The result is a band 6 pixels wide.
    cairo_arc_negative(cr, kCC, kCC, kWindow + 1, 2 * kPi, 0);
    cairo_pattern_t* e = cairo_pattern_create_linear(0, 0, 0, kCenterPx);
    AddStop(e, 0, Hex(0x3fd0d6));
    AddStop(e, 1, Hex(0x0f6a84));
    cairo_set_source(cr, e);
    cairo_fill(cr);
    cairo_pattern_destroy(e);
    // Rivets.
    for (int i = 0; i < 10; ++i) {
        // Ten rivets stand 36 degrees apart, and the quarter turn back puts the first at the top.
        const double a = i * 2 * kPi / 10 - kPi / 2;
        const double rx = kCC + (R - 6.5) * std::cos(a), ry = kCC + (R - 6.5) * std::sin(a);
        SoftDot(cr, rx + 0.6, ry + 0.9, 3.4, Rgba{0.2, 0.1, 0, 0.55}, 0.3);
        GlossySphere(cr, rx, ry, 2.6, Hex(0xc9953b), SphereStyle{0.5, 0.4, 0.9, 0, false});
    }
    // Water behind the glass: a slow vortex.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, kCC, kCC, kWindow, 0, 2 * kPi);
    cairo_clip(cr);
    // The inner circle is centred 6 pixels above the middle, which moves the brightest water
    // upwards while the outer edge still matches the window.
    cairo_pattern_t* w = cairo_pattern_create_radial(kCC, kCC - 6, 0, kCC, kCC, kWindow);
    AddStop(w, 0, Hex(0x2fb6c9));
    AddStop(w, 0.6, Hex(0x13678f));
    AddStop(w, 1, Hex(0x0a2d58));
    cairo_set_source(cr, w);
    cairo_paint(cr);
    cairo_pattern_destroy(w);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int arm = 0; arm < 3; ++arm) {
        cairo_new_path(cr);
        for (int k = 0; k <= 40; ++k) {
            const double t = k / 40.0;
            // The arms start 120 degrees apart and each winds through 3.6 radians, a little over
            // half a turn, while its radius grows from 0.12 to 0.97 of the window.
            const double ang = arm * 2 * kPi / 3 + t * 3.6;
            const double rad = kWindow * (0.12 + 0.85 * t);
            const double x = kCC + rad * std::cos(ang), y = kCC + rad * std::sin(ang);
            if (k == 0) cairo_move_to(cr, x, y);
            else cairo_line_to(cr, x, y);
        }
        SetColor(cr, Rgba{0.75, 0.98, 1.0, 0.13});
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 9; ++i) {
        // Each bubble draws three numbers in a fixed order: angle, distance, then size. The
        // distance stops at 0.9 of the window radius, so bubble centres keep clear of the ring.
        const double a = ctx.rng.Range(0, 2 * kPi), d = ctx.rng.Range(0.2, 0.9) * kWindow;
        const double br = ctx.rng.Range(1.0, 2.4);
        cairo_new_path(cr);
        cairo_arc(cr, kCC + d * std::cos(a), kCC + d * std::sin(a), br, 0, 2 * kPi);
        SetColor(cr, Rgba{0.85, 1, 1, 0.45});
        cairo_set_line_width(cr, 0.7);
        cairo_stroke(cr);
    }
    // Inner shadow of the ring on the water.
    cairo_new_path(cr);
    cairo_arc(cr, kCC, kCC, kWindow, 0, 2 * kPi);
    SetColor(cr, Rgba{0.0, 0.05, 0.15, 0.55});
    // The stroke is centred on the window's edge and the clip is still active, so only its inner 3
    // pixels show.
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    // Drawn after the clip is lifted. It spans from 0.25 inside the window's edge to 1.25 outside,
    // closing the one pixel seam between water and enamel.
    cairo_arc(cr, kCC, kCC, kWindow + 0.5, 0, 2 * kPi);
    SetColor(cr, Hex(0x3a2208));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// Shares the picture size and the window radius with CenterPiece, so the two line up when placed
// at the same spot. A change to kWindow moves both.
void CenterGlass(cairo_t* cr, DrawContext&) {
    // Drawn in front of the fish: a faint tint and curved reflections, mostly clear.
    cairo_new_path(cr);
    cairo_arc(cr, kCC, kCC, kWindow, 0, 2 * kPi);
    SetColor(cr, Rgba{0.7, 0.95, 1.0, 0.06});
    cairo_fill(cr);
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, kCC, kCC, kWindow, 0, 2 * kPi);
    cairo_clip(cr);
    cairo_new_path(cr);
    // A long arc at the upper left and, after a gap, a short one just past the top read as one
    // broken reflection. The second stroke reuses the colour, width and round caps set for the
    // first.
    cairo_arc(cr, kCC, kCC, kWindow * 0.8, 1.05 * kPi, 1.45 * kPi);
    SetColor(cr, Rgba{1, 1, 1, 0.45});
    cairo_set_line_width(cr, 6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, kCC, kCC, kWindow * 0.8, 1.52 * kPi, 1.6 * kPi);
    cairo_stroke(cr);
    cairo_new_path(cr);
    // A weaker, thinner reflection on the opposite side, at the lower right.
    cairo_arc(cr, kCC, kCC, kWindow * 0.86, 0.15 * kPi, 0.35 * kPi);
    SetColor(cr, Rgba{1, 1, 1, 0.2});
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_restore(cr);
    SoftDot(cr, kCC - kWindow * 0.45, kCC - kWindow * 0.5, 5, Rgba{1, 1, 1, 0.8}, 0.3);
}

// --- Centre fish --------------------------------------------------------------------------------

constexpr int kFishW = 96, kFishH = 72;

// Leaves the origin moved to the fish's centre, at 48, 38 in the frame. Anything drawn afterwards
// in frame coordinates needs a save before this call and a restore after it.
void FishFrame(cairo_t* cr, const FishLook& look) {
    cairo_translate(cr, kFishW / 2.0, kFishH / 2.0 + 2);
    DrawFish(cr, kFishW * 0.92, look);
}

// Registers the frames by name and number. Each drawing function holds its own copy of the look,
// because the local variable ends with its loop pass while the registered function is kept for
// later.
void RegisterCenterFish(AssetRegistry& reg) {
    // Swimming: a brisk tail beat.
    for (int n = 0; n < 4; ++n) {
        FishLook f = ClownFishLook();
        // Over the four frames the tail goes 0, 1, 0, -1 and the fins 1, 0, -1, 0. The fins are
        // thus a quarter beat apart from the tail, and frame 3 leads back into frame 0.
        f.tail = std::sin(n * kPi / 2);
        f.fins = std::cos(n * kPi / 2);
        reg.Add("Fish/CenterFish_Swim_" + std::to_string(n), kFishW, kFishH,
                [f](cairo_t* cr, DrawContext&) { FishFrame(cr, f); });
    }
    // Resting in the centre: slow fins.
    for (int n = 0; n < 4; ++n) {
        FishLook f = ClownFishLook();
        f.tail = 0.25 * std::sin(n * kPi / 2);
        // The offset of 0.8 radians keeps the fins out of step with the tail, so no frame has both
        // at rest.
        f.fins = 0.6 * std::sin(n * kPi / 2 + 0.8);
        reg.Add("Fish/CenterFish_Idle_" + std::to_string(n), kFishW, kFishH,
                [f](cairo_t* cr, DrawContext&) { FishFrame(cr, f); });
    }
    // Idle variant: a blink.
    const double blink[4] = {1.0, 0.45, 0.0, 0.55};
    for (int n = 0; n < 4; ++n) {
        FishLook f = ClownFishLook();
        // The values 0.45 and 0.55 give a flattened eye, while 0.0 falls under the threshold in
        // DrawFish and gives the closed lid.
        f.eyeOpen = blink[n];
        reg.Add("Fish/CenterFish_Idle2_" + std::to_string(n), kFishW, kFishH,
                [f](cairo_t* cr, DrawContext&) { FishFrame(cr, f); });
    }
    // Idle variant: blows a bubble.
    for (int n = 0; n < 4; ++n) {
        FishLook f = ClownFishLook();
        // Frame 0 has the mouth shut and no bubble; the other three open it fully.
        f.mouth = n == 0 ? 0.0 : 1.0;
        // The fins move evenly through -0.6, -0.2, 0.2 and 0.6.
        f.fins = 0.4 * n - 0.6;
        reg.Add("Fish/CenterFish_Idle3_" + std::to_string(n), kFishW, kFishH,
                [f, n](cairo_t* cr, DrawContext&) {
                    // The bubble below is placed in frame coordinates, so the shift made by
                    // FishFrame has to be undone first.
                    cairo_save(cr);
                    FishFrame(cr, f);
                    cairo_restore(cr);
                    if (n > 0) {
                        // The bubble grows through radii 4.5, 6.5 and 8.5 while rising to y 25, 18
                        // and 11. In the last frame its right edge is at about 95.6 of 96, so
                        // there is no room for a larger one or a further step.
                        const double r = 2.5 + 2.0 * n;
                        const double x = kFishW * 0.86 + n * 1.5, y = kFishH * 0.5 - 4 - n * 7.0;
                        cairo_new_path(cr);
                        cairo_arc(cr, x, y, r, 0, 2 * kPi);
                        SetColor(cr, Rgba{0.85, 1, 1, 0.25});
                        cairo_fill_preserve(cr);
                        SetColor(cr, Rgba{1, 1, 1, 0.9});
                        cairo_set_line_width(cr, 1.2);
                        cairo_stroke(cr);
                        SoftDot(cr, x - r * 0.35, y - r * 0.35, r * 0.35, Rgba{1, 1, 1, 0.9}, 0.3);
                    }
                });
    }
    // The two stand-by fish waiting in free places look drowsy.
    FishLook wait = ClownFishLook();
    // Zero selects the closed lid in DrawFish. Body, belly and fin are mixed towards grey blue,
    // while the stripes keep their colour.
    wait.eyeOpen = 0.0;
    wait.body = Mix(wait.body, Hex(0x6f8fb0), 0.45);
    wait.belly = Mix(wait.belly, Hex(0x8fa8c0), 0.45);
    wait.fin = Mix(wait.fin, Hex(0x6f8fb0), 0.45);
    reg.Add("Fish/CenterFish_Waiting", kFishW, kFishH,
            [wait](cairo_t* cr, DrawContext&) { FishFrame(cr, wait); });
}

// --- Shooter -----------------------------------------------------------------------------------

void Launcher(cairo_t* cr, DrawContext& ctx) {
    // The centre serves for both x and y, so the picture must be square. The offsets below are
    // fixed pixels and do not follow the size: at 128 the fins reach from x 8 to 120.
    const double c = ctx.width / 2.0;
    // Outline of the whole launcher, used only for the shadow. It repeats the fin, barrel and ring
    // coordinates used further down, so a change of shape has to be made in both places.
    auto body = [c](cairo_t* k) {
        // Barrel pointing up, ring round the ball, two fins.
        cairo_new_path(k);
        cairo_move_to(k, c - 17, c - 20);
        cairo_line_to(k, c - 11, 8);
        cairo_line_to(k, c + 11, 8);
        cairo_line_to(k, c + 17, c - 20);
        cairo_close_path(k);
        // Without a new sub-path, cairo would join the barrel's closing point to the start of the
        // circle with a straight line.
        cairo_new_sub_path(k);
        cairo_arc(k, c, c, 35, 0, 2 * kPi);
        cairo_fill(k);
        for (int s = -1; s <= 1; s += 2) {
            cairo_new_path(k);
            cairo_move_to(k, c + s * 30, c + 6);
            cairo_curve_to(k, c + s * 52, c + 12, c + s * 58, c + 34, c + s * 56, c + 48);
            cairo_curve_to(k, c + s * 46, c + 38, c + s * 36, c + 32, c + s * 22, c + 30);
            cairo_close_path(k);
            cairo_fill(k);
        }
    };
    // The shadow comes first so that the coloured parts cover it.
    SoftShadow(cr, ctx.width, ctx.height, body, 0, 4, 4, Rgba{0, 0.02, 0.08, 0.55});
    // Fins.
    for (int s = -1; s <= 1; s += 2) {
        cairo_new_path(cr);
        // Multiplying each x offset by s mirrors the same curve to the left and right. The inner
        // ends lie under the ring, which is painted later.
        cairo_move_to(cr, c + s * 30, c + 6);
        cairo_curve_to(cr, c + s * 52, c + 12, c + s * 58, c + 34, c + s * 56, c + 48);
        cairo_curve_to(cr, c + s * 46, c + 38, c + s * 36, c + 32, c + s * 22, c + 30);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(c, c, c + s * 56, c + 48);
        AddStop(p, 0, Hex(0x1aa6b8));
        AddStop(p, 1, Hex(0x0b4f78));
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        SetColor(cr, Hex(0x06243f));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    // Barrel.
    cairo_new_path(cr);
    // The barrel narrows from 34 pixels at the socket to 22 at the top. Its lower edge is hidden
    // by the ring, which is about 57 wide at that height.
    cairo_move_to(cr, c - 17, c - 20);
    cairo_line_to(cr, c - 11, 10);
    cairo_line_to(cr, c + 11, 10);
    cairo_line_to(cr, c + 17, c - 20);
    cairo_close_path(cr);
    cairo_pattern_t* bp = cairo_pattern_create_linear(c - 17, 0, c + 17, 0);
    AddStop(bp, 0, Hex(0x8a5a16));
    AddStop(bp, 0.35, Hex(0xffe29a));
    AddStop(bp, 0.6, Hex(0xdb9d36));
    AddStop(bp, 1, Hex(0x7a4a12));
    cairo_set_source(cr, bp);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(bp);
    SetColor(cr, Hex(0x4a2a0c));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Muzzle ring.
    RoundedRect(cr, c - 14, 5, 28, 9, 4);
    cairo_pattern_t* mp = cairo_pattern_create_linear(c - 14, 0, c + 14, 0);
    AddStop(mp, 0, Hex(0x0b6f8a));
    AddStop(mp, 0.4, Hex(0x7ff0f4));
    AddStop(mp, 1, Hex(0x0b5a78));
    cairo_set_source(cr, mp);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(mp);
    SetColor(cr, Hex(0x06243f));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // Chevrons point the way.
    for (int i = 0; i < 2; ++i) {
        // The chevrons have their tips at y 22 and 31, and the lower one is fainter, with an alpha
        // of 0.6 against 0.9.
        const double y = 22 + i * 9;
        cairo_new_path(cr);
        cairo_move_to(cr, c - 6, y + 5);
        cairo_line_to(cr, c, y);
        cairo_line_to(cr, c + 6, y + 5);
        SetColor(cr, Rgba{0.6, 1.0, 1.0, 0.9 - 0.3 * i});
        cairo_set_line_width(cr, 2.4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    // Ring round the ball socket.
    cairo_new_path(cr);
    // Filled as a whole disc; the socket of radius 24 is painted over it later, leaving 11 pixels
    // of brass.
    cairo_arc(cr, c, c, 35, 0, 2 * kPi);
    cairo_pattern_t* rp = cairo_pattern_create_linear(c - 35, c - 35, c + 35, c + 35);
    AddStop(rp, 0, Hex(0xffe8a8));
    AddStop(rp, 0.45, Hex(0xd99a34));
    AddStop(rp, 1, Hex(0x6e4113));
    cairo_set_source(cr, rp);
    cairo_fill(cr);
    cairo_pattern_destroy(rp);
    cairo_new_path(cr);
    // With half its width added, the line ends at 34.95 and so stays on the disc of radius 35.
    cairo_arc(cr, c, c, 34.2, 0, 2 * kPi);
    SetColor(cr, Hex(0x4a2a0c));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    for (int i = 0; i < 8; ++i) {
        // The half step of 22.5 degrees keeps the rivets off the vertical and horizontal axes.
        // Their radius of 29.5 is midway between the socket's edge and the ring's.
        const double a = i * kPi / 4 + kPi / 8;
        GlossySphere(cr, c + 29.5 * std::cos(a), c + 29.5 * std::sin(a), 2.2, Hex(0xb8842f),
                     SphereStyle{0.5, 0.4, 0.9, 0, false});
    }
    // Socket the ball rests in.
    cairo_new_path(cr);
    cairo_arc(cr, c, c, 24, 0, 2 * kPi);
    cairo_pattern_t* sp = cairo_pattern_create_radial(c, c - 4, 4, c, c, 24);
    AddStop(sp, 0, Hex(0x1b4a78));
    AddStop(sp, 1, Hex(0x050f26));
    cairo_set_source(cr, sp);
    cairo_fill(cr);
    cairo_pattern_destroy(sp);
    cairo_new_path(cr);
    // These angles cover the lower rim, so the light line sits opposite the bright spot, which is
    // shifted upwards.
    cairo_arc(cr, c, c, 24, 0.1 * kPi, 0.9 * kPi);
    SetColor(cr, Rgba{0.5, 0.95, 1.0, 0.6});
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// Everything here is a fraction of half the width, apart from line widths, dashes and arrow bases.
// At 160 pixels the rings have radii of 49.6 and 65.6.
void LaserOn(cairo_t* cr, DrawContext& ctx) {
    const double c = ctx.width / 2.0;
    SoftDot(cr, c, c, c, Rgba{0.3, 1.0, 0.95, 0.35}, 0.5);
    for (int ring = 0; ring < 2; ++ring) {
        cairo_new_path(cr);
        cairo_arc(cr, c, c, c * (0.62 + 0.2 * ring), 0, 2 * kPi);
        SetColor(cr, Rgba{0.55, 1.0, 1.0, 0.85 - 0.4 * ring});
        cairo_set_line_width(cr, 3 - ring);
        if (ring == 1) {
            // Only the outer ring is dashed, with 6 pixels drawn and 5 left open.
            const double dash[] = {6, 5};
            cairo_set_dash(cr, dash, 2, 0);
        }
        cairo_stroke(cr);
        // A dash pattern stays on the context until it is changed, so it is cleared before
        // anything else is stroked.
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        cairo_translate(cr, c, c);
        // One triangle, drawn pointing up, is turned by quarter turns to give four arrows pointing
        // outwards. They run from 0.72 to 0.98 of the half width and so cross the outer ring.
        cairo_rotate(cr, i * kPi / 2);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, -c * 0.98);
        cairo_line_to(cr, -5, -c * 0.72);
        cairo_line_to(cr, 5, -c * 0.72);
        cairo_close_path(cr);
        SetColor(cr, Rgba{0.8, 1.0, 1.0, 0.95});
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

void AimDot(cairo_t* cr, DrawContext& ctx) {
    const double c = ctx.width / 2.0;
    // The radius equals half the width, so the dot uses the whole tile.
    SoftDot(cr, c, c, c, Rgba{1, 1, 1, 1}, 0.45);
}

void AimLine(cairo_t* cr, DrawContext& ctx) {
    // Across the width: bright core, soft edges; along the length: uniform, so it can repeat.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, ctx.width, 0);
    AddStop(p, 0, Rgba{1, 1, 1, 0});
    AddStop(p, 0.3, Rgba{1, 1, 1, 0.45});
    AddStop(p, 0.5, Rgba{1, 1, 1, 1});
    AddStop(p, 0.7, Rgba{1, 1, 1, 0.45});
    AddStop(p, 1, Rgba{1, 1, 1, 0});
    cairo_set_source(cr, p);
    // Paints the whole tile without a path, so the colour depends on x alone and the top and
    // bottom edges match when tiles are stacked.
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

void QueueSlot(cairo_t* cr, DrawContext& ctx) {
    const double c = ctx.width / 2.0;
    cairo_new_path(cr);
    cairo_arc(cr, c, c, c - 1, 0, 2 * kPi);
    cairo_pattern_t* p = cairo_pattern_create_radial(c, c + 3, 2, c, c, c);
    AddStop(p, 0, Rgba{0.02, 0.06, 0.18, 0.75});
    AddStop(p, 0.8, Rgba{0.03, 0.12, 0.3, 0.6});
    AddStop(p, 1, Rgba{0.3, 0.8, 0.95, 0.5});
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_new_path(cr);
    // This ring spans radii c - 2.25 to c - 0.75 and so covers the edge of the translucent fill,
    // which ends at c - 1.
    cairo_arc(cr, c, c, c - 1.5, 0, 2 * kPi);
    SetColor(cr, Rgba{0.55, 0.95, 1.0, 0.7});
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, c, c, c - 4, 1.1 * kPi, 1.5 * kPi);
    SetColor(cr, Rgba{1, 1, 1, 0.45});
    cairo_set_line_width(cr, 1.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void QueueTray(cairo_t* cr, DrawContext& ctx) {
    const double w = ctx.width, h = ctx.height;
    SoftShadow(cr, ctx.width, ctx.height,
               [&](cairo_t* k) { RoundedRect(k, 4, 6, w - 8, h - 10, (h - 10) / 2); cairo_fill(k); },
               0, 2, 3, Rgba{0, 0.02, 0.08, 0.5});
    // A corner radius of half the height gives a pill: at a height of 76 the tray is 66 high with
    // a radius of 33. The same radius is used for its shadow.
    RoundedRect(cr, 4, 4, w - 8, h - 10, (h - 10) / 2);
    // The stroke that follows has no path of its own and depends on this fill leaving the tray's
    // outline in place.
    FillVertical(cr, 4, h - 6, Rgba{0.08, 0.3, 0.5, 0.85}, Rgba{0.03, 0.12, 0.28, 0.9}, true);
    SetColor(cr, Rgba{0.5, 0.92, 1.0, 0.8});
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    RoundedRect(cr, 10, 8, w - 20, (h - 10) * 0.35, (h - 10) * 0.17);
    SetColor(cr, Rgba{1, 1, 1, 0.12});
    cairo_fill(cr);
}

// --- Score bar ----------------------------------------------------------------------------------

void BarBack(cairo_t* cr, DrawContext& ctx) {
    const double w = ctx.width, h = ctx.height;
    // The half pixel inset centres the one pixel outline within the outermost pixels, where it
    // stays crisp and whole.
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, h / 2);
    FillVertical(cr, 0, h, Hex(0x030b22), Hex(0x0c2348), true);
    SetColor(cr, Rgba{0, 0, 0, 0.5});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    RoundedRect(cr, 3, 2, w - 6, h * 0.35, h * 0.17);
    SetColor(cr, Rgba{0, 0, 0, 0.35});
    cairo_fill(cr);
}

void BarFill(cairo_t* cr, DrawContext& ctx) {
    const double w = ctx.width, h = ctx.height;
    RoundedRect(cr, 1, 1, w - 2, h - 2, (h - 2) / 2);
    cairo_save(cr);
    // The outline serves as the clip and is kept for the fill below. The clip then also holds the
    // gloss and the bubbles inside the rounded ends.
    cairo_clip_preserve(cr);
    // The gradient spans the full picture width, so each colour is tied to a position on the bar:
    // blue green at the left, green past the middle, yellow at the right.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    AddStop(p, 0, Hex(0x22c7d8));
    AddStop(p, 0.55, Hex(0x4fe08a));
    AddStop(p, 1, Hex(0xffd447));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_pattern_t* s = cairo_pattern_create_linear(0, 0, 0, h);
    AddStop(s, 0, Rgba{1, 1, 1, 0.55});
    AddStop(s, 0.45, Rgba{1, 1, 1, 0.1});
    AddStop(s, 0.55, Rgba{0, 0, 0, 0});
    AddStop(s, 1, Rgba{0, 0.05, 0.2, 0.3});
    cairo_set_source(cr, s);
    // A second pass over the colours, lightening the top and darkening the bottom, to make the bar
    // look round.
    cairo_paint(cr);
    cairo_pattern_destroy(s);
    for (int i = 0; i < 18; ++i) {
        // As in the porthole, the random calls run in a fixed order of x, y and then size, so
        // inserting another one shifts all later bubbles.
        const double x = ctx.rng.Range(8, w - 8), y = ctx.rng.Range(h * 0.3, h * 0.8);
        const double r = ctx.rng.Range(1.2, 3.2);
        cairo_new_path(cr);
        cairo_arc(cr, x, y, r, 0, 2 * kPi);
        SetColor(cr, Rgba{1, 1, 1, 0.35});
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void BarFrame(cairo_t* cr, DrawContext& ctx) {
    const double w = ctx.width, h = ctx.height;
    const double inset = 10;
    // With even-odd filling, the area between two nested outlines is painted and the inside stays
    // open. At 420 by 44 with an inset of 10 the opening is 400 by 24, exactly the size of the
    // Back and Fill pictures, so these sizes must change together.
    auto ring = [&](cairo_t* k) {
        RoundedRect(k, 3, 3, w - 6, h - 6, (h - 6) / 2);
        RoundedRect(k, inset, inset, w - 2 * inset, h - 2 * inset, (h - 2 * inset) / 2);
        cairo_set_fill_rule(k, CAIRO_FILL_RULE_EVEN_ODD);
    };
    SoftShadow(cr, ctx.width, ctx.height, [&](cairo_t* k) { ring(k); cairo_fill(k); }, 0, 2, 2.5,
               Rgba{0, 0.02, 0.1, 0.6});
    ring(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 3, 0, h - 3);
    AddStop(p, 0, Hex(0xfff0b8));
    AddStop(p, 0.45, Hex(0xe2a640));
    AddStop(p, 1, Hex(0x8a5516));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColor(cr, Hex(0x4a2a0c));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    // The ring helper set even-odd filling on this context, so the default is put back for the
    // gloss.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Glass over the track.
    RoundedRect(cr, inset + 4, inset + 2, w - 2 * inset - 8, (h - 2 * inset) * 0.4, (h - 2 * inset) * 0.2);
    SetColor(cr, Rgba{1, 1, 1, 0.22});
    cairo_fill(cr);
}

// Draws one score mark in its freed or caged form. Both share the badge, fish and rim geometry, so
// one can replace the other without a jump. The index counts from 0 and yields index + 1 pips.
void StarMarkFish(cairo_t* cr, DrawContext& ctx, bool caged, int index) {
    const double c = ctx.width / 2.0;
    // Bubble badge.
    SoftDot(cr, c, c + 2, c, Rgba{0, 0.03, 0.12, 0.5}, 0.6);
    cairo_new_path(cr);
    cairo_arc(cr, c, c, c - 3, 0, 2 * kPi);
    cairo_pattern_t* p = cairo_pattern_create_radial(c - 6, c - 8, 2, c, c, c - 3);
    if (caged) {
        AddStop(p, 0, Hex(0x4a5b78));
        AddStop(p, 1, Hex(0x1a2440));
    } else {
        AddStop(p, 0, Hex(0x8ff3f5));
        AddStop(p, 1, Hex(0x1383a8));
    }
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    FishLook f = ClownFishLook();
    if (caged) {
        f.body = Mix(f.body, Hex(0x7c8aa3), 0.55);
        f.belly = Mix(f.belly, Hex(0x9aa6bb), 0.55);
        f.fin = Mix(f.fin, Hex(0x7c8aa3), 0.55);
        // Half open is still above the lid threshold in DrawFish, so the caged fish has a
        // flattened eye and not a closed one.
        f.eyeOpen = 0.5;
        f.cute = true;
    } else {
        f.tail = 0.5;
    }
    cairo_save(cr);
    cairo_translate(cr, c, c + 1);
    DrawFish(cr, ctx.width * 0.74, f);
    cairo_restore(cr);
    if (caged) {
        // Bars of the cage.
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_arc(cr, c, c, c - 3, 0, 2 * kPi);
        // The bars are drawn over the full picture height, and this clip ends them at the badge's
        // edge.
        cairo_clip(cr);
        for (int i = -2; i <= 2; ++i) {
            // Five bars, 9.5 pixels apart, stand at x 13 to 51 in a 64 pixel picture.
            const double x = c + i * 9.5;
            cairo_new_path(cr);
            cairo_move_to(cr, x, 0);
            cairo_line_to(cr, x, ctx.height);
            // Each bar needs a gradient of its own, because the light centre has to sit at that
            // bar's x.
            cairo_pattern_t* bp = cairo_pattern_create_linear(x - 2, 0, x + 2, 0);
            AddStop(bp, 0, Hex(0x5b6478));
            AddStop(bp, 0.5, Hex(0xdce3ee));
            AddStop(bp, 1, Hex(0x434a5c));
            cairo_set_source(cr, bp);
            cairo_set_line_width(cr, 3.2);
            cairo_stroke(cr);
            cairo_pattern_destroy(bp);
        }
        cairo_restore(cr);
    }
    cairo_new_path(cr);
    // Painted after the bars so that the 3 pixel rim covers their cut ends.
    cairo_arc(cr, c, c, c - 3, 0, 2 * kPi);
    SetColor(cr, caged ? Hex(0x9aa6bb) : Hex(0xffd76a));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, c, c, c - 7, 1.1 * kPi, 1.45 * kPi);
    SetColor(cr, Rgba{1, 1, 1, 0.6});
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    if (!caged) {
        StarPath(cr, ctx.width - 12, 11, 7, 2.6, 4, 0);
        SetColor(cr, Rgba{1, 1, 0.85, 1});
        cairo_fill(cr);
    }
    // One pip per star this mark stands for.
    for (int i = 0; i <= index; ++i) {
        // Centres the row of pips: index 0 gives an offset of 0, index 1 gives -5.5 and 5.5, and
        // index 2 gives -11, 0 and 11.
        const double x = c + (i - index / 2.0) * 11, y = ctx.height - 8;
        StarPath(cr, x, y, 5.5, 2.4, 5);
        SetColor(cr, caged ? Hex(0x6a7890) : Hex(0xffd447));
        cairo_fill_preserve(cr);
        SetColor(cr, caged ? Hex(0x2a3248) : Hex(0x8a4a06));
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
    }
}

}  // namespace

// Ties each picture name to its pixel size and drawing function. Several functions use fixed pixel
// offsets, so a new size here does not simply scale the art.
void RegisterFieldArt(AssetRegistry& reg) {
    reg.Add("Center/Center", kCenterPx, kCenterPx, CenterPiece);
    reg.Add("Center/CenterGlass", kCenterPx, kCenterPx, CenterGlass);
    RegisterCenterFish(reg);

    reg.Add("Shooter/Launcher", 128, 128, Launcher);
    reg.Add("Shooter/LaserOn", 160, 160, LaserOn);
    reg.Add("Shooter/AimDot", 16, 16, AimDot);
    reg.Add("Shooter/AimLine", 16, 16, AimLine);
    reg.Add("Shooter/QueueSlot", 52, 52, QueueSlot);
    reg.Add("Shooter/QueueTray", 320, 76, QueueTray);

    reg.Add("ScoreBar/Back", 400, 24, BarBack);
    reg.Add("ScoreBar/Fill", 400, 24, BarFill);
    reg.Add("ScoreBar/Frame", 420, 44, BarFrame);
    for (int i = 0; i < 3; ++i) {
        // The index is captured by value, because the loop variable is gone once registration
        // ends. Values 0 to 2 give marks with one to three pips, each in a free and a caged form.
        reg.Add("ScoreBar/FishFree_" + std::to_string(i), 64, 64,
                [i](cairo_t* cr, DrawContext& ctx) { StarMarkFish(cr, ctx, false, i); });
        reg.Add("ScoreBar/FishCaged_" + std::to_string(i), 64, 64,
                [i](cairo_t* cr, DrawContext& ctx) { StarMarkFish(cr, ctx, true, i); });
    }
}

}  // namespace assetgen
