#include "Adv/Obj/AdvModelCtrl.h"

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

