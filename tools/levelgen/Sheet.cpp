/*
 * Draws maps as a grid of square tiles on one cairo image and saves it as PNG. WriteSheet owns the
 * surface and context, works out the grid and hands DrawTile the upper left corner of each tile.
 * DrawTile paints back to front: background, field circles, balls with their marks, then the
 * title. It sets the colour before each fill or stroke, so nothing depends on what the previous
 * tile left in the shared context.
 */
#include "tools/levelgen/Sheet.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/field/Ball.h"

namespace levelgen {

namespace {

// Only adds a path; the caller fills or strokes it, which also clears it. The new sub-path keeps
// cairo_arc from joining the circle to an earlier point with a line.
void Disc(cairo_t* cr, double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * std::numbers::pi);
}

void DrawTile(cairo_t* cr, const SheetEntry& e, double ox, double oy, double size) {
    // 16 ball diameters across (the play area), centre in the middle of the tile.
    const double unit = size / 16.0;
    // The field centre sits 0.4 units below the tile's middle. A 320 px tile has a unit of 20 px,
    // so that is 8 px.
    const double cx = ox + size / 2, cy = oy + size / 2 + unit * 0.4;
    // The inset of 1 px lets the sheet's background show as a thin line between tiles.
    cairo_rectangle(cr, ox + 1, oy + 1, size - 2, size - 2);
    cairo_set_source_rgb(cr, 0.05, 0.13, 0.24);
    cairo_fill(cr);
    // Side walls and the circle a turning cluster must stay inside.
    cairo_set_source_rgb(cr, 0.35, 0.5, 0.65);
    cairo_set_line_width(cr, 1);
    Disc(cr, cx, cy, unit * FieldLimits::kWallDistance);
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, 0.9, 0.5, 0.3, 0.5);
    Disc(cr, cx, cy, unit * FieldLimits::kWallDistance * 0.7);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.75, 0.62, 0.3);
    // Radius 1.5 reaches over the centre and its six neighbours: distance 1 plus half a ball.
    // Balls in the middle of a ring 2 side lie 1.73 out and overlap it slightly, so the disc has
    // to be painted before them.
    Disc(cr, cx, cy, unit * 1.5);
    cairo_fill(cr);

    // Slightly under half a unit, so touching neighbours stay apart: at 20 px a unit, balls are
    // 18.8 px wide with a gap of 1.2 px.
    const double r = unit * 0.47;
    for (const auto& [cell, ball] : e.draft.balls) {
        const Point p = HexLattice::Position(cell);
        // Cairo's y grows downward while the lattice's grows upward, hence the minus.
        const double x = cx + p.x * unit, y = cy - p.y * unit;
        engine::Color c = game::Ball::GetBallColor(ball.color);
        // This switch picks the body colour, where stones and bombs ignore the ball's own; the one
        // below adds the mark on top.
        switch (ball.type) {
            case game::EBallType::Stone: c = {0.5f, 0.47f, 0.43f, 1}; break;
            case game::EBallType::Bomb: c = {0.08f, 0.08f, 0.1f, 1}; break;
            default: break;
        }
        cairo_set_source_rgb(cr, c.r, c.g, c.b);
        Disc(cr, x, y, r);
        cairo_fill(cr);
        // Never thinner than 1 px, which matters for small tiles: at 32 px the scaled width would
        // be 0.24.
        cairo_set_line_width(cr, std::max(1.0, unit * 0.12));
        switch (ball.type) {
            case game::EBallType::Ice:
                cairo_set_source_rgba(cr, 0.85, 0.95, 1.0, 0.95);
                Disc(cr, x, y, r * 0.75);
                cairo_stroke(cr);
                break;
            case game::EBallType::Bomb:
                cairo_set_source_rgb(cr, 1.0, 0.3, 0.1);
                Disc(cr, x, y, r * 0.35);
                cairo_fill(cr);
                break;
            case game::EBallType::IcyBomb:
                cairo_set_source_rgb(cr, 0.6, 0.9, 1.0);
                cairo_move_to(cr, x - r * 0.7, y);
                cairo_line_to(cr, x + r * 0.7, y);
                cairo_move_to(cr, x, y - r * 0.7);
                cairo_line_to(cr, x, y + r * 0.7);
                cairo_stroke(cr);
                break;
            case game::EBallType::Spliting:
                cairo_set_source_rgb(cr, 1, 1, 1);
                Disc(cr, x, y, r * 0.3);
                cairo_fill(cr);
                break;
            case game::EBallType::Changing:
                cairo_set_source_rgb(cr, 1, 1, 1);
                Disc(cr, x, y, r * 0.6);
                cairo_stroke(cr);
                cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
                Disc(cr, x, y, r * 0.25);
                cairo_fill(cr);
                break;
            default: break;
        }
    }
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, std::max(9.0, size / 14));
    cairo_move_to(cr, ox + 6, oy + size / 14 + 4);
    cairo_show_text(cr, e.title.c_str());
}

}  // namespace

bool WriteSheet(const std::vector<SheetEntry>& entries, int columns, int tilePx, const std::string& pngPath,
                std::string& error) {
    // Also protects the arithmetic below, since columns is a divisor for both the row count and
    // the tile positions.
    if (entries.empty() || columns < 1 || tilePx < 32 || tilePx > 2048) {
        error = "nothing to draw";
        return false;
    }
    // Rounds up, so a partly filled last row counts: 21 entries in 10 columns need 3 rows.
    const int rows = (static_cast<int>(entries.size()) + columns - 1) / columns;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, columns * tilePx, rows * tilePx);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.02, 0.05, 0.1);
    cairo_paint(cr);
    // Fills row by row: entry 12 of a 10-column sheet with 200 px tiles starts at (400, 200).
    for (size_t i = 0; i < entries.size(); ++i)
        DrawTile(cr, entries[i], static_cast<double>(i % columns) * tilePx, static_cast<double>(i / columns) * tilePx, tilePx);
    cairo_destroy(cr);
    // Cairo returns an object in an error state when it cannot create the surface, and drawing on
    // that does nothing, so such a failure shows up here too.
    const bool ok = cairo_surface_write_to_png(surface, pngPath.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    // Let go of the font caches, so that leak checkers see a clean exit.
    cairo_debug_reset_static_data();
    // Must follow cairo's reset, which drops its own references to fontconfig data. The reset in
    // turn requires that no cairo object is alive, so context and surface are destroyed first.
    FcFini();
    if (!ok) error = pngPath + ": cannot write";
    return ok;
}

}  // namespace levelgen
