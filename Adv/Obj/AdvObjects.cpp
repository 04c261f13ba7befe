#include "Adv/Obj/AdvCamera.h"
#include "Adv/Obj/AdvFieldCtrl.h"
#include "Adv/Obj/AdvModelCtrl.h"
#include "Adv/Obj/AdvPlayer.h"
#include "Adv/Obj/AdvShadowCtrl.h"
#include "Adv/Obj/AdvTarget.h"

#include <cmath>

void CAdvCamera::Init() {
    *this = CAdvCamera{};
}

void CAdvCamera::Update(float frameFactor) {
    if (m_streamFrames > 0.0f) {
        m_streamFrames -= frameFactor;
    }
}

void CAdvCamera::Flip() {
    m_drawEye = m_eye;
}

void CAdvCamera::StartCamStream(CAdvTarget*, const AdvCameraStream& stream) {
    // Without camera motions a stream lasts its frame range.
    m_streamFrames = stream.end > stream.start ? static_cast<float>(stream.end - stream.start) : 0.0f;
}

void CAdvCamera::SetOrbit(const Vector4& centre, float) {
    m_centre = centre;
}

void CAdvCamera::SetEye(const Vector4& eye) {
    m_eye = eye;
    m_flags |= kDirectMode;
}

void CAdvCamera::SetRotation(const Vector4& angles) {
    m_rotation = angles;
    m_flags |= kDirectMode;
}

Vector4 CAdvCamera::ViewDirection(const Vector4& angles) {
    const float c = std::cos(angles.x);
    return Vector4{std::sin(angles.y) * c, -std::sin(angles.x), std::cos(angles.y) * c, 0.0f};
}

void CAdvTarget::ResetData() {
    *this = CAdvTarget{};
}

void CAdvTarget::SetTransform(float x, float y, float z, float yawDegrees) {
    m_pos = Vector4{x, y, z, 1.0f};
    m_yaw = yawDegrees * 0.017453292f;
}

void CAdvPlayer::Setup(CAdvScriptCtrl*, const std::int32_t*, std::int32_t) {}

CAdvChara* CAdvPlayer::FindChara(std::int32_t) {
    return nullptr;
}

CAdvChara* CAdvPlayer::GetChara(std::int32_t) {
    return nullptr;
}

bool CAdvPlayer::IsShown(std::int32_t) {
    return false;
}

void CAdvPlayer::SetSpeaker(std::int32_t castNo, std::int32_t voice) {
    m_speaker = castNo;
    m_speakerVoice = voice;
}

void CAdvFieldCtrl::Init() {
    m_fields[0] = m_fields[1] = -1;
    m_shown = -1;
}

void CAdvFieldCtrl::HideAll() {
    m_shown = -1;
}

void CAdvFieldCtrl::ShowField(std::int32_t field, bool show) {
    if (show) {
        m_shown = field;
    } else if (m_shown == field) {
        m_shown = -1;
    }
}

void CAdvFieldCtrl::CreateAfterLoad(std::int32_t position, std::int32_t field, CAdvCamera*) {
    if (position >= 0 && position < kFieldCount) {
        m_fields[position] = field;
    }
}

void AdvModelCtrl::Init() {
    for (CAdvChara*& h : m_holders) {
        h = nullptr;
    }
}

void AdvModelCtrl::SetHolder(std::int32_t prop, CAdvChara* holder) {
    if (prop >= 0 && prop < kPropCount) {
        m_holders[prop] = holder;
    }
}

CAdvChara* AdvModelCtrl::GetHolder(std::int32_t prop) const {
    return prop >= 0 && prop < kPropCount ? m_holders[prop] : nullptr;
}

void CAdvShadowCtrl::Init() {
    m_count = m_drawCount = 0;
    m_overlayCount = m_drawOverlayCount = 0;
    m_camera = nullptr;
}

bool CAdvShadowCtrl::Regist(CCast* cast) {
    if (cast == nullptr || m_count >= kCastCapacity) {
        return false;
    }
    m_casts[m_count++] = cast;
    return true;
}

bool CAdvShadowCtrl::AddOverlay(void* overlay) {
    for (std::int32_t i = 0; i < m_overlayCount; ++i) {
        if (m_overlays[i] == overlay) {
            return true;
        }
    }
    if (overlay == nullptr || m_overlayCount >= kOverlayCapacity) {
        return false;
    }
    m_overlays[m_overlayCount++] = overlay;
    return true;
}

void CAdvShadowCtrl::UpdateCasts(float) {}

void CAdvShadowCtrl::ClearList() {
    m_count = 0;
    m_overlayCount = 0;
}

void CAdvShadowCtrl::SwapList() {
    for (std::int32_t i = 0; i < m_count; ++i) {
        m_drawCasts[i] = m_casts[i];
    }
    m_drawCount = m_count;
    for (std::int32_t i = 0; i < m_overlayCount; ++i) {
        m_drawOverlays[i] = m_overlays[i];
    }
    m_drawOverlayCount = m_overlayCount;
    m_count = 0;
    m_overlayCount = 0;
}

void CAdvShadowCtrl::DrawStory() {
    // The story casts' passes come with the story characters; an empty list draws nothing.
}
