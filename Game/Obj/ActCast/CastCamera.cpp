/*
 * Keeps one non-owning camera pointer, null until SetCastCamera stores one.
 */
#include "Game/Obj/ActCast/CastCamera.h"

namespace {

ICastCamera* g_castCamera = nullptr;

} // namespace

ICastCamera* GetCastCamera() {
    return g_castCamera;
}

void SetCastCamera(ICastCamera* camera) {
    g_castCamera = camera;
}
