#pragma once
#include <string>
#include <vector>

#include "tools/levelgen/Draft.h"

namespace levelgen {

struct SheetEntry {
    std::string title;  // e.g. "12  Kelp  4c"
    Draft draft;
};

// A contact sheet of maps for a designer's look: one tile per map, balls in their reference colours,
// marks for the special kinds, the side walls and the spin-loss circle. Written as PNG.
bool WriteSheet(const std::vector<SheetEntry>& entries, int columns, int tilePx, const std::string& pngPath,
                std::string& error);

}  // namespace levelgen
