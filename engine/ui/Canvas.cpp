/*
 * Fits root canvases to the screen or to a camera, and orders and draws them. One list holds the
 * canvases, another the screen size and camera pose each root was last fitted to; together with
 * the scene version, that record tells whether a layout is stale. Setters note a scene change and
 * lay out at once, while the update passes and Draw lay out only what has changed. UpdateLayout
 * does the work: it records the fit, places, scales and sizes the canvas, then syncs the
 * rectangles below it.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {

// Bare pointers, so a canvas has to take itself out before its memory goes.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> all;
    return all;
}

// What a root canvas was last fitted to.
struct Fit {
    int width = -1, height = -1;
    const Camera* camera = nullptr;
    Vec3 cameraPos;
    Quat cameraRot;
    float ortho = 0;
    // Sizes and rotation are compared exactly: a needless mismatch costs one refit, while a
    // tolerance would let small camera moves go unfollowed.
    bool operator==(const Fit& o) const {
        return width == o.width && height == o.height && camera == o.camera && cameraPos == o.cameraPos &&
               cameraRot.x == o.cameraRot.x && cameraRot.y == o.cameraRot.y && cameraRot.z == o.cameraRot.z &&
               cameraRot.w == o.cameraRot.w && ortho == o.ortho;
    }
};

std::vector<std::pair<const Canvas*, Fit>>& Fits() {
    static std::vector<std::pair<const Canvas*, Fit>> fits;
    return fits;
}

Fit CurrentFit(const Canvas& c) {
    Fit f;
    f.width = Screen::width();
    f.height = Screen::height();
    // In the other modes the camera fields keep their defaults, so a moving camera does not make
    // those canvases refit.
    if (c.renderMode() == CanvasRenderMode::ScreenSpaceCamera)
        if (Camera* cam = c.eventCamera()) {
            f.camera = cam;
            f.cameraPos = cam->transform()->position();
            f.cameraRot = cam->transform()->rotation();
            f.ortho = cam->orthographicSize();
        }
    return f;
}

// Points into the vector, so the result is only good until an entry is added or removed.
Fit* StoredFit(const Canvas* c) {
    for (auto& [k, f] : Fits())
        if (k == c) return &f;
    return nullptr;
}

// True while a layout runs, so that RefreshIfScreenChanged, if reached from inside one, returns
// instead of starting another.
bool gUpdating = false;

// Left alone when already there: a move would count as a change of the whole UI below.
void PlaceAt(Transform& t, Vec3 position, Quat rotation) {
    if (t.position() != position) t.SetPosition(position);
    const Quat now = t.rotation();
    if (now.x != rotation.x || now.y != rotation.y || now.z != rotation.z || now.w != rotation.w) t.SetRotation(rotation);
}

}  // namespace

// Listed before OnAttach has run, which is why the loops over the registry test gameObject().
Canvas::Canvas() { Registry().push_back(this); }

Canvas::~Canvas() {
    std::erase(Registry(), this);
    std::erase_if(Fits(), [this](const auto& p) { return p.first == this; });
}

void Canvas::OnAttach() {
    Drawable::OnAttach();
    // UpdateLayout gives up without a RectTransform, so it has to exist before the call below.
    if (!gameObject()->GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
    UISystem::EnsureInstalled();
    UpdateLayout();
}

// Leaves both lists here already, so that no layout pass picks up a canvas on its way out; the
// destructor's erasures then find nothing.
void Canvas::OnBeforeDestroy() {
    std::erase(Registry(), this);
    std::erase_if(Fits(), [this](const auto& p) { return p.first == this; });
    Drawable::OnBeforeDestroy();
}

// A switch to world space leaves the canvas where the last fit put it, since UpdateLayout does not
// place world canvases.
void Canvas::SetRenderMode(CanvasRenderMode mode) {
    if (mode == mMode) return;
    mMode = mode;
    World::NoteSceneChange();
    UpdateLayout();
}

void Canvas::SetWorldCamera(Camera* cam) {
    mWorldCamera.Reset(cam);
    World::NoteSceneChange();
    UpdateLayout();
}

void Canvas::SetPlaneDistance(float d) {
    mPlaneDistance = std::isfinite(d) ? d : mPlaneDistance;
    World::NoteSceneChange();
    UpdateLayout();
}

void Canvas::SetScaleMode(CanvasScaleMode m) {
    mScaleMode = m;
    World::NoteSceneChange();
    UpdateLayout();
}

// ComputeSize divides by both sides and takes logarithms, so they have to be positive.
void Canvas::SetReferenceResolution(Vec2 r) {
    if (!(r.x > 0 && r.y > 0)) return;  // also refuses NaN
    mReferenceResolution = r;
    World::NoteSceneChange();
    UpdateLayout();
}

// 0 follows the width and 1 the height; a value that is not finite counts as 0.
void Canvas::SetMatchWidthOrHeight(float m) {
    mMatch = std::isfinite(m) ? Clamp01(m) : 0;
    World::NoteSceneChange();
    UpdateLayout();
}

void Canvas::SetScaleFactor(float f) {
    // The same limit as in ComputeSize, so an accepted factor is never replaced by 1 there.
    if (!(f > 1e-4f) || !std::isfinite(f)) return;
    mScaleFactor = f;
    World::NoteSceneChange();
    UpdateLayout();
}

float Canvas::scaleFactor() const {
    if (mMode == CanvasRenderMode::WorldSpace) return 1;
    float s;
    // Worked out from the current screen, so it is right even before the next layout.
    ComputeSize(s);
    return s;
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    // Does not stop at the first canvas found: the last one met on the way up is the outermost.
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return const_cast<Canvas*>(root);
}

RectTransform* Canvas::rectTransform() const { return RectTransform::Of(gameObject()); }

Vec2 Canvas::size() const {
    RectTransform* rt = rectTransform();
    return rt ? rt->size() : Vec2{};
}

Camera* Canvas::eventCamera() const {
    if (mMode == CanvasRenderMode::ScreenSpaceOverlay) return nullptr;
    if (Camera* c = mWorldCamera.get()) return c;
    return Camera::main();
}

// A camera canvas that finds no camera counts as an overlay, and UpdateLayout places it as one
// too.
bool Canvas::drawsAsOverlay() const {
    return mMode == CanvasRenderMode::ScreenSpaceOverlay ||
           (mMode == CanvasRenderMode::ScreenSpaceCamera && !eventCamera());
}

// Returns the size in canvas units, which is pixels divided by `scale`. With a reference of 800 x
// 600 on a 1600 x 600 screen, a match of 0 gives scale 2 and 800 x 300, a match of 1 gives scale 1
// and 1600 x 600, and 0.5 gives about 1.41.
Vec2 Canvas::ComputeSize(float& scale) const {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    if (mScaleMode == CanvasScaleMode::ScaleWithScreenSize) {
        // Blend in log space so that halving one side and doubling the other cancel out.
        float lw = std::log2(w / mReferenceResolution.x), lh = std::log2(h / mReferenceResolution.y);
        scale = std::pow(2.0f, lw + (lh - lw) * mMatch);
    } else if (mScaleMode == CanvasScaleMode::Expand) {
        // The smaller ratio wins, so the canvas is at least as large as the reference both ways.
        scale = std::min(w / mReferenceResolution.x, h / mReferenceResolution.y);
    } else {
        scale = mScaleFactor;
    }
    // A screen side of 0 makes the scale 0 or NaN; 1 keeps the divisions below finite.
    if (!(scale > 1e-4f) || !std::isfinite(scale)) scale = 1;
    return {w / scale, h / scale};
}

void Canvas::UpdateLayout() {
    GameObject* go = gameObject();
    RectTransform* rt = rectTransform();
    if (!go || !rt || !isRootCanvas()) return;
    // Restored at the end rather than cleared, because a layout started inside another must not
    // end the outer one's guard.
    bool wasUpdating = gUpdating;
    gUpdating = true;
    // Recorded for world canvases as well: without a record, UpdateLayoutIfChanged would lay them
    // out every time.
    Fit fit = CurrentFit(*this);
    if (Fit* stored = StoredFit(this))
        *stored = fit;
    else
        Fits().push_back({this, fit});

    if (mMode != CanvasRenderMode::WorldSpace) {
        float scale;
        Vec2 sz = ComputeSize(scale);
        mEffectiveScale = scale;
        Transform* t = transform();
        Vec3 worldScale;
        Camera* cam = eventCamera();
        if (mMode == CanvasRenderMode::ScreenSpaceCamera && cam) {
            Transform* ct = cam->transform();
            PlaceAt(*t, ct->position() + ct->forward().Normalized() * mPlaneDistance, ct->rotation());
            // The orthographic size is half the visible height: with 5 and a canvas 600 units
            // high, k is 10 / 600, and the canvas fills the view from top to bottom.
            float k = 2.0f * cam->orthographicSize() / sz.y;  // world units per canvas unit
            worldScale = {k, k, k};
        } else {
            // For overlays one world unit is one pixel, so the centre of a 1600 x 600 screen is
            // (800, 300).
            PlaceAt(*t, {Screen::width() * 0.5f, Screen::height() * 0.5f, 0}, Quat{});
            worldScale = {scale, scale, scale};
        }
        // The parent's scale is divided out so that the canvas ends up at worldScale: under a
        // parent scaled by 2, a wanted 1 becomes a local 0.5. An axis that is almost 0 is not
        // divided by.
        Vec3 ps = t->parent() ? t->parent()->lossyScale() : Vec3::One();
        auto div = [](float a, float b) { return std::fabs(b) > 1e-8f ? a / b : a; };
        const Vec3 localScale{div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        if (t->localScale() != localScale) t->SetLocalScale(localScale);
        rt->SetPivot({0.5f, 0.5f});
        rt->SetSizeDelta(sz);
    }
    rt->SyncTree();
    // Taken after all the writes above, so that the layout's own changes do not make it look
    // stale.
    mLaidOutAt = World::SceneVersion();
    gUpdating = wasUpdating;
}

void Canvas::UpdateLayoutIfChanged() {
    // Both tests have to pass: the version covers noted scene changes, the fit covers the screen
    // and the camera.
    if (mLaidOutAt == World::SceneVersion())
        if (const Fit* stored = StoredFit(this); stored && *stored == CurrentFit(*this)) return;
    UpdateLayout();
}

void Canvas::UpdateChangedCanvases() {
    auto& all = Registry();  // by index: a layout may make or remove canvases
    for (size_t i = 0; i < all.size(); ++i)
        if (Canvas* c = all[i]; c->IsAlive() && c->gameObject() && c->isRootCanvas()) c->UpdateLayoutIfChanged();
}

// Lays out every live root canvas, even where nothing seems to have changed.
void Canvas::ForceUpdateCanvases() {
    auto& all = Registry();  // by index: a layout may make or remove canvases
    for (size_t i = 0; i < all.size(); ++i)
        if (Canvas* c = all[i]; c->IsAlive() && c->gameObject() && c->isRootCanvas()) c->UpdateLayout();
}

// Looks at the fit alone and ignores the scene version. World canvases are skipped, as the screen
// does not size them.
void Canvas::RefreshIfScreenChanged() {
    if (gUpdating) return;
    // By index: a refit may make or remove canvases.
    auto& all = Registry();
    for (size_t i = 0; i < all.size(); ++i) {
        Canvas* c = all[i];
        if (!c->IsAlive() || !c->gameObject() || c->mMode == CanvasRenderMode::WorldSpace) continue;
        Fit* stored = StoredFit(c);
        if (!stored || !(*stored == CurrentFit(*c))) c->UpdateLayout();
    }
}

void Canvas::RootCanvases(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : Registry())
        if (c->IsAlive() && c->gameObject() && c->isRootCanvas()) out.push_back(c);
}

std::vector<Canvas*> Canvas::TopmostFirst() {
    std::vector<Canvas*> out;
    TopmostFirst(out);
    return out;
}

void Canvas::TopmostFirst(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : Registry())
        if (c->IsAlive() && c->gameObject() && c->isRootCanvas() && c->isRegistered()) out.push_back(c);
    // Overlays first, then world canvases; both orders are total (creation breaks ties).
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->drawsAsOverlay() != b->drawsAsOverlay()) return a->drawsAsOverlay();
        // Arguments swapped: what is drawn later lies on top and so comes first here.
        if (!a->drawsAsOverlay()) return Drawable::DrawsBefore(b, a);
        if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() > b->sortingOrder();
        return a->creationIndex() > b->creationIndex();
    });
}

Bounds Canvas::bounds() const {
    RectTransform* rt = rectTransform();
    if (!rt) return Bounds(transform()->position(), {});
    Vec3 c[4];
    rt->GetWorldCorners(c);
    // Starts from a corner, since growing a default box could pull the world origin into the
    // bounds.
    Bounds b(c[0], {});
    for (int i = 1; i < 4; ++i) b.Encapsulate(c[i]);
    return b;
}

void Canvas::Draw(RenderDevice& device, const Camera& camera) {
    if (!isRootCanvas() || drawsAsOverlay()) return;
    // A camera canvas shows only in its own camera, while a world canvas is drawn for whichever
    // camera asks.
    if (mMode == CanvasRenderMode::ScreenSpaceCamera && eventCamera() != &camera) return;
    // Both checks come before drawing, so a resize or scene change since the last layout already
    // shows in this frame.
    RefreshIfScreenChanged();
    UpdateLayoutIfChanged();
    UISystem::DrawCanvas(*this, device, &camera);
}

}  // namespace engine
