#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "engine/core/Component.h"

namespace engine {

// dynamic_cast<T*> of a component, with each concrete type's answer kept: whether it is a T, and
// where its T lies within it, depend only on that type. Component lookups by type run at every
// object of every frame (hit tests, layout, game code), where a full dynamic_cast adds up.
template <typename T>
T* ComponentCast(Component* c) {
    if (!c) return nullptr;
    struct Known {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
        bool is = false;
    };
    constexpr size_t kSlots = 64;
    static thread_local std::array<Known, kSlots> known;
    const std::type_info* type = &typeid(*c);
    size_t i = static_cast<size_t>((reinterpret_cast<std::uintptr_t>(type) >> 3) * 0x9E3779B97F4A7C15ull >> 58);
    for (size_t probe = 0; probe < kSlots; ++probe, i = (i + 1) % kSlots) {
        Known& k = known[i];
        if (k.type == type)
            return k.is ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + k.offset) : nullptr;
        if (k.type) continue;
        T* t = dynamic_cast<T*>(c);
        k.type = type;
        k.is = t != nullptr;
        k.offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0;
        return t;
    }
    return dynamic_cast<T*>(c);  // more concrete types than slots: no longer kept
}

}  // namespace engine
