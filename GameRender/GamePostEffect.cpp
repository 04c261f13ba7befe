/*
 * Decides each frame which scene parameter set is in force and pushes it to the render settings,
 * shader constants, light sink, overlays and colour grading. The setters mostly prepare state;
 * UpdateFrom then loads the target set, mixes in the look saved in m_Previous and calls ApplyBlock
 * if m_Apply was raised. UpdateFrom does nothing until m_AreaRef is set. Controllers also sit in a
 * small static list whose last entry is the current one. Overlays are built by a registered maker
 * and pass from UpdateEffects to DrawEffects through a separate pointer array.
 */
#include "GameRender/GamePostEffect.h"

#include "GameRender/AppActionEffect.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/RenderSettings.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <iterator>

namespace {

SceneLightSink s_LightSink = nullptr;

// Entry 0 stays empty; the entry at the count is the current controller.
CGamePostEffect* s_Instances[kGamePostEffectInstanceCapacity + 1] = {};
// Read and written with relaxed order: the id stands alone and publishes no other data.
std::atomic<std::int32_t> s_ZoneLookSet{-1};
// Registered once at start-up, before any scene.
PostEffectOverlayMaker s_OverlayMaker;
std::int32_t s_InstanceCount = 0;

// Indexed by overlay number, with entry 0 as filler: number 1 is slot 4, number 4 is slot 1. Slots
// 0 and 7 have no number, so SelectOverlay cannot reach them.
constexpr std::int32_t kOverlaySlots[] = {-1, 4, 5, 6, 1, 2, 3, 8, 9};

SceneParam LoadSet(std::int32_t id) {
    SceneParam p{};
    CopySceneParam(&p, id);
    return p;
}

Vector4 Vec(const float* v, float w) {
    return {v[0], v[1], v[2], w};
}

float ByteRate(std::int32_t value) {
    return static_cast<float>(value) / 255.0f;
}

// Rises from 0 on the face to 1 at the fade depth: distance 1 with fade 4 gives 0.25. A fade of 0
// never exceeds the distance of a point inside, so it gives 1 without dividing.
float FaceWeight(float distance, float fade) {
    return fade > distance ? distance / fade : 1.0f;
}

} // namespace

// Does nothing more to the list after Exit, which has already cleared m_Registered. Ending the
// overlays is left to Exit.
CGamePostEffect::~CGamePostEffect() {
    Unregister();
}

CGamePostEffect::CGamePostEffect() {
    if (s_InstanceCount >= kGamePostEffectInstanceCapacity) {
        // No entry is left; this controller works but the character code cannot reach it.
        platform::os::DebugPrint("Too Many CGamePostEffect Instance\n");
        return;
    }
    // Counting up first keeps entry 0 null, which is what GetCurrent returns when the list is
    // empty.
    ++s_InstanceCount;
    s_Instances[s_InstanceCount] = this;
    m_Registered = true;
}

// Leaves m_Registered alone so that Exit can still unregister afterwards. It drops the overlay
// pointers without ending them, so DestroyOverlay has to be called first.
void CGamePostEffect::Clear() {
    m_Current = {};
    m_Previous = {};
    m_SetId = -1;
    m_LastSetId = 0;
    m_HeldSetId = 0;
    m_Apply = 0;
    m_FixedMode = 0;
    m_ChangeMode = 0;
    m_AreaWeight = 0.0f;
    m_LastAreaWeight = 0.0f;
    m_BlendCounter = 0;
    m_BlendLength = 0;
    m_ChangeProgress = 0.0f;
    m_Preset = 0;
    m_FollowedCast = nullptr;
    m_Camera = nullptr;
    m_AreaRef = nullptr;
    m_TrackingMode = 0;
    m_OverlayOwner = nullptr;
    std::fill(std::begin(m_Overlays), std::end(m_Overlays), nullptr);
    std::fill(std::begin(m_DrawOverlays), std::end(m_DrawOverlays), nullptr);
    m_OverlayNumber = 0;
    m_Flags = kGamePostEffectFlagRimLight;
    m_GradingTable = 0;
    m_GradingOn = 0;
    m_ZoneFlag = 0;
}

void CGamePostEffect::Exit() {
    // The overlays it built end with it; their memory is the scene's.
    for (IPostEffectOverlay* overlay : m_Overlays) {
        if (overlay != nullptr) {
            overlay->DestroyOverlay();
        }
    }
    Clear();
    Unregister();
}

void CGamePostEffect::Unregister() {
    if (!m_Registered) {
        return;
    }
    m_Registered = false;
    // Controllers normally leave in the reverse order of their creation; one that leaves early takes
    // its own entry, not the current controller's, so no entry is left pointing at it.
    CGamePostEffect** const first = s_Instances + 1;
    CGamePostEffect** const end = first + s_InstanceCount;
    CGamePostEffect** const own = std::find(first, end, this);
    if (own == end) {
        return;
    }
    // Closes the gap and keeps the order: with A and B listed, removing A moves B to entry 1,
    // clears entry 2 and leaves B current.
    std::copy(own + 1, end, own);
    *(end - 1) = nullptr;
    --s_InstanceCount;
}

CGamePostEffect* CGamePostEffect::GetCurrent() {
    return s_Instances[s_InstanceCount];
}

std::int32_t CGamePostEffect::GetInstanceCount() {
    return s_InstanceCount;
}

std::int32_t CGamePostEffect::OverlaySlotOf(std::int32_t n) {
    return n >= 1 && n <= 8 ? kOverlaySlots[n] : -1;
}

// Copies the set and raises m_Apply; the render settings follow at the next UpdateFrom. Unless
// m_FixedMode is set, that update goes back to choosing by preset and area, so another set does
// not last.
void CGamePostEffect::ApplyParamSet(std::int32_t id) {
    m_SetId = id;
    m_HeldSetId = id;
    m_Apply = 1;
    m_AreaWeight = 1.0f;
    CopySceneParam(&m_Current, id);
}

void CGamePostEffect::SetPreset(std::int32_t n) {
    m_Preset = n;
    ApplyParamSet(GetPresetParamSetId(n));
}

void CGamePostEffect::ResetPreset() {
    SetPreset(m_Preset);
}

// Ends a change started by ChangeParamSet by loading the held set unmixed, wherever the progress
// stood.
void CGamePostEffect::FinishChange() {
    ApplyParamSet(m_HeldSetId);
    m_ChangeProgress = 1.0f;
    m_ChangeMode = 0;
}

// Saves the present look as the start of the blend, so it has to be called before SetPreset or
// ApplyParamSet overwrites m_Current. A length of 0 means no blend.
void CGamePostEffect::StartBlend(std::int32_t frames) {
    m_Previous = m_Current;
    m_BlendLength = frames;
    m_BlendCounter = 0;
}

// Only records the new id and the starting look. In fixed mode UpdateFrom reloads the held set
// each frame as the target, and the scene moves m_ChangeProgress from 0 towards 1.
void CGamePostEffect::ChangeParamSet(std::int32_t id) {
    m_SetId = id;
    m_HeldSetId = id;
    m_ChangeProgress = 0.0f;
    m_Previous = m_Current;
    m_ChangeMode = 1;
}

bool CGamePostEffect::ChooseReferencePoint(const Vector4* castPosition, std::int32_t base,
                                           Vector4* out) const {
    if (castPosition == nullptr && m_Camera == nullptr) {
        // Nothing moves the point, so it is tested again only when the preset's set changed.
        *out = {};
        return base != m_LastSetId;
    }
    Vector4 eye{};
    if (m_Camera != nullptr) {
        m_Camera->GetEye(&eye, false);
    }
    // A camera without a cast uses the eye, and a cast without a camera uses its own position;
    // m_TrackingMode matters only when both exist.
    if (castPosition == nullptr) {
        *out = eye;
        return true;
    }
    if (m_Camera == nullptr) {
        *out = *castPosition;
        return true;
    }
    if (m_TrackingMode == kTrackingEye) {
        *out = eye;
        return true;
    }
    // Leaves the output unwritten, so the caller must not use the point after a false return.
    if (m_TrackingMode == kTrackingNoArea) {
        return false;
    }
    // The point of the line of sight level with the cast, measured along the ground.
    Vector4 target{};
    m_Camera->GetTarget(&target, false);
    const float dx = target.x - eye.x;
    const float dz = target.z - eye.z;
    const float ground = dx * dx + dz * dz;
    // Projects the cast onto the line of sight in x and z: eye (0, 2, 0), target (0, 1, 10) and
    // cast (3, 0, 5) give s = 50 / 100 = 0.5 and the point (0, 1.5, 5). s is not clamped, so the
    // point may lie behind the eye or past the target. A vertical view has no ground length and
    // falls back to the eye.
    const float s =
        ground > 0.0f ? ((castPosition->x - eye.x) * dx + (castPosition->z - eye.z) * dz) / ground : 0.0f;
    *out = {eye.x + s * dx, eye.y + s * (target.y - eye.y), eye.z + s * dz, eye.w};
    return true;
}

// The first box that holds the point wins, even if a later one would weigh more, so list order is
// priority. The outputs are written only on a hit, which lets the caller fill in defaults
// beforehand.
bool CGamePostEffect::FindArea(const ScenePresetRef& ref, const Vector4& p, std::int32_t* setId,
                               float* weight) {
    const PresetArea* areas = ref.GetAreas();
    const PresetAreaBox* boxes = ref.GetAreaBoxes();
    const std::int32_t boxCount = ref.GetAreaBoxCount();
    for (std::int32_t i = 0; i < ref.GetAreaCount(); ++i) {
        const PresetArea& area = areas[i];
        // Entries without a valid box or set are passed over, not treated as the end of the list.
        if (area.m_BoxIndex < 0 || area.m_BoxIndex >= boxCount || area.m_ParamSetId < 0) {
            continue;
        }
        const PresetAreaBox& box = boxes[area.m_BoxIndex];
        const float local[3] = {p.x - box.m_Center[0], p.y - box.m_Center[1], p.z - box.m_Center[2]};
        const float half[3] = {box.m_Size[0] * 0.5f, box.m_Size[1] * 0.5f, box.m_Size[2] * 0.5f};
        if (std::fabs(local[0]) > half[0] || std::fabs(local[2]) > half[2] || std::fabs(local[1]) > half[1]) {
            continue;
        }
        // The order has to match m_Fade: low x, high x, low z, high z, then high y before low y.
        // The face with the smallest weight decides: 1 unit inside a face with fade 2 gives at
        // most 0.5.
        const float distance[kAreaFaceCount] = {local[0] + half[0], half[0] - local[0], local[2] + half[2],
                                                half[2] - local[2], half[1] - local[1], local[1] + half[1]};
        float w = 1.0f;
        for (int face = 0; face < kAreaFaceCount; ++face) {
            w = std::min(w, FaceWeight(distance[face], area.m_Fade[face]));
        }
        *setId = area.m_ParamSetId;
        *weight = w;
        return true;
    }
    return false;
}

void CGamePostEffect::Update() {
    // The followed cast's world position joins with the actor framework; until then no cast can be
    // followed and the point comes from the camera alone.
    UpdateFrom(nullptr);
}

void CGamePostEffect::UpdateFrom(const Vector4* castPosition) {
    if (m_AreaRef == nullptr) {
        return;
    }
    // Last frame's choice must be saved before it is overwritten below; the change test compares
    // against it.
    m_LastSetId = m_SetId;
    m_LastAreaWeight = m_AreaWeight;

    if (m_FixedMode != 0) {
        // Reloaded every frame because the blend steps below write their result into m_Current.
        // This alone does not raise m_Apply.
        CopySceneParam(&m_Current, m_HeldSetId);
    } else {
        const std::int32_t base = GetPresetParamSetId(m_Preset);
        // The preset's set with weight 0 is the default that stands when FindArea finds nothing,
        // which is why its result is not checked.
        m_SetId = base;
        m_AreaWeight = 0.0f;
        Vector4 point{};
        const bool testArea = ChooseReferencePoint(castPosition, base, &point);
        if (testArea) {
            FindArea(*m_AreaRef, point, &m_SetId, &m_AreaWeight);
        }
        // Without an area test the preset's own set is still reloaded when it changed: a stage back
        // from a fixed phase must not keep the fixed look. A running blend reloads its target every
        // frame, or each step would blend the last step's result again and never arrive.
        const bool tracksNothing = castPosition == nullptr && m_Camera == nullptr;
        const bool changed = m_SetId != m_LastSetId || m_AreaWeight != m_LastAreaWeight;
        // A point moving inside the full-weight part of an area changes neither id nor weight, so
        // nothing is reloaded or applied. In a fade zone the weight changes with the point, and
        // the block is mixed anew from clean copies.
        if (m_BlendLength != 0 || ((testArea || !tracksNothing) && changed)) {
            const SceneParam baseBlock = LoadSet(base);
            if (m_AreaWeight > 0.0f) {
                BlendSceneParam(&m_Current, LoadSet(m_SetId), baseBlock, m_AreaWeight);
            } else {
                m_Current = baseBlock;
            }
            m_Apply = 1;
        }
    }

    if (m_BlendLength != 0) {
        // StartBlend(4) gives the new look shares of 1/4, 2/4 and 3/4; the fourth step leaves the
        // freshly loaded target unmixed and ends the blend.
        ++m_BlendCounter;
        if (m_BlendCounter < m_BlendLength) {
            BlendSceneParam(&m_Current, m_Current, m_Previous,
                            static_cast<float>(m_BlendCounter) / static_cast<float>(m_BlendLength));
        } else {
            m_BlendCounter = 0;
            m_BlendLength = 0;
        }
        m_Apply = 1;
    }

    // Runs after the frame blend and mixes from the same m_Previous. At progress 0 the saved look
    // is shown as it was; at 0.25 the new set has a quarter share.
    if (m_ChangeMode != 0) {
        if (m_ChangeProgress > 0.0f) {
            BlendSceneParam(&m_Current, m_Current, m_Previous, m_ChangeProgress);
        } else {
            m_Current = m_Previous;
        }
        m_Apply = 1;
    }

    // Also picks up a request raised between frames by ApplyParamSet.
    if (m_Apply != 0) {
        m_Apply = 0;
        ApplyBlock();
    }
    // Own overlays step here (their Update with the frame factor) once the UI framework lands.
}

// Pushes the whole block each time, without comparing single values. Only the overlay is checked
// for change.
void CGamePostEffect::ApplyBlock() {
    const SceneParam& b = m_Current;
    // Both go to the update side's copies (render settings and constants); the sync walk hands them to
    // the render worker, so the look is in force from the next frame drawn.
    CShaderParamSet& shader = GetUpdateShaderParams();
    SetFxaaEnable(b.m_FxaaEnable != 0);
    SetToneMapEnable(b.m_ToneMapEnable != 0);
    SetBaseLuma(b.m_BaseLuma);
    SetBrightness(b.m_Brightness);
    SetContrast(b.m_Contrast);
    SetColorCorrectEnable(b.m_ColorCorrectEnable != 0);
    SetColorCorrect(ByteRate(b.m_CorrectColor[0]), ByteRate(b.m_CorrectColor[1]),
                    ByteRate(b.m_CorrectColor[2]));
    SetHsvCorrectEnable(b.m_HsvCorrectEnable != 0);
    SetHsv(ByteRate(b.m_Hsv[0]), ByteRate(b.m_Hsv[1]), ByteRate(b.m_Hsv[2]));
    SetGlareEnable(b.m_GlareEnable != 0);
    SetGlareThreshold(0, b.m_GlareThreshold);
    SetGlareStrength(0, b.m_GlareStrength);
    SetGlareWidth(0, b.m_GlareWidth);
    SetGlareExposure(0, b.m_GlareExposure);
    SetGlareCharaRate(b.m_GlareCharaRate);
    shader.Set(&ShaderGroupColor::m_FieldShadowColor, Vec(b.m_ShadowColor, b.m_ShadowColor[3]));
    const float shadowDir[4] = {b.m_ShadowDir[0], b.m_ShadowDir[1], b.m_ShadowDir[2], 0.0f};
    SetShadowDir(shadowDir);
    // The set supplies three components here, so the present w is read back and kept.
    const float scaleW = shader.Get(&ShaderGroupColor::m_FieldColorScale).w;
    shader.Set(&ShaderGroupColor::m_FieldColorScale, Vec(b.m_FieldColorScale, scaleW));
    shader.Set(&ShaderGroupColor::m_NearFogColor, Vec(b.m_FogColor, b.m_FogColor[3]));
    // The near distance is a share of the far one: rate 0.1 with far 200 gives 20. A far distance
    // below 1 counts as 1 in this product only.
    shader.Set(&ShaderGroupColor::m_FogParameter,
               Vector4{b.m_FogNearRate * std::max(1.0f, b.m_FogFar), b.m_FogFar, 0.0f, 0.0f});
    SetDisplayFilterEnable(b.m_DisplayFilterEnable);
    SetDisplayFilterMode(b.m_DisplayFilterMode);
    for (std::int32_t k = 0; k < kDisplayFilterColorCount; ++k) {
        SetDisplayFilterColor(k, b.m_DisplayFilterColor[k]);
    }
    SetDofEnable(b.m_DofEnable != 0);
    SetDofDistances(b.m_Dof[0], b.m_Dof[1], b.m_Dof[2], b.m_Dof[3]);
    for (std::int32_t i = 0; i < kSceneLensFlareCount; ++i) {
        const SceneLensFlare& flare = b.m_LensFlare[i];
        SetLensFlarePositionRate(i, flare.m_PositionRate);
        SetLensFlareScale(i, flare.m_Scale);
        // A set controls only the flare's alpha; the red, green and blue already in the settings
        // are kept.
        Vector4 color = GetLensFlareColor(i);
        color.w = flare.m_Alpha;
        const float rgba[4] = {color.x, color.y, color.z, color.w};
        SetLensFlareColor(i, rgba);
        SetLensFlareTextureId(i, flare.m_TextureId);
    }
    if (s_LightSink != nullptr) {
        // The set stores degrees and the sink takes radians, so 90 becomes about 1.571.
        s_LightSink(static_cast<float>(b.m_LightYaw) * 0.017453292f,
                    static_cast<float>(b.m_LightPitch) * 0.017453292f);
    }
    if ((m_Flags & kGamePostEffectFlagRimLight) != 0) {
        ApplyRimLight();
    }
    // Selecting the number already shown would hide and restart its overlay at every apply. The
    // vector is set afterwards because SelectOverlay resets it to ones.
    if (b.m_OverlayNumber != m_OverlayNumber) {
        SelectOverlay(b.m_OverlayNumber);
    }
    if (m_OverlayNumber != 0) {
        SetOverlayVector(b.m_OverlayVector[0], b.m_OverlayVector[1], b.m_OverlayVector[2],
                         b.m_OverlayVector[3]);
    }
    // A negative table number in the set means no grading.
    SetGradingTable(b.m_GradingTable >= 0, b.m_GradingTable);
}

void CGamePostEffect::ApplyRimLight() const {
    GetUpdateShaderParams().Set(&ShaderGroupColor::m_RimParam,
                                Vec(m_Current.m_RimLight, m_Current.m_RimLight[3]));
}

// The old overlay must be hidden before m_OverlayNumber is cleared, because ShownOverlay looks it
// up by that number. The new number is stored before SetOverlayVector for the same reason, and it
// is stored even if the slot is empty.
void CGamePostEffect::SelectOverlay(std::int32_t n) {
    // The story layout's own parts (the owner's) are the story mode's to show; this controller shows
    // only the overlays it created.
    if (IPostEffectOverlay* shown = ShownOverlay()) {
        shown->HideOverlay();
    }
    m_OverlayNumber = 0;
    const std::int32_t slot = OverlaySlotOf(n);
    if (slot >= 0) {
        if (m_Overlays[slot] != nullptr) {
            m_Overlays[slot]->StartOverlay(0);
        }
        m_OverlayNumber = n;
        SetOverlayVector(1.0f, 1.0f, 1.0f, 1.0f);
    }
}

IPostEffectOverlay* CGamePostEffect::ShownOverlay() const {
    const std::int32_t slot = OverlaySlotOf(m_OverlayNumber);
    return slot >= 0 ? m_Overlays[slot] : nullptr;
}

void CGamePostEffect::SetOverlayVector(float x, float y, float z, float w) {
    if (IPostEffectOverlay* shown = ShownOverlay()) {
        shown->SetOverlayScale(Vector4{x, y, z, w});
    }
}

Vector4 CGamePostEffect::GetOverlayVector() const {
    const IPostEffectOverlay* shown = ShownOverlay();
    return shown != nullptr ? shown->GetOverlayScale() : Vector4{1.0f, 1.0f, 1.0f, 1.0f};
}

// Overlay i starts at i * maker.bytes, so with 256 bytes slot 3 lies at 768. The size has to be a
// multiple of 16 to keep every slot aligned as the maker expects.
void CGamePostEffect::CreateEffects(void* block) {
    const PostEffectOverlayMaker maker = s_OverlayMaker;
    if (block == nullptr || maker.make == nullptr) {
        return;
    }
    auto* at = static_cast<std::byte*>(block);
    for (std::int32_t i = 0; i < kGamePostEffectOverlayCount; ++i) {
        m_Overlays[i] = maker.make(at + static_cast<std::uint64_t>(i) * maker.bytes, i);
    }
}

// Takes a snapshot of the active overlays, so drawing does not ask them again. An overlay that
// turns inactive during its own step is still drawn from this snapshot.
void CGamePostEffect::UpdateEffects() {
    for (std::int32_t i = 0; i < kGamePostEffectOverlayCount; ++i) {
        IPostEffectOverlay* overlay = m_Overlays[i];
        const bool active = overlay != nullptr && overlay->IsOverlayActive();
        if (active) {
            overlay->StepOverlayLayout();
        }
        m_DrawOverlays[i] = active ? overlay : nullptr;
    }
}

// Draws in slot order, so a higher slot lands on top of a lower one.
void CGamePostEffect::DrawEffects() const {
    for (IPostEffectOverlay* overlay : m_DrawOverlays) {
        if (overlay != nullptr) {
            overlay->DrawScreenOverlay();
        }
    }
}

void SetPostEffectOverlayMaker(const PostEffectOverlayMaker& maker) {
    s_OverlayMaker = maker;
}

std::uint64_t GetPostEffectOverlayBlockSize() {
    return s_OverlayMaker.make != nullptr ? s_OverlayMaker.bytes * kGamePostEffectOverlayCount : 0;
}

// m_GradingTable keeps the number even when grading is off; only the grading object receives -1.
void CGamePostEffect::SetGradingTable(bool on, std::int32_t table) {
    m_GradingOn = on ? 1 : 0;
    m_GradingTable = table;
    // The update side's choice; the render worker sees it from the next sync walk.
    GetAppActionEffect().GetColorGrading().SetTable(on ? table : -1);
}

void SetZoneLookSet(std::int32_t id) {
    s_ZoneLookSet.store(id, std::memory_order_relaxed);
}

std::int32_t GetZoneLookSet() {
    return s_ZoneLookSet.load(std::memory_order_relaxed);
}

// Takes effect at the next ApplyBlock; a set applied earlier is not sent again.
void SetSceneLightSink(SceneLightSink sink) {
    s_LightSink = sink;
}
