#pragma once
// The effect layer reads the casts its attached effects follow through these hooks.

// Registers the cast operations with the effect layer (the composition root calls it once).
void RegisterCastEffectHooks();
