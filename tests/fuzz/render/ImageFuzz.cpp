// Texture files come from the packaged resources: damaged or hostile images are refused with a log
// line, never a crash or a huge allocation.
#include <cstddef>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::Log::SetConsoleEnabled(false), true);
    (void)quiet;
    auto tex = engine::Texture::FromMemory(data, size, "fuzz");
    if (tex) {
        if (tex->width() <= 0 || tex->height() <= 0 || tex->width() > 4096 || tex->height() > 4096) __builtin_trap();
        tex->GetPixel(tex->width() - 1, tex->height() - 1);
        tex->opaque();
    }
    return 0;
}
