#pragma once
// The characters standing in the hub's room: up to eight members of the school, each dressed by the
// beach role, posed by the school's progress (the room table's pose numbers) and moved by its menu
// motions, registered with the menu's cast registry every frame the menu shows the room.

#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Game/Obj/Role/RolePlayable.h"

#include <array>
#include <cstddef>
#include <cstdint>

// One row of the setup tables: the school's motion file, the character, the two accessory groups and
// the motion name templates of the body, part 22, the hair and the weapons of part kinds 4, 5 and 6.
struct BeachCharaSetup {
    std::int32_t motionFile;
    std::int32_t charaId;
    std::uint8_t showGroupA;
    std::uint8_t showGroupB;
    const char* motionNames[6];
};

inline constexpr std::int32_t kBeachPositions = 8;
inline constexpr std::uint32_t kBeachPoseStill = 3; // no motions, accessory groups hidden
inline constexpr std::size_t kBeachMotionNameSize = 128;

// The row of a school (any value but 1..3 is school 0) and position 0..7; null outside.
const BeachCharaSetup* GetBeachCharaSetup(std::int32_t school, std::int32_t position);
// Positions created for a school: eight for schools 0 and 1, five for 2 and 3.
std::int32_t BeachPositionCount(std::int32_t school);
// The pose of `position` for a school with `cleared` missions: the room table's record
// max(cleared - 1, 0) of the school's rows; past the rows the school's last row (debug line); 0 when
// the table holds no row for the school (debug line).
std::uint32_t BeachPoseNumber(std::int32_t school, std::int32_t position, std::int32_t cleared);
// The dress a beach character wears: the default dress with its lingerie word taken from the saved
// dress; the zero dress of costume 239 for the characters that are not playable.
CharaDressData BeachDress(std::int32_t id);
// The template with "<num>" and what follows replaced by `pose` as "%02d" and that text, into `out`
// (at most size - 1 characters); a template without the marker is copied as it stands.
void MakeMotionName(char* out, std::size_t size, const char* nameTemplate, std::uint32_t pose);

class CBeachChara : public CActCast {
public:
    CBeachChara();
    ~CBeachChara() override;
    const char* GetClassName() const override { return "CBeachChara"; }

    std::int32_t ResetData() override;
    void Exit() override;
    void Sync() override;
    std::int32_t GetBodyPart() const override;
    // The characters stand where their menu motions put them: the room has no ground to fall to.
    void UpdateMove() override {}
    virtual void Regist(CActCastThreadCtrl& registry);

    void CreateAfterLoad(const BeachCharaSetup& setup, std::uint32_t pose);
    void PlayMenuMotions(const BeachCharaSetup& setup, std::uint32_t pose);
    void SetupAccessories(bool groupA, bool groupB);

    bool IsInUse() const { return m_charaId != -1; }
    const CRoleBeachPlayable& GetRole() const { return m_role; }

    std::int32_t m_charaId = -1;
    void* m_pPartsBuffer = nullptr;
    CRoleBeachPlayable m_role;
};

class CBeachCharaCtrl {
public:
    virtual ~CBeachCharaCtrl() = default;

    // The first free slot dressed and posed for the school's position; null when every slot is in use
    // or the position is outside 0..7.
    CBeachChara* Create(std::int32_t school, std::int32_t position);
    void ResetAll();
    // Frees every character's parts: only where the render worker draws none of them.
    void ExitAll();
    void RegistAll(CActCastThreadCtrl& registry);
    void SyncAll();
    std::int32_t GetFreeIndex() const;
    CBeachChara& Get(std::int32_t i) { return m_charas[static_cast<std::size_t>(i)]; }

private:
    std::array<CBeachChara, kBeachPositions> m_charas;
};
