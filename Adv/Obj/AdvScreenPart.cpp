/*
 * Gives a story layout part a draw flag in two copies: SetDraw changes one, UpdateLayout copies
 * it, and Draw reads only the copy.
 */
#include "Adv/Obj/AdvScreenPart.h"

void CAdvScreenPart::Init() {
    CUiBase::Init();
    m_index = 0;
    m_draw = m_drawDraw = 0;
}

void CAdvScreenPart::Exit() {
    CUiBase::Exit();
    m_index = 0;
    m_draw = m_drawDraw = 0;
}

void CAdvScreenPart::UpdateLayout() {
    CUiBase::UpdateLayout();
    m_drawDraw = m_draw;
}

void CAdvScreenPart::Draw() {
    if (m_drawDraw != 0) {
        CUiBase::Draw();
    }
}

// The call that ends a close still returns true; the next one finds the part hidden and returns
// false.
bool CAdvScreenPart::StepCloseOrHide() {
    const std::int32_t state = GetState();
    if (state == kUiClosing) {
        if (!IsAnimPlaying(-1)) {
            SetState(kUiHidden);
        }
        return true;
    }
    if (state != kUiOpening && state != kUiWaiting) {
        SetState(kUiHidden);
        return false;
    }
    return true;
}
