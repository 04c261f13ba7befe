#pragma once
// Scene 3: loads the system save before the logos, or writes a fresh one from the defaults when it
// cannot be loaded.

#include "Source_Dx11/System/Task.h"

#include <cstdint>

class CTaskFirstCheck : public Vyxlib::CTask {
public:
    std::uint32_t Init() override;
    std::uint32_t Update() override;

    std::int32_t GetStep() const { return m_step; }

private:
    std::int32_t m_step = 0;
};
