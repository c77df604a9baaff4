#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace game {

// Operations that a sprite button may call on its handler object by name. A class registers its
// operations (registering the same class and name again replaces the first); Send calls the operation
// on every component of the object that has it.
//
//     ButtonMessages::Register<Menu_Level>("OnLevelIconClick", &Menu_Level::OnLevelIconClick);
class ButtonMessages {
public:
    template <typename T>
    static void Register(std::string name, void (T::*op)(const std::string&)) {
        Add(std::move(name), typeid(T), [op](engine::Component* c, const std::string& param) {
            auto* t = dynamic_cast<T*>(c);
            if (t) (t->*op)(param);
            return t != nullptr;
        });
    }
    template <typename T>
    static void Register(std::string name, void (T::*op)()) {
        Add(std::move(name), typeid(T), [op](engine::Component* c, const std::string&) {
            auto* t = dynamic_cast<T*>(c);
            if (t) (t->*op)();
            return t != nullptr;
        });
    }

    // Calls `name` with `param` on the components of `target`. False (logged) when none has it.
    static bool Send(engine::GameObject* target, std::string_view name, const std::string& param);

private:
    using Call = std::function<bool(engine::Component*, const std::string&)>;
    struct Invoker {
        std::type_index type;
        Call call;
    };
    static void Add(std::string name, std::type_index type, Call call);
    static std::map<std::string, std::vector<Invoker>, std::less<>>& Table();
};

}  // namespace game
