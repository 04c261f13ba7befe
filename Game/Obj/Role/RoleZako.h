#pragma once
// The common enemies' role (kinds 70..94): four parts (two alternative bodies and, for kinds 82 and
// 83, a second pair), colour variants by texture redirect, random mesh variants per kind, a random
// size, and a variant switch that for kind 83 is a transformation.

#include "Game/Obj/Role/RoleBase.h"

#include <cstdint>

struct stCreateParts;

// What the role asks of its enemy character; the enemy classes implement it.
class IZakoRoleOwner {
public:
    virtual ~IZakoRoleOwner() = default;
    // Kind 82 shows its second pair of parts until it has transformed.
    virtual bool IsTransformed() const = 0;
    // Kind 83's transformation starts (the character's transform operation, its transform flag set).
    virtual void StartTransform() = 0;
    // The transformed parts show: the damage reaction of the transformation and full vitality.
    virtual void FinishTransform() = 0;
};

class CRoleZako : public CRoleBase {
public:
    static constexpr std::int32_t kZakoParts = 4;

    std::int32_t Reset() override;
    void Update() override;
    void SetMode(std::int32_t bodyIndex) override { m_iPendingBody = bodyIndex; }
    std::int32_t PlayAnim(std::int32_t motionKind, const CastAnimPlay* play) override;
    std::int32_t GetBodyPart() const override { return GetMotionPart(0); }
    std::int32_t GetMotionPart(std::int32_t motionKind) const override;
    std::int32_t GetPartsNum() const override { return kZakoParts; }

    // The cast block and each part Create builds, each from its own file's first model.
    virtual std::int64_t CalcBufferSize(std::int32_t kind);
    // Builds the cast in `buffer`; a part that does not fit what is left is skipped with a debug line.
    virtual bool Create(std::int32_t kind, void* buffer, std::int64_t size);
    virtual std::int32_t GetMotionCount(std::int32_t kind) const;
    virtual void ApplyBodyIndex();

    void SetupMaterials();
    void RandomizeMeshes();
    void SetupTypeParts();
    void ApplyCostume();
    void UpdatePartsVisible();
    // A texture of the current body's file by name: its pack and its index there. Kind 82 looks in its
    // second pair's file until it has transformed.
    bool FindTexture(const char* name, std::int32_t* pack, std::int32_t* index) const;

    void SetOwner(IZakoRoleOwner* owner) { m_pOwner = owner; }
    void SetColorVariant(std::int32_t variant) { m_iColorVariant = variant; }
    void SetPendingVariant(std::int32_t variant) { m_iPendingVariant = variant; }
    std::int32_t GetVariant() const { return m_iVariant; }
    std::int32_t GetKind() const { return m_iKind; }
    bool IsPartBuilt(std::int32_t part) const {
        return part >= 0 && part < kZakoParts && m_PartExists[part] != 0;
    }
    std::int32_t GetTransformCount() const { return m_iTransforms; }

    // The costume: -1 after a reset, 0 intact, 1 torn. The costume step (in Update) makes the
    // current state follow the requested one.
    std::int32_t GetCostumeState() const { return m_iCostumeState; }
    std::int32_t GetRequestedCostumeState() const { return m_iCostumeRequest; }
    void RequestCostumeState(std::int32_t state) { m_iCostumeRequest = state; }
    // The variant the owner asked for (0 while none was set).
    std::int32_t GetCostumeVariant() const { return m_iPendingVariant < 0 ? 0 : m_iPendingVariant; }
    void SetAltTexture(bool on) { m_uAltTexture = on ? 1u : 0u; }
    bool IsAltTexture() const { return m_uAltTexture != 0; }
    void StepCostumeState();

private:
    bool PlanPart(std::int32_t kind, std::int32_t part, stCreateParts* create) const;
    void ShowMesh(std::int32_t part, std::int32_t mesh, bool visible);
    std::int32_t RandomBelow(std::int32_t n);

    std::uint8_t m_PartExists[kZakoParts] = {};
    std::int32_t m_iVariant = -1;
    std::int32_t m_iKind = 0;
    std::int32_t m_iColorVariant = 0;
    std::int32_t m_iPendingBody = 0;
    std::int32_t m_iPendingVariant = -1;
    std::int32_t m_iTransforms = 0;
    std::int32_t m_iCostumeState = -1;
    std::int32_t m_iCostumeRequest = -1;
    std::uint32_t m_uAltTexture = 0;
    // The role's own draws: the body is built on the loader while the update side draws the stage's.
    std::uint32_t m_randState = 1;
    IZakoRoleOwner* m_pOwner = nullptr;
};
