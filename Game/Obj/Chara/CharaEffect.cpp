// The character's effect wrappers over the effect controller: creation with its limits, the emblem in
// effect names, and the transform a cut-in overrides for its length.
#include "Engine/Effect/EffectCtrl.h"
#include "Game/Global/Progress.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Chara/CharaEffectStart.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::uint32_t kAttrShowHidden = 1u << 16;
// Trigger 3's effects play once each time their trigger starts.
constexpr std::int32_t kOneShotTrigger = 3;
constexpr float kDegToRad = kTwoPi / 360.0f;

// The characters a cut-in hides: kind 0 position, 1 rotation, 2 scale, set to zero.
struct CutinTransformRow {
    // Also the index into m_cutinSaved, so the values must stay 0 to 2 in step with
    // RestoreCutinTransform.
    std::int32_t kind;
    std::int32_t chara;
    std::int32_t cutin;
};
constexpr CutinTransformRow kCutinTransforms[] = {{2, 0, 40}, {0, 5, 40}, {1, 5, 40}, {2, 5, 40}};

} // namespace

// Returns -1 when the effect is withheld, the same value that marks an empty slot in
// m_attachEffectHandle.
EffectHandle CActCharacter::CreateEffect(EffectRequest& request) {
    // A hidden enemy or boss shows none unless its attribute asks for it.
    if (m_charaId >= 70 && !IsDrawEnable() && (m_attrFlags & kAttrShowHidden) == 0) {
        return -1;
    }
    return StartCharaEffect(request, m_actKind, m_actNo);
}

// Forgets the old handles without stopping their effects, so loops still running have to be
// stopped through StopAttachEffects beforehand.
void CActCharacter::LoadAttachEffects() {
    for (AttachEffectRecord& r : m_attachEffects) {
        r = AttachEffectRecord{};
    }
    std::fill(std::begin(m_attachEffectHandle), std::end(m_attachEffectHandle), -1);
    m_attachEffectNum = ReadResidentAttachEffects(m_charaId, m_attachEffects, kCharaAttachEffectCount);
}

void CActCharacter::StartAttachEffects(std::int32_t trigger) {
    for (std::int32_t i = 0; i < m_attachEffectNum; ++i) {
        const AttachEffectRecord& r = m_attachEffects[i];
        // A slot that already holds a handle is skipped, so repeating a trigger does not stack
        // loops. A creation that returned -1 leaves the slot empty and is tried again next time.
        if (r.trigger != trigger || m_attachEffectHandle[i] != -1) {
            continue;
        }
        EffectRequest request;
        InitEffectParam(&request, 1);
        std::snprintf(request.name, sizeof(request.name), "%s", r.name);
        request.loop = trigger != kOneShotTrigger ? 1 : 0;
        request.keepOwner = 1;
        request.life = -1.0f;
        request.layerMask = 0;
        request.owner = this;
        request.part = GetBodyPart();
        // A negative joint index falls back to joint 0.
        request.joint = std::max(0, GetJointIndexByName(request.part, r.joint));
        request.follow = 1;
        for (int k = 0; k < 3; ++k) {
            // Record offsets are in hundredths and rotations in degrees: 150 becomes 1.5, and 90
            // becomes about 1.571.
            request.position[k] = r.offset[k] * 0.01f;
            request.rotation[k] = r.rotation[k] * kDegToRad;
            request.scale[k] = 1.0f;
        }
        const EffectHandle handle = CreateEffect(request);
        // One-shot handles are not kept, so the slot stays free for the next start and
        // StopAttachEffects leaves these effects to end by themselves.
        if (trigger != kOneShotTrigger) {
            m_attachEffectHandle[i] = handle;
        }
    }
}

// A trigger of -1 stops the loops of all triggers. Handles are cleared even when there is no
// effect controller.
void CActCharacter::StopAttachEffects(std::int32_t trigger) {
    CEffectCtrl* effects = CEffectCtrl::GetActive();
    for (std::int32_t i = 0; i < m_attachEffectNum; ++i) {
        EffectHandle& handle = m_attachEffectHandle[i];
        if ((trigger != -1 && m_attachEffects[i].trigger != trigger) || handle < 0) {
            continue;
        }
        if (effects != nullptr) {
            // The loop ends with its last particles.
            effects->StopEffect(handle, false);
        }
        handle = -1;
    }
}

// Replaces the first "embxx" with the character's emblem number in at least two digits: with
// emblem 7, "a_embxx_b" becomes "a_emb07_b". Names without it are copied, and snprintf cuts either
// result to the buffer size.
void CActCharacter::MakeEmblemName(const char* name, char* out, std::size_t size) const {
    const char* at = std::strstr(name, "embxx");
    if (at == nullptr) {
        std::snprintf(out, size, "%s", name);
        return;
    }
    const std::int32_t emblem = CGameCom::GetCharaSubGroup(m_charaId, true, 1);
    std::snprintf(out, size, "%.*semb%02d%s", static_cast<int>(at - name), name, emblem, at + 5);
}

void CActCharacter::ApplyCutinTransform(std::int32_t cutin) {
    for (const CutinTransformRow& row : kCutinTransforms) {
        if (row.chara != m_charaId || row.cutin != cutin) {
            continue;
        }
        CutinSaved& saved = m_cutinSaved[row.kind];
        // A kind already overridden is left alone; saving again would store the zero as the value
        // to restore.
        if (saved.cutin != -1) {
            continue;
        }
        saved.cutin = cutin;
        // Saved before the setter below overwrites the live value.
        saved.value = row.kind == 0 ? m_vPos : row.kind == 1 ? m_vRot : m_vScale;
        const Vector4 zero{};
        if (row.kind == 0) {
            SetPos(zero);
        } else if (row.kind == 1) {
            SetRot(zero);
        } else {
            SetScale(zero);
        }
    }
}

// Gives back whatever was saved, whichever cut-in set it. Kinds without a saved value are not
// touched, so movement made there meanwhile survives.
void CActCharacter::RestoreCutinTransform() {
    for (std::int32_t kind = 0; kind < 3; ++kind) {
        CutinSaved& saved = m_cutinSaved[kind];
        if (saved.cutin == -1) {
            continue;
        }
        if (kind == 0) {
            SetPos(saved.value);
        } else if (kind == 1) {
            SetRot(saved.value);
        } else {
            SetScale(saved.value);
        }
        saved = CutinSaved{};
    }
}
