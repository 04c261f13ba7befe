/*
 * Picks a character for a school and position, derives its pose from the number of cleared
 * missions, and builds a dressed, animated cast from the two. CBeachCharaCtrl::Create drives this:
 * it takes a free slot, and CreateAfterLoad then allocates the parts buffer, creates the role,
 * starts the motions and sets the accessories. An m_charaId of -1 marks a slot as free;
 * registration and the slot search both rely on it. The motion file has to be built before a
 * character is created, or no motion starts.
 */
#include "Menu/Obj/BeachChara.h"

#include "Engine/File/ResManager.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/AnimInfo.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/Progress.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

using platform::os::DebugPrint;

// The body, head and hair templates of a row share the word; a weapon template is given per row.
#define BEACH_NAMES(word, k4, k5, k6)                                                                        \
    {                                                                                                        \
        "sinobi_menu_pl_" word "<num>", "sinobi_menu_pl_" word "<num>_hd",                                   \
            "sinobi_menu_pl_" word "<num>_hr", k4, k5, k6                                                    \
    }
#define BEACH_ROW(file, id, a, b, word)                                                                      \
    { file, id, a, b, BEACH_NAMES(word, nullptr, nullptr, nullptr) }
#define BEACH_WEAPON_ROW(file, id, a, b, word, k4, k5, k6)                                                   \
    { file, id, a, b, BEACH_NAMES(word, k4, k5, k6) }

// Indexed by school, then position. The last three rows of schools 2 and 3 repeat the id of
// position 0 with both accessory groups off; BeachPositionCount stops short of them.
constexpr BeachCharaSetup kSetups[4][kBeachPositions] = {
    {BEACH_ROW(14376, 0, 1, 0, "ninmu"), BEACH_ROW(14376, 1, 1, 0, "kiroku"),
     BEACH_ROW(14376, 2, 1, 0, "kouisitu"), BEACH_ROW(14376, 3, 1, 0, "siryou"),
     BEACH_ROW(14376, 4, 1, 0, "settei"), BEACH_ROW(14376, 97, 1, 0, "meibo"),
     BEACH_ROW(14376, 25, 1, 0, "tuika"),
     BEACH_WEAPON_ROW(14376, 4, 0, 1, "koubai", "sinobi_menu_pl_koubai<num>_wp00", nullptr, nullptr)},
    {BEACH_ROW(14377, 5, 1, 0, "ninmu"), BEACH_ROW(14377, 6, 1, 0, "kiroku"),
     BEACH_WEAPON_ROW(14377, 7, 1, 1, "settei", nullptr, "sinobi_menu_pl_settei<num>_wp01", nullptr),
     BEACH_ROW(14377, 8, 1, 0, "siryou"), BEACH_ROW(14377, 9, 1, 0, "kouisitu"),
     BEACH_ROW(14377, 26, 1, 0, "meibo"), BEACH_ROW(14377, 4, 1, 0, "tuika"),
     BEACH_WEAPON_ROW(14377, 9, 0, 1, "koubai", "sinobi_menu_pl_koubai<num>_wp00", nullptr, nullptr)},
    {BEACH_ROW(14378, 10, 1, 0, "ninmu"),
     BEACH_WEAPON_ROW(14378, 11, 1, 1, "meibo", nullptr, nullptr, "sinobi_menu_pl_meibo<num>_wp02"),
     BEACH_ROW(14378, 12, 1, 0, "kouisitu"), BEACH_ROW(14378, 13, 1, 0, "koubai"),
     BEACH_ROW(14378, 14, 1, 0, "siryou"), BEACH_ROW(14378, 10, 0, 0, "kiroku"),
     BEACH_ROW(14378, 10, 0, 0, "settei"), BEACH_ROW(14378, 10, 0, 0, "tuika")},
    {BEACH_ROW(14379, 15, 1, 0, "ninmu"),
     BEACH_WEAPON_ROW(14379, 17, 1, 1, "kouisitu", nullptr, "sinobi_menu_pl_kouisitu<num>_wp01", nullptr),
     BEACH_WEAPON_ROW(14379, 16, 1, 1, "siryou", "sinobi_menu_pl_siryou<num>_wp00", nullptr, nullptr),
     BEACH_ROW(14379, 18, 1, 0, "koubai"), BEACH_ROW(14379, 19, 1, 0, "meibo"),
     BEACH_ROW(14379, 15, 0, 0, "settei"), BEACH_ROW(14379, 15, 0, 0, "kiroku"),
     BEACH_ROW(14379, 15, 0, 0, "tuika")},
};

#undef BEACH_WEAPON_ROW
#undef BEACH_ROW
#undef BEACH_NAMES

constexpr std::int32_t kPlayableIds = 70;
constexpr std::int32_t kHead = 22;
// The role's motion kinds each template plays on: body, (part 22), hair, weapons 0..2.
constexpr std::int32_t kTemplateKinds[6] = {0, -1, 2, 4, 5, 6};
// This kind has no template of its own, which is why kTemplateKinds goes from 2 to 4: its part
// plays the body's motion.
constexpr std::int32_t kCompanionKind = 3;
constexpr std::int32_t kStillDressCostume = 239;

bool IsPlayable(std::int32_t id) {
    return id >= 0 && id < kPlayableIds;
}

} // namespace

CharaDressData BeachDress(std::int32_t id) {
    CharaDressData dress{};
    if (!IsPlayable(id)) {
        dress.costume[0] = kStillDressCostume;
        for (AccessorySlot& slot : dress.slot) {
            slot.item = -1;
        }
        return dress;
    }
    CGameCom::GetDefaultDress(&dress, id);
    // The test above keeps id within 0..69 before it indexes the saved characters.
    const CharaDressData& saved = GetGameWork().chara[id].dress;
    // Ids 20, 27 and 29 to 32 read the second saved word; either way the value lands in word 0 of
    // the dress.
    const bool secondWord = id == 20 || id == 27 || (id >= 29 && id <= 32);
    dress.lingerie[0] = secondWord ? saved.lingerie[1] : saved.lingerie[0];
    return dress;
}

namespace {

// Both ends are included, and parts that were never created are passed over, so a caller can name
// a whole range without knowing which parts the character has.
void HideParts(CCast& cast, std::int32_t first, std::int32_t last) {
    for (std::int32_t part = first; part <= last; ++part) {
        if (cast.IsPartsCreated(part)) {
            cast.SetPartsVisible(part, false);
        }
    }
}

} // namespace

const BeachCharaSetup* GetBeachCharaSetup(std::int32_t school, std::int32_t position) {
    if (position < 0 || position >= kBeachPositions) {
        return nullptr;
    }
    const std::int32_t s = school >= 1 && school <= 3 ? school : 0;
    return &kSetups[s][position];
}

std::int32_t BeachPositionCount(std::int32_t school) {
    return school == 2 || school == 3 ? 5 : kBeachPositions;
}

std::uint32_t BeachPoseNumber(std::int32_t school, std::int32_t position, std::int32_t cleared) {
    // No cleared mission and one cleared mission share record 0; five cleared missions give record
    // 4.
    std::int32_t record = std::max(cleared - 1, 0);
    const std::uint8_t* row = GetRoomMusicRecord(school, record);
    if (row == nullptr) {
        const auto perSchool = static_cast<std::int32_t>(GetRoomMusicGroupSize());
        // Only a record past the end is retried. With 10 records per school and 15 cleared
        // missions, record 14 becomes record 9.
        if (perSchool > 0 && record >= perSchool) {
            DebugPrint("BeachPoseNumber: school %d has no record %d, record %d taken\n", school, record,
                       perSchool - 1);
            record = perSchool - 1;
            row = GetRoomMusicRecord(school, record);
        }
    }
    if (row == nullptr) {
        DebugPrint("BeachPoseNumber: the room table has no row for school %d\n", school);
        return 0;
    }
    std::uint32_t pose = 0;
    // Each position owns four bytes, so position 2 reads bytes 8 to 11. The copy avoids an
    // unaligned read from the byte row, and the clamp keeps a bad position inside the eight
    // entries.
    std::memcpy(&pose, row + 4 * static_cast<std::size_t>(std::clamp(position, 0, kBeachPositions - 1)), 4);
    return pose;
}

void MakeMotionName(char* out, std::size_t size, const char* nameTemplate, std::uint32_t pose) {
    if (size == 0) {
        return;
    }
    const char* marker = std::strstr(nameTemplate, "<num>");
    const std::size_t length =
        marker != nullptr ? static_cast<std::size_t>(marker - nameTemplate) : std::strlen(nameTemplate);
    // The precision passed to snprintf must be an int, so the length is capped before the cast.
    const int kept = static_cast<int>(std::min(length, kBeachMotionNameSize));
    if (marker == nullptr) {
        std::snprintf(out, size, "%.*s", kept, nameTemplate);
        return;
    }
    // Skipping five characters steps over the marker: "sinobi_menu_pl_ninmu<num>_hd" with pose 7
    // becomes "sinobi_menu_pl_ninmu07_hd". Two digits are a minimum, so pose 123 keeps all three.
    // A result that is too long is cut, but still terminated.
    std::snprintf(out, size, "%.*s%02u%s", kept, nameTemplate, pose, marker + 5);
}

CBeachChara::CBeachChara() {
    m_role.SetCast(this);
}

CBeachChara::~CBeachChara() {
    // Named with its class because a destructor does not dispatch to a derived override anyway.
    CBeachChara::Exit();
}

std::int32_t CBeachChara::ResetData() {
    if (m_pPartsBuffer != nullptr) {
        Exit(); // a reset of a character in use would lose its block
    }
    CActCast::ResetData();
    m_charaId = -1;
    m_pPartsBuffer = nullptr;
    m_role.Reset();
    m_role.SetCast(this);
    return 0;
}

// The role and the cast let go before the block is freed, since the role was created in that
// block. Clearing the pointer makes a repeated call skip the free.
void CBeachChara::Exit() {
    m_charaId = -1;
    m_role.Release();
    CActCast::Exit();
    if (m_pPartsBuffer != nullptr) {
        MemoryCtrl::Free(MemoryRegion::kGameCpu, m_pPartsBuffer);
        m_pPartsBuffer = nullptr;
    }
}

void CBeachChara::Sync() {
    CActCast::Sync();
}

// The role is asked only for playable ids; a free slot or any other character answers part 0.
std::int32_t CBeachChara::GetBodyPart() const {
    return IsPlayable(m_charaId) ? m_role.GetBodyPart() : 0;
}

void CBeachChara::Regist(CActCastThreadCtrl& registry) {
    // Free slots stay out of the registry, so the controller can offer all its slots every frame.
    if (m_charaId != -1) {
        registry.RegistCast(this);
    }
}

// Meant for a free slot: m_pPartsBuffer is overwritten without freeing an earlier block. The size,
// the allocation and the role's creation must all use the same dress, as the buffer is measured
// for it.
void CBeachChara::CreateAfterLoad(const BeachCharaSetup& setup, std::uint32_t pose) {
    // From here on the slot counts as in use, even if the build below fails; only Exit or
    // ResetData frees it again.
    m_charaId = setup.charaId;
    const CharaDressData dress = BeachDress(m_charaId);
    m_role.SetCast(this);
    const std::int64_t size = m_role.CalcBufferSize(m_charaId, &dress, false);
    if (size > 0) {
        m_pPartsBuffer = MemoryCtrl::AllocAlign(MemoryRegion::kGameCpu, 16, static_cast<std::uint64_t>(size));
        if (m_pPartsBuffer == nullptr) {
            DebugPrint("CBeachChara: no %lld bytes for character %d\n", static_cast<long long>(size),
                       m_charaId);
        }
    }
    // A null buffer ends the test before the role is touched. A failure is logged and the function
    // carries on, so the lookups below check for missing records and parts.
    if (m_pPartsBuffer == nullptr ||
        !m_role.Create(m_charaId, m_pPartsBuffer, size, 0, 0, &dress, 0, false)) {
        DebugPrint("CBeachChara: character %d not built\n", m_charaId);
    }
    // The menu motions move the body and its companion by their roots: neither hangs on a joint.
    const std::int32_t body = m_role.GetMotionPart(0);
    const std::int32_t companion = m_role.GetMotionPart(kCompanionKind);
    if (CastParts* record = GetPartsRecord(companion); record != nullptr && IsPartsCreated(companion)) {
        record->parentPart = -1;
        record->movableJoint = -1;
    }
    if (CastParts* record = GetPartsRecord(body); record != nullptr) {
        record->movableJoint = -1;
    }
    SetScale({1.0f, 1.0f, 1.0f, 1.0f});
    // The scale goes to a joint found by name; a body without that joint is left as it is.
    if (const char* joint = GetCharaProportionJoint(1); joint != nullptr && IsPartsCreated(body)) {
        const std::int32_t index = GetJointIndexByName(body, joint);
        if (index >= 0) {
            float offset[4];
            float scale[4];
            GetCharaProportion(m_charaId, 0, offset, scale);
            SetPartsJointScale(body, index, {scale[0], scale[1], scale[2], 0.0f});
            SetPartsJointScaleFlag(body, index, 1);
        }
    }
    m_bShadow = 0;
    m_bStencil = 0;
    m_bShaderFlag = 0;
    // Pose 3 starts no motion and, further down, hides both accessory groups whatever the row
    // says.
    if (pose != kBeachPoseStill) {
        PlayMenuMotions(setup, pose);
    }
    if (IsPlayable(m_charaId)) {
        const bool still = pose == kBeachPoseStill;
        // Has to follow the role's creation, because hiding acts only on parts that already exist.
        SetupAccessories(!still && setup.showGroupA != 0, !still && setup.showGroupB != 0);
    }
    // Switched on last, once parts, scale, motions and accessories are in place.
    SetActive(1);
    SetVisible(true);
}

// Each template is resolved on its own: name, index in the motion file, motion, then target part.
// A null template or a motion the file lacks skips that entry and leaves the others playing.
void CBeachChara::PlayMenuMotions(const BeachCharaSetup& setup, std::uint32_t pose) {
    const std::int32_t file = setup.motionFile;
    const bool built = CResManager::IsBuilt(file);
    if (!built) {
        DebugPrint("CBeachChara: motion file %d not built, character %d keeps its bind pose\n", file,
                   m_charaId);
    }
    for (std::size_t t = 0; t < 6; ++t) {
        if (setup.motionNames[t] == nullptr) {
            continue;
        }
        char name[kBeachMotionNameSize];
        MakeMotionName(name, sizeof(name), setup.motionNames[t], pose);
        // With the file not built the index is -1, so every motion ends up null and no further
        // line is logged per template.
        const std::int32_t index = built ? CResManager::GetRuvIndex(file, name) : -1;
        // The index is checked at both ends before the motion is fetched; a failed name lookup
        // therefore never reaches GetRuv.
        const Vyxlib::CRuv* motion =
            index >= 0 && index < CResManager::GetRuvNum(file) ? CResManager::GetRuv(file, index) : nullptr;
        if (motion == nullptr) {
            if (built) {
                DebugPrint("CBeachChara: motion %s not in file %d\n", name, file);
            }
            continue;
        }
        CastAnimPlay play;
        play.pMotion = motion;
        play.bLoop = 1;
        const std::int32_t kind = kTemplateKinds[t];
        // The -1 entry addresses part 22 directly; the other kinds are turned into part numbers by
        // the role. The fourth template, for example, has kind 4.
        const std::int32_t part = kind < 0 ? kHead : m_role.GetMotionPart(kind);
        PlayAnim(part, play);
        // The companion gets the same motion and settings as the body, provided the character has
        // such a part.
        if (kind == 0 && HasParts()) {
            const std::int32_t companion = m_role.GetMotionPart(kCompanionKind);
            if (IsPartsCreated(companion)) {
                PlayAnim(companion, play);
            }
        }
    }
}

// Group A is parts 17 to 25 and 34 to 43; group B is parts 26 to 32 plus, for the ids in the rule
// table, one weapon. Without group B the function ends before the weapon is looked at, so its
// visibility is left alone.
void CBeachChara::SetupAccessories(bool groupA, bool groupB) {
    if (!groupA) {
        HideParts(*this, 17, 25);
        HideParts(*this, 34, 43);
    }
    if (!groupB) {
        HideParts(*this, 26, 32);
        return;
    }
    struct Rule {
        std::int32_t id;
        bool hideGroup;
        std::int32_t weaponKind;
        std::int32_t meshRule; // 0 all shown, 1 all but the second shown, 2 the first shown
    };
    // The weapon kind agrees with the weapon template in the id's setup row: character 7 has its
    // template in entry 4, which plays on kind 5. Keep the two tables in step when changing
    // either.
    static constexpr Rule kRules[] = {
        {4, false, 4, 0}, {7, true, 5, 0}, {9, false, 4, 1}, {11, true, 6, 0}, {17, true, 5, 2}};
    const Rule* rule = nullptr;
    for (const Rule& r : kRules) {
        if (r.id == m_charaId) {
            rule = &r;
        }
    }
    if (rule == nullptr) {
        return;
    }
    // Characters 7, 11 and 17 show the weapon in place of parts 26 to 32; 4 and 9 show it along
    // with them.
    if (rule->hideGroup) {
        HideParts(*this, 26, 32);
    }
    const std::int32_t part = m_role.GetMotionPart(rule->weaponKind);
    if (!IsPartsCreated(part)) {
        return;
    }
    SetPartsVisible(part, true);
    const CastParts* record = GetPartsRecord(part);
    const auto meshes = static_cast<std::int32_t>(record->model->GetObjectCount());
    // Rule 1 hides mesh 1 and shows the rest. Rule 2 shows mesh 0 and leaves the visibility of the
    // later meshes untouched.
    for (std::int32_t m = 0; m < meshes; ++m) {
        if (rule->meshRule == 2 && m > 0) {
            continue;
        }
        SetMeshVisible(part, m, !(rule->meshRule == 1 && m == 1));
    }
}

// A returned character means a slot was taken, not that its parts were built: CreateAfterLoad
// reports failure only in the log.
CBeachChara* CBeachCharaCtrl::Create(std::int32_t school, std::int32_t position) {
    const BeachCharaSetup* setup = GetBeachCharaSetup(school, position);
    const std::int32_t slot = GetFreeIndex();
    if (setup == nullptr || slot < 0) {
        return nullptr;
    }
    const std::uint32_t pose = BeachPoseNumber(school, position, CGameCom::GetMissionClearNum(school));
    CBeachChara& chara = Get(slot);
    chara.CreateAfterLoad(*setup, pose);
    return &chara;
}

void CBeachCharaCtrl::ResetAll() {
    for (CBeachChara& chara : m_charas) {
        // Characters still in use are exited by their own reset, so their blocks are freed here as
        // well.
        chara.ResetData();
    }
}

void CBeachCharaCtrl::ExitAll() {
    for (CBeachChara& chara : m_charas) {
        chara.Exit();
    }
}

void CBeachCharaCtrl::RegistAll(CActCastThreadCtrl& registry) {
    for (CBeachChara& chara : m_charas) {
        chara.Regist(registry);
    }
}

void CBeachCharaCtrl::SyncAll() {
    for (CBeachChara& chara : m_charas) {
        chara.Sync();
    }
}

// Returns the lowest free slot: with 0 and 2 in use it gives 1. Nothing is reserved until
// CreateAfterLoad sets the id.
std::int32_t CBeachCharaCtrl::GetFreeIndex() const {
    for (std::size_t i = 0; i < m_charas.size(); ++i) {
        if (m_charas[i].m_charaId == -1) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}
