/*
 * Steps a story wipe from opening through its wait loop to closing, advancing the animation once
 * per update while it is shown.
 */
#include "Adv/Obj/AdvWipe.h"

bool CAdvWipe::SetUpWipe(std::uint32_t index) {
    m_index = index;
    return CUiBase::SetUp(5 + static_cast<std::int32_t>(index), kAdvLayoutTextures, kAdvLayoutFile, false);
}

void CAdvWipe::Start(std::int32_t, std::int32_t, std::int32_t) {
    Open();
    m_draw = 1;
    m_covering = 0;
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
    // Cleared on each update, so covering holds for one frame unless the wait branch sets it
    // again.
    m_covering = 0;
    if (GetState() == kUiOpening) {
        if (!IsAnimPlaying(-1)) {
            StartLoop();
        }
    } else if (GetState() == kUiWaiting) {
        if (!IsAnimPlaying(-1) && !IsAnimPlaying(1)) {
            m_covering = 1;
            // Wipe 4's loop does not repeat by itself.
            if (m_index == 4) {
                // Covering was raised just before this restart, so the script still sees it for
                // this frame.
                StartLoop();
            }
        }
    } else if (!StepCloseOrHide()) {
        return;
    }
    UpdateAnim(frameFactor);
}
