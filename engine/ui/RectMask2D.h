#pragma once
#include "engine/core/Component.h"

namespace engine {

// Clips the drawing and the pointer hits of everything below its object to its rect (the screen box
// around the rect when it is rotated). Masks nest by intersection.
class RectMask2D : public Behaviour {};

}  // namespace engine
