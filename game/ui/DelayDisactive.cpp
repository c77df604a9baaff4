#include "game/ui/DelayDisactive.h"

#include "engine/core/GameObject.h"

namespace game {

void DelayDisactive::OnEnable() {
    // A showing that came before the last one ran out must not cut this one short.
    CancelInvoke("Disactive");
    Invoke("Disactive", [this] { gameObject()->SetActive(false); }, m_DelayTime);
}

}  // namespace game
