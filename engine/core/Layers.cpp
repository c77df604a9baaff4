/*
 * Keeps one process-wide table of 32 names, where the index is the layer number and an empty
 * string marks a free slot.
 */
#include "engine/core/Layers.h"

#include <array>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::array<std::string, Layers::kMaxLayers>& Names() {
    static std::array<std::string, Layers::kMaxLayers> names = {"Default", "TransparentFX", "Ignore Raycast", "",
                                                                 "Water", "UI"};
    return names;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    auto& names = Names();
    // Empty slots are skipped, so an empty name gives -1 instead of matching a free slot.
    for (int i = 0; i < kMaxLayers; ++i)
        if (!names[i].empty() && names[i] == name) return i;
    return -1;
}

int Layers::Define(std::string_view name) {
    int existing = NameToLayer(name);
    if (existing >= 0) return existing;
    auto& names = Names();
    // New names start at slot 8, which leaves room for 24 of them.
    for (int i = 8; i < kMaxLayers; ++i) {
        if (names[i].empty()) {
            names[i] = std::string(name);
            return i;
        }
    }
    Log::Error("Layers:No free layer for " + std::string(name));
    return 0;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kMaxLayers) return {};
    return Names()[layer];
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    // Unknown names add no bit. "Water" and "UI" are layers 4 and 5, giving 0x10 | 0x20 = 0x30.
    for (auto n : names) {
        int layer = NameToLayer(n);
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

}  // namespace engine
