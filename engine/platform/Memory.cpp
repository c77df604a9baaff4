/*
 * Asks glibc to trim its heap; elsewhere the call does nothing.
 */
#include "engine/platform/Memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void Memory::ReclaimUnused() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace engine
