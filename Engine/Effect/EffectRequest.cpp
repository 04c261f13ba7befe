/*
 * Resets a caller's request to the defaults of its kind, carrying the name across the wipe in a
 * local copy.
 */
#include "Engine/Effect/EffectRequest.h"

#include <cstring>

void InitEffectParam(EffectRequest* request, std::uint32_t kind) {
    char name[64];
    static_assert(sizeof(name) == sizeof(request->name));
    std::memcpy(name, request->name, sizeof name);
    *request = EffectRequest{};
    std::memcpy(request->name, name, sizeof name);
    request->kind = kind;
    request->layerMask = kind == 2 ? 1u : 0u;
}
