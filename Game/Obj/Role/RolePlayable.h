#pragma once
// The playable characters' role: 44 parts, two model sets of 17 part kinds (bodies of both forms, bra,
// lingerie, face, three hair parts, seven weapons, the effect joint) and ten accessories, built from the
// character's dress by fixed file arithmetic, hung on the body's joints, shown by the mesh tags of the
// current form, mode and costume-break state. Setters store pending values that Update applies.

#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Obj/Role/RoleBase.h"
#include "Game/Obj/Role/RoleChains.h"
#include "Game/Obj/Role/RoleRules.h"

#include <cstdint>
#include <initializer_list>

struct stCreateParts;
namespace Vyxlib {
class CTexture;
}

// What the role asks of its character's action; the character classes implement it.
class IPlayableRoleOwner {
public:
    virtual ~IPlayableRoleOwner() = default;
    // The action test: category and number, -1 for any number of the category.
    virtual bool IsAction(std::int32_t category, std::int32_t number) const = 0;
    virtual std::int32_t GetActionNumber() const = 0;
};

class CRolePlayable : public CRoleBase {
public:
    std::int32_t Reset() override;
    void Release() override { m_pPhysics = nullptr; }
    void Update() override;
    void SetMode(std::int32_t mode) override { m_iPendingMode = mode; }
    std::int32_t PlayAnim(std::int32_t motionKind, const CastAnimPlay* play) override;
    std::int32_t GetBodyPart() const override { return GetMotionPart(0); }
    std::int32_t GetMotionPart(std::int32_t motionKind) const override;
    std::int32_t GetPartsNum() const override { return kRolePlayablePartsNum; }
    std::int32_t GetMode() const override { return m_iMode; }

    // Render worker, before the character's parts draw: (the accessory effect value, the scene look's
    // glare rate for characters, 0, 0) into the character shader constant. Both are draw-side values:
    // the role's Update runs in its owner's sync step, the look's settings reach the draw copy there.
    virtual void SetShaderParam() const;
    // Bytes of the buffer Create needs for this character and dress (the saved dress when null): the
    // cast block and every part Create builds, sized by the same plan.
    virtual std::int64_t CalcBufferSize(std::int32_t id, const CharaDressData* dress, bool skipSet0);
    // Builds the cast in `buffer` (size bytes, 16-aligned). A part that does not fit in what is left is
    // skipped with a debug line. False without a cast or buffer.
    virtual bool Create(std::int32_t id, void* buffer, std::int64_t size, std::int32_t form,
                        std::int32_t mode, const CharaDressData* dress, std::int32_t special, bool skipSet0);
    virtual void SetForm(std::int32_t form) { m_iPendingForm = form; }
    virtual void StopAnim(std::int32_t motionKind);
    virtual float GetBlendFrame(std::int32_t motionKind, std::int32_t index) const;
    virtual void SetBlendFrame(std::int32_t motionKind, std::int32_t index, float frame);
    virtual std::int32_t GetMotionPartFor(std::int32_t motionKind, std::int32_t mode, std::int32_t form,
                                          bool faceChange) const;
    virtual std::int32_t GetAccessoryPart(std::int32_t slot) const { return slot + kRoleAccessoryPart; }
    virtual const AccessorySlot* GetAccessory(std::int32_t slot) const;
    virtual void GetDress(CharaDressData* out) const;
    virtual void ApplyMode();
    virtual void ApplyForm();
    virtual void SavePartsVisible();
    virtual void SetupCostumeParts(bool eventTags);
    virtual void AttachParts();
    virtual bool IsJointScaleTarget(std::int32_t part, std::int32_t joint) const;
    virtual std::int32_t GetBaseFile(std::int32_t set, std::int32_t id) const;
    virtual std::int32_t GetPartIndex(std::int32_t motionKind, std::int32_t partKind,
                                      std::int32_t mode) const;
    virtual std::int32_t GetPartIndexByMode(std::int32_t partKind, std::int32_t motionKind,
                                            std::int32_t mode) const;
    virtual std::int32_t GetPartSet(std::int32_t motionKind, std::int32_t mode) const;
    virtual void CheckEffectAccessory();
    virtual std::int32_t AdjustCosBreak(std::int32_t level) const;
    virtual bool UsesJointSub() const { return true; }
    // The texture redirects of both sets (set 0 only with its face built); a face change that is on
    // is applied again over them.
    virtual void SetupMaterials();
    // Character 16's weapons 0 and 2 take the hair colour of the current form.
    virtual void SetupWeaponHair();
    // A texture by name in the body file of the current form's costume (set 0's in modes 0 and 2, else
    // set 1's): its texture array and index; false when the file is not built or has no such name.
    virtual bool FindBodyTexture(const char* name, Vyxlib::CTexture** outPack, std::int32_t* outIndex) const;
    // On: the second face texture ("change_EE") of characters 5, 10, 15 and 21 on both faces. Off: the
    // faces' swaps cleared and the redirects made again.
    void SetChangeFace(bool on);
    bool IsFaceChange() const { return m_bFaceChange != 0; }

    // Costume breaks.
    bool SetCosBreak(std::int32_t level, bool check);
    bool SetCosBreakLevel(std::int32_t level);
    void ResetCosBreak();
    void SetCosBreakByCostume();
    bool CanCosBreak(std::int32_t level, bool check) const;
    void UpdateCostume();
    // The weapon meshes' "CHG0"/"CHG1" switch, applied by the next Update.
    void SetChange(bool on) { m_iPendingChange = on ? 1 : 2; }
    void ApplyChange();

    // Accessories: the slot's record and its offset (hundredths), rotation (whole degrees) and scale
    // (percent), each added to the item's own defaults; with re-attach a changed joint re-hangs the
    // parts and a changed attach kind recomputes the visibility.
    void SetAccessory(const AccessorySlot& record, std::int32_t slot, bool reattach);
    void SetAccessoryOffset(float x, float y, float z, std::int32_t slot);
    void SetAccessoryRot(float x, float y, float z, std::int32_t slot);
    void SetAccessoryScale(float x, float y, float z, std::int32_t slot);
    // Each built accessory whose file has motions loops its first one.
    void StartPartsAnim();
    // The character's saved dress from the game work becomes the role's (its resource ids with it);
    // the parts change at the next build.
    void LoadCharaRecord() { PrepareDress(m_iCharaId, nullptr); }

    static bool IsSpecialFormChara(std::int32_t id);
    std::int32_t GetFormSpecialPart() const;
    std::int32_t GetCostume(std::int32_t form) const { return m_Dress.costume[form == 1 ? 1 : 0]; }
    std::int32_t GetCurrentCostume() const { return GetCostume(m_iForm); }
    bool IsPartBuilt(std::int32_t part) const {
        return part >= 0 && part < kRolePlayablePartsNum && m_PartExists[part] != 0;
    }
    std::int32_t GetForm() const { return m_iForm; }
    std::int32_t GetCharaId() const { return m_iCharaId; }
    std::int32_t GetBreakState() const { return m_iBreakState; }
    // The hair part the physics builds its hair chain for (the dress's first hair style).
    std::int32_t GetHairValue() const { return m_Dress.hairstyle[0]; }
    float GetAccessoryEffect() const { return m_fAccessoryEffect; }
    const CharaResID& GetResID() const { return m_ResId; }

    // Set by the owner.
    void SetOwner(IPlayableRoleOwner* owner) { m_pOwner = owner; }
    void SetPhysics(IRoleChains* physics) { m_pPhysics = physics; }
    void SetNoSwimsuitBlend(bool on) { m_bNoSwimsuitBlend = on ? 1 : 0; }
    bool IsSpecial() const { return m_bSpecial != 0; }
    void SetForceForm1(bool on) { m_bForceForm1 = on ? 1 : 0; }
    void SetJointOverride(bool on) { m_bJointOverride = on ? 1 : 0; }

    static constexpr std::int32_t kRolePlayablePartsNum = kRolePlayableParts;

    // What the player character keeps on its role beside the dress: the wetness (1.0 wet), the costume
    // set selector (-1 the dress's own), the event-view flag, the player flag, the mode-2 flag and the
    // hold value (1 charge shown, 2 let go).
    void SetWetRate(float rate) { m_fWetRate = rate; }
    float GetWetRate() const { return m_fWetRate; }
    void SetCostumeSet(std::int32_t set) { m_iCostumeSet = set; }
    std::int32_t GetCostumeSet() const { return m_iCostumeSet; }
    void SetEventView(bool on) { m_bEventView = on ? 1 : 0; }
    bool IsEventView() const { return m_bEventView != 0; }
    void SetPlayerFlag(bool on) { m_bPlayerFlag = on ? 1 : 0; }
    bool IsPlayerFlag() const { return m_bPlayerFlag != 0; }
    void SetMode2(bool on) { m_bMode2 = on ? 1 : 0; }
    bool IsMode2() const { return m_bMode2 != 0; }
    void SetHoldValue(std::int32_t value) { m_iHoldValue = value; }
    std::int32_t GetHoldValue() const { return m_iHoldValue; }

protected:
    // What one part is built from: its file, model index and create block; ok false for no part.
    struct PartPlan {
        bool ok = false;
        std::int32_t file = -1;
        std::int32_t model = 0;
    };
    PartPlan PlanPart(std::int32_t set, std::int32_t kind, stCreateParts* create) const;
    PartPlan PlanAccessory(std::int32_t slot, stCreateParts* create) const;
    void PrepareDress(std::int32_t id, const CharaDressData* dress);
    std::int32_t AutoForm() const;
    void HideFaceMeshes();
    void ApplyWeaponTable(std::int32_t set);
    void ApplyJointProportions();
    // Characters 2, 28 and 12 with the joint override: their feet or hands scaled by the action.
    void ApplyJointScaleOverrides();
    // The owner's action: category 15 with a number above 45, or one of the listed ones of category 15.
    bool IsHighAction() const;
    bool IsAnyAction(std::initializer_list<std::int32_t> numbers) const;
    // Create's choice of the special flag when the owner leaves it to the role.
    bool AutoSpecial() const;
    // The item's default offset and rotation (degrees); zero without an item record.
    static void ItemDefaults(std::int32_t item, float offset[3], float rotation[3]);
    bool ThirdHair() const { return m_Dress.hairstyle[2] != -1; }
    void SetupMaterialsOfSet(std::int32_t set);
    // Slots "hair00_EE" and "hair00_nml_EE" of the file on the part take the colour's pair of the base
    // file, and the part's highlight fields the character and colour; false for no part or colour.
    bool RedirectHair(std::int32_t part, std::int32_t slotFile, std::int32_t colour, std::int32_t baseFile);
    // The set's face texture file (by the skin) and hair model file k of CharaResID.
    std::int32_t FaceTextureFile(std::int32_t set) const;
    std::int32_t HairFile(std::int32_t set, std::int32_t k) const;
    // The faces of both sets draw with the face shaders.
    void ReplaceFaceShaderTags();
    // How a switch carries a motion kind's motion from its old part to its new one.
    struct MotionCarry {
        float interpolate;
        float frame;
        bool stopOld;
        bool play;       // play the old part's motion on the new part
        bool visibility; // the visibility animation likewise
    };
    // The motion (or, when the old part plays none, a stop), the visibility animation when asked and
    // the root-motion tracker's state.
    void CarryMotion(std::int32_t oldPart, std::int32_t newPart, const MotionCarry& carry);

    std::uint8_t m_PartExists[kRolePlayableParts] = {};
    std::uint8_t m_SavedVisible[kRoleMotionKinds] = {};
    std::uint8_t m_bFaceChange = 0;
    std::uint8_t m_bJointOverride = 0;
    std::uint8_t m_bSpecial = 0;
    std::int32_t m_iCharaId = 0;
    std::int32_t m_iForm = 0;
    std::int32_t m_iBreakState = 0;
    CharaDressData m_Dress{};
    CharaResID m_ResId{};
    float m_fAccessoryEffect = 0.0f;
    std::int32_t m_iPendingForm = 0;
    std::int32_t m_iPendingMode = 0;
    std::int32_t m_iPendingBreak = 0;
    std::int32_t m_iPendingChange = 0;
    std::int32_t m_iBreakDelay = 0;
    std::uint8_t m_bForceForm1 = 0;
    std::uint8_t m_bNoSwimsuitBlend = 0;
    IPlayableRoleOwner* m_pOwner = nullptr;
    IRoleChains* m_pPhysics = nullptr;
    float m_fWetRate = 0.0f;
    std::int32_t m_iCostumeSet = -1;
    std::uint8_t m_bEventView = 0;
    std::uint8_t m_bPlayerFlag = 0;
    std::uint8_t m_bMode2 = 0;
    std::int32_t m_iHoldValue = 0;
};

// The beach menu's role: the visibility pass takes the event variants.
class CRoleBeachPlayable : public CRolePlayable {
public:
    void SetupCostumeParts(bool) override { CRolePlayable::SetupCostumeParts(false); }
};
