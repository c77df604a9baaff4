#include "engine/render/SdlRenderDevice.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, position) == offsetof(SDL_Vertex, position));
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, uv) == offsetof(SDL_Vertex, tex_coord));

constexpr int kMaxSide = 8192;

// Devices alive now, so a texture that goes away can drop its copies. Never destroyed: textures held
// by static caches may outlive every device.
std::vector<SdlRenderDevice*>& LiveDevices() {
    static auto* live = new std::vector<SdlRenderDevice*>();
    return *live;
}

SDL_BlendMode ToSdl(BlendMode b) {
    switch (b) {
        case BlendMode::Alpha: return SDL_BLENDMODE_BLEND;
        case BlendMode::Additive: return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply: return SDL_BLENDMODE_MOD;
        case BlendMode::None: return SDL_BLENDMODE_NONE;
    }
    return SDL_BLENDMODE_BLEND;
}

bool IsHeadlessDriver(const char* driver) {
    if (!driver) return true;
    return std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
}

}  // namespace

SdlRenderDevice::~SdlRenderDevice() {
    std::erase(LiveDevices(), this);
    for (auto& [id, c] : mTextures)
        if (c.texture) SDL_DestroyTexture(c.texture);
    mTextures.clear();
    if (mRenderer) SDL_DestroyRenderer(mRenderer);
    if (mWindow) SDL_DestroyWindow(mWindow);
    if (mTarget) SDL_FreeSurface(mTarget);
    if (mVideoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::CreateWindowed(const std::string& title, int width, int height,
                                                                 bool resizable, bool vsync, bool accelerated) {
    width = std::clamp(width, 1, kMaxSide);
    height = std::clamp(height, 1, kMaxSide);
    std::unique_ptr<SdlRenderDevice> d(new SdlRenderDevice());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Render:No video (") + SDL_GetError() + "); window not opened");
        return nullptr;
    }
    d->mVideoInit = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (IsHeadlessDriver(driver)) {
        Log::Error(std::string("Render:No display (video driver ") + (driver ? driver : "none") +
                   "); window not opened");
        return nullptr;
    }
    // A portrait window taller than the desktop is shrunk, keeping its shape.
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 100 && height > usable.h * 9 / 10) {
        int h = usable.h * 9 / 10;
        width = std::max(1, width * h / height);
        height = h;
    }
    Uint32 flags = SDL_WINDOW_SHOWN | (resizable ? SDL_WINDOW_RESIZABLE : 0);
    d->mWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!d->mWindow) {
        Log::Error(std::string("Render:Cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    if (!accelerated) {
        // The frame goes to the window's own pixels (X11 shared memory), not through a GL texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_GetWindowSize(d->mWindow, &d->mWidth, &d->mHeight);
        d->mTarget = SDL_CreateRGBSurfaceWithFormat(0, d->mWidth, d->mHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        if (d->mTarget) d->mRenderer = SDL_CreateSoftwareRenderer(d->mTarget);
        if (!d->mRenderer) {
            Log::Error(std::string("Render:Cannot make a software renderer: ") + SDL_GetError());
            return nullptr;
        }
        SDL_SetSurfaceBlendMode(d->mTarget, SDL_BLENDMODE_NONE);
        Log::Info("Render:Window " + std::to_string(d->mWidth) + "x" + std::to_string(d->mHeight) +
                  " drawn in software");
        LiveDevices().push_back(d.get());
        return d;
    }
    if (vsync) d->mRenderer = SDL_CreateRenderer(d->mWindow, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!d->mRenderer) d->mRenderer = SDL_CreateRenderer(d->mWindow, -1, SDL_RENDERER_ACCELERATED);
    if (!d->mRenderer) {
        Log::Warning(std::string("Render:No accelerated renderer (") + SDL_GetError() + "); drawing in software");
        d->mRenderer = SDL_CreateRenderer(d->mWindow, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!d->mRenderer) {
        Log::Error(std::string("Render:Cannot make a renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_GetRendererOutputSize(d->mRenderer, &d->mWidth, &d->mHeight);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(d->mRenderer, &info);
    Log::Info(std::string("Render:Window ") + std::to_string(d->mWidth) + "x" + std::to_string(d->mHeight) +
              " with renderer " + (info.name ? info.name : "?"));
    LiveDevices().push_back(d.get());
    return d;
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::CreateSoftware(int width, int height) {
    width = std::clamp(width, 1, kMaxSide);
    height = std::clamp(height, 1, kMaxSide);
    std::unique_ptr<SdlRenderDevice> d(new SdlRenderDevice());
    d->mTarget = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (d->mTarget) d->mRenderer = SDL_CreateSoftwareRenderer(d->mTarget);
    if (!d->mRenderer) {
        Log::Error(std::string("Render:Cannot make a software renderer: ") + SDL_GetError());
        return nullptr;
    }
    d->mWidth = width;
    d->mHeight = height;
    LiveDevices().push_back(d.get());
    return d;
}

void SdlRenderDevice::ForgetTexture(uint64_t textureId) {
    for (SdlRenderDevice* d : LiveDevices()) {
        auto it = d->mTextures.find(textureId);
        if (it == d->mTextures.end()) continue;
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        d->mTextures.erase(it);
    }
}

SDL_Texture* SdlRenderDevice::DeviceTexture(const Texture& texture) {
    Cached& c = mTextures[texture.id()];
    if (c.texture && c.version == texture.version()) return c.texture;
    if (c.texture) SDL_DestroyTexture(c.texture);
    c.texture = SDL_CreateTextureFromSurface(mRenderer, texture.surface());
    c.version = texture.version();
    if (!c.texture) {
        Log::Error("Render:Cannot upload texture " + texture.name() + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureScaleMode(c.texture, texture.smooth() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return c.texture;
}

void SdlRenderDevice::BeginFrame(Color clear) {
    if (mTarget) SoftwareRasterizer::BeginFrame();
    SetClipRect(std::nullopt);
    Color32 c = Color32::From(clear);
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(mRenderer, c.r, c.g, c.b, 255);
    SDL_RenderClear(mRenderer);
}

void SdlRenderDevice::Present() {
    if (mWindow && mTarget) {
        SDL_RenderFlush(mRenderer);
        // The window's surface is fetched each time: it is remade when the window changes size.
        SDL_Surface* screen = SDL_GetWindowSurface(mWindow);
        if (screen && SDL_BlitSurface(mTarget, nullptr, screen, nullptr) == 0) SDL_UpdateWindowSurface(mWindow);
    } else if (mWindow) {
        SDL_RenderPresent(mRenderer);
    } else {
        SDL_RenderFlush(mRenderer);
    }
}

namespace {

// A textured rectangle (any turn, no shear) of one colour: drawn as a rect copy, which SDL's software
// renderer does with its blitters instead of per-pixel triangle setup.
struct RectCopy {
    SDL_FRect dst;
    float uv[4];  // u0, v0, u1, v1
    double angle = 0;
    bool flipX = false, flipY = false;
};

bool AsRectCopy(const Vertex* v, int count, const int* idx, int idxCount, RectCopy& out) {
    if (count != 4 || idxCount != 6 || !idx) return false;
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    if (std::memcmp(idx, kQuad, sizeof(kQuad)) != 0) return false;
    for (int i = 1; i < 4; ++i)
        if (!(v[i].color == v[0].color)) return false;
    Vec2 p0 = v[0].position, e1 = v[1].position - p0, e3 = v[3].position - p0;
    float w = e1.Length(), h = e3.Length();
    if (w < 1e-3f || h < 1e-3f) return false;
    Vec2 far = p0 + e1 + e3 - v[2].position;
    if (std::fabs(far.x) > 1e-2f || std::fabs(far.y) > 1e-2f) return false;
    if (std::fabs(Vec2::Dot(e1, e3)) > 1e-3f * w * h) return false;  // sheared
    auto eq = [](float a, float b) { return std::fabs(a - b) < 1e-5f; };
    // Texture axes must follow the edges: u along 0→1, v along 0→3.
    if (!eq(v[0].uv.y, v[1].uv.y) || !eq(v[0].uv.x, v[3].uv.x) || !eq(v[1].uv.x, v[2].uv.x) || !eq(v[3].uv.y, v[2].uv.y))
        return false;
    float u0 = v[0].uv.x, u1 = v[1].uv.x, t0 = v[0].uv.y, t1 = v[3].uv.y;
    bool mirrored = e1.x * e3.y - e1.y * e3.x < 0;
    out.flipX = u1 < u0;
    out.flipY = (t1 < t0) != mirrored;
    out.uv[0] = std::min(u0, u1), out.uv[1] = std::min(t0, t1), out.uv[2] = std::max(u0, u1), out.uv[3] = std::max(t0, t1);
    out.angle = std::atan2(e1.y, e1.x) * 180.0 / 3.14159265358979323846;
    Vec2 c = p0 + (e1 + e3) * 0.5f;
    out.dst = {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
    return true;
}

}  // namespace

void SdlRenderDevice::DrawGeometry(const Texture* texture, const Vertex* vertices, int vertexCount,
                                   const int* indices, int indexCount, BlendMode blend) {
    if (!vertices || vertexCount <= 0) return;
    if (mTarget) {
        // Off screen: unscaled upright copies and fills go to SDL's blitters, the rest to our rasterizer.
        RectCopy rc;
        if (AsRectCopy(vertices, vertexCount, indices, indexCount, rc) && std::fabs(rc.angle) < 1e-3 && !rc.flipX &&
            !rc.flipY) {
            const Color32 c = vertices[0].color;
            if (!texture) {
                SDL_SetRenderDrawBlendMode(mRenderer, ToSdl(blend));
                SDL_SetRenderDrawColor(mRenderer, c.r, c.g, c.b, c.a);
                SDL_RenderFillRectF(mRenderer, &rc.dst);
                return;
            }
            float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
            float sx = rc.uv[0] * tw, sy = rc.uv[1] * th, sw = (rc.uv[2] - rc.uv[0]) * tw, sh = (rc.uv[3] - rc.uv[1]) * th;
            auto whole = [](float v) { return std::fabs(v - std::round(v)) < 1e-3f; };
            if (whole(sx) && whole(sy) && whole(rc.dst.x) && whole(rc.dst.y) && std::fabs(sw - rc.dst.w) < 1e-3f &&
                std::fabs(sh - rc.dst.h) < 1e-3f) {
                if (SDL_Texture* t = DeviceTexture(*texture)) {
                    SDL_Rect src{static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)),
                                 static_cast<int>(std::lround(sw)), static_cast<int>(std::lround(sh))};
                    SDL_Rect dst{static_cast<int>(std::lround(rc.dst.x)), static_cast<int>(std::lround(rc.dst.y)), src.w,
                                 src.h};
                    bool opaque = blend == BlendMode::Alpha && c.a == 255 && texture->opaque();
                    SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : ToSdl(blend));
                    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
                    SDL_SetTextureAlphaMod(t, c.a);
                    SDL_RenderCopy(mRenderer, t, &src, &dst);
                    SDL_SetTextureColorMod(t, 255, 255, 255);
                    SDL_SetTextureAlphaMod(t, 255);
                    return;
                }
            }
        }
        SDL_RenderFlush(mRenderer);
        SoftwareRasterizer::Draw(mTarget, mClip, texture, vertices, vertexCount, indices, indexCount, blend);
        return;
    }
    SDL_Texture* t = nullptr;
    if (texture) {
        t = DeviceTexture(*texture);
        if (!t) return;
        SDL_SetTextureBlendMode(t, ToSdl(blend));
    } else {
        SDL_SetRenderDrawBlendMode(mRenderer, ToSdl(blend));
    }
    SDL_RenderGeometry(mRenderer, t, reinterpret_cast<const SDL_Vertex*>(vertices), vertexCount,
                       indexCount > 0 ? indices : nullptr, indexCount > 0 ? indexCount : 0);
}

void SdlRenderDevice::SetClipRect(const std::optional<Rect>& rect) {
    mClip = rect;
    if (!rect) {
        SDL_RenderSetClipRect(mRenderer, nullptr);
        return;
    }
    int x0 = static_cast<int>(std::floor(rect->x)), y0 = static_cast<int>(std::floor(rect->y));
    int x1 = static_cast<int>(std::ceil(rect->x + rect->w)), y1 = static_cast<int>(std::ceil(rect->y + rect->h));
    SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(mRenderer, &r);
}

void SdlRenderDevice::Resize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    width = std::min(width, kMaxSide);
    height = std::min(height, kMaxSide);
    if (mWindow && !mTarget) {
        SDL_GetRendererOutputSize(mRenderer, &mWidth, &mHeight);
        return;
    }
    if (width == mWidth && height == mHeight) return;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (!renderer) {
        Log::Error(std::string("Render:Cannot resize the software frame: ") + SDL_GetError());
        if (target) SDL_FreeSurface(target);
        return;
    }
    for (auto& [id, c] : mTextures)
        if (c.texture) SDL_DestroyTexture(c.texture);
    mTextures.clear();
    SDL_DestroyRenderer(mRenderer);
    SDL_FreeSurface(mTarget);
    SDL_SetSurfaceBlendMode(target, SDL_BLENDMODE_NONE);
    mRenderer = renderer;
    mTarget = target;
    mWidth = width;
    mHeight = height;
    mClip.reset();
}

bool SdlRenderDevice::SaveScreenshot(const std::string& path) {
    SDL_RenderFlush(mRenderer);
    SDL_Surface* shot = mTarget;
    SDL_Surface* owned = nullptr;
    if (!mTarget) {
        owned = SDL_CreateRGBSurfaceWithFormat(0, mWidth, mHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!owned || SDL_RenderReadPixels(mRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, owned->pixels, owned->pitch) != 0) {
            Log::Error(std::string("Render:Cannot read the frame: ") + SDL_GetError());
            if (owned) SDL_FreeSurface(owned);
            return false;
        }
        shot = owned;
    }
    bool ok = IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok) Log::Error("Render:Cannot write screenshot " + path + ": " + IMG_GetError());
    if (owned) SDL_FreeSurface(owned);
    return ok;
}

std::optional<Color> SdlRenderDevice::ReadPixel(int x, int y) {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return std::nullopt;
    SDL_RenderFlush(mRenderer);
    Uint32 px = 0;
    if (mTarget) {
        const auto* row = static_cast<const uint8_t*>(mTarget->pixels) + static_cast<size_t>(y) * mTarget->pitch;
        std::memcpy(&px, row + static_cast<size_t>(x) * 4, 4);
    } else {
        SDL_Rect r{x, y, 1, 1};
        if (SDL_RenderReadPixels(mRenderer, &r, SDL_PIXELFORMAT_ARGB8888, &px, 4) != 0) return std::nullopt;
    }
    return Color::FromBytes((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF, (px >> 24) & 0xFF);
}

}  // namespace engine
