/*
 * Loads PNG images into RGBA surfaces in main memory and lets callers read and change their
 * pixels. Loading runs from LoadResource() through LoadFile() to FromMemory(), which checks the
 * PNG structure before anything else. It then either decodes at once and hands the surface to
 * FromSurface(), or stores the bytes until surface() is first called. Pixel changes raise
 * mVersion, which opaque() compares with the version it last scanned.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/SdlRenderDevice.h"

namespace engine {
namespace {

constexpr int kMaxSide = 4096;  // 64 MB of pixels at most
// 64 MiB, which also keeps a checked size within the int that DecodePng() casts to.
constexpr size_t kMaxFileBytes = 64u << 20;

// Atomic, so textures made on different threads still get different ids.
std::atomic<uint64_t> gNextId{1};
// Read when FromMemory() builds a texture; flipping it leaves existing textures as they are.
std::atomic<bool> gDecodeOnDemand{false};

// PNG stores integers with the high byte first: 00 00 01 00 is 256.
uint32_t Be32(const uint8_t* d) {
    return (uint32_t(d[0]) << 24) | (uint32_t(d[1]) << 16) | (uint32_t(d[2]) << 8) | uint32_t(d[3]);
}

// The stream reads the caller's bytes in place, so they must stay alive during the call.
// IMG_LoadPNG_RW leaves the stream open, so it is closed here whether or not decoding worked.
SDL_Surface* DecodePng(const void* data, size_t size) {
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    SDL_Surface* s = rw ? IMG_LoadPNG_RW(rw) : nullptr;
    if (rw) SDL_RWclose(rw);
    return s;
}

// Consumes its argument: the result is either the same surface or a new one with the old one
// freed. The input is freed even when conversion fails and null comes back, so callers must drop
// the old pointer.
SDL_Surface* ToRgba(SDL_Surface* surface) {
    if (surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    return rgba;
}

// The static runs its initialiser once, so a failure is logged once and remembered for the rest of
// the run.
bool EnsureImageLib() {
    static bool ok = [] {
        int want = IMG_INIT_PNG;
        if ((IMG_Init(want) & want) != want) {
            Log::Error(std::string("Render:SDL_image cannot read PNG: ") + IMG_GetError());
            return false;
        }
        return true;
    }();
    return ok;
}

// Textures are PNG. A PNG names its size before any pixel, so absurd sizes are refused before the
// decoder allocates for them; other formats are not tried (several have no signature to check).
const char* CheckPng(const uint8_t* d, size_t n) {
    static const uint8_t kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (n < 8 || std::memcmp(d, kSig, 8) != 0) return "not a PNG image";
    // 24 bytes cover the signature (8), chunk length (4), chunk type (4), width at offset 16 and
    // height at offset 20.
    if (n < 24 || std::memcmp(d + 12, "IHDR", 4) != 0) return "damaged PNG header";
    auto be32 = [&](size_t o) {
        return (uint32_t(d[o]) << 24) | (uint32_t(d[o + 1]) << 16) | (uint32_t(d[o + 2]) << 8) | uint32_t(d[o + 3]);
    };
    uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return "image size out of range";
    // Every chunk must lie inside the data up to IEND: the decoder is never let read past the end
    // (SDL_image ignores short reads, and libpng then loops on stale bytes).
    size_t pos = 8;
    while (pos + 12 <= n) {
        uint32_t len = be32(pos);
        // 12 is the length, type and checksum around each chunk's data. The loop condition keeps
        // the subtraction from wrapping, and comparing this way avoids overflow in a sum. With n =
        // 100 and pos = 33, a chunk may hold at most 55 bytes.
        if (len > n - pos - 12) return "truncated PNG";
        // Bytes after IEND are not examined.
        if (std::memcmp(d + pos + 4, "IEND", 4) == 0) return nullptr;
        pos += 12 + static_cast<size_t>(len);
    }
    return "truncated PNG";
}

}  // namespace

// Takes over the surface, which must not be null since its size is read here.
Texture::Texture(SDL_Surface* surface, std::string name)
    : mSurface(surface), mWidth(surface->w), mHeight(surface->h), mName(std::move(name)), mId(gNextId++) {}

// Leaves mSurface null; surface() fills it from mPng later.
Texture::Texture(std::vector<uint8_t> png, int width, int height, std::string name)
    : mPng(std::move(png)), mWidth(width), mHeight(height), mName(std::move(name)), mId(gNextId++) {}

void Texture::SetDecodeOnDemand(bool onDemand) { gDecodeOnDemand = onDemand; }

SDL_Surface* Texture::surface() const {
    if (mSurface) return mSurface;
    SDL_Surface* s = EnsureImageLib() ? DecodePng(mPng.data(), mPng.size()) : nullptr;
    if (s) s = ToRgba(s);
    // width() and height() have already been reported from the header, so a picture of another
    // size counts as a failed decode.
    if (s && (s->w != mWidth || s->h != mHeight)) {
        SDL_FreeSurface(s);
        s = nullptr;
    }
    if (!s) {
        // The size was promised when it loaded: a picture that fails now stays blank.
        Log::Error("Render:Cannot decode image " + mName + ": " + IMG_GetError());
        s = SDL_CreateRGBSurfaceWithFormat(0, mWidth, mHeight, 32, SDL_PIXELFORMAT_RGBA32);
        // mSurface and mPng are untouched here, so the next call tries again.
        if (!s) return nullptr;
        SDL_FillRect(s, nullptr, 0);
    }
    // With no blending, blits from this surface copy its alpha as it is.
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    mSurface = s;
    // Swapping with an empty vector releases the memory; clear() would keep the capacity.
    std::vector<uint8_t>().swap(mPng);
    return mSurface;
}

Texture::~Texture() {
    SdlRenderDevice::ForgetTexture(mId);
    // Null when a texture decoded on demand never had its pixels asked for.
    if (mSurface) SDL_FreeSurface(mSurface);
}

// Owns the surface from the moment of the call, on failure too: a refused size frees it here, and
// a failed conversion frees it in ToRgba(). The caller must not free or use it afterwards.
std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface, std::string_view name) {
    if (!surface) return nullptr;
    if (surface->w <= 0 || surface->h <= 0 || surface->w > kMaxSide || surface->h > kMaxSide) {
        Log::Error("Render:Texture size out of range: " + std::string(name));
        SDL_FreeSurface(surface);
        return nullptr;
    }
    SDL_Surface* rgba = ToRgba(surface);
    if (!rgba) {
        Log::Error("Render:Cannot convert texture " + std::string(name) + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_SetSurfaceBlendMode(rgba, SDL_BLENDMODE_NONE);
    return std::shared_ptr<Texture>(new Texture(rgba, std::string(name)));
}

std::shared_ptr<Texture> Texture::Create(int width, int height, std::string_view name) {
    // A side of 0 becomes 1 and a side of 5000 becomes 4096.
    width = std::clamp(width, 1, kMaxSide);
    height = std::clamp(height, 1, kMaxSide);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Error("Render:Cannot make a texture: " + std::string(SDL_GetError()));
        return nullptr;
    }
    SDL_FillRect(s, nullptr, 0);
    return FromSurface(s, name);
}

std::shared_ptr<Texture> Texture::FromMemory(const void* data, size_t size, std::string_view name) {
    if (!data || size == 0 || size > kMaxFileBytes) {
        Log::Error("Render:Cannot decode image " + std::string(name));
        return nullptr;
    }
    if (const char* why = CheckPng(static_cast<const uint8_t*>(data), size)) {
        Log::Error("Render:Cannot decode image " + std::string(name) + ": " + why);
        return nullptr;
    }
    // CheckPng() has passed, so the size fields exist and lie in 1..4096. The bytes are copied
    // because the caller's buffer, such as the local one in LoadFile(), may not outlive the call.
    // Damage inside the compressed pixels shows up only later, in surface().
    if (gDecodeOnDemand) {
        const auto* d = static_cast<const uint8_t*>(data);
        return std::shared_ptr<Texture>(new Texture(std::vector<uint8_t>(d, d + size), static_cast<int>(Be32(d + 16)),
                                                    static_cast<int>(Be32(d + 20)), std::string(name)));
    }
    if (!EnsureImageLib()) return nullptr;
    SDL_Surface* s = DecodePng(data, size);
    if (!s) {
        Log::Error("Render:Cannot decode image " + std::string(name) + ": " + IMG_GetError());
        return nullptr;
    }
    return FromSurface(s, name);
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& file) {
    std::error_code ec;
    // The error_code overload reports a missing file through ec instead of throwing.
    auto size = std::filesystem::file_size(file, ec);
    if (ec || size == 0 || size > kMaxFileBytes) {
        Log::Error("Render:Cannot read image " + file);
        return nullptr;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    std::ifstream in(file, std::ios::binary);
    // Fails too when the file yields fewer bytes than its reported size.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        Log::Error("Render:Cannot read image " + file);
        return nullptr;
    }
    return FromMemory(bytes.data(), bytes.size(), file);
}

std::shared_ptr<Texture> Texture::LoadResource(std::string_view path) {
    auto file = Resources::Resolve(path, {".png"});
    std::shared_ptr<Texture> tex;
    if (file) tex = LoadFile(*file);
    if (!tex) {
        Log::Error("Resources:No texture at " + std::string(path));
        return nullptr;
    }
    // LoadFile() named the texture after the file; from here on it carries the resource path that
    // was asked for.
    tex->mName = std::string(path);
    return tex;
}

Color Texture::GetPixel(int x, int y) const {
    // Tested before surface(), so a read outside the image never triggers a decode.
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return Color::Clear();
    // Rows are stepped by pitch, since SDL may pad them beyond width * 4 bytes.
    const auto* row = static_cast<const uint8_t*>(surface()->pixels) + static_cast<size_t>(y) * surface()->pitch;
    const uint8_t* p = row + static_cast<size_t>(x) * 4;
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

bool Texture::opaque() const {
    // mOpaqueVersion starts at 0 and mVersion at 1, so the first call always scans. The scan stops
    // at the first alpha below 255.
    if (mOpaqueVersion == mVersion) return mOpaque;
    mOpaque = true;
    for (int y = 0; y < mHeight && mOpaque; ++y) {
        const auto* row = static_cast<const uint8_t*>(surface()->pixels) + static_cast<size_t>(y) * surface()->pitch;
        for (int x = 0; x < mWidth; ++x)
            if (row[x * 4 + 3] != 255) {
                mOpaque = false;
                break;
            }
    }
    mOpaqueVersion = mVersion;
    return mOpaque;
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return;
    auto* row = static_cast<uint8_t*>(surface()->pixels) + static_cast<size_t>(y) * surface()->pitch;
    uint8_t* p = row + static_cast<size_t>(x) * 4;
    // Clamps, then rounds to the nearest byte: 0.5 gives 127.5, stored as 128.
    auto q = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    p[0] = q(c.r), p[1] = q(c.g), p[2] = q(c.b), p[3] = q(c.a);
    ++mVersion;
}

void Texture::Blit(SDL_Surface* source, int x, int y) {
    if (!source) return;
    SDL_Rect dst{x, y, source->w, source->h};
    SDL_BlendMode old;
    SDL_GetSurfaceBlendMode(source, &old);
    // Blending would mix the source with what is already there; this copies all four channels,
    // alpha included. The source belongs to the caller, so its old mode is put back afterwards.
    // SDL clips whatever falls outside the texture.
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(source, nullptr, surface(), &dst);
    SDL_SetSurfaceBlendMode(source, old);
    ++mVersion;
}

void Texture::Fill(Color c) {
    Color32 b = Color32::From(c);
    // SDL_FillRect takes a pixel already packed in the surface's format and writes it without
    // blending, so a transparent colour really clears.
    SDL_FillRect(surface(), nullptr, SDL_MapRGBA(surface()->format, b.r, b.g, b.b, b.a));
    ++mVersion;
}

}  // namespace engine
