/*
 * Moves the screen covers and the loading indicator through opening, waiting and closing, with
 * m_state as the record of the phase. Open does nothing on an active widget and Close nothing on
 * an inactive one; the Update methods act on the state these leave. The loading caption takes a
 * second path: UpdateLayout copies the kind and the anchor position to draw-side fields, and
 * DrawText works from those copies.
 */
#include "Ui/FusumaUi.h"

#include "Source_Dx11/Graphic/Font/FontPrint.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Io/SystemText.h"
#include "Ui/MessageUi.h"

namespace {

constexpr float kWipeHold = 15.0f;

} // namespace

void CWipe::Update(float f) {
    if (m_state == kUiHidden) {
        return;
    }
    UpdateAnim(f);
    switch (m_state) {
    case kUiOpening:
        if (!IsAnimPlaying(-1)) {
            m_state = kUiDecide;
            m_hold = 0.0f;
        }
        break;
    case kUiDecide:
        m_hold += f;
        // The test is strict: at one frame unit per update the sum reaches 15 on the fifteenth
        // held update, and the wipe moves on at the sixteenth.
        if (m_hold > kWipeHold) {
            StartLoop();
            ChangeSelect(GetInitSelectId(), false);
        }
        break;
    case kUiClosing:
        StepClosing();
        break;
    default:
        break;
    }
}

void CFusumaUi::ResetFields() {
    m_value = -1;
    m_counter = 0.0f;
}

void CFusumaUi::Init() {
    CComUiBase::Init();
    ResetFields();
}

void CFusumaUi::Exit() {
    CComUiBase::Exit();
    ResetFields();
}

void CFusumaUi::Update(float f) {
    if (!IsActive()) {
        return;
    }
    CComUiBase::Update(f);
    // Time counts just while the doors wait shut and no tips panel is active, so a tips message
    // pauses the count without clearing it.
    if (m_state == kUiWaiting && (m_tips == nullptr || !m_tips->IsActive())) {
        m_counter += f;
    }
}

void CFusumaUi::Open() {
    if (IsActive()) {
        return;
    }
    m_state = kUiOpening;
    PlayAnim(kUiTrackOpen, false, -1, 1.0f);
    m_firstFrame = 1;
    ResetFields();
}

void CFusumaUi::Close() {
    if (!IsActive()) {
        return;
    }
    m_state = kUiClosing;
    PlayAnim(kUiTrackClose, false, -1, 1.0f);
    UpdateAnim(0.0f); // the close pose applies in this frame
    if (m_tips != nullptr && m_tips->IsActive()) {
        m_tips->Close();
    }
}

void CLoadingUi::Open() {
    if (IsActive()) {
        return;
    }
    m_state = kUiOpening;
    PlayAnim(kUiTrackOpen, false, -1, 1.0f);
    m_firstFrame = 1;
}

void CLoadingUi::Close() {
    if (!IsActive()) {
        return;
    }
    m_state = kUiClosing;
    PlayAnim(kUiTrackClose, false, -1, 1.0f);
}

void CLoadingUi::Start(std::uint8_t kind, bool force) {
    // Unforced, a call on an active widget is dropped whole, its kind included. Forced, the new
    // kind replaces the old one and the open track starts again.
    if (IsActive() && !force) {
        return;
    }
    m_kind = kind;
    m_state = kUiOpening;
    PlayAnim(kUiTrackOpen, false, -1, 1.0f);
    m_firstFrame = 1;
    if (HasParts()) {
        CCast::UpdateAnim(0.0f);
        UpdateVisAnim(0.0f);
        UpdateMatrix();
    }
}

void CLoadingUi::UpdateLayout() {
    const UiPartInfo* part = GetPartInfo(0);
    if (part != nullptr && part->anchors[0] >= 0 && IsPartsCreated(1)) {
        GetObjectScreenPos(1, part->anchors[0], &m_loadingX, &m_loadingY);
    } else {
        // Without a usable anchor the caption goes to -100, -100, so it does not stay where an
        // earlier layout put it.
        m_loadingX = m_loadingY = -100.0f;
    }
    CComUiBase::UpdateLayout();
    m_drawKind = m_kind;
}

void CLoadingUi::DrawText() {
    // Render worker: the kind and the anchor were handed over in the last sync.
    if (m_drawState == kUiHidden || m_drawKind != 0) {
        return;
    }
    Vyxlib::CFontParam param;
    InitFontParam(&param);
    Vyxlib::SetEffectColor(param.m_Color, 1.0f, 1.0f, 1.0f, 1.0f);
    param.m_fScaleX = param.m_fScaleY = 1.0f;
    param.m_iAlignH = 0;
    param.m_iAlignV = 2;
    param.m_fX = m_loadingX;
    param.m_fY = m_loadingY;
    const char* text = Vyxlib::GetSystemText(1, 17);
    if (text == nullptr || Vyxlib::GetCurrentFont() == nullptr || param.m_Color[3] <= 0.0f) {
        return;
    }
    Vyxlib::CImmediateRenderDevice device;
    Vyxlib::FontPrintParam(text, &param, &device);
}
