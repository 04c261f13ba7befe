#pragma once
// The sixteen particle kinds' drawing routines, chosen by the look record's kind byte. Render worker.

#include "fx/EffectData.h"

#include "Source_Dx11/System/Matrix44.h"
#include "Source_Dx11/System/Vector4.h"

#include <cstdint>

namespace Fx {

class fxCoreBase;
class fxEmitterBase;

// Kind 4's routine over a built particle list (ModelKind.cpp).
void DrawModelParticles(fxEmitterBase& emitter, const fxNodeDef& look, const fxEmitterDef& motion,
                        fxCoreBase** list, std::int32_t n);
// Rotation bases of the model kind: rows x, y, z.
Matrix44 MakeFacingBasis(const Vector4& from, const Vector4& to, const Vector4& up);
Matrix44 MakeUprightBasis(const Vector4& from, const Vector4& to, const Vector4& up);

// Kinds 3, 9, 15, 17 and 20 and above draw nothing.
void DrawKind(fxEmitterBase& emitter, const fxNodeDef& look);

// The 32-entry unit circle of the ring kinds (filled once; every call writes the same values).
void InitCircleTable();

} // namespace Fx
