#pragma once
// The bosses' role (ids 95 and 96): 27 parts built from the boss's own part list, each the model of
// the boss file whose name the descriptor gives, hung on a joint of its parent part.

#include "Game/Obj/Role/RoleBase.h"

#include <cstdint>

// One descriptor of the boss's part list (data of the boss class).
struct BossPartDesc {
    char name[32];
    std::int16_t parentPart;
    std::uint8_t reserved[2];
    char parentJoint[32];
};
static_assert(sizeof(BossPartDesc) == 68);

class CRoleBoss : public CRoleBase {
public:
    static constexpr std::int32_t kBossParts = 27;

    std::int32_t Reset() override;
    void Release() override { m_pOwner = nullptr; }

    // The boss is also its cast; `parts` holds kBossParts descriptors.
    void SetOwner(CCast* boss, const BossPartDesc* parts);
    // 0 for ids below 95: the cast block and every model of the boss file.
    std::int64_t CalcPartsSize(std::int32_t id) const;
    // False, creating nothing, for ids below 95 or without a cast or part list. A descriptor whose name
    // matches no model has no part; a parent outside the parts or the part itself is refused.
    bool CreateParts(std::int32_t id, void* buffer, std::int64_t size);
    static std::int32_t GetDrawPass(const char* name);
    void ShowAllMeshes();

    std::int32_t GetBossId() const { return m_iBossId; }
    static std::int32_t GetBossFile(std::int32_t id) { return 9263 + id; }

private:
    std::int32_t m_iBossId = 0;
    CCast* m_pOwner = nullptr;
    const BossPartDesc* m_pParts = nullptr;
};
