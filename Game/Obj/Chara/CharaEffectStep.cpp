// The character's effects step: the screen and attached effects of the current motion, started on
// their frames, kept while they loop and ended at their end frames, on a wrap or with the action.
// Runs in the character's own update on a cast job; the effect controller takes its own lock.
#include "Engine/Effect/EffectCtrl.h"
#include "Engine/Effect/Effect.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Chara/CharaEffectStart.h"
#include "Game/Scene/FieldCtrl.h"
#include "Game/Sound/CriSound.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/System/StrCrc.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Each update walks the current motion's screen and attached elements, compares their frames with
// the motion's previous and present frame, and starts or stops effects to match. A tracked loop is
// found through a slot map: the element's index gives a place in a handle array, and -1 stands for
// none in both. Sustained effects sit apart in m_loopEffect2 and can outlive their motion.
// LeaveMotionEffects marks them released, and the next UpdateEffect lets the new motion's control
// elements claim them before it ends the rest. Handles, slots and counters have to change
// together.
constexpr float kDegToRad = 3.14159265f / 180.0f;
constexpr float kHalfScreenWidth = 960.0f;
constexpr float kHalfScreenHeight = 540.0f;
constexpr std::int32_t kWaterGround = 5;

// The dust effects that become splashes on water, with the splash's cue.
struct WaterRow {
    const char* effect;
    const char* water;
    // Null swaps the effect without a sound, as for com_smoke00.
    const char* splash;
};
constexpr WaterRow kWaterRows[] = {
    {"com_jumpsmoke", "com_water01", "act_spray2"},
    {"com_smoke00", "com_water00", nullptr},
    {"com_smoke01", "com_water01", "act_spray2"},
    {"com_smoke_180", "com_water_180", "act_spray2"},
    {"com_smoke_360", "com_water_360", "act_spray3"},
    {"com_jet_smoke00", "com_jet_water00", "act_spray3"},
    {"com_jet_smoke_180", "com_jet_water_180", "act_spray3"},
    {"com_jet_smoke_360", "com_jet_water_360", "act_spray3"},
    {"com_jet_smoke_dash_lp", "com_jet_water_dash_lp", "act_spray3"},
    {"zako_19_hover_dash_smk", "zako_19_hover_dash_wtr", "act_spray3"},
    {"com_dashsmoke00", "com_dashwater00", "act_spray3"},
    {"com_dibasiri_smoke00", "com_dibasiri_water00", "act_spray3"},
};

// Names are matched by checksum. A null result is normal: the effect has no water form, and the
// caller goes on to the ground snap.
const WaterRow* FindWaterRow(const char* name) {
    const std::uint32_t id = CalcStrCrc(name);
    for (const WaterRow& row : kWaterRows) {
        if (CalcStrCrc(row.effect) == id) {
            return &row;
        }
    }
    return nullptr;
}

// A colour above 1 in red is given in 0..255.
void SetColour(EffectRequest& request, const float colour[3]) {
    // Red alone decides the scale for all three channels: 255, 128, 0 becomes 1, 0.502, 0, while
    // 1, 0.5, 0 passes unchanged.
    const float scale = colour[0] > 1.0f ? 1.0f / 255.0f : 1.0f;
    for (int k = 0; k < 3; ++k) {
        request.colour[k] = colour[k] * scale;
    }
    request.colour[3] = 1.0f;
}

} // namespace

// Measured to the hips joint, or to the character's position where the body has none. Squared
// lengths are compared, so 10000 means 100 units, and exactly 100 already counts as far.
bool CActCharacter::IsFarFromHips(const Vector4& point) const {
    Vector4 hips = m_vPos;
    const std::int32_t joint = GetJointIndexByName(GetBodyPart(), "hips");
    if (joint >= 0) {
        Matrix44 m;
        GetJointMatrix(&m, GetBodyPart(), joint, false);
        hips = {m.m[3][0], m.m[3][1], m.m[3][2], 1.0f};
    }
    const float dx = point.x - hips.x, dy = point.y - hips.y, dz = point.z - hips.z;
    return dx * dx + dy * dy + dz * dz >= 10000.0f;
}

bool CActCharacter::IsAttachElementAllowed(const sMotionAttachEffect& e) const {
    return e.enemyValue == -1 || e.enemyValue == GetEnemyValue();
}

// Only for a live entry: the count drops unconditionally, so callers check the handle first. The
// stop comes before the reset, which wipes the handle it needs.
void CActCharacter::EndSustained(SustainedEffect& entry) {
    StopCharaEffect(entry.handle, false);
    entry = SustainedEffect{};
    --m_loopEffect2Num;
}

// Takes the loop flag off the screen loops instead of stopping them. Handles, slots and the count
// stay as they are.
void CActCharacter::ReleaseLoopEffects() const {
    CEffectCtrl* effects = CEffectCtrl::GetActive();
    if (effects == nullptr) {
        return;
    }
    for (const EffectHandle handle : m_loopEffect) {
        if (CEffect* effect = handle != -1 ? effects->GetEffect(handle) : nullptr) {
            effect->SetLoop(false);
        }
    }
}

// The slot maps are cleared with the handles because they are indexed by element number, and the
// same number means another element in the next motion.
void CActCharacter::LeaveMotionEffects() {
    for (std::int32_t& handle : m_effectHandle) {
        StopCharaEffect(handle, false);
        handle = -1;
    }
    m_effectCount = 0;
    m_effectSlot.fill(-1);
    for (EffectHandle& handle : m_loopEffect) {
        StopCharaEffect(handle, false);
        handle = -1;
    }
    m_loopEffectNum = 0;
    m_loopEffectSlot.fill(-1);
    for (SustainedEffect& entry : m_loopEffect2) {
        // State 0 is held, 1 is released. A released effect runs on until the next UpdateEffect,
        // where a control element may set it back to 0.
        if (entry.handle >= 0 && entry.state == 0) {
            entry.state = 1;
        }
    }
}

void CActCharacter::UpdateEffect() {
    const sAnimVarRecord* record = m_pMotionAction;
    if (record == nullptr) {
        return;
    }
    // Without a camera the eye is the character's own position, so the ripple's distance to it is
    // 0 and passes.
    Vector4 eye = m_vPos;
    if (const CCameraCtrl* camera = CCameraCtrl::GetActive(); camera != nullptr && camera->m_pCamera != nullptr) {
        camera->m_pCamera->GetEye(&eye, false);
    }
    // A frame that runs backwards, as from 58 to 2, is read as the motion looping.
    const bool wrapped = m_motFrame < m_motFramePrev;
    UpdateScreenEffects(*record, wrapped);
    // This has to run before the sweep at the end, because its control elements are what claim
    // released effects for the new motion.
    UpdateAttachEffects(*record, wrapped, eye);
    UpdateRipple(eye);
    // Sustained effects released by the last action and not claimed by this motion end here.
    for (SustainedEffect& entry : m_loopEffect2) {
        if (entry.handle >= 0 && entry.state == 1) {
            EndSustained(entry);
        }
    }
}

void CActCharacter::UpdateScreenEffects(const sAnimVarRecord& record, bool wrapped) {
    // The element index also indexes the slot map, so elements beyond kCharaEffectElements are
    // ignored.
    const std::uint32_t count = std::min<std::uint32_t>(CountMotionList(record, kMotListScreenEffect),
                                                        kCharaEffectElements);
    for (std::uint32_t i = 0; i < count; ++i) {
        sMotionScreenEffect e;
        if (!ReadMotionScreenEffect(record, i, &e) || !IsStyleCondition(e.style) || !IsFlagCondition(e.flag)) {
            continue;
        }
        std::int16_t& slot = m_loopEffectSlot[i];
        if (ReachedFrame(e.frame)) {
            EffectRequest request;
            InitEffectParam(&request, 2);
            EffectElementName(e.name, request.name, sizeof(request.name));
            request.screen = 1;
            // Offsets count from the screen centre with y upwards: 100, 50 lands at 1060, 490.
            request.position[0] = kHalfScreenWidth + e.offset[0];
            request.position[1] = kHalfScreenHeight - e.offset[1];
            request.position[2] = e.offset[2];
            for (int k = 0; k < 3; ++k) {
                request.rotation[k] = e.rotation[k] * kDegToRad;
                request.scale[k] = e.scale[k];
            }
            SetColour(request, e.colour);
            // An end of -2 is a one-shot: its handle is not kept, so nothing here stops it.
            if (e.end == -2.0f) {
                CreateEffect(request);
                continue;
            }
            request.loop = 1;
            const EffectHandle handle = CreateEffect(request);
            if (handle < 0) {
                continue;
            }
            // The new loop already exists but is not in the array yet, so emptying the array
            // leaves it running.
            if (m_loopEffectNum >= kCharaLoopEffects) {
                // A fifth screen loop ends the four.
                for (EffectHandle& live : m_loopEffect) {
                    StopCharaEffect(live, true);
                    live = -1;
                }
                m_loopEffectNum = 0;
                m_loopEffectSlot.fill(-1);
            }
            // A free place is certain: either the count was below the limit or the array has just
            // been emptied. This relies on m_loopEffectNum matching the handles that are not -1.
            const auto free = std::find(std::begin(m_loopEffect), std::end(m_loopEffect), -1);
            *free = handle;
            slot = static_cast<std::int16_t>(free - std::begin(m_loopEffect));
            ++m_loopEffectNum;
        } else if (slot >= 0 && e.end != -2.0f && e.end != -3.0f && (ReachedFrame(e.end + 1.0f) || wrapped)) {
            // Stopped one frame past the end, so with an end of 20 the loop still shows at 20 and
            // goes at 21. An end of -3 skips this and lasts until the motion is left or a further
            // loop empties the array.
            StopCharaEffect(m_loopEffect[slot], true);
            m_loopEffect[slot] = -1;
            slot = -1;
            --m_loopEffectNum;
        }
    }
}

void CActCharacter::UpdateAttachEffects(const sAnimVarRecord& record, bool wrapped, const Vector4& eye) {
    const std::uint32_t count = std::min<std::uint32_t>(CountMotionList(record, kMotListAttachEffect),
                                                        kCharaEffectElements);
    for (std::uint32_t i = 0; i < count; ++i) {
        sMotionAttachEffect e;
        if (!ReadMotionAttachEffect(record, i, &e) || !IsStyleCondition(e.style) || !IsFlagCondition(e.flag) ||
            (e.notForPad != 0 && IsPadBrain()) || !IsAttachElementAllowed(e)) {
            continue;
        }
        // A start of -3 marks a control element. It starts nothing and only claims or ends
        // sustained effects, so it is passed over when none is live.
        if (e.frame == -3.0f) {
            if (m_loopEffect2Num > 0) {
                UpdateSustainedControl(e);
            }
            continue;
        }
        if (e.frame > m_motFrame) {
            continue;
        }
        std::int16_t& slot = m_effectSlot[i];
        if (slot >= 0) {
            // The end frame still belongs to the effect: with an end of 30 it runs at 30 and stops
            // at the first update past it. A negative end is not met here and lasts until
            // LeaveMotionEffects.
            if (e.end >= 0.0f && (e.end < m_motFrame || wrapped)) {
                StopCharaEffect(m_effectHandle[slot], false);
                m_effectHandle[slot] = -1;
                slot = -1;
                --m_effectCount;
            }
            continue;
        }
        // Past this test the start frame lies within the step just taken, both ends included: a
        // start of 10 passes with a previous frame of 9 and a present one of 10.5. With a previous
        // frame of 11 it is skipped, not started late.
        if (m_motFramePrev > e.frame) {
            continue;
        }
        // Three lifetimes: -2 plays once and is forgotten, -3 is sustained beyond the motion, and
        // the others are tracked in m_effectHandle.
        const bool tracked = e.end != -2.0f && e.end != -3.0f;
        // A loop that could not be tracked would never be ended by its element: not started.
        if ((tracked && m_effectCount >= kCharaEffectCount) || (e.end == -3.0f && m_loopEffect2Num >= kCharaLoopEffects) ||
            (e.end == -2.0f && IsFarFromHips(eye))) {
            continue;
        }
        // Parts 1..8 are the extra parts; the others hang on the body.
        const std::int32_t part = e.part >= 1 && e.part <= 8 ? e.part : GetBodyPart();
        // No joint name means joint 0. With a negative index the anchor stays at the character's
        // position and the request falls back to joint 0.
        const std::int32_t joint = e.joint[0] != '\0' ? GetJointIndexByName(part, e.joint) : 0;
        if (GetPartsInstance(part) == nullptr && e.part != -1) {
            continue;
        }
        EffectRequest request;
        InitEffectParam(&request, e.part == -1 ? 0u : 1u);
        EffectElementName(e.name, request.name, sizeof(request.name));
        for (int k = 0; k < 3; ++k) {
            request.rotation[k] = e.rotation[k] * kDegToRad;
            request.scale[k] = e.scale[k];
        }
        SetColour(request, e.colour);
        // The point the effect is placed from: the joint, or the character without one.
        Vector4 anchor = m_vPos;
        if (e.part != -1 && joint >= 0) {
            Matrix44 m;
            GetJointMatrix(&m, part, joint, false);
            anchor = {m.m[3][0], m.m[3][1], m.m[3][2], 1.0f};
        }
        // Offsets are in hundredths of a unit, so 50 becomes 0.5.
        float offsetY = e.offset[1] * 0.01f;
        const CFieldCtrl* field = CFieldCtrl::GetActive();
        const WaterRow* water = FindWaterRow(request.name);
        TouchHit surface{};
        // The probe stands at the anchor's x and z but spans the character's height down to 1
        // below its position, so an effect on a raised joint still finds water at the feet.
        if (water != nullptr && field != nullptr &&
            field->HitWaterLine({anchor.x, m_vPos.y + m_fHeight, anchor.z, 1.0f},
                                {anchor.x, m_vPos.y - 1.0f, anchor.z, 1.0f}, &surface)) {
            // The surface replaces the element's own height: with water at 2.0 and the anchor at
            // 1.4 the offset becomes 0.6.
            offsetY = surface.point.y - anchor.y;
            std::snprintf(request.name, sizeof(request.name), "%s", water->water);
            request.id = 0;
            if (water->splash != nullptr) {
                PlaySeOnce(CriLib::CSound::GetSoundId(water->splash), 0, &m_vPos);
            }
        } else if (e.groundSnap != 0) {
            const Vector4 at{anchor.x + e.offset[0] * 0.01f, anchor.y + offsetY, anchor.z + e.offset[2] * 0.01f, 1.0f};
            TouchHit ground{};
            // The floor is sought within 1 unit above and below the offset point. Without a field
            // or a floor there, the effect is not started at all.
            if (field == nullptr ||
                !field->HitFloorLine({at.x, at.y + 1.0f, at.z, 1.0f}, {at.x, at.y - 1.0f, at.z, 1.0f}, &ground)) {
                continue;
            }
            offsetY = ground.point.y - anchor.y;
        }
        // Part -1 is placed in world coordinates and gets no owner. The others are given as an
        // offset from a joint, so the anchor's x and z are left out.
        if (e.part == -1) {
            request.position[0] = m_vPos.x + e.offset[0] * 0.01f;
            request.position[1] = m_vPos.y + offsetY;
            request.position[2] = m_vPos.z + e.offset[2] * 0.01f;
        } else {
            request.owner = this;
            request.part = part;
            request.joint = std::max(0, joint);
            request.follow = e.followRotation != 0 ? 1 : 0;
            request.position[0] = e.offset[0] * 0.01f;
            request.position[1] = offsetY;
            request.position[2] = e.offset[2] * 0.01f;
        }
        request.loop = e.end == -2.0f ? 0 : 1;
        const EffectHandle handle = CreateEffect(request);
        if (handle < 0 || e.end == -2.0f) {
            continue;
        }
        if (e.end == -3.0f) {
            // A free entry exists because the start was refused above once kCharaLoopEffects were
            // live.
            auto free = std::find_if(std::begin(m_loopEffect2), std::end(m_loopEffect2),
                                     [](const SustainedEffect& s) { return s.handle < 0; });
            free->handle = handle;
            free->element = static_cast<std::int32_t>(i);
            free->state = 0;
            // The element's own name is kept, not the request's: control elements compare element
            // names, and the request may by now name a water effect.
            std::memcpy(free->name, e.name, sizeof(free->name));
            ++m_loopEffect2Num;
            continue;
        }
        // The count test above guarantees a free place, provided each stop writes -1 back and
        // lowers the count.
        const auto free = std::find(std::begin(m_effectHandle), std::end(m_effectHandle), -1);
        *free = handle;
        slot = static_cast<std::int16_t>(free - std::begin(m_effectHandle));
        ++m_effectCount;
    }
}

void CActCharacter::UpdateSustainedControl(const sMotionAttachEffect& e) {
    for (SustainedEffect& entry : m_loopEffect2) {
        if (entry.handle < 0) {
            continue;
        }
        const bool same = std::strncmp(entry.name, e.name, sizeof(entry.name)) == 0;
        if (e.end == -2.0f) {
            if (same) {
                EndSustained(entry);
            }
        } else if (e.end == -3.0f) {
            if (same && entry.state == 1) {
                entry.state = 0;
            }
        } else if (e.end >= m_motEndFrame || e.end >= m_motFrame) {
            // Any other end holds every live effect, whatever its name, until the frame passes it;
            // then only the named one is ended. In a motion ending at 60, an end of 40 holds up to
            // 40, while 60 or more holds throughout.
            entry.state = 0;
        } else if (same) {
            EndSustained(entry);
        }
    }
}

void CActCharacter::UpdateRipple(const Vector4& eye) {
    const float mx = m_vPos.x - m_ripplePrevPos.x, my = m_vPos.y - m_ripplePrevPos.y, mz = m_vPos.z - m_ripplePrevPos.z;
    const float cx = m_vPos.x - eye.x, cy = m_vPos.y - eye.y, cz = m_vPos.z - eye.z;
    // Stored before the tests, so the next call measures its movement from here whether or not the
    // ripple is on.
    m_ripplePrevPos = m_vPos;
    const CFieldCtrl* field = CFieldCtrl::GetActive();
    TouchHit surface{};
    // Still means under 0.01 unit since the last call, as the length is squared; likewise 64 below
    // puts the eye within 8 units.
    const bool still = mx * mx + my * my + mz * mz < 0.0001f;
    if (m_groundAttr == kWaterGround && m_actKind != kActScript && still && cx * cx + cy * cy + cz * cz < 64.0f &&
        field != nullptr &&
        field->HitWaterLine({m_vPos.x, m_vPos.y + m_fHeight, m_vPos.z, 1.0f}, {m_vPos.x, m_vPos.y - 1.0f, m_vPos.z, 1.0f},
                            &surface)) {
        // One looping ripple is kept and moved along the surface. A failed start leaves the handle
        // negative, so the next update tries again.
        if (m_rippleHandle < 0) {
            EffectRequest request;
            InitEffectParam(&request, 0);
            std::snprintf(request.name, sizeof(request.name), "%s", "com_water_ntl");
            request.loop = 1;
            request.position[0] = surface.point.x;
            request.position[1] = surface.point.y;
            request.position[2] = surface.point.z;
            m_rippleHandle = CreateEffect(request);
        } else if (CEffect* ripple = CEffectCtrl::SearchEffect(m_rippleHandle)) {
            ripple->SetPosition({surface.point.x, surface.point.y, surface.point.z, 1.0f});
        }
        return;
    }
    // Losing any one condition ends the ripple, a single moving step included.
    if (m_rippleHandle >= 0) {
        StopCharaEffect(m_rippleHandle, false);
        m_rippleHandle = -1;
    }
}
