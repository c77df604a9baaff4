#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/particles/EffectTemplate.h"

namespace engine {

// Reads an effect template from JSON (the format is described in Assets/Effects/README.md).
// Every value is checked for type and range; anything wrong rejects the whole template with one
// message, and sizes are capped so that no input can ask for a huge allocation.
class EffectReader {
public:
    struct Result {
        std::unique_ptr<EffectTemplate> effect;  // null when the text is not a valid template
        std::string error;                       // why not
        std::vector<std::string> warnings;       // unknown keys and the like; the template still loads
    };

    // `fallbackName` names the effect when the JSON has no "name" (usually the file's stem).
    static Result Parse(std::string_view json, std::string_view fallbackName);

    static constexpr size_t kMaxBytes = 1u << 20;
    static constexpr int kMaxDepth = 8;
    static constexpr int kMaxNodes = 128;
    static constexpr int kMaxKeys = 64;
    static constexpr int kMaxBursts = 32;
    static constexpr size_t kMaxString = 1024;
};

}  // namespace engine
