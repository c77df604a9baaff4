#include "ArtCommon.h"
#include "AssetRegistry.h"

namespace assetgen {
void RegisterFxArt(AssetRegistry&) {}
}  // namespace assetgen
