#pragma once
#include <string>
#include <vector>

#include "AssetRegistry.h"

namespace assetgen {

// Lays every picture out in a labelled grid over a checkerboard, for reviewing the art.
class ContactSheet {
public:
    struct Entry {
        const AssetDef* def;
        cairo_surface_t* image;  // borrowed
    };
    // `thumb` is the side of each picture's box; small pictures are enlarged up to that box.
    static bool Write(const std::vector<Entry>& entries, const std::string& file, int thumb = 150);
};

}  // namespace assetgen
