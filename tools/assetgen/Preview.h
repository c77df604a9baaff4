#pragma once
#include <string>

#include "AssetRegistry.h"

namespace assetgen {

// Composes a mock play screen (640x960) from the generated pictures, laid out as the game lays
// them out at 100 pixels per world unit: a check that the pieces work together.
bool WritePreview(const AssetRegistry& reg, const std::string& file);

}  // namespace assetgen
