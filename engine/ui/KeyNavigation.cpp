#include "engine/ui/KeyNavigation.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UI.h"

namespace engine {

namespace {

// How much a widget off to the side costs against one straight ahead.
constexpr float kSidewaysWeight = 2.5f;

Selectable* SelectedWidget() {
    EventSystem* es = EventSystem::current();
    GameObject* go = es ? es->currentSelectedGameObject() : nullptr;
    Selectable* s = go ? go->GetComponent<Selectable>() : nullptr;
    return s && s->IsInteractable() && KeyNavigation::IsReachable(s) ? s : nullptr;
}

bool IsAncestorOrSelf(const GameObject* ancestor, const GameObject* go) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == ancestor) return true;
    return false;
}

}  // namespace

Vec2 KeyNavigation::ScreenCentre(const Selectable* s) {
    const auto* rect = s->gameObject()->GetComponent<RectTransform>();
    if (!rect) return {};
    Vec3 corners[4];
    rect->GetWorldCorners(corners);
    const Vec3 mid = (corners[0] + corners[2]) * 0.5f;
    return UI::WorldToScreenPoint(UI::EventCameraOf(rect), mid);
}

bool KeyNavigation::IsReachable(const Selectable* s) {
    if (!s || !s->gameObject()->activeInHierarchy()) return false;
    auto hits = EventSystem::RaycastAll(ScreenCentre(s));
    // The widget itself or one of its own parts (its label, its icon) must be on top.
    return !hits.empty() && IsAncestorOrSelf(s->gameObject(), hits.front().gameObject.get());
}

Selectable* KeyNavigation::FindNext(Vec2 from, Vec2 direction, const Selectable* exclude) {
    const float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (len <= 0) return nullptr;
    const Vec2 dir{direction.x / len, direction.y / len};
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (GameObject* go : GameObject::AllObjects()) {
        auto* s = go->GetComponent<Selectable>();
        if (!s || s == exclude || !s->IsInteractable() || !go->activeInHierarchy()) continue;
        const Vec2 d = ScreenCentre(s) - from;
        const float along = d.x * dir.x + d.y * dir.y;
        if (along <= 1) continue;  // not that way
        const float across = std::fabs(d.x * dir.y - d.y * dir.x);
        const float score = along + kSidewaysWeight * across;
        if (score < bestScore && IsReachable(s)) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

void KeyNavigation::Navigate(Vec2 direction) {
    Selectable* current = SelectedWidget();
    if (!current) {
        // The first key press picks the widget nearest the middle of the screen's upper half.
        const Vec2 start{static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 1.1f};
        if (Selectable* first = FindNext(start, {0, -1}, nullptr)) first->Select();
        return;
    }
    if (Selectable* next = FindNext(ScreenCentre(current), direction, current)) {
        next->Select();
        return;
    }
    for (Transform* t = current->transform()->parent(); t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (auto* scroll = dynamic_cast<INavigationScroll*>(c.get()); scroll && scroll->NavigateScroll(direction)) return;
}

void KeyNavigation::Update() {
    const bool byKeys = Input::lastDevice() != Input::Device::Pointer;
    struct Step {
        const char* button;
        Vec2 dir;
    };
    for (const Step& step : {Step{"Up", {0, 1}}, Step{"Down", {0, -1}}, Step{"Left", {-1, 0}}, Step{"Right", {1, 0}}})
        if (Input::GetButtonDown(step.button)) Navigate(step.dir);
    Selectable* selected = SelectedWidget();
    if (selected && Input::GetButtonDown("Submit"))
        if (auto* button = dynamic_cast<Button*>(selected)) button->Press();
    PlaceHighlight(byKeys ? SelectedWidget() : nullptr);
}

void KeyNavigation::OnDisable() { PlaceHighlight(nullptr); }

void KeyNavigation::PlaceHighlight(Selectable* selected) {
    if (!m_HighlightSprite) return;
    auto* rect = selected ? selected->gameObject()->GetComponent<RectTransform>() : nullptr;
    Canvas* canvas = rect ? rect->gameObject()->GetComponentInParent<Canvas>() : nullptr;
    if (!canvas) {
        if (mHighlight) mHighlight->gameObject()->SetActive(false);
        return;
    }
    if (!mHighlight || mHighlight->transform()->root() != canvas->transform()->root()) {
        if (mHighlight) Destroy(mHighlight->gameObject());
        mHighlight = UI::CreateImage("KeyFocus", canvas->transform(), m_HighlightSprite);
        mHighlight->SetType(Image::Type::Sliced);
        mHighlight->SetRaycastTarget(false);
    }
    GameObject* frame = mHighlight->gameObject();
    frame->SetActive(true);
    frame->transform()->SetAsLastSibling();
    // Lie exactly over the widget, grown by the margin.
    auto* hr = frame->GetComponent<RectTransform>();
    Vec3 corners[4];
    rect->GetWorldCorners(corners);
    frame->transform()->SetPosition((corners[0] + corners[2]) * 0.5f);
    frame->transform()->SetRotation(rect->transform()->rotation());
    const Vec3 scale = canvas->transform()->lossyScale();
    const float sx = scale.x != 0 ? 1 / scale.x : 1, sy = scale.y != 0 ? 1 / scale.y : 1;
    const float w = std::hypot(corners[3].x - corners[0].x, corners[3].y - corners[0].y) * sx;
    const float h = std::hypot(corners[1].x - corners[0].x, corners[1].y - corners[0].y) * sy;
    hr->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    hr->SetSizeDelta({w + 2 * m_HighlightMargin, h + 2 * m_HighlightMargin});
}

}  // namespace engine
