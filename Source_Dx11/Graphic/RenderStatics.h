#pragma once
// The engine's global objects in their fixed start-up order. They are built before the application
// main runs (or when something reaches one of them first) and their exit steps run in the reverse
// order after it returns. Building them touches no device: their owners create and release the
// device resources while the application runs.

#include "Source_Dx11/System/StaticSlot.h"

namespace Vyxlib {

// Builds every object of the list that is not built, in list order.
void ConstructRenderStatics();
// Runs the exit steps of the built objects, in reverse list order. An object reached afterwards is
// built again on its own.
void DestroyRenderStatics();

} // namespace Vyxlib

// The slots of the list, each defined beside the object's owner.
Vyxlib::CStaticSlotBase& BackBufferTargetStatic();
Vyxlib::CStaticSlotBase& MainDepthTargetStatic();
Vyxlib::CStaticSlotBase& WindowObjectStatic();
Vyxlib::CStaticSlotBase& PostEffectTargetsStatic();
Vyxlib::CStaticSlotBase& FxaaStatic();
Vyxlib::CStaticSlotBase& GlareStatic();
Vyxlib::CStaticSlotBase& DepthOfFieldStatic();
Vyxlib::CStaticSlotBase& LuminanceTargetsStatic();
Vyxlib::CStaticSlotBase& ColorCorrectStatic();
Vyxlib::CStaticSlotBase& HsvCorrectStatic();
Vyxlib::CStaticSlotBase& ToneMapStatic();
Vyxlib::CStaticSlotBase& AmbientOcclusionStatic();
Vyxlib::CStaticSlotBase& VelocityBlurStatic();
Vyxlib::CStaticSlotBase& DepthCopyTargetStatic();
Vyxlib::CStaticSlotBase& ThreadTableStatic();
Vyxlib::CStaticSlotBase& FontSlotsStatic();
Vyxlib::CStaticSlotBase& FontParamsStatic();
Vyxlib::CStaticSlotBase& DrawShaderParamsStatic();
Vyxlib::CStaticSlotBase& UpdateShaderParamsStatic();
Vyxlib::CStaticSlotBase& MaterialParamsStatic();
Vyxlib::CStaticSlotBase& VsShaderListStatic();
Vyxlib::CStaticSlotBase& PsShaderListStatic();
Vyxlib::CStaticSlotBase& CsShaderListStatic();
Vyxlib::CStaticSlotBase& PsTextureCacheStatic();
Vyxlib::CStaticSlotBase& RandomGeneratorStatic();
Vyxlib::CStaticSlotBase& FileServiceLockStatic();
