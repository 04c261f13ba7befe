#pragma once
// An enemy controller over the real cast pools, for the tests and benchmarks. Its characters are
// built without models: CreateChara gives each the common motions and action table and the active flag,
// so the set-up, the frame tables and the queries run as they do on a stage.
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Obj/ActCast/ActCastManager.h"
#include "Game/Obj/Enemy/EnemyCtrl.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/Zako/ActZako.h"
#include "Game/Obj/Zako/FestivalZako.h"
#include "Game/Obj/Zako/FlyZako.h"
#include "Game/Obj/Zako/GrpZako.h"
#include "Game/Obj/Zako/Ride.h"
#include "Game/Obj/Zako/TentacleZako.h"
#include "Game/Obj/Zako/ZKSaru.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "tests/Game/Obj/Zako/ZakoTestData.h"

#include <memory>

namespace enemytest {

class TestEnemyCtrl : public CEnemyCtrl {
public:
    bool CreateChara(std::int32_t slot) override {
        ++builds;
        if (slot == failSlot) {
            return false;
        }
        CActCharacter* chara = m_Slots[slot].pChara;
        if (data != nullptr) {
            data->Bind(*chara, m_States[slot].Record.CharaId);
        }
        chara->SetActive(1);
        chara->SetMaxVitality(100.0f);
        return true;
    }
    void SetResourceIds(std::int32_t, CActCharacter*) override {}
    EnemySlot& Slot(std::int32_t i) { return m_Slots[i]; }

    const zakotest::ZakoData* data = nullptr;
    std::int32_t builds = 0;
    std::int32_t failSlot = -1;
};

inline void RegisterEnemyPools() {
    RegisterZakoPoolKind();
    RegisterGrpZakoPoolKind();
    RegisterFlyZakoPoolKind();
    RegisterTentacleZakoPoolKind();
    RegisterFestivalZakoPoolKind();
    RegisterZKSaruPoolKind();
    RegisterRidePoolKind();
    RegisterPlayablePoolKind();
}

inline void UnregisterEnemyPools() {
    for (CAST_POOL kind : {kCastPoolZako, kCastPoolGrpZako, kCastPoolFlyZako, kCastPoolTentacleZako, kCastPoolFesZako,
                           kCastPoolZakoSaru, kCastPoolRide, kCastPoolPlayable}) {
        SetCastPoolKind(kind, nullptr);
    }
}

// One controller and its pools for a whole suite (1,400 common enemies take a while to build).
class EnemyWorld {
public:
    EnemyWorld() {
        Vyxlib::InitMemoryTrack();
        MemoryCtrl::Init();
        RegisterEnemyPools();
        manager.Init();
        enemies = std::make_unique<TestEnemyCtrl>();
        enemies->data = &data;
        enemies->Init();
        std::int32_t request[kCastPoolCount];
        enemies->GetCastPoolRequest(request);
        // The gimmick enemy and the boss have no class here: their pools stay empty, as the scene's do.
        for (std::int32_t k = 0; k < kCastPoolCount; ++k) {
            if (GetCastPoolKind(static_cast<CAST_POOL>(k)) == nullptr) {
                request[k] = 0;
            }
        }
        created = manager.Create(request);
        void* lent[kCastPoolCount];
        enemies->SetCastPool(manager.LendCastAll(lent, request));
    }
    ~EnemyWorld() {
        enemies->Exit();
        enemies.reset();
        manager.Exit();
        UnregisterEnemyPools();
        MemoryCtrl::Exit();
        Vyxlib::ExitMemoryTrack();
    }
    // A fresh controller state over the same pools: every character out of play, then Init.
    void Reset() {
        for (std::int32_t i = 0; i < kEnemySlotNum; ++i) {
            if (CActCharacter* chara = enemies->GetActor(i); chara != nullptr) {
                chara->SetActive(0);
            }
        }
        void* pools[kCastPoolCount];
        for (std::int32_t k = 0; k < kCastPoolCount; ++k) {
            pools[k] = manager.GetPool(static_cast<CAST_POOL>(k));
        }
        enemies->Init();
        enemies->SetCastPool(pools);
    }

    // The test data has no level rows: every set-up enemy gets a life.
    void Vitalize() {
        for (std::int32_t i = 0; i < kEnemySlotNum; ++i) {
            if (CActCharacter* chara = enemies->GetActor(i); chara != nullptr && chara->IsActive()) {
                chara->SetMaxVitality(100.0f);
                chara->SetVitality(100.0f);
            }
        }
    }

    zakotest::ZakoData data;
    CActCastManager manager;
    std::unique_ptr<TestEnemyCtrl> enemies;
    bool created = false;
};

inline EnemyAppearRecord Record(std::int32_t id, float x = 0.0f, float y = 0.0f, float z = 0.0f) {
    EnemyAppearRecord record;
    record.CharaId = id;
    record.Pos = Vector4{x, y, z, 1.0f};
    return record;
}

} // namespace enemytest
