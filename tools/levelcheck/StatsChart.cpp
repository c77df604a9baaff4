#include "StatsChart.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace levelcheck {

namespace {

struct Rgb {
    double r, g, b;
};
constexpr Rgb kBar{0.23, 0.51, 0.77};
constexpr Rgb kBarFail{0.80, 0.20, 0.18};
constexpr Rgb kLine{0.95, 0.55, 0.10};
constexpr Rgb kInk{0.12, 0.12, 0.14};
constexpr Rgb kGrid{0.86, 0.87, 0.90};

void SetColor(cairo_t* cr, Rgb c, double a = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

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
    const int n = std::max<int>(1, static_cast<int>(levels.size()));
    const double slot = std::clamp(760.0 / n, 7.0, 34.0);
    const double left = 80, right = 80, top = 70, bottom = 70;
    const double plotW = slot * n, plotH = 340;
    const int width = static_cast<int>(std::max(720.0, left + plotW + right));
    const int height = static_cast<int>(top + plotH + bottom);
    const double x0 = left + (width - left - right - plotW) * 0.5;
    const double y0 = top + plotH;  // the bottom line of the plot

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);

    // Grid and the left axis (win rate).
    cairo_set_line_width(cr, 1);
    for (int pct = 0; pct <= 100; pct += 25) {
        const double y = y0 - plotH * pct / 100.0;
        SetColor(cr, kGrid);
        cairo_move_to(cr, x0, y + 0.5);
        cairo_line_to(cr, x0 + plotW, y + 0.5);
        cairo_stroke(cr);
        SetColor(cr, kInk);
        Text(cr, std::to_string(pct) + "%", x0 - 8, y, 1, 0.5, 12);
    }
    // The right axis (stars).
    for (int star = 0; star <= 3; ++star) {
        const double y = y0 - plotH * star / 3.0;
        SetColor(cr, kInk);
        cairo_move_to(cr, x0 + plotW, y + 0.5);
        cairo_line_to(cr, x0 + plotW + 5, y + 0.5);
        cairo_stroke(cr);
        Text(cr, std::to_string(star), x0 + plotW + 9, y, 0, 0.5, 12);
    }

    // Bars.
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        const LevelStats& s = levels[static_cast<size_t>(i)];
        const double x = x0 + slot * i;
        const double h = plotH * std::clamp(s.winRate, 0.0, 1.0);
        const bool failed = s.winRate <= 0 || !s.error.empty();
        SetColor(cr, failed ? kBarFail : kBar);
        if (failed) {
            cairo_rectangle(cr, x + slot * 0.15, y0 - 4, slot * 0.7, 4);  // a red stub marks a level never won
        } else {
            cairo_rectangle(cr, x + slot * 0.15, y0 - h, slot * 0.7, h);
        }
        cairo_fill(cr);
    }

    // The stars line.
    SetColor(cr, kLine);
    cairo_set_line_width(cr, 2.2);
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        const double x = x0 + slot * (i + 0.5);
        const double y = y0 - plotH * std::clamp(levels[static_cast<size_t>(i)].meanStars, 0.0, 3.0) / 3.0;
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_stroke(cr);
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        const double x = x0 + slot * (i + 0.5);
        const double y = y0 - plotH * std::clamp(levels[static_cast<size_t>(i)].meanStars, 0.0, 3.0) / 3.0;
        cairo_arc(cr, x, y, std::min(3.5, slot * 0.25), 0, 2 * M_PI);
        cairo_fill(cr);
    }

    // Frame, level numbers and axis titles.
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 1.2);
    cairo_rectangle(cr, x0, top, plotW, plotH);
    cairo_stroke(cr);
    const int every = std::max(1, static_cast<int>(std::ceil(n / 25.0)));
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        const int level = levels[static_cast<size_t>(i)].level;
        // Crowded axes name every fifth level only (and the first).
        if (every > 1 && level % 5 != 0 && i != 0) continue;
        Text(cr, std::to_string(level), x0 + slot * (i + 0.5), y0 + 6, 0.5, 0, 11);
    }
    Text(cr, "Level", x0 + plotW * 0.5, y0 + 32, 0.5, 0, 14, true);
    Text(cr, "Win rate", x0 - 58, top + plotH * 0.5, 0.5, 0.5, 14, true, -M_PI / 2);
    Text(cr, "Mean stars", x0 + plotW + 40, top + plotH * 0.5, 0.5, 0.5, 14, true, M_PI / 2);
    char title[160];
    std::snprintf(title, sizeof title, "Level check: win rate and mean stars, %d level%s x %d seed%s", n,
                  n == 1 ? "" : "s", seeds, seeds == 1 ? "" : "s");
    Text(cr, title, width * 0.5, 18, 0.5, 0, 16, true);

    // Legend.
    const double lx = x0 + 4, ly = 46;
    SetColor(cr, kBar);
    cairo_rectangle(cr, lx, ly - 6, 14, 12);
    cairo_fill(cr);
    SetColor(cr, kInk);
    Text(cr, "win rate (bars, left)", lx + 20, ly, 0, 0.5, 12);
    SetColor(cr, kLine);
    cairo_set_line_width(cr, 2.2);
    cairo_move_to(cr, lx + 170, ly);
    cairo_line_to(cr, lx + 190, ly);
    cairo_stroke(cr);
    SetColor(cr, kInk);
    Text(cr, "mean stars (line, right)", lx + 196, ly, 0, 0.5, 12);
    SetColor(cr, kBarFail);
    cairo_rectangle(cr, lx + 360, ly - 2, 14, 4);
    cairo_fill(cr);
    SetColor(cr, kInk);
    Text(cr, "never won", lx + 380, ly, 0, 0.5, 12);

    cairo_destroy(cr);
    const cairo_status_t st = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (st != CAIRO_STATUS_SUCCESS) {
        error = std::string("cannot write ") + path + ": " + cairo_status_to_string(st);
        return false;
    }
    return true;
}

void StatsChart::ReleaseFontCaches() {
    cairo_debug_reset_static_data();
    FcFini();
}

}  // namespace levelcheck
