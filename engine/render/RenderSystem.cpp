/*
 * Holds the one render device and drives it from engine hooks. Install swaps in a device, sizes
 * Screen to it and registers the hooks; from then on RenderFrame draws and Present shows the
 * result. A frame runs in a fixed order: low overlays, world drawables camera by camera,
 * visibility updates, the remaining overlays, then the debug overlay. Everything lives in one
 * static State without locking, so calls belong on one thread. Overlays are kept apart from the
 * device and survive its replacement.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugOverlay.h"
#include "engine/render/Drawable.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

struct OverlayEntry {
    int id;
    int order;
    RenderSystem::Overlay fn;
};

struct State {
    std::unique_ptr<RenderDevice> device;
    RenderMode mode = RenderMode::Null;
    // Ids from Engine::AddHook, kept so that Shutdown can take the hooks out again.
    std::vector<int> hooks;
    std::vector<OverlayEntry> overlays;
    int nextOverlay = 1;
    int frames = 0;
    std::string pendingShot;  // window frames are read just before they are shown
};

State& S() {
    // Built on first use, so overlays can be added before Init.
    static State s;
    return s;
}

// The camera's view as a world box (any rotation about z), for visibility.
Bounds ViewBounds(const Camera& cam) {
    // All four corners are needed because the camera may be turned. A 10 by 10 view at 45 degrees
    // gets a box about 14.1 wide, so a drawable just outside the view can still count as seen.
    Bounds b(cam.ViewportToWorldPoint({0, 0, 0}), {});
    b.Encapsulate(cam.ViewportToWorldPoint({1, 0, 0}));
    b.Encapsulate(cam.ViewportToWorldPoint({1, 1, 0}));
    b.Encapsulate(cam.ViewportToWorldPoint({0, 1, 0}));
    return b;
}

// Compares x and y but not depth. Touching edges count: a view over x -5 to 5 sees a box over 5 to
// 7.
bool SeenBy(const Bounds& view, const Bounds& b) {
    Vec3 a0 = view.min(), a1 = view.max(), b0 = b.min(), b1 = b.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y;
}

void Install(std::unique_ptr<RenderDevice> device, RenderMode mode) {
    // Must come first: it removes the former hooks, which would otherwise run RenderFrame and
    // Present twice a frame.
    RenderSystem::Shutdown();
    auto& s = S();
    s.device = std::move(device);
    s.mode = mode;
    // Set at each install, so replacing a null device with a drawing one switches it back.
    Texture::SetDecodeOnDemand(!s.device->drawsPixels());
    // Screen needs the output size before it is asked for the frame's place in that output.
    Screen::SetSize(s.device->outputWidth(), s.device->outputHeight());
    s.device->SetFrameRect(Screen::frameRect());
    s.hooks.push_back(Engine::AddHook(Engine::Phase::Render, RenderSystem::kWorldOrder, [] { RenderSystem::RenderFrame(); }));
    s.hooks.push_back(Engine::AddHook(Engine::Phase::Present, 0, [] { RenderSystem::Present(); }));
    s.hooks.push_back(Engine::AddHook(Engine::Phase::Shutdown, 1000, [] { RenderSystem::Shutdown(); }));
}

}  // namespace

bool RenderSystem::Init(const RenderConfig& config) {
    // The new device is made before Install touches any state, which is how a failure leaves a
    // running renderer in place.
    std::unique_ptr<RenderDevice> device;
    switch (config.mode) {
        case RenderMode::Window:
            device = SdlRenderDevice::CreateWindowed(config.title, config.width, config.height, config.resizable,
                                                     config.vsync, config.placement ? &*config.placement : nullptr,
                                                     config.accelerated);
            break;
        case RenderMode::Software:
            device = SdlRenderDevice::CreateSoftware(config.width, config.height);
            break;
        case RenderMode::Null:
            // The constructor takes sizes unchecked, so they are limited here: 0 becomes 1 and
            // 10000 becomes 8192.
            device = std::make_unique<NullRenderDevice>(std::clamp(config.width, 1, 8192),
                                                        std::clamp(config.height, 1, 8192));
            break;
    }
    if (!device) {
        Log::Error("Render:Cannot start the renderer");
        return false;
    }
    Install(std::move(device), config.mode);
    return true;
}

bool RenderSystem::Init(RenderMode mode, int width, int height) {
    RenderConfig c;
    c.mode = mode;
    c.width = width;
    c.height = height;
    return Init(c);
}

void RenderSystem::Init(std::unique_ptr<RenderDevice> device) {
    if (!device) return;
    // A recording device reports that it draws pixels and so counts as Software; its screenshots
    // are then tried at once instead of waiting for Present.
    RenderMode mode = device->drawsPixels() ? RenderMode::Software : RenderMode::Null;
    Install(std::move(device), mode);
}

void RenderSystem::Shutdown() {
    auto& s = S();
    for (int id : s.hooks) Engine::RemoveHook(id);
    s.hooks.clear();
    // The mode and the overlays are left as they were, so ask IsInitialized(), not mode(), whether
    // a renderer exists.
    s.device.reset();
    s.pendingShot.clear();
    s.frames = 0;
}

bool RenderSystem::IsInitialized() { return S().device != nullptr; }
RenderDevice* RenderSystem::device() { return S().device.get(); }
RenderMode RenderSystem::mode() { return S().mode; }
int RenderSystem::framesRendered() { return S().frames; }

int RenderSystem::AddOverlay(int order, Overlay overlay) {
    auto& s = S();
    int id = s.nextOverlay++;
    s.overlays.push_back({id, order, std::move(overlay)});
    // Stable, so equal orders keep the order in which they were added: orders 100, 50, 100 with
    // ids 1, 2, 3 run as 2, 1, 3.
    std::stable_sort(s.overlays.begin(), s.overlays.end(),
                     [](const OverlayEntry& a, const OverlayEntry& b) { return a.order < b.order; });
    return id;
}

void RenderSystem::RemoveOverlay(int id) {
    std::erase_if(S().overlays, [id](const OverlayEntry& o) { return o.id == id; });
}

void RenderSystem::RenderFrame() {
    auto& s = S();
    if (!s.device) return;
    RenderDevice& dev = *s.device;
    dev.SetFrameRect(Screen::frameRect());  // follows a changed output or shape range
    // The frame's lists keep their storage from frame to frame.
    static std::vector<Camera*> cams;
    // Being static, these lists are shared between calls, so RenderFrame must not be called from a
    // Draw or an overlay.
    static std::vector<Drawable*> list;
    static std::vector<char> seen;
    static std::vector<Bounds> boxes;
    static std::vector<std::shared_ptr<bool>> alive;
    static std::vector<OverlayEntry> overlays;
    Camera::allCameras(cams);
    // The first camera alone decides the background; without cameras the frame is black and
    // overlays still run.
    dev.BeginFrame(cams.empty() ? Color::Black() : cams.front()->backgroundColor());

    // Sorting works on a copy, which leaves the registry's own order alone.
    list.assign(Drawable::All().begin(), Drawable::All().end());
    Drawable::SortBackToFront(list);
    seen.assign(list.size(), 0);
    boxes.resize(list.size());
    // Boxes are taken once, so all cameras test against the same positions.
    for (size_t i = 0; i < list.size(); ++i) boxes[i] = list[i]->bounds();

    // Overlays run from a copy, so one may add or remove overlays while running; the change shows
    // from the next frame.
    overlays.assign(s.overlays.begin(), s.overlays.end());
    auto runOverlays = [&](int below) {
        // Overlays ordered before the world (negative orders) draw under it.
        for (auto& o : overlays)
            if (o.order < below) World::Guard("RenderOverlay", [&] { o.fn(dev); });
        std::erase_if(overlays, [below](const OverlayEntry& o) { return o.order < below; });
    };
    // Runs the negative orders and drops them from the copy. Order 0 is not below kWorldOrder, so
    // it draws over the world.
    runOverlays(kWorldOrder);

    for (Camera* cam : cams) {
        Bounds view = ViewBounds(*cam);
        uint32_t mask = cam->cullingMask();
        for (size_t i = 0; i < list.size(); ++i) {
            Drawable* d = list[i];
            if (!d->IsAlive() || !d->isRegistered()) continue;
            int layer = d->gameObject() ? d->gameObject()->layer() : 0;
            // The range test comes before the shift, which is undefined for such amounts. Mask 5
            // lets layers 0 and 2 through.
            if (layer < 0 || layer > 31 || !((mask >> layer) & 1u)) continue;
            if (!SeenBy(view, boxes[i])) continue;
            // Marked before the pixel test so that visibility also works on a null device. Being
            // seen by one camera is enough.
            seen[i] = 1;
            if (dev.drawsPixels()) World::Guard("Draw", [&] { d->Draw(dev, *cam); });
        }
    }
    // A drawable may have left a clip behind; overlays start without one.
    dev.SetClipRect(std::nullopt);
    // Visibility changes after drawing: listeners may change the scene.
    alive.clear();
    // All flags are gathered before the first SetVisible. A listener may destroy a later drawable,
    // and its flag can still be read when the pointer no longer can.
    for (Drawable* d : list) alive.push_back(d->AliveFlag());
    for (size_t i = 0; i < list.size(); ++i)
        if (*alive[i] && list[i]->isRegistered()) list[i]->SetVisible(seen[i] != 0);

    runOverlays(kDiagnosticsOrder);
    // What is left has order kDiagnosticsOrder or higher.
    for (auto& o : overlays) World::Guard("RenderOverlay", [&] { o.fn(dev); });
    dev.SetClipRect(std::nullopt);
    DebugOverlay::Draw(dev);
    alive.clear();  // no destroyed drawable's flag is held on to
    overlays.clear();
    ++s.frames;
}

void RenderSystem::Present() {
    auto& s = S();
    if (!s.device) return;
    if (!s.pendingShot.empty()) {
        s.device->SaveScreenshot(s.pendingShot);
        // Cleared whether or not saving worked, so a failed shot is not retried.
        s.pendingShot.clear();
    }
    s.device->Present();
}

bool RenderSystem::Screenshot(const std::string& path) {
    auto& s = S();
    if (!s.device) {
        Log::Error("Render:No renderer for a screenshot: " + path);
        return false;
    }
    if (s.mode == RenderMode::Window) {
        // True here means accepted, not written. A second request before Present replaces the
        // first.
        s.pendingShot = path;  // the back buffer is only defined before it is shown
        return true;
    }
    return s.device->SaveScreenshot(path);
}

void RenderSystem::OnWindowResized(int width, int height) {
    auto& s = S();
    if (width <= 0 || height <= 0) return;
    if (s.device) {
        s.device->Resize(width, height);
        // Reads the size back from the device, which may differ from the arguments.
        Screen::SetSize(s.device->outputWidth(), s.device->outputHeight());
        s.device->SetFrameRect(Screen::frameRect());
    } else {
        Screen::SetSize(width, height);
    }
}

namespace {

SdlRenderDevice* WindowDevice() {
    // Yields null for no device, another kind of device, or an SDL device without a window, so
    // callers need a single check.
    auto* d = dynamic_cast<SdlRenderDevice*>(S().device.get());
    return d && d->window() ? d : nullptr;
}

}  // namespace

void RenderSystem::ToggleFullscreen() {
    if (SdlRenderDevice* d = WindowDevice()) d->SetFullscreen(!d->isFullscreen());
}

void RenderSystem::SetWindowIcon(const Texture& icon) {
    if (SdlRenderDevice* d = WindowDevice()) d->SetIcon(icon);
}

std::optional<WindowPlacement> RenderSystem::windowPlacement() {
    if (SdlRenderDevice* d = WindowDevice()) return d->placement();
    return std::nullopt;
}

SDL_Window* RenderSystem::sdlWindow() {
    auto* d = dynamic_cast<SdlRenderDevice*>(S().device.get());
    return d ? d->window() : nullptr;
}

SDL_Renderer* RenderSystem::sdlRenderer() {
    // Unlike WindowDevice, this does not ask for a window, so an off-screen SDL device qualifies
    // too.
    auto* d = dynamic_cast<SdlRenderDevice*>(S().device.get());
    return d ? d->renderer() : nullptr;
}

}  // namespace engine
