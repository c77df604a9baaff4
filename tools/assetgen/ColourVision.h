#pragma once
// How a picture looks to a player with a colour-vision deficiency (full dichromacy), for reviewing that
// the art does not rely on colour alone.
#include <cairo.h>

#include <optional>
#include <string_view>

namespace assetgen {

enum class Deficiency { Protanopia, Deuteranopia, Tritanopia };

std::optional<Deficiency> DeficiencyByName(std::string_view name);
const char* DeficiencyName(Deficiency d);

// Replaces every pixel of an ARGB32 image surface by its simulated look.
void SimulateColourVision(cairo_surface_t* surface, Deficiency d);

}  // namespace assetgen
