#include "ArtCommon.h"
#include "AssetRegistry.h"

namespace assetgen {
void RegisterSceneArt(AssetRegistry&) {}
}  // namespace assetgen
