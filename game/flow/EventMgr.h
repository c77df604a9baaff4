#pragma once
#include <any>
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

// The argument of an event: anything, read back with std::any_cast.
using EventParam = std::any;

// A one-argument handler bound to its owner. Two handlers are the same when they name the same owner and
// the same member operation, so a listener can unregister with a freshly made one.
class EventHandler {
public:
    template <typename T>
    static EventHandler Make(T* owner, void (T::*member)(const EventParam&)) {
        EventHandler h;
        h.mOwner = owner;
        h.mType = std::type_index(typeid(T));
        static_assert(sizeof(member) <= sizeof(h.mMember));
        std::memcpy(h.mMember.data(), &member, sizeof(member));
        h.mCall = [owner, member](const EventParam& p) { (owner->*member)(p); };
        return h;
    }
    // A free-standing handler (tests, tools); identity is the given key.
    static EventHandler Make(const void* key, std::function<void(const EventParam&)> fn);

    bool SameAs(const EventHandler& other) const {
        return mOwner == other.mOwner && mType == other.mType && mMember == other.mMember;
    }
    bool Callable() const { return static_cast<bool>(mCall); }
    void operator()(const EventParam& p) const { mCall(p); }

private:
    const void* mOwner = nullptr;
    std::type_index mType = std::type_index(typeid(void));
    std::array<unsigned char, 2 * sizeof(void*)> mMember{};
    std::function<void(const EventParam&)> mCall;
};

// The process-wide event bus: named events with one argument, a delayed action, and text messages from the
// platform side.
class EventMgr : public engine::Behaviour {
public:
    static inline EventMgr* mInstance = nullptr;

    static void CreateInstance();
    static void AddEventHandler(const std::string& eventName, EventHandler handler);
    static void RemoveEventHandler(const std::string& eventName, const EventHandler& handler);
    static void FireEvent(const std::string& eventName, const EventParam& mParam = {});
    static void DelayAction(std::function<void()> action, float time);
    static size_t HandlerCount(const std::string& eventName);
    static bool HasEntry(const std::string& eventName);

    // Reached by a text message "<event>&&<argument>" from the platform side.
    void FireEventFromMessage(const std::string& msg);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine DelayRoutine(std::function<void()> action, float time);
    std::map<std::string, std::vector<EventHandler>> eventMap;
};

}  // namespace game
