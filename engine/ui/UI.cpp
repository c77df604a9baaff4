/*
 * Builds ready-made UI object trees and converts between screen points and rectangles. Each widget
 * builder makes its root with CreateElement, adds a panel image and the widget component, then
 * creates the child parts and hands them to the component. Children are drawn after their parent
 * and in creation order, so the order of the calls decides what lies on top. The conversions build
 * on one another: the contains test uses the local point, which uses the world point found by
 * meeting a ray with the rect's plane.
 */
#include "engine/ui/UI.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Stretches over the parent, inset by the given amounts from each edge.
void StretchInset(RectTransform* rt, float left, float bottom, float right, float top) {
    // With the anchors on the parent's corners, the size delta is added to the parent's size and
    // the position moves the centre, which is why the pivot must be central. Insets of 10, 6, 25
    // and 7 in a 160×30 parent give a delta of (-35, -13) and a shift of (-7.5, -0.5): a 125×17
    // box, 10 from the left and 25 from the right.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({-(left + right), -(bottom + top)});
    rt->SetAnchoredPosition({(left - right) * 0.5f, (bottom - top) * 0.5f});
}

Image* Panel(RectTransform* rt, std::shared_ptr<Sprite> sprite, Color color) {
    Image* img = rt->gameObject()->AddComponent<Image>();
    // Must be tested before the move below, which empties the pointer. A null sprite or one
    // without a border is drawn simple.
    bool sliced = sprite && !sprite->border().IsZero();
    img->SetSprite(std::move(sprite));
    img->SetType(sliced ? Image::Type::Sliced : Image::Type::Simple);
    img->SetColor(color);
    return img;
}

Text* Label(RectTransform* parent, const char* name, std::string text, int size, Color color, TextAnchor align) {
    RectTransform* rt = UI::CreateElement(name, parent);
    // Fills the parent by default; callers that need margins or a fixed size set the rect again
    // afterwards.
    rt->Stretch();
    Text* t = rt->gameObject()->AddComponent<Text>();
    t->SetText(std::move(text));
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetAlignment(align);
    // Keeps the text out of the hit walk, so a point over it hits the widget's own panel instead.
    t->SetRaycastTarget(false);
    return t;
}

const Color kLabel{0.2f, 0.2f, 0.2f, 1};

}  // namespace

Canvas* UI::CreateCanvas(std::string name, CanvasRenderMode mode, Transform* parent) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    go->AddComponent<RectTransform>();
    Canvas* c = go->AddComponent<Canvas>();
    c->SetRenderMode(mode);
    return c;
}

EventSystem* UI::CreateEventSystem(std::string name) {
    return GameObject::Create(std::move(name))->AddComponent<EventSystem>();
}

RectTransform* UI::CreateElement(std::string name, Transform* parent) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    // Children take the parent's layer; without a parent the object keeps the one it was created
    // with.
    if (parent) go->SetLayer(parent->gameObject()->layer());
    RectTransform* rt = go->AddComponent<RectTransform>();
    rt->SetAnchoredPosition({0, 0});
    return rt;
}

RectTransform* UI::CreateElement(std::string name, RectTransform* parent) {
    // The conditional has type Transform*, so this picks the other overload and does not recurse.
    return CreateElement(std::move(name), parent ? parent->transform() : nullptr);
}

Image* UI::CreateImage(std::string name, Transform* parent, std::shared_ptr<Sprite> sprite, Color color) {
    return Panel(CreateElement(std::move(name), parent), std::move(sprite), color);
}

Text* UI::CreateText(std::string name, Transform* parent, std::string text, int fontSize, Color color) {
    RectTransform* rt = CreateElement(std::move(name), parent);
    rt->SetSizeDelta({160, 30});
    Text* t = rt->gameObject()->AddComponent<Text>();
    t->SetText(std::move(text));
    t->SetFontSize(fontSize);
    t->SetColor(color);
    return t;
}

Button* UI::CreateButton(std::string name, Transform* parent, std::string label, std::shared_ptr<Sprite> sprite) {
    RectTransform* rt = CreateElement(std::move(name), parent);
    rt->SetSizeDelta({160, 30});
    Image* img = Panel(rt, std::move(sprite), Color::White());
    Button* b = rt->gameObject()->AddComponent<Button>();
    // The panel is the graphic tied to the button; the label is a child and so is drawn over it.
    b->SetTargetGraphic(img);
    Label(rt, "Text", std::move(label), 20, kLabel, TextAnchor::MiddleCenter);
    return b;
}

Slider* UI::CreateSlider(std::string name, Transform* parent) {
    RectTransform* rt = CreateElement(std::move(name), parent);
    rt->SetSizeDelta({160, 20});
    Slider* s = rt->gameObject()->AddComponent<Slider>();

    // Background, fill and handle are made in this order so that each is drawn over the one
    // before. The anchors at 0.25 and 0.75 make the bar half the slider's height, 10 of 20.
    RectTransform* bg = CreateElement("Background", rt);
    bg->SetAnchors({0, 0.25f}, {1, 0.75f});
    bg->SetSizeDelta({0, 0});
    Panel(bg, nullptr, {0.8f, 0.8f, 0.8f, 1});

    RectTransform* area = CreateElement("Fill Area", rt);
    area->SetAnchors({0, 0.25f}, {1, 0.75f});
    // At 160 wide the area runs from 5 to 145. The fill adds 10 to its anchored width, so with
    // anchors from 0 to v it covers 0 to 10 + 140v. The handle area runs from 10 to 150, which
    // puts a handle anchored at v on the same spot, 10 + 140v.
    area->SetSizeDelta({-20, 0});
    area->SetAnchoredPosition({-5, 0});
    RectTransform* fill = CreateElement("Fill", area);
    fill->SetSizeDelta({10, 0});
    Panel(fill, nullptr, {0.35f, 0.6f, 0.95f, 1});

    RectTransform* slide = CreateElement("Handle Slide Area", rt);
    slide->SetAnchors({0, 0}, {1, 1});
    slide->SetSizeDelta({-20, 0});
    RectTransform* handle = CreateElement("Handle", slide);
    handle->SetSizeDelta({20, 0});
    Image* knob = Panel(handle, nullptr, {0.25f, 0.45f, 0.8f, 1});

    s->SetFillRect(fill);
    s->SetHandleRect(handle);
    s->SetTargetGraphic(knob);
    s->SetValueWithoutNotify(0);
    return s;
}

InputField* UI::CreateInputField(std::string name, Transform* parent, std::string placeholder) {
    RectTransform* rt = CreateElement(std::move(name), parent);
    rt->SetSizeDelta({160, 30});
    Image* bg = Panel(rt, nullptr, Color::White());
    InputField* f = rt->gameObject()->AddComponent<InputField>();
    f->SetTargetGraphic(bg);

    Text* ph = Label(rt, "Placeholder", std::move(placeholder), 20, {0.5f, 0.5f, 0.5f, 0.75f}, TextAnchor::MiddleLeft);
    // Both texts get the same insets, so typed text appears exactly where the placeholder stood.
    StretchInset(ph->rectTransform(), 10, 6, 10, 7);
    ph->SetHorizontalOverflow(Text::HorizontalOverflow::Overflow);
    Text* tx = Label(rt, "Text", "", 20, kLabel, TextAnchor::MiddleLeft);
    StretchInset(tx->rectTransform(), 10, 6, 10, 7);
    // Typed markup stays visible as plain characters.
    tx->SetSupportRichText(false);
    tx->SetHorizontalOverflow(Text::HorizontalOverflow::Overflow);
    f->SetTextComponent(tx);
    f->SetPlaceholder(ph);
    return f;
}

Dropdown* UI::CreateDropdown(std::string name, Transform* parent, const std::vector<std::string>& options) {
    RectTransform* rt = CreateElement(std::move(name), parent);
    rt->SetSizeDelta({160, 30});
    Image* bg = Panel(rt, nullptr, Color::White());
    Dropdown* d = rt->gameObject()->AddComponent<Dropdown>();
    d->SetTargetGraphic(bg);
    Text* caption = Label(rt, "Label", "", 20, kLabel, TextAnchor::MiddleLeft);
    // The right inset of 25 leaves room for the arrow, which is 20 wide and centred 15 from the
    // right edge, so it covers 5 to 25.
    StretchInset(caption->rectTransform(), 10, 6, 25, 7);
    caption->SetHorizontalOverflow(Text::HorizontalOverflow::Overflow);
    Text* arrow = Label(rt, "Arrow", "\u25BC", 14, kLabel, TextAnchor::MiddleCenter);
    RectTransform* art = arrow->rectTransform();
    // Replaces the stretched anchors from Label with a single point, so the size delta below
    // becomes the actual size.
    art->SetAnchors({1, 0.5f}, {1, 0.5f});
    art->SetSizeDelta({20, 20});
    art->SetAnchoredPosition({-15, 0});
    d->SetCaptionText(caption);
    d->AddOptions(options);
    return d;
}

std::optional<Vec3> UI::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vec2 screenPoint,
                                                           const Camera* cam) {
    if (!rect || !rect->transform()) return std::nullopt;
    // Only the refresh matters here; the corners are not read. It has to come before the position
    // and rotation are taken.
    Vec3 corners[4];
    rect->GetWorldCorners(corners);  // brings the poses up to date
    const Transform* t = rect->transform();
    Vec3 planePoint = t->position();
    Vec3 normal = t->rotation() * Vec3{0, 0, 1};
    Vec3 origin, dir;
    if (cam) {
        Camera::Ray ray = cam->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
        origin = ray.origin;
        dir = ray.direction;
    } else {
        // Overlay world units are pixels, so the ray starts at the pixel itself and runs along z.
        origin = {screenPoint.x, screenPoint.y, 0};
        dir = {0, 0, 1};
    }
    float denom = Vec3::Dot(normal, dir);
    if (std::fabs(denom) < 1e-6f) return std::nullopt;  // looking along the rect's plane
    // k may be negative: an unrotated overlay rect at z = -5 gives k = -5 and is still met.
    float k = Vec3::Dot(normal, planePoint - origin) / denom;
    Vec3 hit = origin + dir * k;
    if (!std::isfinite(hit.x) || !std::isfinite(hit.y) || !std::isfinite(hit.z)) return std::nullopt;
    return hit;
}

std::optional<Vec2> UI::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screenPoint,
                                                           const Camera* cam) {
    auto world = ScreenPointToWorldPointInRectangle(rect, screenPoint, cam);
    if (!world) return std::nullopt;
    // A world point exists only if the rect and its transform passed the null checks, so neither
    // is tested again.
    return rect->transform()->InverseTransformPoint(*world).xy();
}

bool UI::RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screenPoint, const Camera* cam) {
    auto local = ScreenPointToLocalPointInRectangle(rect, screenPoint, cam);
    // Testing in local space keeps this right for rotated and scaled rects.
    return local && rect->rect().Contains(*local);
}

Vec2 UI::WorldToScreenPoint(const Camera* cam, Vec3 world) {
    if (cam) return cam->WorldToScreenPoint(world).xy();
    return world.xy();
}

Camera* UI::EventCameraOf(const RectTransform* rect) {
    if (!rect || !rect->gameObject()) return nullptr;
    Canvas* c = rect->gameObject()->GetComponentInParent<Canvas>();
    // The root canvas decides, so a rect under a nested canvas uses the root's camera.
    c = c ? c->rootCanvas() : nullptr;
    return (c && !c->drawsAsOverlay()) ? c->eventCamera() : nullptr;
}

}  // namespace engine
