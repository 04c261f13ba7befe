#pragma once
// The stage's attack pools on a real cast registry, with what they stand on: the engine memory, an
// empty field control, the effect controller. Built and torn down on one thread.
#include "Engine/Effect/EffectCtrl.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Game/Obj/Attack/BulletCtrl.h"
#include "Game/Scene/FieldCtrl.h"
#include "Source_Dx11/System/MemoryTrack.h"

struct AttackPools {
    AttackPools() {
        Vyxlib::InitMemoryTrack();
        MemoryCtrl::SetSizeShift(6);
        MemoryCtrl::Init();
        field.Init(nullptr);
        effects.Init();
        registry.Init();
        hits.Init(&registry);
        bullets.Init(&registry);
    }
    ~AttackPools() {
        bullets.Exit();
        hits.Exit();
        registry.Exit();
        effects.Exit();
        field.Exit();
        MemoryCtrl::Exit();
        MemoryCtrl::SetSizeShift(0);
        Vyxlib::ExitMemoryTrack();
    }
    AttackPools(const AttackPools&) = delete;
    AttackPools& operator=(const AttackPools&) = delete;

    // The scene's order: bullets, attack hits, then the registry's whole round.
    void Round() {
        registry.Update(1.0f, nullptr);
        registry.HitAsideMove();
        registry.MainSync();
        registry.ResetRegist();
        hits.Sync();
    }

    CFieldCtrl field;
    CEffectCtrl effects;
    CActCastThreadCtrl registry;
    CAtkHitCtrl hits;
    CBulletCtrl bullets;
};
