// Any bytes as one of the resident tables, chosen by the first byte: 0 the character proportions
// (10546), 1 the roles' weapon table (10547), 2 the room music (10548). The table is bound as the
// start-up binds it and every question the game asks of it is asked for every index in range and a
// few outside; the room table is also read from the resource manager for the room's cue and the
// beach characters' poses.
#include "Game/Global/AnimInfo.h"
#include "Game/Obj/Role/RoleRules.h"
#include "Game/Sound/DefSound.h"
#include "Game/Sound/SoundGameWork.h"
#include "Menu/Obj/BeachChara.h"
#include "fuzz/FuzzPatch.h"
#include "fuzz/FuzzResource.h"
#include "tools/datakit/ActionDataWriter.h"
#include "tools/datakit/RoleTableWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Damages a valid seed table, binds it, puts the game's questions to it and unbinds it before its
// bytes go away. The bindings are global, so each case must end with a null bind, or the next run
// would start with a pointer to freed memory. This variable carries the clear count from
// AskRoomMusic to the sound hook, which is installed once at start-up.
std::int32_t g_cleared = 0;

std::vector<std::uint8_t> ProportionSeed() {
    // The 1120 entries match the 70 ids by 16 joints that AskProportions walks, while only 15
    // joint names are given.
    std::vector<datakit::ProportionEntry> entries(70 * 16);
    entries[17].offset[1] = 2.0f;
    entries[17].scale[0] = 1.5f;
    return datakit::BuildCharaProportionTable({"head", "neck", "bust_R00", "bust_L00", "thorax", "hips",
                                               "shoulder_R", "elbow_R", "hand_R", "shoulder_L", "elbow_L",
                                               "hand_L", "groin_R", "knee_R", "ankle_R"},
                                              entries);
}

std::vector<std::uint8_t> RoleSeed() {
    datakit::RoleWeaponSlot sword;
    sword.chara = 1;
    sword.joint = "hand_R";
    sword.hiddenMeshes[0] = 3;
    datakit::RoleWeaponSlot hidden;
    // Character 69 and slot 7 are the last ones before the out-of-range values that AskWeapons
    // also tries.
    hidden.chara = 69;
    hidden.slot = 7;
    // Exactly 16 characters, the longest name that fits the 17-byte buffer in AskWeapons with its
    // terminator.
    hidden.joint = "sixteen_letters_";
    hidden.show = 0;
    return datakit::BuildRoleTable({sword, hidden});
}

std::vector<std::uint8_t> RoomSeed() {
    return datakit::BuildRoomMusicTable(4, 16, {"bgm_room_a", "bgm_room_b"},
                                        {{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 99}});
}

void AskProportions() {
    for (std::int32_t id = -1; id <= 70; ++id) {
        for (std::int32_t n = -1; n <= 16; ++n) {
            float offset[4];
            float scale[4];
            GetCharaProportion(id, n, offset, scale);
        }
    }
    for (std::int32_t n = -1; n <= 16; ++n) {
        // Walking the name to its terminator makes an unterminated one read on past the table,
        // where the sanitizer can see it.
        if (const char* joint = GetCharaProportionJoint(n); joint != nullptr) {
            (void)std::strlen(joint);
        }
    }
}

void AskWeapons() {
    for (std::int32_t id = -1; id <= 70; ++id) {
        for (std::int32_t w = -1; w <= 8; ++w) {
            char joint[17];
            std::int32_t show = 0;
            std::int16_t meshes[8];
            // The buffer starts uninitialised, so its length is taken only when the call reports a
            // joint.
            if (role_rules::WeaponJoint(id, w, joint) && std::strlen(joint) > 16) {
                std::abort();
            }
            (void)role_rules::WeaponShowFlag(id, w, &show);
            (void)role_rules::WeaponMeshes(id, w, meshes);
        }
    }
}

void AskRoomMusic(std::uint8_t cleared) {
    // The group size comes from the damaged table and may be anything up to 4294967295. Taking the
    // minimum while it is still unsigned keeps the cast from going negative and the loop short: a
    // size of 4000000000 is asked as 64.
    const std::int32_t groupSize = static_cast<std::int32_t>(std::min<std::uint32_t>(GetRoomMusicGroupSize(), 64));
    for (std::int32_t g = -1; g <= 4; ++g) {
        for (std::int32_t k = -1; k <= groupSize; ++k) {
            (void)GetRoomMusicRecord(g, k);
        }
    }
    char name[64];
    for (std::int32_t school = -1; school <= 4; ++school) {
        for (std::int32_t position = -1; position <= kBeachPositions; ++position) {
            const std::uint32_t pose = BeachPoseNumber(school, position, cleared);
            MakeMotionName(name, sizeof(name), "wait<num>_loop", pose);
        }
    }
    // Set before the loop, so a clear count requested through the hook during these calls gets
    // this run's value.
    g_cleared = cleared;
    for (std::int32_t scene = -1; scene <= 4; ++scene) {
        (void)CDefSound::GetRoomBgmID(scene);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    StartFuzzResources(1u << 20);
    SoundGameWorkHooks hooks;
    // The lambda reads the variable at each call, so installing it once is enough for later runs
    // to see their own count.
    hooks.missionClearNum = [](std::int32_t) { return g_cleared; };
    SetSoundGameWorkHooks(hooks);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks the table, and at least one more must be left to patch the seed with.
    if (size < 2 || size > (1u << 18)) {
        return 0;
    }
    static const std::vector<std::uint8_t> seeds[3] = {ProportionSeed(), RoleSeed(), RoomSeed()};
    const std::uint8_t which = data[0] % 3;
    const std::vector<std::uint8_t> table = PatchedInput(seeds[which], data + 1, size - 1);
    // The tables point into their bytes, as they point into the resident files.
    switch (which) {
    case 0:
        BindCharaProportionTable(table.data(), table.size());
        AskProportions();
        BindCharaProportionTable(nullptr, 0);
        break;
    case 1:
        BindRoleTable(table.data(), table.size());
        AskWeapons();
        BindRoleTable(nullptr, 0);
        break;
    default: {
        constexpr FileId kRoom = CDefSound::kRoomTableFile;
        // When the build fails nothing has been bound yet, so returning here leaves no state
        // behind.
        if (!BuildFuzzFile(kRoom, table.data(), table.size(), 3)) {
            return 0;
        }
        std::uint64_t bound = 0;
        // The table is bound from the manager's data and the size it reports, not from the local
        // vector. The unbind therefore has to come before FreeData.
        const void* resident = CResManager::GetData(kRoom, &bound);
        BindRoomMusicTable(resident, bound);
        // The last input byte does double duty: it is part of the patch and also the clear count,
        // from 0 to 255.
        AskRoomMusic(data[size - 1]);
        BindRoomMusicTable(nullptr, 0);
        CResManager::FreeData(kRoom);
        break;
    }
    }
    return 0;
}
