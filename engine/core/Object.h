#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class GameObject;
class Component;

// Base of everything that lives in a scene. Its life flag is shared with every Ptr that points at it,
// so a handle can tell that its target is gone without owning it.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }
    uint64_t GetInstanceID() const { return mId; }
    bool IsAlive() const { return *mAlive; }
    const std::shared_ptr<bool>& AliveFlag() const { return mAlive; }

    // Marks the object (and, for a game object, its children) for destruction at the end of the frame,
    // or after `delay` seconds of game time.
    static void Destroy(Object* obj, float delay = 0.0f);
    static void Destroy(const std::shared_ptr<bool>& alive, Object* obj, float delay);
    static void DontDestroyOnLoad(GameObject* obj);

protected:
    void MarkDead() { *mAlive = false; }
    friend class World;

private:
    std::string mName;
    uint64_t mId;
    std::shared_ptr<bool> mAlive;
};

// A non-owning handle that reads as null once its target has been destroyed.
template <typename T>
class Ptr {
public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    Ptr(T* p) { Reset(p); }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ptr(const Ptr<U>& other) : mPtr(other.mPtr), mAlive(other.mAlive) {}

    void Reset(T* p = nullptr) {
        mPtr = p;
        mAlive = p ? static_cast<const Object*>(p)->AliveFlag() : nullptr;
    }
    T* get() const { return (mAlive && *mAlive) ? mPtr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    bool operator==(const Ptr& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    template <typename U>
    friend class Ptr;
    T* mPtr = nullptr;
    std::shared_ptr<bool> mAlive;
};

}  // namespace engine
