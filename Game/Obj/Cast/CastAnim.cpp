// Cast motions: each part's blending motion instance, the cheap clock of parts whose motion is skipped
// while hidden, and the mesh-visibility animations.
#include "Game/Obj/Cast/Cast.h"

#include "Source_Dx11/Graphic/Gex2/Gex2.h"

#include <cmath>

namespace {

// Steps the motion of created parts or, for a hidden part whose motion is skipped, just a pair of
// numbers: keptFrame grows by keptSpeed. IsPartsAnimSkipped decides which clock counts, and
// GetAnimFrame and IsAnimEnd read through it. The visibility setters carry the frame from one
// clock to the other when a part is hidden or shown, and PlayAnim seeds both. Mesh-visibility
// animations run on their own frame or copy the part's, so UpdateVisAnim has to come after
// UpdateAnim to see the same step's frame.
constexpr float kPauseStep = 0.000001f;

} // namespace

// A cast with kCastPaused moves by a step of 0, but `paused` looks at the raw dt, so the flag
// alone does not count as paused in the tests below.
void CCast::UpdateAnim(float dt) {
    const bool paused = dt <= kPauseStep;
    const float step = (m_uStateFlags & kCastPaused) != 0 ? 0.0f : dt;
    for (std::int32_t i = 0; i < m_iPartsNum; ++i) {
        CastParts& p = m_pParts[i];
        if ((p.flags & kCastPartCreated) == 0) {
            continue;
        }
        // With dt at or below kPauseStep even a skipped part takes the full path, so its instance
        // is still updated. Otherwise only its kept clock moves.
        if (IsPartsAnimSkipped(i) && !paused) {
            p.keptFrame += step * p.keptSpeed;
            continue;
        }
        // The frames this step will advance: speed 0.5 with step 1 gives 0.5, less than a frame,
        // so sub-frame evaluation is asked for; speed 1 gives 1.0 and it is not.
        const float s = p.motion->GetSpeed() * step;
        p.motion->SetSubFrame(IsPartsSubFrame(i, s < 1.0f && !paused));
        p.motion->Update(step);
        Matrix44* local = p.instance->m_MotionMatrices;
        // Has to sit between the two updates: the identity replaces what the motion left for this
        // joint before the instance works from it. A negative movableJoint means none and is ruled
        // out before the unsigned cast.
        if (p.movableJoint >= 0 && local != nullptr &&
            static_cast<std::uint32_t>(p.movableJoint) < p.instance->GetJointCount()) {
            local[p.movableJoint] = kIdentityMatrix;
        }
        OnPartsMotionAdvanced(i);
        p.instance->Update(0, 0, 0);
        if (m_pPartsUpdateCallback != nullptr) {
            m_pPartsUpdateCallback(this, m_pPartsUpdateArg);
        }
    }
    UpdateMatrix();
}

// True when the cast or the part is hidden and nothing forces the motion to run: m_bAnimAlways on
// the cast, or the anim-always or root-motion flag on the part. An invalid index counts as not
// skipped.
bool CCast::IsPartsAnimSkipped(std::int32_t part) const {
    if (m_bAnimAlways != 0 || !ValidPart(part)) {
        return false;
    }
    const std::uint8_t flags = m_pParts[part].flags;
    if (m_bVisible != 0 && (flags & kCastPartVisible) != 0) {
        return false;
    }
    return (flags & (kCastPartAnimAlways | kCastPartRootMotion)) == 0;
}

float CCast::GetAnimFrame(std::int32_t part) const {
    if (!ValidPart(part)) {
        return 0.0f;
    }
    const CastParts& p = m_pParts[part];
    if (!IsPartsAnimSkipped(part)) {
        return p.motion->GetFrame();
    }
    if (!p.motion->IsPlaying() || (p.flags & kCastPartCreated) == 0) {
        return 0.0f;
    }
    const float end = p.motion->GetEndFrame();
    const float kept = p.keptFrame;
    if (kept <= end || !p.motion->IsLoop()) {
        return kept <= end ? kept : end;
    }
    const float start = p.motion->GetLoopStart();
    const float range = end - start;
    // A loop of no length would divide by zero below, so it stays on the end frame.
    if (std::fabs(range) < kPauseStep) {
        return end;
    }
    // Wraps the unbounded kept frame into the loop: start 10, end 30 and kept 75 give 65 / 20 =
    // 3.25, three whole loops, so 10 + 65 - 60 = 15.
    return start + (kept - start) - std::trunc((kept - start) / range) * range;
}

bool CCast::IsAnimEnd(std::int32_t part) const {
    if (!ValidPart(part)) {
        return false;
    }
    const CastParts& p = m_pParts[part];
    if (!IsPartsAnimSkipped(part)) {
        return p.motion->IsStopped();
    }
    return !p.motion->IsLoop() && p.keptFrame >= p.motion->GetEndFrame();
}

// m_bVisible must be written after the loop. GetAnimFrame tests it to choose the clock, and with
// the new value already in place a part being shown would get back the motion's old frame instead
// of the kept one.
void CCast::SetVisible(bool visible) {
    const std::uint8_t v = visible ? 1 : 0;
    if (m_bVisible == v) {
        return;
    }
    for (std::int32_t i = 0; m_bAnimAlways == 0 && i < m_iPartsNum; ++i) {
        CastParts& p = m_pParts[i];
        if ((p.flags & kCastPartCreated) == 0 || !p.motion->IsPlaying()) {
            continue;
        }
        if (visible) {
            p.motion->SetFrame(GetAnimFrame(i));
        } else {
            p.keptFrame = p.motion->GetFrame();
            p.keptSpeed = p.motion->GetSpeed();
        }
    }
    m_bVisible = v;
}

void CCast::SetPartsVisible(std::int32_t part, bool visible) {
    if (!ValidPart(part)) {
        return;
    }
    CastParts& p = m_pParts[part];
    if (((p.flags & kCastPartVisible) != 0) == visible) {
        return;
    }
    if (m_bAnimAlways == 0 && (p.flags & kCastPartCreated) != 0) {
        if (visible) {
            if (p.motion->IsPlaying()) {
                p.motion->SetFrame(GetAnimFrame(part));
            }
        } else if (p.motion->IsPlaying()) {
            p.keptFrame = p.motion->GetFrame();
            p.keptSpeed = p.motion->GetSpeed();
        } else {
            p.keptFrame = 0.0f;
            p.keptSpeed = 1.0f;
        }
    }
    // Changed after the hand-over for the same reason as m_bVisible in SetVisible: GetAnimFrame
    // reads this flag to choose the clock.
    p.flags = visible ? p.flags | kCastPartVisible : p.flags & ~kCastPartVisible;
}

void CCast::PlayAnim(std::int32_t part, const CastAnimPlay& play) {
    if (!ValidPart(part) || play.pMotion == nullptr) {
        return;
    }
    CastParts& p = m_pParts[part];
    RuvBlendList list{};
    // Slot 0 is held for the main motion and filled in later, so blends start at slot 1; pBlend2
    // given alone also lands in slot 1.
    list.count = 1;
    float sum = 0.0f;
    auto add = [&list, &play](const Vyxlib::CRuv* motion, float rate, float start, float end,
                              std::uint8_t loop) {
        const std::int32_t e = list.count++;
        list.pRuvList[e] = motion;
        list.weight[e] = static_cast<std::int32_t>(std::trunc(rate * 100.0f));
        // A negative blend start or end means the main motion's own value.
        list.startFrame[e] = start < 0.0f ? play.fStart : start;
        list.endFrame[e] = end < 0.0f ? play.fEnd : end;
        list.loop[e] = loop;
    };
    if (play.pBlend1 != nullptr) {
        add(play.pBlend1, play.fBlend1Rate, play.fBlend1Start, play.fBlend1End, play.bBlend1Loop);
        sum = std::trunc(play.fBlend1Rate * 100.0f);
    }
    if (play.pBlend2 != nullptr) {
        add(play.pBlend2, play.fBlend2Rate, play.fBlend2Start, play.fBlend2End, play.bBlend2Loop);
        sum = std::trunc(sum + play.fBlend2Rate * 100.0f);
    }
    // Read before the new motion is bound, as it tells whether an earlier motion is there to
    // interpolate from.
    const bool playing = p.motion->IsPlaying();
    // Rates of 0.25 and 0.5 become weights 25 and 50 and leave the main motion 25 of 100.
    if (list.count >= 2) {
        list.pRuvList[0] = play.pMotion;
        // Blend weights are unsigned: rates summing past 1.0 leave the main motion at 0, not below.
        list.weight[0] = std::max(0, 100 - static_cast<std::int32_t>(sum));
        if (playing) {
            p.motion->SetRuvBlend(list, play.fInterpolate, 0);
        } else {
            p.motion->SetRuvBlend(list);
        }
    } else if (playing) {
        p.motion->SetMotion(play.pMotion, play.fInterpolate, 0);
    } else {
        p.motion->SetMotionNoBlend(play.pMotion);
    }
    p.flags &= ~kCastPartRootMotion;
    if (p.rootMotion != nullptr) {
        const std::int32_t joint = p.rootMotion->GetJointIndex();
        p.fusion->SetJointExcluded(joint, true);
        // With a single key the joint does not move in this motion, so root motion is flagged from
        // two keys up. The joint is excluded from the fusion either way.
        if (joint >= 0 && play.pMotion->GetMaxKeyCount(joint) > 1) {
            p.flags |= kCastPartRootMotion;
        }
    }
    p.motion->SetFrame(play.fStart);
    p.motion->SetSpeed(play.fSpeed);
    p.motion->SetLoopStart(play.fStart);
    p.motion->SetEndFrame(play.fEnd);
    p.motion->SetLoop(play.bLoop != 0);
    if (p.model != nullptr) {
        p.motion->BindModelJoints(*p.model);
    }
    if (play.bBindJoints != 0) {
        p.instance->BindMotionJoints(*play.pMotion);
    }
    p.animPlay = play;
    // Seeds the kept clock too, so a part started while hidden counts on from the right frame and
    // speed.
    p.keptFrame = play.fStart;
    p.keptSpeed = play.fSpeed;
}

void CCast::StopAnim(std::int32_t part) {
    if (!ValidPart(part) || m_pParts[part].motion == nullptr) {
        return;
    }
    m_pParts[part].motion->Unbind();
    // The last play block names the playing motion; left set, a stopped part would read as still playing.
    m_pParts[part].animPlay.pMotion = nullptr;
    // While this flag is set IsPartsAnimSkipped keeps a hidden part on the full update.
    m_pParts[part].flags &= ~kCastPartRootMotion;
}

// The index counts blends from 0; the main motion holds slot 0, hence the + 1.
void CCast::SetBlendFrame(std::int32_t part, std::int32_t index, float frame) {
    if (ValidPart(part) && m_pParts[part].motion != nullptr) {
        m_pParts[part].motion->SetBlendFrame(index + 1, frame);
    }
}

float CCast::GetBlendFrame(std::int32_t part, std::int32_t index) const {
    if (!ValidPart(part) || m_pParts[part].motion == nullptr) {
        return 0.0f;
    }
    return m_pParts[part].motion->GetBlendFrame(index + 1);
}

void CCast::PlayVisAnim(std::int32_t part, const CastVisAnimPlay& play) {
    if (!ValidPart(part) || m_pParts[part].visAnim == nullptr) {
        return;
    }
    CastParts& p = m_pParts[part];
    CPylInstance& v = *p.visAnim;
    v = CPylInstance{};
    v.m_Speed = 0.0f;
    v.m_Pyl = play.pData;
    v.m_Speed = play.bFollowAnim != 0 ? 0.0f : play.fSpeed;
    v.m_FollowMotion = play.bFollowAnim;
    v.m_Loop = play.bLoop;
    if (play.pData != nullptr) {
        v.m_LoopFrame = play.fStart;
        // A negative end means the last frame: 30 frames give 29.
        v.m_EndFrame = play.fEnd < 0.0f ? static_cast<float>(play.pData->GetFrameCount() - 1) : play.fEnd;
    }
    v.m_Playing = 1;
    v.m_Frame = v.m_LoopFrame;
    p.visAnimPlay = play;
    p.visAnimPending = 0;
}

void CCast::StopVisAnim(std::int32_t part) {
    if (!ValidPart(part) || m_pParts[part].visAnim == nullptr) {
        return;
    }
    *m_pParts[part].visAnim = CPylInstance{};
    m_pParts[part].visAnim->m_Speed = 0.0f;
    m_pParts[part].visAnimPending = 1;
}

void CCast::UpdateVisAnim(float dt) {
    for (std::int32_t i = 0; i < m_iPartsNum; ++i) {
        CastParts& p = m_pParts[i];
        CPylInstance* v = p.visAnim;
        if (v == nullptr || v->m_Playing == 0 || p.model == nullptr || p.objMask == nullptr) {
            continue;
        }
        if (v->m_FollowMotion != 0) {
            // GetAnimFrame answers from the kept clock for a skipped part, so the animation stays
            // in step while hidden.
            v->m_Frame = GetAnimFrame(i);
            continue;
        }
        v->m_Frame += dt * v->m_Speed;
        // Looping from 0 to 29, a frame of 28.5 with 1 added reaches 29.5 and restarts at exactly
        // 0, dropping the excess. A frame equal to the end is still shown.
        if (v->m_Frame > v->m_EndFrame) {
            v->m_Frame = v->m_Loop != 0 ? v->m_LoopFrame : v->m_EndFrame;
        }
    }
}

void CCast::SetAnimFrame(std::int32_t part, float frame) {
    if (ValidPart(part)) {
        m_pParts[part].motion->SetFrame(frame);
        m_pParts[part].keptFrame = frame;
    }
}

void CCast::SetAnimSpeed(std::int32_t part, float speed) {
    if (ValidPart(part)) {
        m_pParts[part].motion->SetSpeed(speed);
        m_pParts[part].keptSpeed = speed;
    }
}

void CCast::SetVisAnimFrame(std::int32_t part, float frame) {
    if (ValidPart(part) && m_pParts[part].visAnim != nullptr) {
        m_pParts[part].visAnim->m_Frame = frame;
    }
}

void CCast::SetAnimFrameAll(float frame) {
    for (std::int32_t i = 0; i < m_iPartsNum; ++i) {
        m_pParts[i].motion->SetFrame(frame);
        m_pParts[i].visAnim->m_Frame = frame;
        m_pParts[i].keptFrame = frame;
    }
}

void CCast::SetAnimSpeedAll(float speed) {
    for (std::int32_t i = 0; i < m_iPartsNum; ++i) {
        m_pParts[i].motion->SetSpeed(speed);
        m_pParts[i].keptSpeed = speed;
    }
}

// No kept copy is needed: GetAnimFrame and IsAnimEnd ask the motion itself about looping even
// while it is skipped.
void CCast::SetAnimLoopAll(bool loop) {
    for (std::int32_t i = 0; i < m_iPartsNum; ++i) {
        m_pParts[i].motion->SetLoop(loop);
    }
}
