// The enemy classes come from the cast manager's typed pools once their units registered them.
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Obj/ActCast/ActCastManager.h"
#include "Game/Obj/Zako/ActZako.h"
#include "Game/Obj/Zako/FestivalZako.h"
#include "Game/Obj/Zako/FlyZako.h"
#include "Game/Obj/Zako/GimicZako.h"
#include "Game/Obj/Zako/GrpZako.h"
#include "Game/Obj/Zako/Ride.h"
#include "Game/Obj/Zako/TentacleZako.h"
#include "Game/Obj/Zako/ZKSaru.h"
#include "Source_Dx11/System/MemoryTrack.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ZakoPools, eachEnemyClassIsLentFromItsOwnPool) {
    Vyxlib::InitMemoryTrack();
    MemoryCtrl::SetSizeShift(6);
    MemoryCtrl::Init();
    // The kinds are registered through free functions and not on a manager, so they must be in
    // place before Create builds the pools, and they outlast the manager below.
    RegisterZakoPoolKind();
    RegisterGrpZakoPoolKind();
    RegisterFlyZakoPoolKind();
    RegisterTentacleZakoPoolKind();
    RegisterFestivalZakoPoolKind();
    RegisterZKSaruPoolKind();
    RegisterRidePoolKind();
    RegisterGimicZakoPoolKind();
    {
        // The inner scope destroys the manager while the pool kinds and MemoryCtrl are still set
        // up; the teardown after it then runs in the reverse order of the setup.
        CActCastManager manager;
        manager.Init();
        std::int32_t counts[kCastPoolCount] = {};
        counts[kCastPoolZako] = 3;
        counts[kCastPoolGrpZako] = 2;
        counts[kCastPoolFlyZako] = 1;
        counts[kCastPoolTentacleZako] = 1;
        counts[kCastPoolFesZako] = 1;
        counts[kCastPoolZakoSaru] = 1;
        counts[kCastPoolRide] = 1;
        counts[kCastPoolGimicZako] = 2;
        ASSERT_TRUE(manager.Create(counts));
        EXPECT_EQ(std::string(manager.LendZako(1)->GetClassName()), "CActZako");
        // Lend hands out a more general type, so the cast down is needed to reach GetClassName.
        // Wrapping the name in std::string compares the text and not the pointers.
        EXPECT_EQ(std::string(static_cast<CActZako*>(manager.Lend(kCastPoolGrpZako, 1))->GetClassName()), "CActGrpZako");
        EXPECT_EQ(std::string(static_cast<CActZako*>(manager.Lend(kCastPoolFlyZako, 1))->GetClassName()), "CActFlyZako");
        EXPECT_EQ(std::string(static_cast<CActZako*>(manager.Lend(kCastPoolTentacleZako, 1))->GetClassName()),
                  "CActTentacleZako");
        EXPECT_EQ(std::string(manager.LendFesZako(1)->GetClassName()), "CActFestivalZako");
        EXPECT_EQ(std::string(manager.LendZakoSaru(1)->GetClassName()), "CActZKSaru");
        EXPECT_EQ(std::string(manager.LendRide(1)->GetClassName()), "CActRide");
        EXPECT_EQ(std::string(manager.LendGimicZako(1)->GetClassName()), "CActGimicZako");
        // The pool was created with one flyer, and the one lent above was not given back, so a
        // second request gets null.
        EXPECT_EQ(manager.Lend(kCastPoolFlyZako, 1), nullptr); // past the pool
        manager.Exit();
    }
    for (CAST_POOL kind : {kCastPoolZako, kCastPoolGrpZako, kCastPoolFlyZako, kCastPoolTentacleZako, kCastPoolFesZako,
                           kCastPoolZakoSaru, kCastPoolRide, kCastPoolGimicZako}) {
        // Clearing the eight kinds registered above keeps them from leaking into other tests of
        // the same process.
        SetCastPoolKind(kind, nullptr);
    }
    MemoryCtrl::Exit();
    MemoryCtrl::SetSizeShift(0);
    Vyxlib::ExitMemoryTrack();
}

} // namespace
