/*
 * Drives small widgets that stay on a joint of another cast. A request stores the target, part and
 * joint and opens the widget; each later UpdateMatrix then places its parts at that joint through
 * ApplyUiAttachment. Decide animations are started by the Decide and PlayDecide methods, and the
 * button and marker return to their wait track in Update. The target is held as a plain pointer,
 * so it must outlive the attachment.
 */
#include "Ui/ComUi/ButtonUi.h"

#include "Source_Dx11/Io/SystemText.h"
#include "Ui/ComUi/WidgetRules.h"

void ApplyUiAttachment(CCast& widget, const UiAttachment& attachment) {
    if (attachment.target == nullptr) {
        // Without a target the part matrices stay as the base update left them.
        return;
    }
    Matrix44 joint;
    attachment.target->GetJointMatrix(&joint, attachment.part, attachment.joint, false);
    Matrix44 placed;
    MatrixMultiply(&placed, joint, widget.m_mtxWorld);
    // Starts at 1, so part 0 keeps its own matrix.
    for (std::int32_t part = 1; part < widget.GetPartsNum(); ++part) {
        if (widget.IsPartsCreated(part)) {
            widget.SetPartsMatrix(part, placed, false);
        }
    }
}

// --- the push-button prompt ---

bool CPushButtonUi::SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) {
    const bool built = CComUiBase::SetUp(layout, modelPack, layoutResource, drawSideTexts);
    // Slots are looked up by picture name once the base has set up; SetGlyph skips a slot whose
    // index is negative.
    m_buttonPicture = FindPictureSlot(1, "ic_maru_64");
    m_effectPicture = FindPictureSlot(1, "ic_maru_64_efe");
    m_attach = {};
    ChangeSelect(0, false);
    // The prompt never reads the pad itself: the scene decides it through the controller.
    SetEnableInput(false);
    return built;
}

void CPushButtonUi::Request(const PushButtonParam& param) {
    m_attach = {param.target, param.part, param.joint};
    m_glyph = param.glyph;
    m_type = param.type;
    // Clears the last decision, which would otherwise make IsCloseAfterDecide true for the new
    // prompt.
    m_decided = 0;
    m_visible = 1;
    SetGlyph(param.glyph);
    Open();
}

void CPushButtonUi::SetGlyph(std::int32_t glyph) {
    if (m_buttonPicture >= 0) {
        // The device mode is read at this moment, so the shown picture follows a change of device
        // only when the glyph is set again.
        m_shownButton = MapButtonGlyph(glyph, Vyxlib::GetInputDeviceMode());
        SetPartPicture(1, m_buttonPicture, kButtonTextureFile, m_shownButton);
    }
    if (m_effectPicture >= 0) {
        m_shownEffect = ButtonEffectPicture(glyph);
        SetPartPicture(1, m_effectPicture, kButtonTextureFile, m_shownEffect);
    }
}

void CPushButtonUi::Decide() {
    PlayDecide();
    m_decided = 1;
    const SoundId sound = PushButtonDecideSound(m_type);
    // A negative id means that this type has no decide sound.
    if (sound >= 0) {
        CriLib::CSound::Play(sound, 0.0f, 1.0f, 1.0f, 0, 0, -1);
    }
}

void CPushButtonUi::UpdateLayout() {
    CComUiBase::UpdateLayout();
    m_drawVisible = m_visible;
}

void CPushButtonUi::Draw() {
    if (m_drawVisible != 0) {
        CComUiBase::Draw();
    }
}

void CPushButtonUi::ResetAllAnim() {
    for (std::int32_t k = 0; k < m_partCount; ++k) {
        ResetAnim(k);
    }
    m_state = kUiHidden;
    m_attach = {};
    m_decided = 0;
}

void CPushButtonUi::UpdateMatrix() {
    CComUiBase::UpdateMatrix();
    // The attachment comes after the base update so that its part matrices are the ones that
    // remain.
    ApplyUiAttachment(*this, m_attach);
}

// --- the titled button and the arrow ---

void CButtonUi::OpenAttached(const ButtonUiParam& param, bool titleButton) {
    // An active button ignores the request completely, so it also keeps its present attachment.
    if (IsActive()) {
        return;
    }
    Open();
    if (titleButton) {
        SetObjectVisibleByName(1, "j_wdn_title_button_R", param.hideTitle != 0 ? 1 : 0);
    }
    m_attach = {param.target, param.part, param.joint};
}

void CButtonUi::SetUp(const ButtonUiParam& param) {
    OpenAttached(param, true);
}

void CArrowUi::SetUp(const ButtonUiParam& param) {
    OpenAttached(param, false);
}

void CButtonUi::PlayDecide() {
    // The flash plays on every part; the button keeps waiting.
    PlayAnim(kUiTrackDecide, false, -1, 1.0f);
    CriLib::CSound::Play(kUiSeCursor, 0.0f, 1.0f, 1.0f, 0, 0, -1);
}

void CButtonUi::Update(float frameFactor) {
    // Part 0 stands for the whole button, because PlayDecide starts the flash on every part.
    if (IsActive() && !IsAnimPlaying(-1) && GetPartTrack(0) == kUiTrackDecide) {
        PlayAnim(kUiTrackWait, true, -1, 1.0f);
    }
    CComUiBase::Update(frameFactor);
}

void CButtonUi::OnCloseEnd() {
    CComUiBase::OnCloseEnd();
    // Dropped only once closing has ended, so the button follows its joint until then.
    m_attach = {};
}

void CButtonUi::UpdateMatrix() {
    CComUiBase::UpdateMatrix();
    ApplyUiAttachment(*this, m_attach);
}

// --- the difficulty marker ---

void CDiffUi::PlayDecide() {
    PlayAnim(kUiTrackDecide, false, 0, 1.0f);
}

void CDiffUi::Update(float frameFactor) {
    CComUiBase::Update(frameFactor);
    if (IsActive() && !IsAnimPlaying(1) && GetPartTrack(0) == kUiTrackDecide) {
        PlayAnim(kUiTrackWait, true, 0, 1.0f);
    }
}

void CDiffUi::AttachPushButton(PushButtonParam& param, bool show, CPushButtonUi* prompt) {
    // The last argument works as a hide flag: 0 shows the object, 1 hides it.
    SetObjectVisible(1, 1, show ? 0 : 1);
    if (!show) {
        return;
    }
    // Overwrites the caller's target, part and joint, even when prompt is null; the glyph and type
    // stay as the caller set them.
    param.target = this;
    param.part = 1;
    param.joint = GetJointIndexByName(1, "j_push_btn_bind");
    if (prompt != nullptr) {
        prompt->Request(param);
    }
}
