/*
 * Runs a two-item menu by switching the tracks of its parts, with the selected item kept in the
 * low bits of m_flags. Open starts the opening track, and Update moves on to waiting once that
 * track has ended and takes pad input only then. Pad moves and SetSelect both go through
 * ChangeItem, which pairs a select track with a deselect track. UpdateLayout copies the selection
 * and the label places, and DrawText prints from those copies.
 */
#include "Menu/Ui/SaveLoadTopUi.h"

#include "Menu/Ui/RoomMenuUi.h"
#include "Source_Dx11/Graphic/Font/FontPrint.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Io/Pad.h"
#include "Source_Dx11/Io/SystemText.h"

void CSaveLoadTopUiQVX::Open() {
    m_state = kUiOpening;
    m_firstFrame = 1;
    PlayAnim(kUiTrackOpen, false, -1, 1.0f);
    m_enableInput = 0;
    // Clearing the bits selects item 0, so a reopened menu doesn't keep the last choice.
    m_flags &= ~kItemMask;
}

void CSaveLoadTopUiQVX::ChangeItem(std::int32_t item, bool sound) {
    const std::int32_t old = GetItem();
    if (item == old) {
        return;
    }
    m_flags = (m_flags & ~kItemMask) | (static_cast<std::uint32_t>(item) & kItemMask);
    if (sound) {
        RequestUiSe(kUiSeCursor);
    }
    // Item n sits on part n + 1: going from 0 to 1 selects part 2 and deselects part 1.
    PlayAnim(kUiTrackSelect, false, item + 1, 1.0f);
    PlayAnim(kUiTrackDeselect, false, old + 1, 1.0f);
}

void CSaveLoadTopUiQVX::SetSelect(std::int32_t item) {
    // Anything but 0 and 1 is ignored, so -1 keeps the selection.
    if (item >= 0 && item < kItemCount) {
        ChangeItem(item, false);
    }
}

void CSaveLoadTopUiQVX::Update(float f) {
    if (m_state == kUiHidden) {
        return;
    }
    UpdateAnim(f);
    switch (m_state) {
    case kUiOpening:
        if (!IsAnimPlaying(-1)) {
            PlayAnim(kUiTrackWait, true, -1, 1.0f);
            // ChangeItem returns early for the item already selected, so its highlight has to be
            // started here.
            PlayAnim(kUiTrackSelect, false, GetItem() + 1, 1.0f);
            m_state = kUiWaiting;
            m_enableInput = 1;
        }
        break;
    case kUiWaiting: {
        FollowSelectTracks(*this, 1, kItemCount);
        const Vyxlib::CPad pad(0);
        const Vyxlib::CAnalogPad stick;
        const std::uint32_t moves = pad.m_pressed | stick.GetDirPressed(0) | pad.m_repeat;
        if (m_enableInput != 0 && (moves & (Vyxlib::kPadUp | Vyxlib::kPadDown)) != 0) {
            ChangeItem((GetItem() + 1) % kItemCount, true); // two items: either way is the other one
        }
        break;
    }
    case kUiClosing:
        StepClosing();
        break;
    default:
        break;
    }
}

void CSaveLoadTopUiQVX::UpdateLayout() {
    for (std::int32_t item = 0; item < kItemCount; ++item) {
        // Cast parts are numbered one above part indices: item 1 is part 2 and cast part 3.
        const std::int32_t c = item + 2;
        const UiPartInfo* part = GetPartInfo(item + 1);
        float* label = m_labels[item];
        label[0] = label[1] = -100.0f;
        label[2] = 1.0f;
        if (part != nullptr && part->anchors[0] >= 0 && IsPartsCreated(c)) {
            GetObjectScreenPos(c, part->anchors[0], &label[0], &label[1]);
            float sx = 1.0f, sy = 1.0f;
            GetObjectScale(c, part->anchors[0], &sx, &sy);
            // Only the vertical scale is kept; DrawText uses it for both directions.
            label[2] = sy;
        }
    }
    m_drawItem = GetItem();
    CUiBase::UpdateLayout();
}

void CSaveLoadTopUiQVX::DrawText() {
    if (m_drawState == kUiHidden || m_drawState == kUiOpening || !Vyxlib::IsFontSlotDrawReady(0)) {
        return;
    }
    Vyxlib::SelectFont(0);
    if (Vyxlib::GetCurrentFont() == nullptr) {
        return;
    }
    Vyxlib::CImmediateRenderDevice device;
    for (std::int32_t item = 0; item < kItemCount; ++item) {
        const char* text = Vyxlib::GetSystemText(1, 14 + item);
        if (text == nullptr) {
            continue;
        }
        Vyxlib::CFontParam param;
        InitFontParam(&param);
        if (item == m_drawItem) {
            Vyxlib::SetEffectColor(param.m_Color, 1.0f, 1.0f, 1.0f, 1.0f);
        } else {
            Vyxlib::SetTextColor(param.m_Color, 0.65f, 0.83f, 1.0f, 1.0f);
        }
        param.m_fScaleX = param.m_fScaleY = m_labels[item][2];
        param.m_iAlignH = 2;
        param.m_iAlignV = 2;
        param.m_fX = m_labels[item][0];
        param.m_fY = m_labels[item][1];
        Vyxlib::FontPrintParam(text, &param, &device);
    }
}
