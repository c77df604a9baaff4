#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

// A list of listeners that a widget calls (click, value changed, end of edit). Listeners may add or
// remove listeners while it runs; a listener bound to an owner is skipped once the owner is destroyed,
// and a failure inside one listener is logged and does not stop the others.
template <typename... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener fn) { return Add(nullptr, std::move(fn)); }
    // Skipped (and dropped) after `owner` is destroyed.
    int AddListener(const Object* owner, Listener fn) { return Add(owner ? owner->AliveFlag() : nullptr, std::move(fn)); }
    void RemoveListener(int id) {
        std::erase_if(mEntries, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { mEntries.clear(); }
    int listenerCount() const { return static_cast<int>(mEntries.size()); }

    void Invoke(Args... args) {
        auto entries = mEntries;  // a listener may change the list
        for (const Entry& e : entries) {
            if (e.owned && !(e.owner && *e.owner)) continue;
            if (!Has(e.id)) continue;  // removed by an earlier listener
            World::Guard("UIEvent", [&] { e.fn(args...); });
        }
        std::erase_if(mEntries, [](const Entry& e) { return e.owned && !(e.owner && *e.owner); });
    }

private:
    struct Entry {
        int id;
        bool owned;
        std::shared_ptr<bool> owner;
        Listener fn;
    };
    int Add(std::shared_ptr<bool> owner, Listener fn) {
        int id = mNextId++;
        bool owned = owner != nullptr;
        mEntries.push_back({id, owned, std::move(owner), std::move(fn)});
        return id;
    }
    bool Has(int id) const {
        for (const Entry& e : mEntries)
            if (e.id == id) return true;
        return false;
    }
    std::vector<Entry> mEntries;
    int mNextId = 1;
};

}  // namespace engine
