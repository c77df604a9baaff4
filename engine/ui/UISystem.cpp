/*
 * Connects the UI to the engine's frame and walks canvas trees for drawing and for hit tests. The
 * input hook fits changed canvases and then runs the event system; the overlay callback sorts the
 * overlay canvases and draws each one. DrawWalk and HitWalk visit objects in the same order,
 * parents before children, and pass inherited state down by value so that siblings do not affect
 * each other. A change to how one walk treats nested canvases, groups or masks usually needs a
 * matching change in the other, or what is seen and what is hit drift apart.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <optional>

#include "engine/core/ComponentCast.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

namespace engine {
namespace {

// The hook ids mean something only while installed is true; a default State stands for not
// installed.
struct State {
    bool installed = false;
    int inputHook = 0;
    int shutdownHook = 0;
    int overlay = 0;
};

State& S() {
    static State s;
    return s;
}

std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
    // No clip yet means unlimited. Disjoint boxes give size zero, never a negative one: spans 0 to
    // 10 and 20 to 30 give x 20 and width 0.
    if (!a) return b;
    float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    float x1 = std::min(a->x + a->w, b.x + b.w), y1 = std::min(a->y + a->h, b.y + b.h);
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The device-pixel box around a rect as drawn.
Rect DeviceBox(const RectTransform& rt, const UIDrawContext& ctx) {
    Vec3 c[4];
    rt.GetWorldCorners(c);
    // All four corners are needed, since a rotated rect can have its extremes at any of them; the
    // result is then larger than the rect itself.
    Vec2 p0 = ctx.ToDevice(c[0]);
    float x0 = p0.x, y0 = p0.y, x1 = p0.x, y1 = p0.y;
    for (int i = 1; i < 4; ++i) {
        Vec2 p = ctx.ToDevice(c[i]);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// currentClip mirrors what the device was last given, so a graphic that changes the device clip
// while drawing must put it back.
struct DrawWalk {
    RenderDevice& device;
    const Camera* camera;
    std::optional<Rect> currentClip;
    bool clipSet = false;

    void Walk(GameObject* go, float alpha, std::optional<Rect> clip, bool root) {
        if (!go->activeInHierarchy()) return;
        UIDrawContext ctx{&device, camera, alpha};
        for (auto& c : go->components()) {
            Component* comp = c.get();
            if (!comp->IsAlive()) continue;
            // A disabled nested canvas hides its whole subtree. The root is exempt; whether to
            // draw it is the caller's decision.
            if (!root)
                if (auto* canvas = ComponentCast<Canvas>(comp); canvas && !canvas->enabled()) return;
            // Nested groups multiply: 0.5 inside 0.5 gives 0.25, while a group that ignores its
            // parents stays at 0.5.
            if (auto* g = ComponentCast<CanvasGroup>(comp); g && g->enabled())
                alpha = g->ignoreParentGroups() ? g->alpha() : alpha * g->alpha();
            if (auto* m = ComponentCast<RectMask2D>(comp); m && m->enabled())
                if (RectTransform* rt = RectTransform::Of(go)) clip = Intersect(clip, DeviceBox(*rt, ctx));
        }
        // The context was made before the groups were read and still holds the parent's alpha.
        ctx.alpha = alpha;
        bool clippedAway = clip && (clip->w <= 0 || clip->h <= 0);
        // Components are read in full before anything is drawn, so a group or mask also affects
        // graphics placed before it on the same object.
        if (alpha > 0 && !clippedAway) {
            for (auto& c : go->components()) {
                auto* g = ComponentCast<Graphic>(c.get());
                if (!g || !g->IsAlive() || !g->enabled()) continue;
                ApplyClip(clip);
                World::Guard("UIDraw", [&] { g->DrawWith(ctx); });
            }
        }
        // A clip can only shrink further down, so nothing below could show. Zero alpha does not
        // stop the walk, because a child group may ignore its parents.
        if (clippedAway) return;
        // By index: a draw never changes the tree, but if it did the walk stays in bounds.
        const auto& children = go->transform()->children();
        for (size_t i = 0; i < children.size(); ++i) Walk(children[i]->gameObject(), alpha, clip, false);
    }

    void ApplyClip(const std::optional<Rect>& clip) {
        // Two absent clips count as equal. Until clipSet is true the clip is always sent.
        bool same = clipSet && currentClip.has_value() == clip.has_value() &&
                    (!clip || (clip->x == currentClip->x && clip->y == currentClip->y && clip->w == currentClip->w &&
                               clip->h == currentClip->h));
        if (same) return;
        device.SetClipRect(clip);
        currentClip = clip;
        clipSet = true;
    }
};

struct HitWalk {
    Vec2 point;
    const Canvas& canvas;
    Camera* camera;
    std::vector<RaycastResult>& hits;  // appended in draw order

    void Walk(GameObject* go, bool blocks, bool root) {
        if (!go->activeInHierarchy()) return;
        for (auto& c : go->components()) {
            Component* comp = c.get();
            if (!comp->IsAlive()) continue;
            if (!root)
                if (auto* cv = ComponentCast<Canvas>(comp); cv && !cv->enabled()) return;
            // One group that does not block switches off everything below it, until a group that
            // ignores its parents decides anew.
            if (auto* g = ComponentCast<CanvasGroup>(comp); g && g->enabled())
                blocks = g->ignoreParentGroups() ? g->blocksRaycasts() : (blocks && g->blocksRaycasts());
            if (auto* m = ComponentCast<RectMask2D>(comp); m && m->enabled())
                if (RectTransform* rt = RectTransform::Of(go); rt && !UI::RectangleContainsScreenPoint(rt, point, camera))
                    return;  // the mask clips this whole subtree away here
        }
        // Skips only this object's graphics; the children are still visited, since such a group
        // may follow.
        if (blocks) {
            for (auto& c : go->components()) {
                auto* g = ComponentCast<Graphic>(c.get());
                if (!g || !g->IsAlive() || !g->enabled() || !g->raycastTarget()) continue;
                if (!g->Raycast(point, camera)) continue;
                RaycastResult r;
                r.gameObject = go;
                r.graphic = g;
                r.canvas = const_cast<Canvas*>(&canvas);
                r.eventCamera = camera;
                // If the ray does not meet the plane, the hit is kept and worldPosition stays at
                // its default.
                if (auto w = UI::ScreenPointToWorldPointInRectangle(g->rectTransform(), point, camera)) r.worldPosition = *w;
                hits.push_back(std::move(r));
            }
        }
        const auto& children = go->transform()->children();
        for (size_t i = 0; i < children.size(); ++i) Walk(children[i]->gameObject(), blocks, false);
    }
};

}  // namespace

void UISystem::EnsureInstalled() {
    auto& s = S();
    if (s.installed) return;
    s.installed = true;
    s.inputHook = Engine::AddHook(Engine::Phase::Input, kInputOrder, [] {
        // Layout comes first, so the event system tests pointers against this frame's rectangles.
        Canvas::UpdateChangedCanvases();
        if (EventSystem* es = EventSystem::current()) es->Process();
    });
    s.shutdownHook = Engine::AddHook(Engine::Phase::Shutdown, 500, [] { Shutdown(); });
    s.overlay = RenderSystem::AddOverlay(kOverlayOrder, [](RenderDevice& dev) { DrawOverlays(dev); });
}

bool UISystem::IsInstalled() { return S().installed; }

void UISystem::Shutdown() {
    auto& s = S();
    if (!s.installed) return;
    // This also runs from the shutdown hook itself, so that hook is removed while it is executing.
    Engine::RemoveHook(s.inputHook);
    Engine::RemoveHook(s.shutdownHook);
    RenderSystem::RemoveOverlay(s.overlay);
    // Clears the installed flag, so a later EnsureInstalled registers everything again.
    s = State{};
}

void UISystem::DrawCanvas(const Canvas& canvas, RenderDevice& device, const Camera* camera) {
    if (!device.drawsPixels() || !canvas.gameObject()) return;
    std::optional<Rect> outer = device.clipRect();
    // Starts with the device's current clip marked as set, so the canvas stays within it and no
    // needless clip call is made. It is restored after the walk.
    DrawWalk walk{device, camera, outer, true};
    walk.Walk(canvas.gameObject(), 1.0f, outer, true);
    device.SetClipRect(outer);
}

void UISystem::RaycastCanvas(const Canvas& canvas, Vec2 screenPoint, std::vector<RaycastResult>& out) {
    if (!canvas.gameObject()) return;
    // Only the hits added here are reversed; entries already in the list keep their places.
    const size_t first = out.size();
    HitWalk walk{screenPoint, canvas, canvas.drawsAsOverlay() ? nullptr : canvas.eventCamera(), out};
    walk.Walk(canvas.gameObject(), true, true);
    std::reverse(out.begin() + static_cast<ptrdiff_t>(first), out.end());  // topmost first
}

void UISystem::DrawOverlays(RenderDevice& device) {
    if (!device.drawsPixels()) return;
    // Storage kept from frame to frame.
    static std::vector<Canvas*> list;
    static std::vector<Ptr<Canvas>> alive;
    Canvas::RootCanvases(list);
    std::erase_if(list, [](const Canvas* c) { return !c->isRegistered() || !c->drawsAsOverlay(); });
    // A total order (creation breaks ties), so no stable sort and its scratch memory.
    std::sort(list.begin(), list.end(), [](const Canvas* a, const Canvas* b) {
        // Lower sorting orders are drawn first and so end up underneath.
        if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
        return a->creationIndex() < b->creationIndex();
    });
    // Layout or drawing may destroy a canvas later in the list, so each is held by a Ptr and
    // tested before use. The lists are shared between calls, so this must not be entered again
    // while it runs.
    alive.assign(list.begin(), list.end());
    for (auto& c : alive) {
        if (!c) continue;
        c->UpdateLayoutIfChanged();
        DrawCanvas(*c, device, nullptr);
    }
    alive.clear();
}

}  // namespace engine
