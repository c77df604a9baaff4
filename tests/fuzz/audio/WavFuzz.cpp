// WAV bytes as a packaged sound could hold them: decoding must refuse or succeed, never overrun,
// and a decoded clip must be consistent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavDecoder.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static const bool quiet = (engine::Log::SetConsoleEnabled(false), true);
    (void)quiet;
    std::string error;
    auto wav = engine::WavDecoder::Decode(std::span<const uint8_t>(bytes, size), error);
    if (wav) {
        if (wav->channels < 1 || wav->channels > engine::WavDecoder::kMaxChannels) std::abort();
        if (wav->samples.empty() || wav->samples.size() % static_cast<size_t>(wav->channels) != 0) std::abort();
        // No format widens a sample to more than twice its bytes.
        if (wav->samples.size() * sizeof(int16_t) > 2 * size) std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    auto clip = engine::AudioClip::FromWav(std::span<const uint8_t>(bytes, size), "fuzz");
    if (clip && !(clip->length() > 0)) std::abort();
    return 0;
}
