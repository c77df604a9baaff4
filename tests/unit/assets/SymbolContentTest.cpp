// The colour symbols: every ball colour must be told apart from every other by its symbol's shape
// alone, also when the player sees the colours as a dichromat does.
#include <gtest/gtest.h>

#include <cairo.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ColourVision.h"

namespace {

using assetgen::Deficiency;

const std::string kRes = OV_RESOURCE_DIR;
const char* const kColours[] = {"Green", "Blue",   "Red",  "Purple", "Yellow",
                                "DeepBlue", "Brown", "Orange", "Pink", "White"};

using Surface = std::shared_ptr<cairo_surface_t>;

Surface Load(const std::string& path) {
    return Surface(cairo_image_surface_create_from_png((kRes + "/" + path + ".png").c_str()), cairo_surface_destroy);
}

double LumaAt(cairo_surface_t* s, int x, int y) {
    const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s));
    const uint32_t p = row[x];
    return 0.299 * ((p >> 16) & 0xff) + 0.587 * ((p >> 8) & 0xff) + 0.114 * (p & 0xff);
}

// Where the symbol look differs in brightness from the plain look: the symbol's shape as the eye reads
// it once colour no longer helps.
std::vector<bool> SymbolMask(const std::string& colour, std::optional<Deficiency> cvd) {
    Surface plain = Load("Balls/" + colour), symbol = Load("Balls/Symbols/" + colour);
    EXPECT_EQ(cairo_surface_status(plain.get()), CAIRO_STATUS_SUCCESS) << colour;
    EXPECT_EQ(cairo_surface_status(symbol.get()), CAIRO_STATUS_SUCCESS) << colour;
    if (cairo_surface_status(plain.get()) || cairo_surface_status(symbol.get())) return {};
    if (cvd) {
        assetgen::SimulateColourVision(plain.get(), *cvd);
        assetgen::SimulateColourVision(symbol.get(), *cvd);
    }
    const int w = cairo_image_surface_get_width(plain.get()), h = cairo_image_surface_get_height(plain.get());
    std::vector<bool> mask(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            mask[static_cast<size_t>(y * w + x)] = std::fabs(LumaAt(symbol.get(), x, y) - LumaAt(plain.get(), x, y)) > 40;
    return mask;
}

TEST(SymbolContent, EveryColourHasASymbolOfItsOwnShapeThatSurvivesColourBlindness) {
    for (std::optional<Deficiency> cvd : {std::optional<Deficiency>(), std::optional(Deficiency::Protanopia),
                                          std::optional(Deficiency::Deuteranopia), std::optional(Deficiency::Tritanopia)}) {
        SCOPED_TRACE(cvd ? assetgen::DeficiencyName(*cvd) : "normal vision");
        std::vector<std::vector<bool>> masks;
        for (const char* colour : kColours) {
            masks.push_back(SymbolMask(colour, cvd));
            size_t on = 0;
            for (bool b : masks.back()) on += b;
            // Large enough to read on a 40 px ball.
            EXPECT_GT(on, masks.back().size() / 10) << colour;
        }
        for (size_t a = 0; a < masks.size(); ++a)
            for (size_t b = a + 1; b < masks.size(); ++b) {
                if (masks[a].size() != masks[b].size() || masks[a].empty()) continue;
                size_t both = 0, either = 0;
                for (size_t i = 0; i < masks[a].size(); ++i) {
                    both += masks[a][i] && masks[b][i];
                    either += masks[a][i] || masks[b][i];
                }
                // Centred shapes of a like area always share most of their pixels (a heart and a square
                // share 0.71, the closest pair 0.77); one shape seen in another light still shares 0.87.
                EXPECT_LT(static_cast<double>(both) / either, 0.85) << kColours[a] << " vs " << kColours[b];
            }
    }
}

}  // namespace
