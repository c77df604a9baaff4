// The application icon: a ring of glossy balls around a bubble with the trapped fish, on a
// rounded deep-sea tile. Drawn at each size a desktop asks for, so small sizes stay crisp.
#include <cmath>
#include <string>

#include "ArtCommon.h"
#include "AssetRegistry.h"

namespace assetgen {

namespace {

void AppIcon(cairo_t* cr, DrawContext& ctx) {
    const double s = ctx.width;
    const double c = s / 2.0;
    const double inset = s * 0.04;

    // Tile.
    RoundedRect(cr, inset, inset, s - 2 * inset, s - 2 * inset, s * 0.2);
    cairo_pattern_t* sea = cairo_pattern_create_linear(0, inset, 0, s - inset);
    AddStop(sea, 0, pal::Teal);
    AddStop(sea, 0.55, pal::DeepTeal);
    AddStop(sea, 1, pal::Navy);
    cairo_set_source(cr, sea);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(sea);
    SetColor(cr, WithAlpha(pal::PanelRim, 0.8));
    cairo_set_line_width(cr, std::max(1.0, s * 0.02));
    cairo_stroke(cr);

    // Ring of balls, one of each of six bright colours, as on a level's first ring.
    const int ringColours[] = {1, 2, 3, 4, 6, 8};  // Green, Red, Purple, Yellow, Blue, Orange
    const double ringR = s * 0.29;
    const double ballR = s * 0.105;
    for (int i = 0; i < 6; ++i) {
        const double a = -kPi / 2 + i * kPi / 3 + kPi / 6;
        GlossySphere(cr, c + ringR * std::cos(a), c + ringR * std::sin(a), ballR,
                     RefColor(kBallColors[static_cast<size_t>(ringColours[i])]));
    }

    // The bubble in the middle with the fish.
    const double bubbleR = s * 0.17;
    cairo_new_path(cr);
    cairo_arc(cr, c, c, bubbleR, 0, 2 * kPi);
    cairo_pattern_t* glass = cairo_pattern_create_radial(c - bubbleR * 0.3, c - bubbleR * 0.3, bubbleR * 0.1, c, c, bubbleR);
    AddStop(glass, 0, WithAlpha(pal::Foam, 0.95));
    AddStop(glass, 1, WithAlpha(pal::Aqua, 0.85));
    cairo_set_source(cr, glass);
    cairo_fill(cr);
    cairo_pattern_destroy(glass);
    cairo_save(cr);
    cairo_translate(cr, c, c + bubbleR * 0.05);
    FishLook fish = ClownFishLook();
    if (s < 40) fish.stripes = 0;  // stripes turn to mud at the smallest sizes
    DrawFish(cr, bubbleR * 1.55, fish);
    cairo_restore(cr);
    SphereHighlight(cr, c, c, bubbleR, 0.7);
}

}  // namespace

void RegisterIconArt(AssetRegistry& reg) {
    for (int size : kAppIconSizes) reg.Add("AppIcon/Icon_" + std::to_string(size), size, size, AppIcon);
}

}  // namespace assetgen
