/*
 * Keeps lists of handlers by event name and calls them in the order they were added. The static
 * functions work on one shared instance, created on demand when something is added, fired or
 * delayed, while removal and queries leave a missing instance missing. Delayed actions run as
 * coroutines on that instance, and platform text messages are split and passed on to the same
 * firing path.
 */
#include "game/flow/EventMgr.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

// Type and member stay at their defaults, so the key alone decides identity: a second function
// under the same key counts as a duplicate.
EventHandler EventHandler::Make(const void* key, std::function<void(const EventParam&)> fn) {
    EventHandler h;
    h.mOwner = key;
    h.mCall = std::move(fn);
    return h;
}

void EventMgr::CreateInstance() {
    if (mInstance) return;
    auto* go = engine::GameObject::Create("EventMgr");
    // Callers use mInstance right after this returns, so Awake has to run within AddComponent.
    go->AddComponent<EventMgr>();
}

void EventMgr::Awake() { mInstance = this; }

void EventMgr::Start() { engine::Object::DontDestroyOnLoad(gameObject()); }

void EventMgr::OnDestroy() {
    if (mInstance == this) mInstance = nullptr;
}

void EventMgr::AddEventHandler(const std::string& eventName, EventHandler handler) {
    CreateInstance();
    auto& list = mInstance->eventMap[eventName];
    for (auto& h : list)
        if (h.SameAs(handler)) return;
    list.push_back(std::move(handler));
}

void EventMgr::RemoveEventHandler(const std::string& eventName, const EventHandler& handler) {
    if (!mInstance) return;
    auto it = mInstance->eventMap.find(eventName);
    if (it == mInstance->eventMap.end()) return;
    auto& list = it->second;
    for (auto h = list.begin(); h != list.end(); ++h) {
        if (h->SameAs(handler)) {
            list.erase(h);
            break;
        }
    }
    // Dropping the empty list makes HasEntry report false once the last handler is gone.
    if (list.empty()) mInstance->eventMap.erase(it);
}

void EventMgr::FireEvent(const std::string& eventName, const EventParam& mParam) {
    CreateInstance();
    // Walked by index with the length read again each step, so handlers may add or remove handlers.
    for (size_t i = 0;; ++i) {
        // Checked on each pass because a handler may have destroyed the instance.
        if (!mInstance) return;
        auto it = mInstance->eventMap.find(eventName);
        if (it == mInstance->eventMap.end() || i >= it->second.size()) return;
        // Called through a copy, since a handler that changes the list could move or erase the
        // stored one while it runs.
        EventHandler handler = it->second[i];
        if (handler.Callable()) handler(mParam);
    }
}

size_t EventMgr::HandlerCount(const std::string& eventName) {
    if (!mInstance) return 0;
    auto it = mInstance->eventMap.find(eventName);
    return it == mInstance->eventMap.end() ? 0 : it->second.size();
}

bool EventMgr::HasEntry(const std::string& eventName) {
    return mInstance && mInstance->eventMap.count(eventName) > 0;
}

// The action is taken by value so that the coroutine still holds it after the wait.
engine::Routine EventMgr::DelayRoutine(std::function<void()> action, float time) {
    co_await engine::Wait::Seconds(time);
    if (action) action();
}

void EventMgr::DelayAction(std::function<void()> action, float time) {
    CreateInstance();
    mInstance->StartCoroutine(mInstance->DelayRoutine(std::move(action), time));
}

void EventMgr::FireEventFromMessage(const std::string& msg) {
    engine::Log::Info("!!!!!!!!!!!!!EventMgr.FireEventFromMessage:" + msg);
    try {
        std::vector<std::string> pieces;
        size_t start = 0;
        for (;;) {
            size_t amp = msg.find('&', start);
            pieces.push_back(msg.substr(start, amp == std::string::npos ? std::string::npos : amp - start));
            if (amp == std::string::npos) break;
            start = amp + 1;
        }
        // "win&&5" splits into "win", "" and "5"; the third piece travels as a std::string, which
        // is the type listeners must cast to. With fewer pieces the throw ends in the log and no
        // event fires.
        if (pieces.size() < 3) throw std::out_of_range("Index was outside the bounds of the array.");
        FireEvent(pieces[0], EventParam(pieces[2]));
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    }
}

}  // namespace game
