#pragma once

// Creates the scene's effect library and fills it with every effect template of Assets/Effects.
void BuildEffectLibrary();
