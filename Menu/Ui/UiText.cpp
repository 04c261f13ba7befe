#include "Menu/Ui/UiText.h"

#include "Ui/ComUi/ComUiText.h"

#include "Source_Dx11/Graphic/Font/FontPrint.h"
#include "Source_Dx11/Graphic/RenderDevice.h"

#include <algorithm>

namespace {

float TrackProgress(float frame, UiTrack track) {
    const float span = static_cast<float>(track.end - track.start);
    if (track.start < 0 || span <= 0.0f) {
        return 1.0f;
    }
    return std::clamp((frame - static_cast<float>(track.start)) / span, 0.0f, 1.0f);
}

} // namespace

UiAnchorPlace ProjectAnchorPlace(CUiBase& page, std::int32_t layoutIndex, std::int32_t anchor) {
    const ComUiTextPos pos = ProjectPartAnchor(page, layoutIndex, anchor);
    UiAnchorPlace place{pos.x, pos.y, 1.0f, 1.0f};
    if (pos.x != kOffScreenText || pos.y != kOffScreenText) {
        (void)page.GetTextPartScale(layoutIndex + 1, anchor, &place.scaleX, &place.scaleY);
    }
    return place;
}

UiAnchorPlace ProjectJointPlace(CUiBase& page, std::int32_t castPart, std::int32_t joint) {
    UiAnchorPlace place;
    if (joint >= 0) {
        page.GetObjectScreenPos(castPart, joint, &place.x, &place.y);
        (void)page.GetObjectScale(castPart, joint, &place.scaleX, &place.scaleY);
    }
    return place;
}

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

float PageTextAlpha(const CUiBase& page, std::int32_t state) {
    const UiPartInfo* part = page.GetPartInfo(0);
    if (part == nullptr || !page.IsPartsCreated(1)) {
        return state == kUiHidden ? 0.0f : 1.0f;
    }
    return NoticeTextAlpha(state, page.GetAnimFrame(1), part->tracks[kUiTrackOpen],
                           part->tracks[kUiTrackClose]);
}

void SettleHighlightTracks(CUiBase& page, std::int32_t first, std::int32_t last) {
    for (std::int32_t k = first; k <= last; ++k) {
        const std::int32_t track = page.GetPartTrack(k);
        if ((track == kUiTrackHighlightIn || track == kUiTrackHighlightOut) && !page.IsAnimPlaying(k + 1)) {
            page.PlayAnim(track == kUiTrackHighlightIn ? kUiTrackSelected : kUiTrackWait, true, k, 1.0f);
        }
    }
}

void MoveHighlight(CUiBase& page, std::int32_t from, std::int32_t to) {
    page.PlayAnim(kUiTrackHighlightIn, false, to, 1.0f);
    page.PlayAnim(kUiTrackHighlightOut, false, from, 1.0f);
}

void PrintAtAnchor(const char* text, const UiAnchorPlace& place, const UiTextStyle& style) {
    if (text == nullptr || text[0] == 0 || style.colour[3] <= 0.0f || !Vyxlib::IsFontSlotDrawReady(style.slot)) {
        return;
    }
    Vyxlib::SelectFont(style.slot);
    if (Vyxlib::GetCurrentFont() == nullptr) {
        return;
    }
    Vyxlib::CFontParam param;
    InitFontParam(&param);
    Vyxlib::SetTextColor(param.m_Color, style.colour[0], style.colour[1], style.colour[2], style.colour[3]);
    if (style.hasSecond) {
        Vyxlib::SetEffectColor(param.m_EdgeColor, style.second[0], style.second[1], style.second[2],
                               style.second[3]);
    }
    param.m_fScaleX = style.scaleX;
    param.m_fScaleY = style.scaleY;
    param.m_iAlignH = style.alignH;
    param.m_iAlignV = style.alignV;
    param.m_fX = place.x;
    param.m_fY = place.y;
    Vyxlib::CImmediateRenderDevice device;
    Vyxlib::FontPrintParam(text, &param, &device);
}
