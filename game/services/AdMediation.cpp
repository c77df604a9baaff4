/*
 * Holds the shared ad service, creating the house provider on first use or after a null install.
 */
#include "game/services/AdMediation.h"

#include "game/services/HouseAdProvider.h"

namespace game {

IAdMediation& AdMediation::Instance() {
    if (!sService) sService = std::make_shared<HouseAdProvider>();
    return *sService;
}

void AdMediation::SetInstance(std::shared_ptr<IAdMediation> service) { sService = std::move(service); }

}  // namespace game
