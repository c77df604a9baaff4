/*
 * Listens for "IsInEurope" while enabled and switches its object on or off by the text that comes
 * with it.
 */
#include "game/services/ShowOnlyForEuropeUser.h"

#include <string>

#include "engine/core/GameObject.h"

namespace game {

void ShowOnlyForEuropeUser::OnEnable() {
    EventMgr::AddEventHandler("IsInEurope", EventHandler::Make(this, &ShowOnlyForEuropeUser::OnIsInEurope));
}

void ShowOnlyForEuropeUser::OnDisable() {
    EventMgr::RemoveEventHandler("IsInEurope", EventHandler::Make(this, &ShowOnlyForEuropeUser::OnIsInEurope));
}

void ShowOnlyForEuropeUser::OnIsInEurope(const EventParam& param) {
    std::string text;
    if (auto* s = std::any_cast<std::string>(&param)) text = *s;
    else if (auto* c = std::any_cast<const char*>(&param); c && *c) text = *c;
    // Case matters, and a payload that is neither kind of string leaves the text empty, which
    // hides the object.
    bool show = text == "yes" || text == "true";
    gameObject()->SetActive(show);
}

}  // namespace game
