#pragma once

namespace game {
class GS_Game;
}

// The keys and controller of the play screen: the input manager with its aiming axis, and the named
// buttons that play reads through it.
namespace PlayControlsBuilder {

// Keyboard: Left/Right or A/D turn the aim, Up/W, Space or Enter shoot, 1 and 2 use the spin and the
// laser, Esc is the back key. Controller: the left stick or the d-pad turns the aim, A shoots, X and Y
// use the items, Start works the menu.
void Build();

}  // namespace PlayControlsBuilder
