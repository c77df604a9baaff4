// Rich text markup and UTF-8 from level texts, string tables and player names: parsed, laid out and
// wrapped without crashing whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/render/RichText.h"
#include "engine/render/TextLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::Log::SetConsoleEnabled(false), true);
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::TextStyle base;
    auto runs = engine::RichText::Parse(text, base);
    for (const auto& r : runs)
        if (r.style.size < engine::RichText::kMinSize || r.style.size > engine::RichText::kMaxSize) __builtin_trap();
    // Layout renders glyphs; keep each input short so the run stays quick.
    engine::TextSettings s;
    s.style.size = 12 + static_cast<int>(size % 20);
    s.wrapWidth = static_cast<float>(size % 7) * 40.0f;
    s.alignment = static_cast<engine::TextAlignment>(size % 3);
    engine::TextLayout::Build(text.substr(0, 160), s);
    return 0;
}
