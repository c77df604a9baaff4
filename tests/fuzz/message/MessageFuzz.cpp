// Messages from the platform side, "<event>&&<argument>", through the event bus with a listener on
// the event that arrives; any text must end as a fired event or a logged error.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/flow/EventMgr.h"

namespace {

game::EventMgr* Setup() {
    engine::Log::SetConsoleEnabled(false);
    engine::Engine::Init({.headless = true});
    return engine::GameObject::Create("EventMgr")->AddComponent<game::EventMgr>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static game::EventMgr* events = Setup();
    std::string msg(reinterpret_cast<const char*>(data), size);
    // A listener on whatever event the message names, so that firing reaches a handler.
    std::string name = msg.substr(0, msg.find('&'));
    static int calls = 0;
    static const int key = 0;
    game::EventHandler handler = game::EventHandler::Make(&key, [](const game::EventParam&) { ++calls; });
    game::EventMgr::AddEventHandler(name, handler);
    events->FireEventFromMessage(msg);
    game::EventMgr::RemoveEventHandler(name, handler);
    return 0;
}
