#include "game/flow/ColorSymbolsBtn.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/field/Ball.h"
#include "game/field/ColorSymbols.h"
#include "game/field/GameMap.h"
#include "game/flow/GS_Game.h"
#include "game/shooting/Shooter.h"

namespace game {

void ColorSymbolsBtn::Start() {
    mImage = GetComponent<engine::Image>();
    UpdateImage();
}

void ColorSymbolsBtn::UpdateImage() {
    if (engine::Image* image = mImage.get()) image->SetSprite(ColorSymbols::Enabled() ? m_ImageOn : m_ImageOff);
}

void ColorSymbolsBtn::OnButtonClicked() {
    Apply(!ColorSymbols::Enabled());
    UpdateImage();
}

void ColorSymbolsBtn::Apply(bool on) {
    ColorSymbols::SetEnabled(on);
    if (GS_Game* play = GS_Game::mInstance; play && play->mMap)
        for (Ball* ball : play->mMap->GetAllBalls()) ball->SetBallType(ball->mBallType, ball->mColorType);
    Shooter::RefreshSlotLooks();
}

}  // namespace game
