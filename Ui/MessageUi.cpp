/*
 * Runs the message window and the tips panel, from taking a request to printing its texts. A text
 * is measured line by line, and the result stretches the window joint and shifts the pointer
 * areas. Pad presses and pointer hits end in one answer, which starts the decide animation and
 * stays readable until the next reset. Opening takes over the pointer screen and closing gives it
 * back. Message drawing reads the copy of the request made in UpdateLayout, not the live one.
 */
#include "Ui/MessageUi.h"

#include "Engine/Effect/ScreenFade.h"
#include "Game/Sound/CriSound.h"
#include "Source_Dx11/Graphic/Font/FontPrint.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Io/Pad.h"
#include "Source_Dx11/Io/PadWork.h"
#include "Source_Dx11/Io/SystemText.h"
#include "Ui/ButtonGlyphs.h"
#include "Ui/ComUi/WidgetRules.h"
#include "Ui/PointerWork.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr float kMessageBaseWidth = 300.0f;
constexpr float kDimFrames = 15.0f;
constexpr float kUndimFrames = 10.0f;
constexpr const char* kWindowJoint = "joint_window_top";
constexpr const char* kIconObject = "panel_Icon_L";

void PlaySe(SoundId id) {
    (void)CriLib::CSound::Play(id, 0.0f, 1.0f, 1.0f, 1, 0, -1);
}

// The request's colours and effects on a print block at (x, y).
Vyxlib::CFontParam PrintBlock(const float color[4], const float edge[4], const float shadow[4],
                              std::uint8_t hasEdge, std::uint8_t hasShadow, float x, float y, float scale) {
    Vyxlib::CFontParam param;
    InitFontParam(&param);
    for (int c = 0; c < 4; ++c) {
        param.m_Color[c] = color[c];
        param.m_EdgeColor[c] = edge[c];
        param.m_ShadowColor[c] = shadow[c];
    }
    param.m_bEdge = hasEdge;
    param.m_bShadow = hasShadow;
    param.m_fScaleX = param.m_fScaleY = scale;
    param.m_fX = x;
    param.m_fY = y;
    return param;
}

} // namespace

// The range test comes before the cast, since a negative glyph would turn into a huge index.
const char* ButtonGlyphName(std::int32_t glyph) {
    return glyph >= 0 && glyph < kButtonGlyphCount ? kButtonGlyphNames[static_cast<std::size_t>(glyph)]
                                                   : nullptr;
}

// Each line is copied into a fixed buffer because the measuring callback needs a terminated
// string. A line longer than the buffer is measured by its first kUiTextBytes - 1 bytes, yet still
// counts as one line. A null text returns the defaults, and a null callback counts lines with
// width 0.
MessageTextSize MeasureMessageText(const char* text, float (*measureLine)(const char* line)) {
    MessageTextSize size;
    if (text == nullptr) {
        return size;
    }
    char line[kUiTextBytes];
    const char* at = text;
    size.lines = 0;
    for (;;) {
        const char* end = std::strchr(at, '\n');
        const std::size_t n = end != nullptr ? static_cast<std::size_t>(end - at) : std::strlen(at);
        const std::size_t kept = std::min(n, sizeof(line) - 1);
        std::memcpy(line, at, kept);
        line[kept] = 0;
        size.width = std::max(size.width, measureLine != nullptr ? measureLine(line) : 0.0f);
        ++size.lines;
        if (end == nullptr) {
            break;
        }
        // A text that ends in a line break leaves an empty rest, which still counts: two lines and
        // a closing break give 3.
        at = end + 1;
    }
    return size;
}

float MeasureMessageLine(const char* line) {
    Vyxlib::FontSize size{};
    // Without a font in slot 0 the width is 0, so the window keeps its base width while its height
    // still follows the line count.
    if (Vyxlib::GetFontSlot(0) == nullptr) {
        return 0.0f;
    }
    Vyxlib::GetStringSizeOfSlot(&size, line, 0, 0.0f, 0.0f, 1.0f, 1.0f, false);
    return size.width;
}

// Growth starts above 300 units of width and four lines, and the scale never falls below 1. A
// width of 450 gives scaleX 1.5; six lines give scaleY 1.4 and an area offset of 54 / 1080 = 0.05.
MessageWindowGrowth GrowMessageWindow(const MessageTextSize& size) {
    MessageWindowGrowth g;
    g.scaleX = size.width < kMessageBaseWidth ? 1.0f : size.width / kMessageBaseWidth;
    g.scaleY = size.lines <= 4 ? 1.0f : 1.0f + 0.2f * static_cast<float>(size.lines - 4);
    g.areaOffsetY = size.lines >= 5 ? 27.0f * static_cast<float>(size.lines - 4) / 1080.0f : 0.0f;
    return g;
}

CMessageUi::CMessageUi() = default;

// Must run before SetUpButtons, which shows the parts its kind needs but hides none. Parts count
// from 1 and texts from 0, so the first loop starts at part 2 and leaves the window, part 1,
// alone.
void CMessageUi::ResetMessage() {
    m_param = CMsgLayoutParam();
    m_answered = 0;
    m_answer = -1;
    for (std::int32_t c = 2; c <= m_partCount; ++c) {
        SetPartVisible(c, false);
    }
    for (std::int32_t k = 0; k < m_partCount; ++k) {
        ClearText(k);
    }
}

// Sizes the window from whatever text comes through here, even when k has no part to hold it.
// Button labels therefore go to CComUiBase::SetText directly; sent through this override, a short
// label would set the frame back to scale 1.
void CMessageUi::SetText(std::int32_t k, std::int32_t anchor, const char* text) {
    const MessageTextSize size = MeasureMessageText(text, m_measure);
    if (k >= 0 && k < m_partCount) {
        CComUiBase::SetText(k, anchor, text);
    }
    // The growth is kept even when the window part or its joint is missing, so GetGrowth and the
    // pointer areas still follow the text.
    m_growth = GrowMessageWindow(size);
    if (IsPartsCreated(1)) {
        const std::int32_t joint = GetJointIndexByName(1, kWindowJoint);
        if (joint >= 0) {
            SetPartsJointScale(1, joint, {m_growth.scaleX, m_growth.scaleY, 1.0f, 0.0f});
        }
    }
    SetPointerAreaOffset(0.0f, m_growth.areaOffsetY);
}

void CMessageUi::SetUpButtons() {
    const std::int32_t mode = Vyxlib::GetInputDeviceMode();
    // Text k belongs to part k + 1, hence the two indices. A glyph of -1 leaves the part's own
    // icon object on; other values hide it and set a button picture chosen for the current input
    // device.
    const auto button = [&](std::int32_t k, const char* label, std::int32_t glyph) {
        CComUiBase::SetText(k, 0, label);
        const std::int32_t c = k + 1;
        // ResetMessage hid every button part: the kind's own come back.
        SetPartVisible(c, true);
        if (glyph == -1) {
            SetObjectVisibleByName(c, kIconObject, 1);
            return;
        }
        SetObjectVisibleByName(c, kIconObject, 0);
        SetPartImage(c, kButtonTextureFile, ButtonGlyphName(MapButtonGlyph(glyph, mode)), "ic_maru_64");
    };
    // With two answers the first goes to text 1 and the second to text 2, the indices Answer
    // animates later. A single answer uses text 3 instead. Each call is guarded by the part count,
    // so a smaller layout just gets fewer buttons.
    if (m_param.m_iChoice == 2) {
        if (m_partCount > 2) {
            button(2, m_param.m_Answer[1].m_Label, m_param.m_Answer[1].m_iValue);
        }
        if (m_partCount > 1) {
            button(1, m_param.m_Answer[0].m_Label, m_param.m_Answer[0].m_iValue);
        }
    } else if (m_param.m_iChoice == 1 && m_partCount > 3) {
        button(3, m_param.m_Answer[0].m_Label, m_param.m_Answer[0].m_iValue);
    }
}

// Goes through the virtual SetText, so the window is measured and scaled again for the new text.
// While the window is inactive the call does nothing.
void CMessageUi::ReplaceText(const char* text) {
    if (IsActive()) {
        SetText(0, m_param.m_iKind, text);
    }
}

void CMessageUi::StartDim() {
    if (m_param.m_bDim == 0) {
        return;
    }
    ScreenFade::RaiseFade(1, m_param.m_fDim > 0.0f ? kDimFrames : 0.0f, m_param.m_fDim, 0, true);
}

void CMessageUi::Open() {
    PlaySe(kUiSeWindowOpen);
    m_state = kUiOpening;
    PlayAnim(kUiTrackOpen, false, -1, 1.0f);
    m_firstFrame = 1;
    PointerWork& pointer = GetPointerWork();
    // Reopening while the message screen is current must not store it as the previous one, or
    // Close would hand the pointer back to the message itself.
    if (pointer.currentScreen != kMessagePointerScreen) {
        m_previousScreen = pointer.currentScreen;
    }
    pointer.currentScreen = kMessagePointerScreen;
}

void CMessageUi::Close() {
    if (m_param.m_bDim != 0) {
        // A dim that has become visible fades out over 10 frames; one still at 0 has nothing to
        // fade and is cleared at once.
        const float value = ScreenFade::GetFadeChannels().value[1];
        if (value > 0.0f) {
            ScreenFade::LowerFade(1, kUndimFrames, 0.0f, 0, false);
        } else {
            ScreenFade::ClearFade(1);
        }
    }
    // A second Close during the closing animation stays silent, because the state is already
    // kUiClosing.
    if (m_state != kUiClosing) {
        PlaySe(kUiSeWindowClose);
    }
    m_state = kUiClosing;
    PlayAnim(kUiTrackClose, false, -1, 1.0f);
    // -1 means no screen is remembered. Resetting it after the hand-back keeps a second Close from
    // overwriting a screen chosen since.
    if (m_previousScreen >= 0) {
        GetPointerWork().currentScreen = m_previousScreen;
        m_previousScreen = -1;
    }
    SetPointerAreaOffset(0.0f, 0.0f);
}

// With one button both values of first give answer 0. The animated index is the text index
// SetUpButtons filled: 3 for the single button, 1 or 2 for a pair. Without buttons only the state
// changes.
void CMessageUi::Answer(std::int32_t, bool first) {
    m_state = kUiDecide;
    if (m_param.m_iChoice == 1) {
        m_answer = 0;
        PlayAnim(kUiTrackDecide, false, 3, 1.0f);
    } else if (m_param.m_iChoice == 2) {
        m_answer = first ? 0 : 1;
        PlayAnim(kUiTrackDecide, false, first ? 1 : 2, 1.0f);
    }
}

bool CMessageUi::PadInput() {
    if (m_param.m_iChoice == 0) {
        return false;
    }
    const Vyxlib::CPad pad(0);
    std::uint32_t pressed = pad.m_pressed;
    std::int32_t cursor = -1;
    // A pointer hit is turned into the matching pad bit, so both inputs share the code below. Of
    // the pair, row 0 (area 486) acts as cross and row 1 (area 487) as circle; the single area 488
    // acts as cross.
    if (m_param.m_iChoice == 2) {
        if (HitTestPointerList(cursor, kMessageAreaFirst, 2, -1)) {
            pressed |= cursor == 0 ? Vyxlib::kPadCross : Vyxlib::kPadCircle;
        }
    } else if (HitTestPointerList(cursor, kMessageAreaSingle, 1, -1)) {
        pressed |= Vyxlib::kPadCross;
    }
    // Cross is tested first, so it wins when both bits are set in one frame. Circle also answers a
    // one-button message, with answer 0 but the cancel sound.
    if ((pressed & Vyxlib::kPadCross) != 0) {
        m_answered = 1;
        Answer(0, true);
        PlaySe(kUiSeDecide);
        return true;
    }
    if ((pressed & Vyxlib::kPadCircle) != 0) {
        m_answered = 1;
        Answer(0, false);
        PlaySe(kUiSeCancel);
        return true;
    }
    return false;
}

void CMessageUi::OnCloseEnd() {
    m_state = kUiHidden;
    for (std::int32_t k = 0; k < m_partCount; ++k) {
        ClearText(k);
    }
}

// Works on text indices: a single answer sits at 3, so 1 is hidden, while a pair sits at 1 and 2,
// so 3 is hidden.
bool CMessageUi::IsPartHidden(std::int32_t k) {
    switch (m_param.m_iChoice) {
    case 0:
        return k == 1 || k == 3;
    case 1:
        return k == 1;
    case 2:
        return k == 3;
    default:
        return false;
    }
}

bool CMessageUi::IsCloseAfterDecide() {
    return m_param.m_bWindowFlag != 0;
}

void CMessageUi::UpdateLayout() {
    CComUiBase::UpdateLayout();
    // Draw runs on the render worker and must read this copy, since m_param can change on the
    // update side.
    m_drawParam = m_param;
}

void CMessageUi::Draw() {
    // Render worker: the state, the texts and the request were handed over in the last sync.
    if (m_drawState == kUiHidden) {
        return;
    }
    // The window is held back for its first opening frame, which Open marks when it starts the
    // animation.
    if (m_drawState == kUiOpening && m_drawFirstFrame != 0) {
        return;
    }
    DrawModel();
    // Texts appear only while the window waits or decides; during the opening and closing
    // animations the model is drawn alone.
    if (m_drawState != kUiWaiting && m_drawState != kUiDecide) {
        return;
    }
    Vyxlib::CImmediateRenderDevice device;
    for (std::int32_t k = 0; k < m_partCount && k <= 3; ++k) {
        const std::int32_t anchor = GetDrawTextAnchor(k);
        const char* text = GetDrawText(k);
        if (text == nullptr) {
            continue;
        }
        const UiPartInfo* part = GetPartInfo(k);
        Vyxlib::CFontParam param;
        if (k == 0) {
            // A slot that is not ready leaves the earlier font selected, and the text is printed
            // with that one.
            if (Vyxlib::IsFontSlotDrawReady(0)) {
                Vyxlib::SelectFont(0);
            }
            const CMsgLayoutParam& p = m_drawParam;
            // The body prints at 1.3 while MeasureMessageLine works at scale 1.0, so
            // kMessageBaseWidth is compared with the unscaled width.
            param = PrintBlock(p.m_TextColor, p.m_TextEdgeColor, p.m_TextShadowColor, p.m_bTextEdge,
                               p.m_bTextShadow, part->anchorX, part->anchorY, 1.3f);
            param.m_iAlignH = anchor == 1 ? 1 : anchor == 2 ? 2 : 0;
            param.m_iAlignV = anchor == 2 ? 2 : 0;
        } else {
            // Button part 1 shows the first label in the second answer's style, parts 2 and 3 in the first's.
            const MsgAnswerStyle& style = m_drawParam.m_Answer[k == 1 ? 1 : 0];
            if (Vyxlib::IsFontSlotDrawReady(style.m_iFontSlot)) {
                Vyxlib::SelectFont(style.m_iFontSlot);
            }
            param = PrintBlock(style.m_Color, style.m_EdgeColor, style.m_ShadowColor, style.m_bEdge,
                               style.m_bShadow, part->anchorX, part->anchorY, 1.0f);
            param.m_iAlignH = 2;
            param.m_iAlignV = 2;
        }
        if (Vyxlib::GetCurrentFont() != nullptr && param.m_Color[3] > 0.0f) {
            Vyxlib::FontPrintParam(text, &param, &device);
        }
    }
}

// Both anchors fall back to -100 on each update, so a missing part or anchor object does not leave
// the last position behind.
void CTipsMessageUi::UpdateLayout() {
    const UiPartInfo* part = GetPartInfo(0);
    for (std::int32_t a = 0; a < 2; ++a) {
        m_anchors[a][0] = m_anchors[a][1] = -100.0f;
        if (part != nullptr && part->anchors[a] >= 0 && IsPartsCreated(1)) {
            GetObjectScreenPos(1, part->anchors[a], &m_anchors[a][0], &m_anchors[a][1]);
        }
    }
    CComUiBase::UpdateLayout();
}

// Prints with the font already selected and the settings InitFontParam gives; unlike
// CMessageUi::Draw it picks no slot. Title and body are tested separately, so either may be null.
void CTipsMessageUi::DrawText() {
    if (m_drawState != kUiWaiting && m_drawState != kUiDecide) {
        return;
    }
    Vyxlib::CImmediateRenderDevice device;
    const char* texts[2] = {m_title, m_body};
    for (std::int32_t a = 0; a < 2; ++a) {
        if (texts[a] == nullptr || Vyxlib::GetCurrentFont() == nullptr) {
            continue;
        }
        Vyxlib::CFontParam param;
        InitFontParam(&param);
        param.m_fX = m_anchors[a][0];
        param.m_fY = m_anchors[a][1];
        param.m_iAlignH = 2;
        param.m_iAlignV = 2;
        Vyxlib::FontPrintParam(texts[a], &param, &device);
    }
}
