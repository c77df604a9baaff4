#include "ArtCommon.h"
#include "AssetRegistry.h"

namespace assetgen {
void RegisterUiArt(AssetRegistry&) {}
}  // namespace assetgen
