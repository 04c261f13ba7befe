// The character's held ninja item: using it, throwing it, and the caster-side acts of the bombs
// that work on their thrower (the scapegoat escape, the scapegoat summon).

#include "Game/Obj/Chara/ActCharacter.h"

#include "Game/Obj/Attack/BulletCtrl.h"
#include "Game/Obj/Brain/BrainPad.h"
#include "Game/Obj/CObj/GimmickCtrl.h"

bool CActCharacter::CommandInteract() {
    const std::int32_t held = m_hitReactId;
    if (held >= 9 && held <= 13) {
        if (m_actKind != kActStand || IsAction(kActStand, 4)) {
            return false;
        }
        // The throwing action lets go of the bomb past its frame 12.
        SetAction(kActStand, 4);
        PlayVoice(2);
        return true;
    }
    if (held < 9 || m_actKind == kActScript) {
        return false;
    }
    ThrowShinobiDama(held);
    return true;
}

void CActCharacter::ThrowShinobiDama(std::int32_t /*id*/) {
    // The bomb takes its kind from the held item, so it is cleared only after the throw.
    CBulletCtrl* bullets = CBulletCtrl::GetActive();
    if (bullets != nullptr && bullets->GetBombCount() < CBulletCtrl::kBombNum) {
        BulletShotParam shot;
        InitThrowBulletParam(&shot);
        bullets->ThrowShinobiDama(shot, this);
    }
    ClearHitReactId();
}

void CActCharacter::CommandVanishEscape() {
    m_warpTime = 1.0f;
    if (IsPadBrain()) {
        static_cast<CBrainPad*>(m_pBrain)->SetState(kPadStateScapegoat);
    }
}

bool CActCharacter::TrySummonScapegoat(std::int32_t zako, std::int32_t number) {
    CGimmickCtrl* gimmicks = CGimmickCtrl::GetInstance();
    return gimmicks != nullptr && gimmicks->NotifySummonScapegoat(number, zako, this);
}
