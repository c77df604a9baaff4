/*
 * Draws 2D geometry through SDL in one of two modes. An accelerated device hands everything to an
 * SDL renderer on the window; a software device keeps its image in mOutput and draws through
 * mTarget, a view of the frame's part of it, sharing the work between SDL's blitters and
 * SoftwareRasterizer. The methods tell the modes apart by which of mWindow, mOutput and mTarget
 * are set. A frame runs BeginFrame, then clips and draws, then Present. Uploaded textures are
 * cached by id and version and belong to the current renderer, so replacing that renderer empties
 * the cache.
 */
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

// DrawGeometry passes Vertex arrays to SDL by a plain cast, with no conversion. These checks stop
// the build if either layout moves, instead of letting positions, colours and texture coordinates
// be read from the wrong bytes.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, position) == offsetof(SDL_Vertex, position));
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, uv) == offsetof(SDL_Vertex, tex_coord));

// Longest side of a requested window or software image. At the limit a 32-bit image takes 8192 ×
// 8192 × 4 bytes, or 256 MB.
constexpr int kMaxSide = 8192;

// Devices alive now, so a texture that goes away can drop its copies. Never destroyed: textures held
// by static caches may outlive every device.
std::vector<SdlRenderDevice*>& LiveDevices() {
    // Allocated once and deliberately left on the heap, so no static destructor can run before a
    // late ForgetTexture call walks the list.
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
    // Reached only by a value outside the enumerators, for instance one cast from an integer; it
    // is treated as ordinary alpha blending.
    return SDL_BLENDMODE_BLEND;
}

// A template because SdlRenderDevice::PixelRect is private: a free function cannot name the type,
// but it can deduce it.
template <typename R>
void SetViewport(SDL_Renderer* renderer, const R& r) {
    SDL_Rect rect{r.x, r.y, r.w, r.h};
    SDL_RenderSetViewport(renderer, &rect);
}

// The usable area of the display a placement's centre lies on (the first display when none).
bool UsableBoundsFor(const WindowPlacement& p, SDL_Rect& out) {
    const int n = SDL_GetNumVideoDisplays();
    if (p.hasPosition) {
        // The centre decides, so a window straddling two displays goes to the one holding its
        // middle: x = 1800 with width 400 gives 2000, which is on the second of two 1920-wide
        // displays side by side.
        const SDL_Point centre{p.x + p.width / 2, p.y + p.height / 2};
        for (int i = 0; i < n; ++i)
            if (SDL_GetDisplayUsableBounds(i, &out) == 0 && SDL_PointInRect(&centre, &out)) return true;
    }
    // `out` may hold the bounds of the last display probed above, so it is filled again here. An
    // empty area counts as failure, since a window cannot be fitted into it.
    return n > 0 && SDL_GetDisplayUsableBounds(0, &out) == 0 && out.w > 0 && out.h > 0;
}

// These SDL drivers accept window creation but show nothing, so CreateWindowed has to recognise
// them by name. A null name means no video driver is running.
bool IsHeadlessDriver(const char* driver) {
    if (!driver) return true;
    return std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
}

}  // namespace

// Also cleans up devices that a factory gave up on halfway, hence the null checks. The order
// follows the dependencies: textures belong to the renderer, the software renderer draws into
// mTarget, and mTarget borrows its pixels from mOutput. The video subsystem goes last, after the
// window.
SdlRenderDevice::~SdlRenderDevice() {
    // Finds nothing when creation failed before the device was registered, which is harmless.
    std::erase(LiveDevices(), this);
    for (auto& [id, c] : mTextures)
        if (c.texture) SDL_DestroyTexture(c.texture);
    mTextures.clear();
    if (mRenderer) SDL_DestroyRenderer(mRenderer);
    if (mWindow) SDL_DestroyWindow(mWindow);
    if (mTarget) SDL_FreeSurface(mTarget);
    if (mOutput) SDL_FreeSurface(mOutput);
    if (mVideoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::CreateWindowed(const std::string& title, int width, int height,
                                                                 bool resizable, bool vsync,
                                                                 const WindowPlacement* placement, bool accelerated) {
    width = std::clamp(width, 1, kMaxSide);
    height = std::clamp(height, 1, kMaxSide);
    std::unique_ptr<SdlRenderDevice> d(new SdlRenderDevice());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Render:No video (") + SDL_GetError() + "); window not opened");
        return nullptr;
    }
    // Set only after the subsystem has started, so the destructor's quit matches a successful init
    // on every early return below.
    d->mVideoInit = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (IsHeadlessDriver(driver)) {
        Log::Error(std::string("Render:No display (video driver ") + (driver ? driver : "none") +
                   "); window not opened");
        return nullptr;
    }
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    bool fullscreen = false;
    SDL_Rect usable;
    if (placement) {
        WindowPlacement p = *placement;
        // When no display area can be read, the placement is used exactly as it was given.
        if (UsableBoundsFor(p, usable)) p = p.ClampedTo(Rect{float(usable.x), float(usable.y), float(usable.w), float(usable.h)});
        width = p.width;
        height = p.height;
        if (p.hasPosition) x = p.x, y = p.y;
        fullscreen = p.fullscreen;
    } else if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 100 && height > usable.h * 9 / 10) {
        // A portrait window taller than the desktop is shrunk, keeping its shape.
        int h = usable.h * 9 / 10;
        // Worked example: 1080 × 1920 on a usable height of 1040 gives h = 936 and width = 1080 *
        // 936 / 1920 = 526. Multiplying before dividing keeps the ratio in integer maths, and the
        // floor of 1 covers very narrow shapes.
        width = std::max(1, width * h / height);
        height = h;
    }
    Uint32 flags = SDL_WINDOW_SHOWN | (resizable ? SDL_WINDOW_RESIZABLE : 0);
    d->mWindow = SDL_CreateWindow(title.c_str(), x, y, width, height, flags);
    if (!d->mWindow) {
        Log::Error(std::string("Render:Cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    // Recorded while the window is certainly not full screen, giving placement() a windowed
    // geometry to report later.
    d->mWindowed = d->placement();
    if (fullscreen) d->SetFullscreen(true);
    // Setting mOutput is what marks a software window for the other methods. The accelerated path
    // leaves it null, even when it ends up with SDL's own software renderer.
    if (!accelerated) {
        // Drawn like a headless frame, into our own pixels, and copied to the window's own surface (X11
        // shared memory) rather than through a GL texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        int w = 0, h = 0;
        // Asked of the window rather than taken from the request, because going full screen above
        // may already have changed its size.
        SDL_GetWindowSize(d->mWindow, &w, &h);
        w = std::clamp(w, 1, kMaxSide);
        h = std::clamp(h, 1, kMaxSide);
        d->mOutput = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        d->mOutputWidth = w;
        d->mOutputHeight = h;
        d->mFrame = {0, 0, w, h};
        if (!d->mOutput || !d->MakeFrameView()) {
            Log::Error(std::string("Render:Cannot make a software renderer: ") + SDL_GetError());
            return nullptr;
        }
        // The image carries an alpha channel. Without this, the copy in Present would blend it
        // with whatever the window's surface held before.
        SDL_SetSurfaceBlendMode(d->mOutput, SDL_BLENDMODE_NONE);
        Log::Info("Render:Window " + std::to_string(w) + "x" + std::to_string(h) + " drawn in software");
        LiveDevices().push_back(d.get());
        return d;
    }
    // Falls back step by step: accelerated with vsync, accelerated without it, then SDL's software
    // renderer. Each step runs only if the ones before left mRenderer null.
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
    d->mOutputWidth = d->mWidth;
    d->mOutputHeight = d->mHeight;
    d->mFrame = {0, 0, d->mWidth, d->mHeight};
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(d->mRenderer, &info);
    Log::Info(std::string("Render:Window ") + std::to_string(d->mWidth) + "x" + std::to_string(d->mHeight) +
              " with renderer " + (info.name ? info.name : "?"));
    // Registered only once fully built, so ForgetTexture never meets a half-made device.
    LiveDevices().push_back(d.get());
    return d;
}

// Needs neither a window nor the video subsystem: mVideoInit stays false and the destructor leaves
// SDL's video state alone.
std::unique_ptr<SdlRenderDevice> SdlRenderDevice::CreateSoftware(int width, int height) {
    width = std::clamp(width, 1, kMaxSide);
    height = std::clamp(height, 1, kMaxSide);
    std::unique_ptr<SdlRenderDevice> d(new SdlRenderDevice());
    d->mOutput = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    d->mOutputWidth = width;
    d->mOutputHeight = height;
    d->mFrame = {0, 0, width, height};
    if (!d->mOutput || !d->MakeFrameView()) {
        Log::Error(std::string("Render:Cannot make a software renderer: ") + SDL_GetError());
        return nullptr;
    }
    LiveDevices().push_back(d.get());
    return d;
}

// Builds the new view and renderer first and touches the device only when both exist, so on
// failure a caller need only put back its own mOutput and mFrame. Expects mOutput to be set and
// mFrame to lie inside it. On success the whole image is black, so the frame has to be drawn
// again.
bool SdlRenderDevice::MakeFrameView() {
    // Address of the frame's top left pixel. In an 800-wide image with a pitch of 3200 bytes, a
    // frame at (100, 50) starts at 50 * 3200 + 100 * 4 = 160400. The view keeps the image's pitch,
    // so stepping down a row skips the bars.
    auto* pixels = static_cast<uint8_t*>(mOutput->pixels) + static_cast<size_t>(mFrame.y) * mOutput->pitch +
                   static_cast<size_t>(mFrame.x) * 4;
    SDL_Surface* view =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, mFrame.w, mFrame.h, 32, mOutput->pitch, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = view ? SDL_CreateSoftwareRenderer(view) : nullptr;
    if (!renderer) {
        if (view) SDL_FreeSurface(view);
        return false;
    }
    // Must come before the old renderer is destroyed: SDL frees a renderer's textures along with
    // it, which would leave the cache holding dangling pointers.
    DropTextures();
    if (mRenderer) SDL_DestroyRenderer(mRenderer);
    if (mTarget) SDL_FreeSurface(mTarget);
    mRenderer = renderer;
    mTarget = view;
    mWidth = mFrame.w;
    mHeight = mFrame.h;
    // The old clip was relative to the previous frame, and the new renderer starts without one.
    mClip.reset();
    // The bars: nothing draws there afterwards.
    SDL_FillRect(mOutput, nullptr, SDL_MapRGBA(mOutput->format, 0, 0, 0, 255));
    return true;
}

void SdlRenderDevice::DropTextures() {
    for (auto& [id, c] : mTextures)
        if (c.texture) SDL_DestroyTexture(c.texture);
    mTextures.clear();
}

void SdlRenderDevice::SetFullscreen(bool on) {
    if (!mWindow || on == isFullscreen()) return;
    // Taken before the switch, because afterwards the window reports the display's size instead of
    // its own.
    if (on) mWindowed = placement();
    if (SDL_SetWindowFullscreen(mWindow, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Render:Cannot change full screen: ") + SDL_GetError());
        return;
    }
    // Without a window manager (a bare X server) the window keeps the display's size on the way back.
    if (!on) {
        SDL_SetWindowSize(mWindow, mWindowed.width, mWindowed.height);
        if (mWindowed.hasPosition) SDL_SetWindowPosition(mWindow, mWindowed.x, mWindowed.y);
    }
}

bool SdlRenderDevice::isFullscreen() const {
    return mWindow && (SDL_GetWindowFlags(mWindow) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

WindowPlacement SdlRenderDevice::placement() const {
    if (!mWindow) return mWindowed;
    if (isFullscreen()) {
        // The live size is the display's here, so the geometry saved before the switch is reported
        // with the flag added.
        WindowPlacement p = mWindowed;
        p.fullscreen = true;
        return p;
    }
    WindowPlacement p;
    SDL_GetWindowPosition(mWindow, &p.x, &p.y);
    SDL_GetWindowSize(mWindow, &p.width, &p.height);
    p.hasPosition = true;
    return p;
}

void SdlRenderDevice::SetIcon(const Texture& icon) {
    if (mWindow && icon.surface()) SDL_SetWindowIcon(mWindow, icon.surface());
}

// Walks every live device, since each keeps its own copy of a texture it has drawn. A device that
// never drew this one is skipped.
void SdlRenderDevice::ForgetTexture(uint64_t textureId) {
    for (SdlRenderDevice* d : LiveDevices()) {
        auto it = d->mTextures.find(textureId);
        if (it == d->mTextures.end()) continue;
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        d->mTextures.erase(it);
    }
}

// Returns this renderer's copy of the texture, uploading it on first use and again whenever the
// version has changed. The cache keeps ownership, so callers must not destroy the result. A failed
// upload leaves a null entry, which makes the next draw try again.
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
    // Advances the rasterizer's frame count, by which it recognises quads drawn in consecutive
    // frames and lets go of copies no longer used.
    if (mTarget) SoftwareRasterizer::BeginFrame();
    // Comes before any filling: a clip left from the last frame would cut the frame's background
    // fill short.
    SetClipRect(std::nullopt);
    Color32 c = Color32::From(clear);
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
    if (mWindow && !mOutput && (mFrame.w != mOutputWidth || mFrame.h != mOutputHeight)) {
        // Black bars around the frame; the frame is then the viewport every draw is relative to.
        SDL_RenderSetViewport(mRenderer, nullptr);
        SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 255);
        // SDL_RenderClear ignores the viewport and paints the whole window, so it can only lay
        // down the bars; the frame's own colour has to come from the filled rectangle below.
        SDL_RenderClear(mRenderer);
        SetViewport(mRenderer, mFrame);
        SDL_SetRenderDrawColor(mRenderer, c.r, c.g, c.b, 255);
        SDL_Rect all{0, 0, mFrame.w, mFrame.h};
        SDL_RenderFillRect(mRenderer, &all);
        return;
    }
    SDL_SetRenderDrawColor(mRenderer, c.r, c.g, c.b, 255);
    SDL_RenderClear(mRenderer);
}

void SdlRenderDevice::Present() {
    if (mWindow && mOutput) {
        // SDL queues its draws. They must reach mOutput's pixels before those are copied to the
        // window.
        SDL_RenderFlush(mRenderer);
        // The window's surface is fetched each time: it is remade when the window changes size.
        SDL_Surface* screen = SDL_GetWindowSurface(mWindow);
        if (screen && SDL_BlitSurface(mOutput, nullptr, screen, nullptr) == 0) SDL_UpdateWindowSurface(mWindow);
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
    // The upright rectangle before turning; `angle` is in degrees about its centre, clockwise on
    // screen because y points down.
    SDL_FRect dst;
    float uv[4];  // u0, v0, u1, v1
    double angle = 0;
    bool flipX = false, flipY = false;
};

// Recognises four corners in order around a rectangle, split into triangles 0 1 2 and 0 2 3. Other
// index orders, differing corner colours, shear and near-zero sides are refused, and the caller
// then draws plain triangles. `out` is meaningful only on true.
bool AsRectCopy(const Vertex* v, int count, const int* idx, int idxCount, RectCopy& out) {
    if (count != 4 || idxCount != 6 || !idx) return false;
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    if (std::memcmp(idx, kQuad, sizeof(kQuad)) != 0) return false;
    for (int i = 1; i < 4; ++i)
        if (!(v[i].color == v[0].color)) return false;
    Vec2 p0 = v[0].position, e1 = v[1].position - p0, e3 = v[3].position - p0;
    float w = e1.Length(), h = e3.Length();
    if (w < 1e-3f || h < 1e-3f) return false;
    // In a parallelogram the corner opposite v0 is p0 + e1 + e3; a gap of more than a hundredth of
    // a pixel means some other quadrilateral.
    Vec2 far = p0 + e1 + e3 - v[2].position;
    if (std::fabs(far.x) > 1e-2f || std::fabs(far.y) > 1e-2f) return false;
    // The dot product is w * h * cos(angle), so comparing it with w * h tests the angle between
    // the edges whatever the size.
    if (std::fabs(Vec2::Dot(e1, e3)) > 1e-3f * w * h) return false;  // sheared
    auto eq = [](float a, float b) { return std::fabs(a - b) < 1e-5f; };
    // Texture axes must follow the edges: u along 0→1, v along 0→3.
    if (!eq(v[0].uv.y, v[1].uv.y) || !eq(v[0].uv.x, v[3].uv.x) || !eq(v[1].uv.x, v[2].uv.x) || !eq(v[3].uv.y, v[2].uv.y))
        return false;
    float u0 = v[0].uv.x, u1 = v[1].uv.x, t0 = v[0].uv.y, t1 = v[3].uv.y;
    // A negative cross product means the corners run the other way round. With e1 = (10, 0) and e3
    // = (0, -10) it is -100: the quad is upside down though its angle is 0, so flipY becomes true
    // when v grows from t0 to t1.
    bool mirrored = e1.x * e3.y - e1.y * e3.x < 0;
    out.flipX = u1 < u0;
    out.flipY = (t1 < t0) != mirrored;
    out.uv[0] = std::min(u0, u1), out.uv[1] = std::min(t0, t1), out.uv[2] = std::max(u0, u1), out.uv[3] = std::max(t0, t1);
    out.angle = std::atan2(e1.y, e1.x) * 180.0 / 3.14159265358979323846;
    // Built around the centre, which a turn leaves in place, so the same formula serves any angle.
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
            // A blit copies whole texels to whole pixels. On a 64-texel-wide texture, u from 0.25
            // to 0.75 gives sx = 16 and sw = 32; drawn 32 pixels wide at x = 10 it qualifies, but
            // at x = 10.5 or 33 wide it goes to the rasterizer.
            auto whole = [](float v) { return std::fabs(v - std::round(v)) < 1e-3f; };
            if (whole(sx) && whole(sy) && whole(rc.dst.x) && whole(rc.dst.y) && std::fabs(sw - rc.dst.w) < 1e-3f &&
                std::fabs(sh - rc.dst.h) < 1e-3f) {
                // If the upload fails, control falls through to the rasterizer, which reads the
                // texture's surface directly.
                if (SDL_Texture* t = DeviceTexture(*texture)) {
                    SDL_Rect src{static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)),
                                 static_cast<int>(std::lround(sw)), static_cast<int>(std::lround(sh))};
                    SDL_Rect dst{static_cast<int>(std::lround(rc.dst.x)), static_cast<int>(std::lround(rc.dst.y)), src.w,
                                 src.h};
                    // With full alpha on both sides blending would just give the source colour, so
                    // the cheaper plain copy is used.
                    bool opaque = blend == BlendMode::Alpha && c.a == 255 && texture->opaque();
                    SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : ToSdl(blend));
                    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
                    SDL_SetTextureAlphaMod(t, c.a);
                    SDL_RenderCopy(mRenderer, t, &src, &dst);
                    // The cached copy is shared by later draws, so its tint and alpha go back to
                    // neutral.
                    SDL_SetTextureColorMod(t, 255, 255, 255);
                    SDL_SetTextureAlphaMod(t, 255);
                    return;
                }
            }
        }
        // The rasterizer writes to the pixels at once, while SDL's fills and copies may still be
        // queued. Flushing first keeps earlier draws underneath later ones.
        SDL_RenderFlush(mRenderer);
        SoftwareRasterizer::Draw(mTarget, mClip, texture, vertices, vertexCount, indices, indexCount, blend);
        return;
    }
    SDL_Texture* t = nullptr;
    if (texture) {
        t = DeviceTexture(*texture);
        // Without its texture the geometry is skipped rather than drawn as plain coloured
        // triangles.
        if (!t) return;
        SDL_SetTextureBlendMode(t, ToSdl(blend));
    } else {
        SDL_SetRenderDrawBlendMode(mRenderer, ToSdl(blend));
    }
    // Without indices SDL takes the vertices three at a time, as the rasterizer does.
    SDL_RenderGeometry(mRenderer, t, reinterpret_cast<const SDL_Vertex*>(vertices), vertexCount,
                       indexCount > 0 ? indices : nullptr, indexCount > 0 ? indexCount : 0);
}

void SdlRenderDevice::SetClipRect(const std::optional<Rect>& rect) {
    // Kept unrounded for clipRect and the rasterizer, which rounds it outwards in the same way, so
    // both drawing paths cut at the same pixels.
    mClip = rect;
    if (!rect) {
        SDL_RenderSetClipRect(mRenderer, nullptr);
        return;
    }
    // Rounded outwards so partly covered pixels stay visible: x = 10.4 with w = 5.2 spans 10.4 to
    // 15.6 and becomes 10 to 16, six pixels wide. A negative size becomes zero.
    int x0 = static_cast<int>(std::floor(rect->x)), y0 = static_cast<int>(std::floor(rect->y));
    int x1 = static_cast<int>(std::ceil(rect->x + rect->w)), y1 = static_cast<int>(std::ceil(rect->y + rect->h));
    SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(mRenderer, &r);
}

// Makes the frame fill the whole output again, so a caller wanting bars sets the frame rectangle
// afterwards. Software mode takes the given size and does nothing if it is unchanged.
void SdlRenderDevice::Resize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    width = std::min(width, kMaxSide);
    height = std::min(height, kMaxSide);
    if (mWindow && !mOutput) {
        // An accelerated window has already been resized by the time this runs; the renderer's
        // real output size is used, not the arguments.
        SDL_GetRendererOutputSize(mRenderer, &mOutputWidth, &mOutputHeight);
        mFrame = {0, 0, mOutputWidth, mOutputHeight};
        mWidth = mOutputWidth;
        mHeight = mOutputHeight;
        SDL_RenderSetViewport(mRenderer, nullptr);
        return;
    }
    if (width == mOutputWidth && height == mOutputHeight) return;
    SDL_Surface* output = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!output) {
        Log::Error(std::string("Render:Cannot resize the software frame: ") + SDL_GetError());
        return;
    }
    SDL_Surface* old = mOutput;
    PixelRect oldFrame = mFrame;
    // MakeFrameView reads both members, so they are set before the call and put back if it fails.
    // The old image must live until then, because the current view still points into it.
    mOutput = output;
    mFrame = {0, 0, width, height};
    if (!MakeFrameView()) {
        Log::Error(std::string("Render:Cannot resize the software frame: ") + SDL_GetError());
        mOutput = old;
        mFrame = oldFrame;
        SDL_FreeSurface(output);
        return;
    }
    // The old frame view pointed into `old` and was replaced by MakeFrameView.
    SDL_FreeSurface(old);
    mOutputWidth = width;
    mOutputHeight = height;
}

// Rounds the frame to whole pixels and keeps it inside the output, at least one pixel each way. In
// an 800-wide output, x = 100 with w = 900 is cut to w = 700.
void SdlRenderDevice::SetFrameRect(const Rect& frame) {
    int x = std::clamp(static_cast<int>(std::lround(frame.x)), 0, std::max(0, mOutputWidth - 1));
    int y = std::clamp(static_cast<int>(std::lround(frame.y)), 0, std::max(0, mOutputHeight - 1));
    int w = std::clamp(static_cast<int>(std::lround(frame.w)), 1, std::max(1, mOutputWidth - x));
    int h = std::clamp(static_cast<int>(std::lround(frame.h)), 1, std::max(1, mOutputHeight - y));
    // In software mode a change rebuilds the renderer, drops the uploaded textures and blackens
    // the image, so an unchanged rectangle must stop here.
    if (x == mFrame.x && y == mFrame.y && w == mFrame.w && h == mFrame.h) return;
    PixelRect old = mFrame;
    mFrame = {x, y, w, h};
    if (mWindow && !mOutput) {
        mWidth = w;
        mHeight = h;
        mClip.reset();
        SetViewport(mRenderer, mFrame);
        return;
    }
    if (!MakeFrameView()) {
        Log::Error(std::string("Render:Cannot place the frame: ") + SDL_GetError());
        mFrame = old;
    }
}

bool SdlRenderDevice::SaveScreenshot(const std::string& path) {
    SDL_RenderFlush(mRenderer);
    // The software image is borrowed from the device; only a surface made here for reading back
    // the window goes into `owned` and is freed.
    SDL_Surface* shot = mOutput;
    SDL_Surface* owned = nullptr;
    if (!mOutput) {
        owned = SDL_CreateRGBSurfaceWithFormat(0, mOutputWidth, mOutputHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        // The whole window, bars included.
        SDL_RenderSetViewport(mRenderer, nullptr);
        bool read = owned && SDL_RenderReadPixels(mRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, owned->pixels,
                                                  owned->pitch) == 0;
        // Restored before the result is checked, so a failed read does not leave later draws
        // without the frame's offset.
        SetViewport(mRenderer, mFrame);
        if (!read) {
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
        // mTarget starts at the frame's corner, so (0, 0) is the frame's first pixel even when
        // there are bars. Rows are stepped by pitch, not width, as they run on across the whole
        // image.
        const auto* row = static_cast<const uint8_t*>(mTarget->pixels) + static_cast<size_t>(y) * mTarget->pitch;
        std::memcpy(&px, row + static_cast<size_t>(x) * 4, 4);
    } else {
        SDL_Rect r{x, y, 1, 1};
        if (SDL_RenderReadPixels(mRenderer, &r, SDL_PIXELFORMAT_ARGB8888, &px, 4) != 0) return std::nullopt;
    }
    // Pixels are packed as ARGB: 0xFF336699 gives red 0x33, green 0x66, blue 0x99 and alpha 0xFF.
    return Color::FromBytes((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF, (px >> 24) & 0xFF);
}

}  // namespace engine
