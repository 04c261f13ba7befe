// The player's costume events: the costume record and break levels that the body motion names at its
// frames, and the break a hit asked for, played once the hit reactions are over as the break reaction
// (13, 46) facing the camera, with cloth fragments.
#include "Engine/Effect/EffectCtrl.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Global/AccessoryMeshTable.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/Progress.h"
#include "Game/Obj/ActCast/ActVec.h"
#include "Game/Obj/Chara/CharaEffectStart.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/Role/RoleRules.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "Source_Dx11/System/StrCrc.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

using namespace actvec;

namespace {

// One costume event of the motion-action record (16 bytes).
constexpr std::uint32_t kCostumeEventSize = 16;
// Bit 4 (value 16) of the game work's option flags. PlayableDamage.cpp defines the same bit for
// itself, so the two must change together.
constexpr std::uint32_t kOptionCostumeDamage = 1u << 4;
constexpr float kBreakReactTime = 40.0f;

// Decoded from bytes 4 to 15 of a record; the first four bytes are not read. The meaning of
// `value` follows the kind: a costume set for 0, a break level for 1, unused for 2.
struct CostumeEvent {
    std::int32_t kind = 0; // 0 costume record, 1 break, 2 full break
    float frame = 0.0f;
    std::int32_t value = 0;
};

// A false return is what ends the caller's loop, so a missing list and an index past the count
// look the same: no more events. `out` is untouched then.
bool ReadCostumeEvent(const sAnimVarRecord& record, std::uint32_t i, CostumeEvent* out) {
    const CountedArray& list = record.array[kMotListCostume];
    if (list.data == nullptr || i >= list.count) {
        return false;
    }
    const std::uint8_t* at = list.data + static_cast<std::size_t>(i) * kCostumeEventSize;
    // Copied bytewise because the list is raw bytes with no promised alignment. Event 2 starts at
    // byte 32, so its kind is read from byte 36.
    std::memcpy(&out->kind, at + 4, 4);
    std::memcpy(&out->frame, at + 8, 4);
    std::memcpy(&out->value, at + 12, 4);
    return true;
}

} // namespace

// Returns how many of the two showers started, 0 to 2. Each request passes through this class's
// CreateEffect, so the break level at the time of the call decides whether cloth may fly at all.
std::int32_t CActPlayable::RequestClothFragments(float thoraxScale, float hipsScale) {
    std::int32_t started = 0;
    for (const auto& [joint, scale] : {std::pair{"thorax", thoraxScale}, std::pair{"hips", hipsScale}}) {
        EffectRequest request;
        std::snprintf(request.name, sizeof request.name, "%s", kClothFragEffect);
        request.kind = 1;
        request.owner = this;
        request.part = GetBodyPart();
        request.joint = GetJointIndexByName(GetBodyPart(), joint);
        request.scale[0] = request.scale[1] = request.scale[2] = scale;
        if (request.joint >= 0 && CreateEffect(request) >= 0) {
            ++started;
        }
    }
    return started;
}

// Edits the caller's request in place before the base class starts it. A result of -1 means the
// cloth was refused and nothing was started.
EffectHandle CActPlayable::CreateEffect(EffectRequest& request) {
    constexpr std::uint32_t kClothHash = CalcStrCrc(kClothFragEffect);
    // The name is compared only when no id is set; a request with another id is not cloth,
    // whatever its name says.
    const bool cloth =
        request.id == kClothHash || (request.id == 0 && std::strcmp(request.name, kClothFragEffect) == 0);
    if (cloth) {
        // A costume torn to its last partial level sheds no more, but for a table performance that
        // tears it in view.
        const std::int32_t level = GetCosBreakLevel();
        // The exception holds at level 3 exactly. At level 4 cloth is refused even in an event,
        // and script action 45 is still outside the range.
        const bool performance = level == 3 && IsEventCamera() && m_actKind == kActScript && m_actNo > 45;
        if (level >= 3 && !performance) {
            return -1;
        }
        // Costume numbers repeat every 290, so 344 is treated as 54 and gets the alternative
        // effect as well.
        const std::int32_t costume = m_Role.GetCurrentCostume() % 290;
        if (costume == 54 || costume == 55) {
            request.id = CalcStrCrc(kClothFragEffectAlt);
            std::snprintf(request.name, sizeof request.name, "%s", kClothFragEffectAlt);
        }
        Vyxlib::CTexture* pack = nullptr;
        std::int32_t index = 0;
        if (m_Role.FindBodyTexture("cloth_fragment", &pack, &index)) {
            SetClothFragEffect(request, pack, index);
        }
    }
    // Applies to every effect started during this script action, cloth or not.
    if (m_actKind == kActScript && m_actNo == 7) {
        request.layerMask = 2;
        // Draw group 2 is what the transformation's end stops.
        request.group = 2;
    }
    return CActCharacter::CreateEffect(request);
}

// Runs the motion's own events first, then the break that Damage left in m_CosBreakPending and
// m_CosBreakLevelShown. An event that raises the break level can therefore make the pending one
// void in the same call.
void CActPlayable::UpdateMotionEvent() {
    const bool optionOn = (GetGameWork().optionFlags & kOptionCostumeDamage) != 0;
    // With the option off, a level break still plays under an event camera, while a full break
    // does not play anywhere.
    const bool blockValue = !optionOn && !IsEventCamera();
    const bool blockFull = !optionOn;
    if (m_pMotionAction != nullptr) {
        CostumeEvent event;
        for (std::uint32_t i = 0; ReadCostumeEvent(*m_pMotionAction, i, &event); ++i) {
            if (!ReachedFrame(event.frame)) {
                continue;
            }
            switch (event.kind) {
            case 0:
                if (event.value == 0 || event.value == 1) {
                    m_Role.SetCostumeSet(event.value);
                }
                break;
            case 1:
                ApplyCostumeEventBreak(event.value, blockValue);
                break;
            case 2:
                if (!blockFull) {
                    m_Role.ResetCosBreak();
                    // The cloth is asked for before the new level is set, since CreateEffect
                    // refuses it once the level reads 4.
                    RequestClothFragments(1.0f);
                    SetCosBreak(4);
                }
                break;
            default:
                // An unknown kind does nothing.
                break;
            }
        }
    }
    // The break waits until neither running nor requested hit stop is left; the flag stays set
    // meanwhile, so it is tried again at the next call.
    if (m_CosBreakPending != 0 && m_hitStopTime + m_hitStopRequest <= 0.0f) {
        const std::int32_t level = m_CosBreakLevelShown;
        // Must come before SetCosBreak below, which would make the comparison with the current
        // level fail. Only a full break of a body not driven by the pad counts.
        if (level == 4 && level > GetCosBreakLevel() && !IsPadBrain()) {
            CGameCom::CountProgress(ProgressCounter::kCostumeBreak);
        }
        if (level > GetCosBreakLevel() && m_Role.CanCosBreak(level, true)) {
            RequestClothFragments(0.6f);
            SetCosBreak(level);
            ResetVelocity();
            m_CosBreakReactTime = kBreakReactTime;
            SetAction(kActDamage, 46);
            FaceTheCamera();
        }
        // Cleared even when the level was not higher or the role refused it, so a refused break is
        // dropped and not retried.
        m_CosBreakPending = 0;
    }
}

void CActPlayable::ApplyCostumeEventBreak(std::int32_t value, bool blocked) {
    if (blocked) {
        // Character 13 takes the event's level even when blocked, and takes it unadjusted by wear.
        if (m_charaId == 13) {
            m_Role.ResetCosBreak();
            SetCosBreak(value);
        }
        return;
    }
    std::int32_t level = value;
    if (value < 3) {
        const float rate = GetCostumeHpRate();
        if (m_battleStyle == 3 || m_battleStyle == 4) {
            level = 3;
        } else if (rate <= 0.330001026f) {
            level = 2;
        } else if (rate <= 0.66000104f) {
            level = 1;
        }
    }
    m_Role.ResetCosBreak();
    SetCosBreak(level);
}

void CActPlayable::FaceTheCamera() {
    const CCameraCtrl* control = CCameraCtrl::GetActive();
    if (control == nullptr || control->m_pCamera == nullptr) {
        return;
    }
    Vector4 eye;
    control->m_pCamera->GetEye(&eye, false);
    const Vector4 d = Sub3(eye, m_vPos);
    // With the camera straight above or below there is no heading to take, so the old rotation
    // stays.
    if (d.x * d.x + d.z * d.z < 1e-8f) {
        return;
    }
    // Yaw 0 faces +Z: a camera at +X gives atan2(1, 0), a quarter turn. Pitch and roll are set to
    // zero.
    SetRotation({0.0f, std::atan2(d.x, d.z), 0.0f, 0.0f});
}

void CActPlayable::RefreshCostumeMeshes() {
    // The costume pieces of both part sets: every built piece shows, with its listed meshes only when
    // the table gives it a list (indices outside the model are skipped by the cast).
    const std::int32_t chara = m_Role.GetCharaId();
    // The first part numbers of the two sets. Piece k uses the same mesh list in both, as parts 9
    // + k and 26 + k.
    for (const std::int32_t first : {9, 26}) {
        for (std::int32_t k = 0; k < kAccessoryMeshPieces; ++k) {
            const std::int32_t part = first + k;
            if (!m_Role.IsPartBuilt(part)) {
                continue;
            }
            SetPartsVisible(part, true);
            const CastParts* record = GetPartsRecord(part);
            const std::int32_t meshes =
                record != nullptr && record->model != nullptr ? static_cast<std::int32_t>(record->model->GetObjectCount()) : 0;
            std::array<std::int16_t, 8> list{};
            const bool custom = GetAccessoryMeshList(chara, k, &list);
            for (std::int32_t m = 0; m < meshes; ++m) {
                // A listed piece is hidden whole here, then its listed meshes are shown again
                // below. Negative entries are unused slots.
                SetMeshVisible(part, m, !custom);
            }
            if (custom) {
                for (const std::int16_t m : list) {
                    if (m >= 0) {
                        SetMeshVisible(part, m, true);
                    }
                }
            }
        }
    }
    m_Role.SetupCostumeParts(true);
    m_PartsRefreshReq = 0;
}
