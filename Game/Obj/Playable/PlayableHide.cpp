// The player's accessories hidden by the motion's hide window, and the effect stops around the effect
// system's reloads. Run on the character's cast update job, except StopInochiEffect (the action scene,
// between rounds).
#include "Engine/Effect/EffectCtrl.h"
#include "Game/Obj/Playable/ActPlayable.h"

namespace {

// The hide window of kind 1; kind 0 (bit 16) hides only the attached effects, in the character's step.
constexpr std::uint32_t kAttrHideAccessories = 1u << 17;
constexpr std::int32_t kGlowChara = 14;

} // namespace

bool IsAccessoryWornInForm(std::int32_t attach, std::int32_t form) {
    return !((attach == 0 && form == 1) || (attach == 1 && form == 0));
}

void CActPlayable::UpdateAttrFlags() {
    const std::uint32_t before = m_attrFlags;
    CActCharacter::UpdateAttrFlags();
    const bool was = (before & kAttrHideAccessories) != 0;
    const bool now = (m_attrFlags & kAttrHideAccessories) != 0;
    if (was == now) {
        return;
    }
    for (std::int32_t slot = 0; slot < kAccessorySlotCount; ++slot) {
        const std::int32_t part = m_Role.GetAccessoryPart(slot);
        if (now) {
            SetPartsVisible(part, false);
            continue;
        }
        // Back out of the window each accessory shows as its record wears it.
        const AccessorySlot* record = m_Role.GetAccessory(slot);
        SetPartsVisible(part, IsAccessoryWornInForm(record != nullptr ? record->attach : 2, m_Role.GetForm()));
    }
}

void CActPlayable::StopEffects() {
    // Handle 0 is a live effect too.
    if (m_charaId == kGlowChara && m_GaugeEffectHandle >= 0) {
        if (CEffectCtrl* effects = CEffectCtrl::GetActive(); effects != nullptr) {
            effects->StopEffect(m_GaugeEffectHandle, true);
        }
        m_GaugeEffectHandle = -1;
    }
    CActCharacter::StopEffects();
}

void CActPlayable::MoveEffectGroup(std::int32_t from, std::int32_t to) {
    // The character's move covers the attached effects; the charge glow is the player's own.
    CActCharacter::MoveEffectGroup(from, to);
    if (m_charaId != kGlowChara || m_GaugeEffectHandle < 0) {
        return;
    }
    if (CEffectCtrl* effects = CEffectCtrl::GetActive(); effects != nullptr) {
        const EffectHandle glow = m_GaugeEffectHandle;
        effects->MoveGroup(&glow, 1, from, to);
    }
}

void CActPlayable::StopInochiEffect() {
    StopAttachEffects(-1);
    // The next sync walk starts the style's attached effects again.
    m_AuraRefreshReq = 1;
}
