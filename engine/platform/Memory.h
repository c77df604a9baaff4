#pragma once

namespace engine {

// The process's own memory, as the runtime sees it.
class Memory {
public:
    // Hands the heap's freed, unreferenced pages back to the system. Cheap when there is nothing to give.
    static void ReclaimUnused();
};

}  // namespace engine
