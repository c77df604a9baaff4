/*
 * Keeps one table from operation name to the classes that offer it, each with a call that casts
 * the component and reports whether it fitted. Register fills the table through Add; Send looks
 * the name up and tries each entry on each component.
 */
#include "game/ui/ButtonMessages.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

std::map<std::string, std::vector<ButtonMessages::Invoker>, std::less<>>& ButtonMessages::Table() {
    // Built on first use, so registration from static initialisers works in any order.
    static std::map<std::string, std::vector<Invoker>, std::less<>> table;
    return table;
}

void ButtonMessages::Add(std::string name, std::type_index type, Call call) {
    auto& list = Table()[std::move(name)];
    for (Invoker& i : list)
        if (i.type == type) {
            i.call = std::move(call);
            return;
        }
    list.push_back({type, std::move(call)});
}

bool ButtonMessages::Send(engine::GameObject* target, std::string_view name, const std::string& param) {
    if (!target) return false;
    bool received = false;
    auto it = Table().find(name);
    if (it != Table().end()) {
        // The handler may add or remove components: walk a snapshot and skip what died meanwhile.
        std::vector<engine::Ptr<engine::Component>> components;
        for (const auto& c : target->components()) components.emplace_back(c.get());
        for (auto& p : components)
            for (const Invoker& invoke : it->second)
                if (engine::Component* c = p.get()) received |= invoke.call(c, param);
    }
    if (!received)
        engine::Log::Error("SendMessage " + std::string(name) + " has no receiver on " + target->name());
    return received;
}

}  // namespace game
