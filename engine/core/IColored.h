#pragma once
#include "engine/core/Math.h"

namespace engine {

// Anything with a tint that fades can be driven by (sprites, images, texts, lines).
class IColored {
public:
    virtual ~IColored() = default;
    virtual Color color() const = 0;
    virtual void SetColor(Color c) = 0;
};

}  // namespace engine
