/*
 * Draws all entries into one PNG as a grid of equal cells, each holding a picture over a
 * checkerboard with its path and pixel size beneath. The grid is sized from the entry count first,
 * then each cell is painted in list order, row by row. The result tells whether the PNG was
 * written.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cstdio>

namespace assetgen {

bool ContactSheet::Write(const std::vector<Entry>& entries, const std::string& file, int thumb) {
    const int kThumb = std::clamp(thumb, 32, 1024);
    const int kCell = kThumb + 18, kLabel = 30;
    // The default box of 150 gives cells of 168 and so 10 columns; a box of 1024 leaves one.
    const int kColumns = std::max(1, 1680 / kCell);
    const int count = static_cast<int>(entries.size());
    // Rounds up, so 11 entries in 10 columns take 2 rows; an empty list still gets one row.
    const int rows = std::max(1, (count + kColumns - 1) / kColumns);
    const int width = kColumns * kCell;
    const int height = rows * (kCell + kLabel);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(sheet);
    SetColor(cr, Hex(0x1b2233));
    cairo_paint(cr);

    for (int i = 0; i < count; ++i) {
        const auto& e = entries[static_cast<size_t>(i)];
        const int cx = (i % kColumns) * kCell;
        const int cy = (i / kColumns) * (kCell + kLabel);
        // Checkerboard shows transparency.
        for (int y = 0; y < kThumb; y += 10)
            for (int x = 0; x < kThumb; x += 10) {
                SetColor(cr, ((x / 10 + y / 10) % 2) ? Hex(0x2e3850) : Hex(0x3a4663));
                cairo_rectangle(cr, cx + 9 + x, cy + 9 + y, std::min(10, kThumb - x), std::min(10, kThumb - y));
                cairo_fill(cr);
            }
        const double w = e.def->width, h = e.def->height;
        double scale = std::min(kThumb / w, kThumb / h);
        const bool upscale = scale > 1.0;
        // Small boxes enlarge at most twice: a 32 pixel picture in a 150 box would scale by 4.69
        // but is held to 64 pixels and centred.
        if (kThumb <= 150) scale = std::min(scale, 2.0);
        cairo_save(cr);
        cairo_rectangle(cr, cx + 9, cy + 9, kThumb, kThumb);
        cairo_clip(cr);
        cairo_translate(cr, cx + 9 + (kThumb - w * scale) / 2, cy + 9 + (kThumb - h * scale) / 2);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, e.image, 0, 0);
        // The filter belongs to the source pattern, so it is set after the source.
        cairo_pattern_set_filter(cairo_get_source(cr), upscale ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);

        TextStyle label;
        label.bold = false;
        label.fill = Hex(0xdfe8ff);
        const std::string& path = e.def->path;
        label.size = FitTextSize(cr, path, 11, kCell - 8, false);
        DrawText(cr, path, cx + kCell / 2.0, cy + kThumb + 18, label);
        char size[32];
        std::snprintf(size, sizeof size, "%dx%d", e.def->width, e.def->height);
        label.size = 10;
        label.fill = Hex(0x8fa3c8);
        DrawText(cr, size, cx + kCell / 2.0, cy + kThumb + 33, label);
    }
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(sheet, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    return ok;
}

}  // namespace assetgen
