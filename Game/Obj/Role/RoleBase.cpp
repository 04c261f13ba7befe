/*
 * Holds the role's cast link and the shared routing of a motion kind to its part, which plays only
 * on a built part but returns the part index either way.
 */
#include "Game/Obj/Role/RoleBase.h"

#include "Game/Obj/Cast/Cast.h"

std::int32_t CRoleBase::Reset() {
    m_pCast = nullptr;
    m_iMode = 0;
    return 0;
}

std::int32_t CRoleBase::PlayAnim(std::int32_t, const CastAnimPlay*) {
    return 0;
}

std::int32_t CRoleBase::PlayAnimOnBuiltPart(std::int32_t motionKind, const CastAnimPlay* play,
                                            const std::uint8_t* built, std::int32_t partCount) {
    const std::int32_t part = GetMotionPart(motionKind);
    if (part >= 0 && part < partCount && built[part] != 0 && m_pCast != nullptr && play != nullptr) {
        m_pCast->PlayAnim(part, *play);
    }
    return part;
}
