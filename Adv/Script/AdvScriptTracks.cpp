// The commands that start the eased value tracks, and the tracks' per-frame step and application to
// the story camera, the story target and the scene post effect.
#include "Adv/Obj/AdvCamera.h"
#include "Adv/Obj/AdvTarget.h"
#include "Adv/Script/AdvScriptCtrl.h"
#include "GameRender/GamePostEffect.h"
#include "platform/os/DebugLog.h"

#include <cmath>

namespace {

// Ends a command within the current call by releasing its slot.
std::int32_t Done(CAdvScriptCtrl::CommandSlot& slot) {
    slot.active = 0;
    return 0;
}

float Lerp(float a, float b, float r) {
    return a + (b - a) * r;
}

} // namespace

// Copies the ease settings into the track, so a later CmdEase affects only moves started after it.
// Commands call this last because they first ask whether the previous move is still running, and
// this overwrites that move's state.
void CAdvScriptCtrl::StartTrack(std::int32_t track) {
    ValueTrack& t = m_tracks[track];
    t.elapsed = 0;
    t.ratio = 0.0f;
    t.frames = m_ease.frames;
    t.accel = m_ease.accel;
    t.decel = m_ease.decel;
}

// The settings stay in force for all following track commands until the next ease command. A frame
// count of 0 makes those commands set their value at once.
std::int32_t CAdvScriptCtrl::CmdEase(CommandSlot& slot) {
    m_ease.frames = slot.command->Int(0);
    m_ease.accel = slot.command->Float(1);
    m_ease.decel = slot.command->Float(2);
    return Done(slot);
}

std::int32_t CAdvScriptCtrl::CmdCameraMode(CommandSlot& slot) {
    m_cameraMode = slot.command->Int(0);
    return Done(slot);
}

// Moves the camera eye directly or starts an eased move. A move begun while another is running
// starts from the earlier move's end, not from where the camera is now: if x was going from 0 to
// 10 and the new target is 30, the new move runs from 10 to 30.
std::int32_t CAdvScriptCtrl::CmdCameraPos(CommandSlot& slot) {
    const float end[3] = {slot.command->Float(0), slot.command->Float(1), slot.command->Float(2)};
    if (m_camera == nullptr) {
        return Done(slot);
    }
    if (m_ease.frames == 0) {
        m_camera->SetPosition(Vector4{end[0], end[1], end[2], 1.0f});
    } else {
        const Vector4 eye = m_camera->CurrentEye();
        if (!m_tracks[kTrackEye].IsRunning()) {
            m_ends.eyeStart[0] = eye.x;
            m_ends.eyeStart[1] = eye.y;
            m_ends.eyeStart[2] = eye.z;
        } else {
            for (int i = 0; i < 3; ++i) {
                // The old end has to be saved as the new start before the loop below overwrites
                // it.
                m_ends.eyeStart[i] = m_ends.eyeEnd[i];
            }
        }
        for (int i = 0; i < 3; ++i) {
            m_ends.eyeEnd[i] = end[i];
        }
    }
    // Runs for 0 frames too, so the counters of a move in flight are replaced.
    StartTrack(kTrackEye);
    return Done(slot);
}

// Takes whole degrees and stores radians, so 90 becomes about 1.5708 before wrapping.
std::int32_t CAdvScriptCtrl::CmdCameraRot(CommandSlot& slot) {
    float end[3];
    for (int i = 0; i < 3; ++i) {
        end[i] = WrapAngleOnce(static_cast<float>(slot.command->Int(i)) * 0.017453292f);
    }
    if (m_camera == nullptr) {
        return Done(slot);
    }
    if (m_ease.frames == 0) {
        m_camera->SetRotation(Vector4{end[0], end[1], end[2], 0.0f});
    } else {
        Vector4 rot;
        m_camera->GetRotation(&rot, false);
        const float now[3] = {rot.x, rot.y, rot.z};
        for (int i = 0; i < 3; ++i) {
            // Start is assigned before end within each axis, since the running case reads the old
            // end.
            m_ends.rotStart[i] = m_tracks[kTrackRotation].IsRunning() ? m_ends.rotEnd[i] : now[i];
            m_ends.rotEnd[i] = end[i];
        }
    }
    StartTrack(kTrackRotation);
    return Done(slot);
}

// Moves the story target to a stage base point. A point that cannot be found is logged and the
// command finishes, leaving m_currentBase and the camera untouched.
std::int32_t CAdvScriptCtrl::CmdBase(CommandSlot& slot) {
    const std::int32_t i = slot.command->Int(0);
    Vector4 pos;
    Vector4 rot;
    if (!GetBasePoint(&pos, &rot, i)) {
        platform::os::DebugPrint("CAdvScriptCtrl::CmdBase: base point %d outside the stage\n", i);
        return Done(slot);
    }
    m_currentBase = i;
    if (m_camera != nullptr) {
        m_camera->ClearDirectMode();
    }
    // The fourth value is a yaw in degrees, the unit handed to SetTransform, whereas the base
    // rotation and GetYaw are in radians and need converting.
    const float end[4] = {pos.x, pos.y, pos.z, WrapDegreesOnce(rot.y * 57.29578f)};
    if (m_target != nullptr) {
        if (m_ease.frames == 0) {
            m_target->SetTransform(end[0], end[1], end[2], end[3]);
        } else {
            const Vector4 now = m_target->GetPos();
            const float start[4] = {now.x, now.y, now.z, m_target->GetYaw() * 57.29578f};
            for (int k = 0; k < 4; ++k) {
                m_ends.baseStart[k] = m_tracks[kTrackBase].IsRunning() ? m_ends.baseEnd[k] : start[k];
                m_ends.baseEnd[k] = end[k];
            }
        }
    }
    // The track starts even without a target, so a following CmdWaitTracks does not depend on the
    // target being present.
    StartTrack(kTrackBase);
    return Done(slot);
}

// Offsets are given in hundredths, so 150 becomes 1.5 on the camera. The track ends keep the
// integer hundredths and ApplyTracks scales them back.
std::int32_t CAdvScriptCtrl::CmdCameraOffset(CommandSlot& slot) {
    const std::int32_t end[2] = {slot.command->Int(0), slot.command->Int(1)};
    if (m_camera == nullptr) {
        return Done(slot);
    }
    if (m_ease.frames == 0) {
        m_camera->SetAttachOffset(Vector4{end[0] * 0.01f, end[1] * 0.01f, 0.0f, 0.0f});
    } else {
        Vector4 now;
        m_camera->GetAttachOffset(&now);
        // The cast drops anything below a hundredth: 0.299 starts the move from 29.
        const std::int32_t start[2] = {static_cast<std::int32_t>(now.x * 100.0f),
                                       static_cast<std::int32_t>(now.y * 100.0f)};
        for (int k = 0; k < 2; ++k) {
            m_ends.offsetStart[k] = m_tracks[kTrackOffset].IsRunning() ? m_ends.offsetEnd[k] : start[k];
            m_ends.offsetEnd[k] = end[k];
        }
    }
    StartTrack(kTrackOffset);
    return Done(slot);
}

// The angle arrives in whole degrees and is kept in radians, both on the camera and in the track
// ends.
std::int32_t CAdvScriptCtrl::CmdCameraFov(CommandSlot& slot) {
    const float end = static_cast<float>(slot.command->Int(0)) * 0.017453292f;
    if (m_camera == nullptr) {
        return Done(slot);
    }
    if (m_ease.frames == 0) {
        m_camera->SetFov(end);
    } else {
        m_ends.fovStart = m_tracks[kTrackFov].IsRunning() ? m_ends.fovEnd : m_camera->GetFov();
        m_ends.fovEnd = end;
    }
    StartTrack(kTrackFov);
    return Done(slot);
}

// Returns 2, with the slot still active, while any track runs. Parameter 1 pushes each running
// track to its last frame, but that call still returns 2; the command ends on a later call that
// finds no track running.
std::int32_t CAdvScriptCtrl::CmdWaitTracks(CommandSlot& slot) {
    bool running = false;
    for (ValueTrack& t : m_tracks) {
        if (t.IsRunning()) {
            running = true;
            if (slot.command->Int(0) == 1) {
                t.elapsed = static_cast<std::uint32_t>(t.frames);
            }
        }
    }
    return running ? 2 : Done(slot);
}

void CAdvScriptCtrl::UpdateTracks() {
    bool running[kTrackCount];
    for (std::int32_t i = 0; i < kTrackCount; ++i) {
        // Sampled before Step so that a track finishing in this very step is still applied once.
        // Sampling afterwards would drop its final value.
        running[i] = m_tracks[i].IsRunning();
        m_tracks[i].Step();
    }
    ApplyTracks(running);
}

// Writes the stepped ratios to their targets. Rotation has to be applied before the eye, because
// the orbit branch reads the camera's current rotation.
void CAdvScriptCtrl::ApplyTracks(const bool running[kTrackCount]) {
    if (m_camera != nullptr && running[kTrackRotation]) {
        const float r = m_tracks[kTrackRotation].ratio;
        float a[3];
        for (int i = 0; i < 3; ++i) {
            // Interpolates along the wrapped difference, so the turn does not depend on how the
            // two angles happen to be represented. At ratio 1 the stored end is used as it is,
            // which avoids rounding drift.
            a[i] = r >= 1.0f ? m_ends.rotEnd[i]
                             : WrapAngleOnce(m_ends.rotStart[i] + WrapAngleOnce(m_ends.rotEnd[i] - m_ends.rotStart[i]) * r);
        }
        m_camera->SetRotation(Vector4{a[0], a[1], a[2], 0.0f});
    }
    if (m_camera != nullptr && running[kTrackEye]) {
        const float r = m_tracks[kTrackEye].ratio;
        float s = 0.0f;
        float t = 0.0f;
        const Vector4 d0 = CAdvCamera::ViewDirection(Vector4{m_ends.rotStart[0], m_ends.rotStart[1], 0, 0});
        const Vector4 d1 = CAdvCamera::ViewDirection(Vector4{m_ends.rotEnd[0], m_ends.rotEnd[1], 0, 0});
        // Orbiting needs the rotation track as well, since the two view directions come from its
        // start and end angles. If that track is idle or no nearest points are found, the eye
        // moves in a straight line instead.
        if (m_cameraMode == 1 && running[kTrackRotation] &&
            OrbitNearestPoints(m_ends.eyeStart, d0, m_ends.eyeEnd, d1, &s, &t)) {
            // The orbit follows the rotation track's ratio, not the eye track's, so that pivot and
            // distance keep pace with the view direction.
            const float rr = m_tracks[kTrackRotation].ratio >= 1.0f ? 1.0f : m_tracks[kTrackRotation].ratio;
            float pivot[3];
            const float* e0 = m_ends.eyeStart;
            const float* e1 = m_ends.eyeEnd;
            const float p0[3] = {e0[0] + s * d0.x, e0[1] + s * d0.y, e0[2] + s * d0.z};
            const float p1[3] = {e1[0] + t * d1.x, e1[1] + t * d1.y, e1[2] + t * d1.z};
            for (int i = 0; i < 3; ++i) {
                pivot[i] = Lerp(p0[i], p1[i], rr);
            }
            const Vector4 dir = CAdvCamera::ViewDirection(m_camera->CurrentRotation());
            // The pivot slides between the two points on the view lines while the distance goes
            // from s to t. With s = 4, t = 6 and rr = 0.5 the eye sits 5 units behind the midpoint
            // along the current view. At rr = 0 with the start direction this gives back the start
            // eye.
            const float dist = s + (t - s) * rr;
            m_camera->SetPosition(Vector4{pivot[0] - dist * dir.x, pivot[1] - dist * dir.y, pivot[2] - dist * dir.z, 1.0f});
        } else {
            float e[3];
            for (int i = 0; i < 3; ++i) {
                e[i] = r >= 1.0f ? m_ends.eyeEnd[i] : Lerp(m_ends.eyeStart[i], m_ends.eyeEnd[i], r);
            }
            m_camera->SetPosition(Vector4{e[0], e[1], e[2], 1.0f});
        }
    }
    if (m_target != nullptr && running[kTrackBase]) {
        const float r = m_tracks[kTrackBase].ratio;
        if (r >= 1.0f) {
            m_target->SetTransform(m_ends.baseEnd[0], m_ends.baseEnd[1], m_ends.baseEnd[2], m_ends.baseEnd[3]);
        } else {
            // Only the yaw is wrapped, in degrees; the three position values are blended plainly.
            const float d = WrapDegreesOnce(m_ends.baseEnd[3] - m_ends.baseStart[3]);
            m_target->SetTransform(Lerp(m_ends.baseStart[0], m_ends.baseEnd[0], r),
                                   Lerp(m_ends.baseStart[1], m_ends.baseEnd[1], r),
                                   Lerp(m_ends.baseStart[2], m_ends.baseEnd[2], r),
                                   WrapDegreesOnce(m_ends.baseStart[3] + d * r));
        }
    }
    if (m_camera != nullptr && running[kTrackOffset]) {
        const float r = m_tracks[kTrackOffset].ratio >= 1.0f ? 1.0f : m_tracks[kTrackOffset].ratio;
        // Blending is done in float, so the steps between the integer ends are not rounded to
        // whole hundredths.
        const float x = Lerp(static_cast<float>(m_ends.offsetStart[0]), static_cast<float>(m_ends.offsetEnd[0]), r);
        const float y = Lerp(static_cast<float>(m_ends.offsetStart[1]), static_cast<float>(m_ends.offsetEnd[1]), r);
        m_camera->SetAttachOffset(Vector4{x * 0.01f, y * 0.01f, 0.0f, 0.0f});
    }
    if (m_camera != nullptr && running[kTrackFov]) {
        const float r = m_tracks[kTrackFov].ratio;
        m_camera->SetFov(r >= 1.0f ? m_ends.fovEnd : Lerp(m_ends.fovStart, m_ends.fovEnd, r));
    }
    if (m_postEffect != nullptr && running[kTrackLighting]) {
        const float r = m_tracks[kTrackLighting].ratio;
        if (r < 1.0f) {
            m_postEffect->m_ChangeProgress = r;
        } else {
            // Completion goes through FinishChange instead of storing a progress of 1.
            m_postEffect->FinishChange();
        }
    }
}
