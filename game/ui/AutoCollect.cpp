/*
 * Starts one endless coroutine that waits for the interval, then asks the engine to reclaim unused
 * memory.
 */
#include "game/ui/AutoCollect.h"

#include "engine/platform/Memory.h"

namespace game {

void AutoCollect::Start() { StartCoroutine(Collect()); }

engine::Routine AutoCollect::Collect() {
    for (;;) {
        co_await engine::Wait::Seconds(interval);
        engine::Memory::ReclaimUnused();
    }
}

}  // namespace game
