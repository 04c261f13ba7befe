#pragma once
// The story field control: the two fields a story part may show, and the background command's show
// and hide operations on them.

#include "Adv/Obj/AdvField.h"

#include <cstdint>

namespace Vyxlib {
class CCamera;
}

class CAdvFieldCtrl {
public:
    static constexpr std::int32_t kFieldCount = 2;

    virtual ~CAdvFieldCtrl();
    virtual void Init();
    virtual void Exit();
    // Every field of that number.
    virtual void ShowField(std::int32_t field, bool show);
    virtual void HideAll();
    // After the part's files are loaded: field `position` (0 or 1) is built for field number `field`.
    virtual void CreateAfterLoad(std::int32_t position, std::int32_t field, const Vyxlib::CCamera* camera);
    // Update worker, once a frame.
    virtual void Regist();
    // The number of the first shown field; -1 when none is.
    std::int32_t GetShownField() const;
    CAdvField& GetField(std::int32_t position) { return m_fields[position == 1 ? 1 : 0]; }

private:
    CAdvField m_fields[kFieldCount];
};
