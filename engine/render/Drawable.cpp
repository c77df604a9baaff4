/*
 * Maintains the shared draw list, the back-to-front order and the visibility notifications of
 * drawables. Changes to the enabled flag or the hierarchy state end in Refresh, which compares the
 * wanted state with mRegistered and adds or removes the entry. Leaving the list also ends
 * visibility, and listeners hear of it unless the drawable is being destroyed.
 */
#include "engine/render/Drawable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

void Drawable::SetSortingOrder(int order) {
    if (order == mSortingOrder) return;
    mSortingOrder = order;
    World::NoteSceneChange();  // canvases are hit in this order
}

namespace {

std::vector<Drawable*>& List() {
    static std::vector<Drawable*> list;
    return list;
}

uint64_t gCreated = 0;

// Depths are compared at 1e-4 units, so children computed through their parent's transform at the
// same depth tie exactly and fall through to the sorting order.
int64_t DepthKey(float z) { return std::isfinite(z) ? std::llround(static_cast<double>(z) * 1e4) : 0; }

}  // namespace

Drawable::Drawable() : mCreationIndex(++gCreated) {}

Drawable::~Drawable() {
    // Set before Unregister, which then skips the listeners while the object is going away.
    mDestroying = true;
    Unregister();
}

const std::vector<Drawable*>& Drawable::All() { return List(); }

void Drawable::SetEnabled(bool enabled) {
    if (mEnabled == enabled) return;
    mEnabled = enabled;
    Refresh();
}

float Drawable::sortDepth() const { return transform() ? transform()->position().z : 0.0f; }

void Drawable::OnAttach() {
    // Takes the starting state from the object; later changes arrive through
    // OnHierarchyActiveChanged.
    mHierarchyActive = gameObject() && gameObject()->activeInHierarchy();
    Refresh();
}
void Drawable::OnHierarchyActiveChanged(bool active) {
    mHierarchyActive = active;
    Refresh();
}
void Drawable::OnBeforeDestroy() {
    mDestroying = true;
    Unregister();
}

void Drawable::Refresh() {
    GameObject* go = gameObject();
    bool want = go && mEnabled && mHierarchyActive && !mDestroying && IsAlive();
    // Acting only on a difference keeps one list entry per drawable, however often this runs.
    if (want == mRegistered) return;
    if (want) {
        List().push_back(this);
        mRegistered = true;
    } else {
        Unregister();
    }
}

void Drawable::Unregister() {
    if (mRegistered) {
        std::erase(List(), this);
        mRegistered = false;
    }
    if (mVisible && !mDestroying) SetVisible(false);
    mVisible = false;
}

int Drawable::AddVisibilityListener(std::function<void(bool)> listener) {
    // Ids start at 1 and count up, so removing one listener leaves the other ids valid.
    int id = mNextListener++;
    mListeners.push_back({id, std::move(listener)});
    return id;
}

void Drawable::RemoveVisibilityListener(int id) {
    std::erase_if(mListeners, [id](const Listener& l) { return l.id == id; });
}

void Drawable::SetVisible(bool visible) {
    if (mVisible == visible) return;
    // Stored before the calls, so a listener that reads isVisible() sees the new value and a
    // nested call with the same value returns at once.
    mVisible = visible;
    auto listeners = mListeners;  // a listener may remove itself
    // A listener may also destroy this drawable; the local flag is checked before each further
    // call.
    auto alive = AliveFlag();
    for (auto& l : listeners) {
        if (!*alive) return;
        World::Guard("OnBecameVisible", [&] { l.fn(visible); });
    }
}

// Must order exactly as the comparator in SortBackToFront does. Depths 0 and 0.00001 both have key
// 0, so the sorting order decides between them; creation indices are unique and settle the rest.
bool Drawable::DrawsBefore(const Drawable* a, const Drawable* b) {
    int64_t za = DepthKey(a->sortDepth()), zb = DepthKey(b->sortDepth());
    if (za != zb) return za > zb;
    if (a->mSortingOrder != b->mSortingOrder) return a->mSortingOrder < b->mSortingOrder;
    return a->mCreationIndex < b->mCreationIndex;
}

void Drawable::SortBackToFront(std::vector<Drawable*>& list) {
    // One depth read per drawable: the world position walks the parents.
    struct Keyed {
        int64_t z;
        int order;
        uint64_t created;
        Drawable* d;
    };
    static std::vector<Keyed> keyed;  // storage kept between frames
    keyed.clear();
    for (Drawable* d : list) keyed.push_back({DepthKey(d->sortDepth()), d->mSortingOrder, d->mCreationIndex, d});
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.z != b.z) return a.z > b.z;
        if (a.order != b.order) return a.order < b.order;
        return a.created < b.created;
    });
    for (size_t i = 0; i < keyed.size(); ++i) list[i] = keyed[i].d;
}

}  // namespace engine
