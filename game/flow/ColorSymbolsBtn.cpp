/*
 * Plugs the colour symbol setting into the shared switch and redraws the balls after a change.
 */
#include "game/flow/ColorSymbolsBtn.h"

#include "game/field/Ball.h"
#include "game/field/ColorSymbols.h"
#include "game/field/GameMap.h"
#include "game/flow/GS_Game.h"
#include "game/shooting/Shooter.h"

namespace game {

ColorSymbolsBtn::ColorSymbolsBtn() {
    m_IsOn = &ColorSymbols::Enabled;
    m_SetOn = &ColorSymbolsBtn::Apply;
}

void ColorSymbolsBtn::Apply(bool on) {
    ColorSymbols::SetEnabled(on);
    // Setting each ball to its current type and colour again refreshes its look, so the setting
    // must be stored first.
    if (GS_Game* play = GS_Game::mInstance; play && play->mMap)
        for (Ball* ball : play->mMap->GetAllBalls()) ball->SetBallType(ball->mBallType, ball->mColorType);
    Shooter::RefreshSlotLooks();
}

}  // namespace game
