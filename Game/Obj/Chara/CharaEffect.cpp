// The character's effect wrappers over the effect controller: creation with its limits, the emblem in
// effect names, and the transform a cut-in overrides for its length.
#include "Engine/Effect/EffectCtrl.h"
#include "Game/Global/Progress.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Chara/CharaEffectStart.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr std::uint32_t kAttrShowHidden = 1u << 16;

// The characters a cut-in hides: kind 0 position, 1 rotation, 2 scale, set to zero.
struct CutinTransformRow {
    std::int32_t kind;
    std::int32_t chara;
    std::int32_t cutin;
};
constexpr CutinTransformRow kCutinTransforms[] = {{2, 0, 40}, {0, 5, 40}, {1, 5, 40}, {2, 5, 40}};

} // namespace

EffectHandle CActCharacter::CreateEffect(EffectRequest& request) {
    // A hidden enemy or boss shows none unless its attribute asks for it.
    if (m_charaId >= 70 && !IsDrawEnable() && (m_attrFlags & kAttrShowHidden) == 0) {
        return -1;
    }
    return StartCharaEffect(request, m_actKind, m_actNo);
}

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
        if (saved.cutin != -1) {
            continue;
        }
        saved.cutin = cutin;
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
