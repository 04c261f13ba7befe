#pragma once
// The cast pools' entry of an enemy class, registered once per pool kind.
#include "Game/Obj/ActCast/ActCastManager.h"

#include <new>

class CActCast;

template <class T> void RegisterZakoClassPool(CAST_POOL kind) {
    static const CastPoolKind entry{sizeof(T), [](void* place) { new (place) T; },
                                    [](void* object) { static_cast<T*>(object)->~T(); },
                                    [](void* object) -> CActCast* { return static_cast<T*>(object); }};
    SetCastPoolKind(kind, &entry);
}
