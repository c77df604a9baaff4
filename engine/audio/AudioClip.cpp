/*
 * Loads sounds and prepares them for SDL_mixer in one of two forms. A short file is decoded to
 * memory at once, and DeviceChunk converts the samples to the device's format when first asked. A
 * file above kStreamBytes normally keeps just its header data and path: DeviceMusic opens it as a
 * stream, and data() decodes it if the samples are wanted after all. Both device forms carry the
 * generation of the device they were made for and are rebuilt when AudioSystem reports another.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavDecoder.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

constexpr uintmax_t kMaxWavBytes = 128u << 20;
// Files above this are streamed: a few seconds of CD-quality sound.
constexpr uintmax_t kStreamBytes = 1u << 20;
constexpr size_t kHeadBytes = 64u << 10;

// Reads exactly count bytes from the start; a file that holds fewer puts the stream in its fail
// state and gives nullopt.
std::optional<std::vector<uint8_t>> ReadBytes(const std::string& file, size_t count) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes(count);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in) return std::nullopt;
    return bytes;
}

}  // namespace

// chunk points into buffer, so the two have to live together. failed remembers a conversion that
// did not work, which spares a new attempt and a new log line at each play on the same device.
struct AudioClip::DeviceCopy {
    int generation = 0;
    std::vector<uint8_t> buffer;
    Mix_Chunk chunk{};
    bool failed = false;
};

struct AudioClip::DeviceStream {
    int generation = 0;
    Mix_Music* music = nullptr;
    ~DeviceStream() {
        if (music) Mix_FreeMusic(music);  // halts it first when it is the one playing
    }
};

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int channels, int frequency)
    : mName(std::move(name)), mData(std::move(samples)), mChannels(channels), mFrequency(frequency) {
    // Cuts an incomplete last frame: 7 stereo samples become 6, which are 3 frames.
    if (mChannels > 0) mData.resize(mData.size() - mData.size() % static_cast<size_t>(mChannels));
    mFrames = mChannels > 0 ? mData.size() / static_cast<size_t>(mChannels) : 0;
}

// Samples already in memory are returned as they are. For a streamed clip the file is read and
// decoded on the first call and kept in mData; if that fails, the caller gets the empty vector and
// the next call tries again.
const std::vector<int16_t>& AudioClip::data() const {
    if (mFile.empty() || !mData.empty()) return mData;
    std::error_code ec;
    auto size = std::filesystem::file_size(mFile, ec);
    auto bytes = ec ? std::nullopt : ReadBytes(mFile, static_cast<size_t>(size));
    std::string error = bytes ? "" : "cannot read the file";
    auto wav = bytes ? WavDecoder::Decode(*bytes, error) : std::nullopt;
    if (!wav || wav->channels != mChannels || wav->frames() < mFrames) {
        Log::Error("AudioClip:Cannot read " + mFile + (error.empty() ? ": the file changed" : ": " + error));
        return mData;
    }
    // Extra frames are cut off so that the data matches the frame count and length() fixed at
    // loading.
    wav->samples.resize(mFrames * static_cast<size_t>(mChannels));
    mData = std::move(wav->samples);
    return mData;
}

AudioClip::~AudioClip() {
    // Without this call a channel could go on mixing from a buffer that is freed with the members.
    ReleaseDeviceCopy();
    mStream.reset();
}

std::shared_ptr<AudioClip> AudioClip::FromPcm(std::string name, std::vector<int16_t> samples, int channels, int frequency) {
    if (channels < 1 || channels > WavDecoder::kMaxChannels || frequency < WavDecoder::kMinFrequency ||
        frequency > WavDecoder::kMaxFrequency) {
        Log::Error("AudioClip:Bad PCM format for " + name + ": " + std::to_string(channels) + " channels, " +
                   std::to_string(frequency) + " Hz");
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::span<const uint8_t> bytes, std::string name) {
    std::string error;
    auto wav = WavDecoder::Decode(bytes, error);
    if (!wav) {
        Log::Error("AudioClip:Cannot read " + name + ": " + error);
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(wav->samples), wav->channels, wav->frequency);
}

std::shared_ptr<AudioClip> AudioClip::LoadResource(std::string_view path) {
    auto file = Resources::Resolve(path, {".wav"});
    if (!file) {
        Log::Error("AudioClip:No clip at " + std::string(path));
        return nullptr;
    }
    std::error_code ec;
    auto size = std::filesystem::file_size(*file, ec);
    if (ec || size > kMaxWavBytes) {
        Log::Error("AudioClip:Cannot read " + *file + (ec ? "" : ": file too large"));
        return nullptr;
    }
    // The clip is named like the resource's last path element, as sounds are referred to by name.
    std::string name = std::filesystem::path(Resources::Normalize(path)).filename().string();
    if (size > kStreamBytes) {
        auto head = ReadBytes(*file, kHeadBytes);
        std::string error = head ? "" : "cannot read the file";
        auto info = head ? WavDecoder::ReadInfo(*head, static_cast<size_t>(size), error) : std::nullopt;
        if (info) {
            auto clip = std::make_shared<AudioClip>(std::move(name), std::vector<int16_t>{}, info->channels, info->frequency);
            // The constructor counted 0 frames from the empty vector, so the number comes from the
            // header here; setting mFile is what makes the clip count as streamed.
            clip->mFrames = info->frames;
            clip->mFile = *file;
            return clip;
        }
        // Samples that start beyond the first 64 KiB are no fault of the file, so that case goes
        // on to the full read below. It is told apart by the exact text of the message, which has
        // to stay the same as the one ReadInfo sets.
        if (head && error != "the data chunk starts past the head read") {
            Log::Error("AudioClip:Cannot read " + name + ": " + error);
            return nullptr;
        }
    }
    auto bytes = ReadBytes(*file, static_cast<size_t>(size));
    if (!bytes) {
        Log::Error("AudioClip:Cannot read " + *file);
        return nullptr;
    }
    return FromWav(*bytes, std::move(name));
}

void AudioClip::ReleaseDeviceCopy() {
    if (!mDevice) return;
    // A channel may still be mixing the tail of this chunk; it must not outlive the buffer.
    if (AudioSystem::HasDevice() && mDevice->generation == AudioSystem::DeviceGeneration()) {
        for (int ch = 0; ch < AudioSystem::kChannelCount; ++ch)
            if (Mix_GetChunk(ch) == &mDevice->chunk) Mix_HaltChannel(ch);
    }
    mDevice.reset();
}

Mix_Music* AudioClip::DeviceMusic() {
    if (!AudioSystem::HasDevice() || mFile.empty()) return nullptr;
    const int generation = AudioSystem::DeviceGeneration();
    // A stream that failed to open is kept with a null music, so it is not tried again until the
    // device generation changes.
    if (mStream && mStream->generation == generation) return mStream->music;
    mStream = std::make_unique<DeviceStream>();
    mStream->generation = generation;
    mStream->music = Mix_LoadMUS(mFile.c_str());
    if (!mStream->music) Log::Error("AudioClip:Cannot stream " + mName + ": " + Mix_GetError());
    return mStream->music;
}

Mix_Chunk* AudioClip::DeviceChunk() {
    // data() also fills mData for a streamed clip, and the code below reads mData directly.
    if (!AudioSystem::HasDevice() || data().empty()) return nullptr;
    const int generation = AudioSystem::DeviceGeneration();
    if (mDevice && mDevice->generation == generation) return mDevice->failed ? nullptr : &mDevice->chunk;
    ReleaseDeviceCopy();
    mDevice = std::make_unique<DeviceCopy>();
    mDevice->generation = generation;

    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&freq, &format, &channels) == 0) {
        mDevice->failed = true;
        return nullptr;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(mChannels), mFrequency, format,
                          static_cast<Uint8>(channels), freq) < 0) {
        Log::Error("AudioClip:Cannot convert " + mName + " for the sound device: " + SDL_GetError());
        mDevice->failed = true;
        return nullptr;
    }
    const size_t bytes = mData.size() * sizeof(int16_t);
    // SDL converts in place, so the buffer needs room for the largest intermediate size, len_mult
    // times the source, before the conversion starts.
    const size_t capacity = bytes * static_cast<size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1);
    if (bytes > 0x7fffffffu || capacity > 0xffffffffu) {
        Log::Error("AudioClip:" + mName + " is too long for the sound device");
        mDevice->failed = true;
        return nullptr;
    }
    mDevice->buffer.resize(capacity);
    std::memcpy(mDevice->buffer.data(), mData.data(), bytes);
    cvt.buf = mDevice->buffer.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Log::Error("AudioClip:Cannot convert " + mName + " for the sound device: " + SDL_GetError());
        mDevice->failed = true;
        return nullptr;
    }
    const size_t converted = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : bytes;
    // Trims the working space to the converted bytes before abuf is taken, as the pointer and alen
    // have to describe the final buffer.
    mDevice->buffer.resize(converted);
    mDevice->chunk.allocated = 0;  // the buffer is ours, not the mixer's
    mDevice->chunk.abuf = mDevice->buffer.data();
    mDevice->chunk.alen = static_cast<Uint32>(converted);
    mDevice->chunk.volume = MIX_MAX_VOLUME;
    return &mDevice->chunk;
}

}  // namespace engine
