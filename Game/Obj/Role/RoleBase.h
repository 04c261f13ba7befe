#pragma once
// The appearance definition beside a cast: which model files its parts come from and which meshes
// show, and the routing of logical motion kinds to parts. A role owns no memory: the owner holds the
// cast and its buffer, the resource layer the models. It runs on the owner's update (the update worker
// or a cast job) and in the owner's set-up; it holds no lock.

#include <cstdint>

class CCast;
struct CastAnimPlay;

class CRoleBase {
public:
    CRoleBase() = default;
    virtual ~CRoleBase() = default;
    CRoleBase(const CRoleBase&) = delete;
    CRoleBase& operator=(const CRoleBase&) = delete;

    // Clears the cast link and the mode.
    virtual std::int32_t Reset();
    virtual void Release() {}
    // Applies pending changes once a frame.
    virtual void Update() {}
    virtual void SetMode(std::int32_t mode) { m_iMode = mode; }
    // The cast's PlayAnim on the part of the motion kind when it exists; otherwise the part index.
    virtual std::int32_t PlayAnim(std::int32_t motionKind, const CastAnimPlay* play);
    virtual CCast* GetCast() const { return m_pCast; }
    virtual std::int32_t GetBodyPart() const { return 0; }
    virtual std::int32_t GetMotionPart(std::int32_t) const { return 0; }
    virtual std::int32_t GetPartsNum() const { return 1; }
    virtual std::int32_t GetMode() const { return 0; }

    // The owner links its cast before Create.
    void SetCast(CCast* cast) { m_pCast = cast; }

protected:
    // The shared body of the playable and common-enemy roles: PlayAnim on the motion kind's part when
    // the role built it.
    std::int32_t PlayAnimOnBuiltPart(std::int32_t motionKind, const CastAnimPlay* play,
                                     const std::uint8_t* built, std::int32_t partCount);

    CCast* m_pCast = nullptr;
    std::int32_t m_iMode = 0;
};
