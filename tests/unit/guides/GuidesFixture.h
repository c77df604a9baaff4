#pragma once
#include "tests/support/WorldTest.h"

namespace guidestest {

// A fresh player's headless world.
class GuidesTest : public ovtest::WorldTest {};

}  // namespace guidestest
