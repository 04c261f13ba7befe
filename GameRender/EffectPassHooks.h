#pragma once
// The effect layer opens and closes the game's effect capture pass through these hooks.

// Registers BeginAppEffectPass / EndAppEffectPass with the effect layer (the composition root calls it).
void RegisterAppEffectPassHooks();
