#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Physics and render layers by name. Layer 0 is "Default"; named layers are added on first use.
class Layers {
public:
    static constexpr int kMaxLayers = 32;
    static int NameToLayer(std::string_view name);  // -1 when unknown
    static int Define(std::string_view name);       // the layer's index, added if new
    static std::string LayerToName(int layer);
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    static constexpr uint32_t kEverything = 0xffffffffu;
};

}  // namespace engine
