#pragma once
#include "engine/core/Component.h"

namespace game {

// Marks the centre piece: the parent of every field ball and the body that turns the cluster.
class BallCenter : public engine::Behaviour {};

}  // namespace game
