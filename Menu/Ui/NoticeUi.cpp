#include "Menu/Ui/NoticeUi.h"

#include "Menu/Ui/MenuText.h"
#include "Source_Dx11/Io/SystemText.h"

#include <algorithm>

namespace {

float TrackProgress(float frame, UiTrack track) {
    const float span = static_cast<float>(track.end - track.start);
    if (track.start < 0 || span <= 0.0f) {
        return 1.0f;
    }
    return std::clamp((frame - static_cast<float>(track.start)) / span, 0.0f, 1.0f);
}

// The page's part-0 alpha, read in the sync walk while both workers wait.
float PageAlpha(const CUiBase& page, std::int32_t state) {
    const UiPartInfo* part = page.GetPartInfo(0);
    if (part == nullptr || !page.IsPartsCreated(1)) {
        return state == kUiHidden ? 0.0f : 1.0f;
    }
    return NoticeTextAlpha(state, page.GetAnimFrame(1), part->tracks[kUiTrackOpen],
                           part->tracks[kUiTrackClose]);
}

// Sync walk: the two lines' places (joints of part 0, -1 for none) and the alpha, for the draw side.
void HandOverLines(CUiBase& page, std::int32_t state, std::int32_t upper, std::int32_t lower,
                   float lines[2][2], float& alpha) {
    const std::int32_t joints[2] = {upper, lower};
    for (int k = 0; k < 2; ++k) {
        lines[k][0] = lines[k][1] = -100.0f;
        if (joints[k] >= 0 && page.IsPartsCreated(1)) {
            page.GetObjectScreenPos(1, joints[k], &lines[k][0], &lines[k][1]);
        }
    }
    alpha = PageAlpha(page, state);
}

void PrintLine(std::int32_t slot, std::int32_t table, std::int32_t entry, const float at[2], float r, float g,
               float b, float alpha) {
    const float colour[4] = {r, g, b, alpha};
    PrintMenuText(slot, Vyxlib::GetSystemText(table, entry), at[0], at[1], colour, 2);
}

} // namespace

float NoticeTextAlpha(std::int32_t state, float frame, UiTrack open, UiTrack close) {
    switch (state) {
    case kUiHidden:
        return 0.0f;
    case kUiOpening:
        return TrackProgress(frame, open);
    case kUiClosing:
        return 1.0f - TrackProgress(frame, close);
    default:
        return 1.0f;
    }
}

void CCopyRightUi::UpdateLayout() {
    const bool created = IsPartsCreated(1);
    HandOverLines(*this, m_state, created ? GetJointIndexByName(1, "font_text_64") : -1,
                  created ? GetJointIndexByName(1, "font_text_48") : -1, m_lines, m_alpha);
    CUiBase::UpdateLayout();
}

void CCopyRightUi::DrawText() {
    if (m_drawState == kUiHidden) {
        return;
    }
    PrintLine(1, 1, 191, m_lines[0], 1.0f, 0.92156863f, 0.05882353f, m_alpha);
    PrintLine(2, 1, 192, m_lines[1], 1.0f, 1.0f, 1.0f, m_alpha);
}

void CTitleWarningUiQVX::UpdateLayout() {
    const UiPartInfo* part = GetPartInfo(0);
    HandOverLines(*this, m_state, part != nullptr ? part->anchors[1] : -1,
                  part != nullptr ? part->anchors[2] : -1, m_lines, m_alpha);
    CUiBase::UpdateLayout();
}

void CTitleWarningUiQVX::Draw() {
    if (m_drawState != kUiHidden) {
        CUiBase::Draw();
    }
}

void CTitleWarningUiQVX::DrawText() {
    if (m_drawState == kUiHidden) {
        return;
    }
    PrintLine(2, 0, 979, m_lines[0], 1.0f, 1.0f, 1.0f, m_alpha);
    PrintLine(0, 0, 980, m_lines[1], 0.0f, 1.0f, 1.0f, m_alpha);
}
