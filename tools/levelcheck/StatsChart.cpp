/*
 * Draws the levels' results as a PNG through Cairo, in memory first and to disk at the end.
 * StatsChart::Write settles the geometry and both value scales before it paints, and the bars,
 * dots, route curves, labels and legend take their positions from those numbers. Painting runs
 * from back to front, because each mark covers what lies under it: grids, raw bars, dots, route
 * curves, then frames and text. Both panels share one horizontal slot per level, so a level's win
 * rate stands right above its shots.
 */
#include "StatsChart.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace levelcheck {

namespace {

struct Rgb {
    double r, g, b;
};
// Each Dark colour draws the route curve over the raw marks of its lighter partner; kShotsDark
// also caps the shots bars that were cut.
constexpr Rgb kBar{0.23, 0.51, 0.77};
constexpr Rgb kBarFail{0.80, 0.20, 0.18};
constexpr Rgb kBarDark{0.10, 0.28, 0.55};
constexpr Rgb kLine{0.95, 0.55, 0.10};
constexpr Rgb kLineDark{0.80, 0.36, 0.02};
constexpr Rgb kShots{0.55, 0.57, 0.62};
constexpr Rgb kShotsDark{0.22, 0.24, 0.28};
constexpr Rgb kInk{0.12, 0.12, 0.14};
constexpr Rgb kGrid{0.86, 0.87, 0.90};

void SetColor(cairo_t* cr, Rgb c, double a = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

// Places the text by its ink box: alignX 0, 0.5 or 1 puts the left edge, centre or right edge at
// x, and alignY does the same downwards from the top. Moving and turning the axes before the
// offset is applied keeps this true for turned text too. The save and restore pair stops the font
// and the turned axes from leaking into later drawing.
void Text(cairo_t* cr, const std::string& s, double x, double y, double alignX, double alignY, double size,
          bool bold = false, double angle = 0) {
    cairo_save(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, -e.x_bearing - e.width * alignX, -e.y_bearing - e.height * alignY);
    cairo_show_text(cr, s.c_str());
    cairo_restore(cr);
}

}  // namespace

bool StatsChart::Write(const std::string& path, const std::vector<LevelStats>& levels, int seeds, std::string& error) {
    // At least 1, so that an empty list does not divide by zero below.
    const int n = std::max<int>(1, static_cast<int>(levels.size()));
    const std::vector<RouteStats> routes = RouteStats::FromLevels(levels);
    // Up to 35 levels get the full 34 units each; 100 levels get 12, which makes a plot 1200 wide.
    // From 300 levels on the slot stays at 4 and the picture grows wider instead.
    const double slot = std::clamp(1200.0 / n, 4.0, 34.0);
    const double left = 80, right = 80, top = 70, gap = 46, bottom = 70;
    const double plotW = slot * n, plotH = 320, shotsH = 150;
    const int width = static_cast<int>(std::max(720.0, left + plotW + right));
    const int height = static_cast<int>(top + plotH + gap + shotsH + bottom);
    // Centres a plot narrower than the picture: with one level the width is 720 and plotW 34, so
    // x0 = 80 + (720 - 160 - 34) / 2 = 343.
    const double x0 = left + (width - left - right - plotW) * 0.5;
    const double y0 = top + plotH;                 // the bottom line of the rates panel
    const double s0 = y0 + gap + shotsH;           // the bottom line of the shots panel
    // The shots axis follows the route means (or the levels, over one route), so that one long level
    // does not flatten the rest; a bar above it is cut and capped.
    double shotsPeak = 0;
    // The factor leaves room above the mean: a highest route mean of 23 gives 36.8, which is
    // rounded up to an axis of 40.
    for (const RouteStats& r : routes) shotsPeak = std::max(shotsPeak, r.meanShots * 1.6);
    if (routes.size() <= 1)
        for (const LevelStats& l : levels) shotsPeak = std::max(shotsPeak, l.meanShots);
    const double shotsTop = std::max(10.0, std::ceil(shotsPeak / 10) * 10);

    // Where level index i sits, and the index span of a route's levels.
    std::vector<int> routeOf(levels.size());
    for (size_t i = 0; i < levels.size(); ++i) routeOf[i] = RouteStats::RouteOf(levels[i].level);
    // From the left edge of the route's first slot to the right edge of its last. The route must
    // occur in the list, or both indices stay at -1; levels of another route lying between the two
    // would be covered as well.
    auto spanOf = [&](int route) {
        int first = -1, last = -1;
        for (int i = 0; i < static_cast<int>(levels.size()); ++i)
            if (routeOf[static_cast<size_t>(i)] == route) {
                if (first < 0) first = i;
                last = i;
            }
        return std::pair<double, double>{x0 + slot * first, x0 + slot * (last + 1)};
    };

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    // A fresh RGB24 surface is black, so the white ground has to be painted.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);

    // Grids and axes: win rate left and stars right on the upper panel, shots on the lower one.
    cairo_set_line_width(cr, 1);
    for (int pct = 0; pct <= 100; pct += 25) {
        // The half unit added below centres a line one unit wide on a pixel row, so it stays sharp
        // instead of smearing over two.
        const double y = y0 - plotH * pct / 100.0;
        SetColor(cr, kGrid);
        cairo_move_to(cr, x0, y + 0.5);
        cairo_line_to(cr, x0 + plotW, y + 0.5);
        cairo_stroke(cr);
        SetColor(cr, kInk);
        Text(cr, std::to_string(pct) + "%", x0 - 8, y, 1, 0.5, 12);
    }
    for (int star = 0; star <= 3; ++star) {
        // Three stars share the height of 100 %, so one star stands 320 / 3, about 107 units,
        // above the bottom line.
        const double y = y0 - plotH * star / 3.0;
        SetColor(cr, kInk);
        cairo_move_to(cr, x0 + plotW, y + 0.5);
        cairo_line_to(cr, x0 + plotW + 5, y + 0.5);
        cairo_stroke(cr);
        Text(cr, std::to_string(star), x0 + plotW + 9, y, 0, 0.5, 12);
    }
    // An axis up to 40 is marked every 10; one up to 50 is marked at 0, 20 and 40.
    const int shotStep = shotsTop > 40 ? 20 : 10;
    for (int shots = 0; shots <= shotsTop; shots += shotStep) {
        const double y = s0 - shotsH * shots / shotsTop;
        SetColor(cr, kGrid);
        cairo_move_to(cr, x0, y + 0.5);
        cairo_line_to(cr, x0 + plotW, y + 0.5);
        cairo_stroke(cr);
        SetColor(cr, kInk);
        Text(cr, std::to_string(shots), x0 - 8, y, 1, 0.5, 12);
    }
    // Route borders, so that a route's rise and rest can be read against its neighbours.
    if (routes.size() > 1) {
        SetColor(cr, kGrid);
        for (size_t k = 1; k < routes.size(); ++k) {
            const double x = std::floor(spanOf(routes[k].route).first) + 0.5;
            // yTop is a plain copy of one of the two listed values, so the equality test below
            // picks the right panel height exactly.
            for (double yTop : {top, y0 + gap}) {
                cairo_move_to(cr, x, yTop);
                cairo_line_to(cr, x, yTop + (yTop == top ? plotH : shotsH));
            }
        }
        cairo_stroke(cr);
    }

    // Raw bars: each level's win rate above, its mean shots below.
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        const LevelStats& s = levels[static_cast<size_t>(i)];
        const double x = x0 + slot * i, w = std::max(1.0, slot * 0.7), inset = (slot - w) * 0.5;
        // An error marks the level as failed whatever its win rate says. The shots bar below is
        // drawn either way.
        const bool failed = s.winRate <= 0 || !s.error.empty();
        if (failed) {
            SetColor(cr, kBarFail);
            cairo_rectangle(cr, x + inset, y0 - 4, w, 4);  // a red stub marks a level never won
        } else {
            // With several routes the raw bars turn pale, so that the route curves stand out over
            // them.
            SetColor(cr, kBar, routes.size() > 1 ? 0.45 : 1);
            const double h = plotH * std::clamp(s.winRate, 0.0, 1.0);
            cairo_rectangle(cr, x + inset, y0 - h, w, h);
        }
        cairo_fill(cr);
        SetColor(cr, kShots, 0.45);
        // Clamping keeps a long level inside the panel: 50 shots on an axis of 40 would be 1.25
        // panels high and is drawn as one.
        const double h = shotsH * std::clamp(s.meanShots / shotsTop, 0.0, 1.0);
        cairo_rectangle(cr, x + inset, s0 - h, w, h);
        cairo_fill(cr);
        if (s.meanShots > shotsTop) {
            SetColor(cr, kShotsDark);
            cairo_rectangle(cr, x + inset, s0 - shotsH, w, 4);
            cairo_fill(cr);
        }
    }

    // Each level's mean stars, as dots (with a line while there is room to follow it).
    SetColor(cr, kLine, routes.size() > 1 ? 0.55 : 1);
    // Also used by the route curve, so dots and curve share one scale: 2.4 stars lie 256 units
    // above y0, at y = 134.
    auto starY = [&](double stars) { return y0 - plotH * std::clamp(stars, 0.0, 3.0) / 3.0; };
    // True for up to 120 levels, since 1200 / 120 = 10.
    if (slot >= 10) {
        cairo_set_line_width(cr, 2.2);
        for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
            const double x = x0 + slot * (i + 0.5), y = starY(levels[static_cast<size_t>(i)].meanStars);
            if (i == 0) cairo_move_to(cr, x, y);
            else cairo_line_to(cr, x, y);
        }
        cairo_stroke(cr);
    }
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        cairo_arc(cr, x0 + slot * (i + 0.5), starY(levels[static_cast<size_t>(i)].meanStars),
                  std::clamp(slot * 0.25, 1.5, 3.5), 0, 2 * M_PI);
        // Filling each dot at once empties the path; otherwise cairo_arc would join the next dot
        // to this one with a line.
        cairo_fill(cr);
    }

    // The curve smoothed per route: one step a route for the win rate, the stars and the shots.
    if (routes.size() > 1) {
        // Draws one unbroken path. Where two routes adjoin, the next route's xa equals the last
        // xb, so the line to it is the upright riser between the two steps.
        auto steps = [&](Rgb color, auto valueY) {
            SetColor(cr, color);
            cairo_set_line_width(cr, 3);
            for (size_t k = 0; k < routes.size(); ++k) {
                const auto [xa, xb] = spanOf(routes[k].route);
                const double y = valueY(routes[k]);
                if (k == 0) cairo_move_to(cr, xa, y);
                else cairo_line_to(cr, xa, y);
                cairo_line_to(cr, xb, y);
            }
            cairo_stroke(cr);
        };
        steps(kBarDark, [&](const RouteStats& r) { return y0 - plotH * std::clamp(r.winRate, 0.0, 1.0); });
        steps(kLineDark, [&](const RouteStats& r) { return starY(r.meanStars); });
        steps(kShotsDark, [&](const RouteStats& r) { return s0 - shotsH * std::clamp(r.meanShots / shotsTop, 0.0, 1.0); });
    }

    // Frames, level numbers and axis titles.
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 1.2);
    cairo_rectangle(cr, x0, top, plotW, plotH);
    cairo_rectangle(cr, x0, y0 + gap, plotW, shotsH);
    cairo_stroke(cr);
    // Name as many levels as fit: every one, or every 5th, 10th, 20th or 50th (and the first).
    int every = 1;
    // Each step is taken only while the names so far stand less than 26 units apart. At slot 12
    // the 5th is enough (60 units); at slot 4 the 5th gives 20, so it goes on to the 10th (40).
    for (int step : {5, 10, 20, 50})
        if (slot * every < 26) every = step;
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        const int level = levels[static_cast<size_t>(i)].level;
        // Goes by the level's number, not its place in the list, so a list starting at 7 names 7,
        // 10, 15 and so on when every is 5.
        if (every > 1 && level % every != 0 && i != 0) continue;
        const double x = x0 + slot * (i + 0.5);
        Text(cr, std::to_string(level), x, y0 + 6, 0.5, 0, 11);
        Text(cr, std::to_string(level), x, s0 + 6, 0.5, 0, 11);
    }
    Text(cr, "Level", x0 + plotW * 0.5, s0 + 32, 0.5, 0, 14, true);
    // Cairo's y axis points down, so a negative angle makes the title read upwards and the
    // positive one on the right makes it read downwards.
    Text(cr, "Win rate", x0 - 58, top + plotH * 0.5, 0.5, 0.5, 14, true, -M_PI / 2);
    Text(cr, "Mean stars", x0 + plotW + 40, top + plotH * 0.5, 0.5, 0.5, 14, true, M_PI / 2);
    Text(cr, "Mean shots", x0 - 58, y0 + gap + shotsH * 0.5, 0.5, 0.5, 14, true, -M_PI / 2);
    char title[160];
    std::snprintf(title, sizeof title, "Level check: win rate, mean stars and mean shots, %d level%s x %d seed%s", n,
                  n == 1 ? "" : "s", seeds, seeds == 1 ? "" : "s");
    Text(cr, title, width * 0.5, 18, 0.5, 0, 16, true);

    // Legend.
    double lx = x0 + 4;
    const double ly = 46;
    // Draws one entry at lx and then moves lx on, so the order of the calls is the order in the
    // legend.
    auto swatch = [&](Rgb color, double alpha, bool line, const std::string& label) {
        SetColor(cr, color, alpha);
        if (line) {
            cairo_set_line_width(cr, 3);
            cairo_move_to(cr, lx, ly);
            cairo_line_to(cr, lx + 18, ly);
            cairo_stroke(cr);
        } else {
            cairo_rectangle(cr, lx, ly - 6, 14, 12);
            cairo_fill(cr);
        }
        SetColor(cr, kInk);
        Text(cr, label, lx + 24, ly, 0, 0.5, 12);
        cairo_text_extents_t e;
        cairo_text_extents(cr, label.c_str(), &e);
        // Reserves at least 6.5 units a character: "win rate by route" has 17, so the next entry
        // starts at least 24 + 110.5 + 22 = 156.5 further right.
        lx += 24 + std::max(e.x_advance, label.size() * 6.5) + 22;
    };
    const bool smoothed = routes.size() > 1;
    swatch(kBar, smoothed ? 0.45 : 1, false, "win rate (bars, left)");
    swatch(kLine, smoothed ? 0.55 : 1, false, "mean stars (dots, right)");
    if (smoothed) {
        swatch(kBarDark, 1, true, "win rate by route");
        swatch(kLineDark, 1, true, "mean stars by route");
        swatch(kShotsDark, 1, true, "mean shots by route");
    }
    swatch(kBarFail, 1, false, "never won");

    cairo_destroy(cr);
    // A surface that could not be created is an inert error object: drawing on it does nothing and
    // this call returns its status. That is why creation is not checked on its own.
    const cairo_status_t st = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (st != CAIRO_STATUS_SUCCESS) {
        error = std::string("cannot write ") + path + ": " + cairo_status_to_string(st);
        return false;
    }
    return true;
}

// Cairo's caches can hold Fontconfig objects, so they are dropped before FcFini. No Cairo object
// may be alive at this point; Write destroys its own on both its return paths.
void StatsChart::ReleaseFontCaches() {
    cairo_debug_reset_static_data();
    FcFini();
}

}  // namespace levelcheck
