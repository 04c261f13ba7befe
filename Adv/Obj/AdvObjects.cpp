#include "Adv/Obj/AdvModelCtrl.h"
#include "Adv/Obj/AdvPlayer.h"

#include <cmath>

void CAdvPlayer::Setup(CAdvScriptCtrl*, const std::int32_t*, std::int32_t) {}

CAdvChara* CAdvPlayer::FindChara(std::int32_t) {
    return nullptr;
}

CAdvChara* CAdvPlayer::GetChara(std::int32_t) {
    return nullptr;
}

bool CAdvPlayer::IsShown(std::int32_t) {
    return false;
}

void CAdvPlayer::SetSpeaker(std::int32_t castNo, std::int32_t voice) {
    m_speaker = castNo;
    m_speakerVoice = voice;
}

void AdvModelCtrl::Init() {
    for (CAdvChara*& h : m_holders) {
        h = nullptr;
    }
}

void AdvModelCtrl::SetHolder(std::int32_t prop, CAdvChara* holder) {
    if (prop >= 0 && prop < kPropCount) {
        m_holders[prop] = holder;
    }
}

CAdvChara* AdvModelCtrl::GetHolder(std::int32_t prop) const {
    return prop >= 0 && prop < kPropCount ? m_holders[prop] : nullptr;
}

