#include "Adv/Obj/AdvWipe.h"

#include "Adv/Layout/AdvLayout.h"

void CAdvWipe::Init() {
    CUiBase::Init();
    m_index = 0;
    m_draw = m_covering = m_drawDraw = 0;
}

void CAdvWipe::Exit() {
    CUiBase::Exit();
    m_index = 0;
    m_draw = m_covering = m_drawDraw = 0;
}

bool CAdvWipe::SetUpWipe(std::uint32_t index) {
    m_index = index;
    return CUiBase::SetUp(5 + static_cast<std::int32_t>(index), kAdvLayoutTextures, kAdvLayoutFile, false);
}

void CAdvWipe::Start(std::int32_t, std::int32_t, std::int32_t) {
    Open();
    m_draw = 1;
    UpdateAnim(1.0f);
}

void CAdvWipe::PlayOut() {
    if (GetState() != kUiHidden) {
        PlayAnim(2, false, -1, 1.0f);
    }
}

void CAdvWipe::End() {
    if (GetState() != kUiHidden) {
        Close();
    }
}

void CAdvWipe::StartLoop() {
    SetState(kUiWaiting);
    PlayAnim(kUiTrackWait, m_index != 4, -1, 1.0f);
}

void CAdvWipe::Update(float frameFactor) {
    if (GetState() == kUiHidden) {
        return;
    }
    m_covering = 0;
    switch (GetState()) {
    case kUiOpening:
        if (!IsAnimPlaying(-1)) {
            StartLoop();
        }
        break;
    case kUiWaiting:
        if (!IsAnimPlaying(-1) && !IsAnimPlaying(1)) {
            m_covering = 1;
            // Wipe 4's loop does not repeat by itself.
            if (m_index == 4) {
                StartLoop();
            }
        }
        break;
    case kUiClosing:
        if (!IsAnimPlaying(-1)) {
            SetState(kUiHidden);
        }
        break;
    default:
        SetState(kUiHidden);
        break;
    }
    UpdateAnim(frameFactor);
}

void CAdvWipe::UpdateLayout() {
    CUiBase::UpdateLayout();
    m_drawDraw = m_draw;
}

void CAdvWipe::Draw() {
    if (m_drawDraw != 0) {
        CUiBase::Draw();
    }
}
