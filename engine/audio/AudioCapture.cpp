/*
 * Measures how loud the microphone is and reports a single level. Open starts an SDL capture
 * device whose callback turns each block into a root mean square in gLevel, and Loudness reads it.
 * A simulated level, once set, takes precedence over the device in the queries.
 */
#include "engine/audio/AudioCapture.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

SDL_AudioDeviceID gDevice = 0;
std::atomic<float> gLevel{0.0f};
// Below 0 means that no simulated level is set.
std::atomic<float> gSimulated{-1.0f};

// Runs on SDL's audio thread, which is why the level is atomic. Samples are scaled by 32768: a
// block of constant 16384 gives 0.5.
void OnSamples(void*, Uint8* stream, int len) {
    const auto* samples = reinterpret_cast<const int16_t*>(stream);
    int count = len / static_cast<int>(sizeof(int16_t));
    if (count <= 0) return;
    double sum = 0;
    for (int i = 0; i < count; ++i) {
        double s = samples[i] / 32768.0;
        sum += s * s;
    }
    gLevel = static_cast<float>(std::sqrt(sum / count));
}

}  // namespace

bool AudioCapture::DeviceAvailable() {
    if (gSimulated.load() >= 0) return true;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) return false;
    return SDL_GetNumAudioDevices(1) > 0;
}

bool AudioCapture::Open() {
    if (IsOpen()) return true;
    if (gSimulated.load() >= 0) return true;
    if (!DeviceAvailable()) return false;
    SDL_AudioSpec want{}, have{};
    want.freq = 16000;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = OnSamples;
    gDevice = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
    if (gDevice == 0) {
        Log::Warning(std::string("AudioCapture:no capture device could be opened: ") + SDL_GetError());
        return false;
    }
    // The device opens paused, so this reset cannot overwrite a fresh level.
    gLevel = 0;
    SDL_PauseAudioDevice(gDevice, 0);
    return true;
}

void AudioCapture::Close() {
    // Closing first ends the callback, so the zero written to gLevel stays.
    if (gDevice != 0) SDL_CloseAudioDevice(gDevice);
    gDevice = 0;
    gLevel = 0;
}

bool AudioCapture::IsOpen() { return gDevice != 0 || gSimulated.load() >= 0; }

float AudioCapture::Loudness() {
    float simulated = gSimulated.load();
    if (simulated >= 0) return simulated;
    return gDevice != 0 ? std::clamp(gLevel.load(), 0.0f, 1.0f) : 0.0f;
}

void AudioCapture::SetSimulatedLoudness(float level) {
    gSimulated = level < 0 ? -1.0f : std::min(level, 1.0f);
}

}  // namespace engine
