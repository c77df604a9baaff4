#pragma once

// The logo screen's own music player: a stand-alone track that follows the music switch, until the
// menu's music takes over.
namespace LogoMusic {
void Build();
}
