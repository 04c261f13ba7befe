/*
 * Holds the shader constants on the CPU and sends changed groups to the GPU. There are two sets:
 * update code fills one, SyncShaderParams moves its written vectors into the draw set, and draw
 * code writes the draw set directly. Draw-side changes set bits in ShaderDirtyWord;
 * CommitShaderParams uploads and binds the groups whose bits are set, then clears the word.
 * Material parameters are written into the Param group, while bone matrices live in separate
 * chains of buffers with dirty bits in the same word. InitShaderParams must run first, since a
 * group without a buffer is skipped at upload.
 */
#include "Source_Dx11/Graphic/ShaderParams.h"

#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStatics.h"
#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"
#include "platform/os/DebugLog.h"

#include <cfloat>
#include <cmath>
#include <cstring>

// One bit per group, at the position given by the group's number. The draw set marks it and the
// commit zeroes it.
std::uint32_t ShaderDirtyWord = 0;

namespace {

constexpr Vector4 kOnes{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Vector4 kZero{};
constexpr Vector4 kDefaultMeshOutline{0.5f, 1.0f, 0.5f, 1.0f};

// First vector of each plain group inside ShaderGroups, and the group's dirty bit.
struct GroupSpan {
    // Counted in 16-byte vectors from the start of ShaderGroups, so a group at byte offset 320
    // would start at vector 20.
    std::size_t m_FirstVector;
    // A bit number, not a mask: users shift 1 by it.
    std::uint32_t m_Bit;
};
// Rows must ascend by first vector, because GroupBitOfVector keeps the last row that fits. Their
// order must also match groupBuffers, which GetShaderGroupBuffer indexes with the same row number.
constexpr GroupSpan kGroupSpans[] = {
    {offsetof(ShaderGroups, m_Constants) / 16, kShaderGroupConstants},
    {offsetof(ShaderGroups, m_Shadow) / 16, kShaderGroupShadow},
    {offsetof(ShaderGroups, m_Outline) / 16, kShaderGroupOutline},
    {offsetof(ShaderGroups, m_Param) / 16, kShaderGroupParam},
    {offsetof(ShaderGroups, m_Color) / 16, kShaderGroupColor},
    {offsetof(ShaderGroups, m_Blur) / 16, kShaderGroupBlur},
};

// Finds the group a vector belongs to: the last one that starts at or before it.
std::uint32_t GroupBitOfVector(std::size_t vector) {
    std::uint32_t bit = kGroupSpans[0].m_Bit;
    for (const GroupSpan& span : kGroupSpans) {
        if (vector >= span.m_FirstVector) {
            bit = span.m_Bit;
        }
    }
    return bit;
}

struct MaterialParamOverride {
    std::uint32_t m_Index = 0;
    float m_Value = 0.0f;
};

// Draw side only, like the groups: written by the render worker's draw code.
struct MaterialParamState {
    MaterialParamOverride m_Queue[kMaterialParamCount];
    // Number of used entries at the front of m_Queue; it also serves as the next free slot.
    std::uint32_t m_QueueCount = 0;
    // While true, ResetMaterialParams returns at once. SetMaterialParam,
    // ApplyMaterialParamOverrides and SetAlphaParamUncleared set it back to false.
    bool m_Cleared = false;
    Vector4 m_MeshOutline = kDefaultMeshOutline;
    Vector4 m_ExtraColors[3] = {kOnes, kOnes, kOnes};
};

// The draw side's copy marks the word the commit reads.
struct DrawParamSet : CShaderParamSet {
    DrawParamSet() : CShaderParamSet(&ShaderDirtyWord) {}
};
// Plain values without an exit step.
constinit Vyxlib::CStaticSlot<DrawParamSet> drawSet("draw-side shader constants", true);
constinit Vyxlib::CStaticSlot<CShaderParamSet> updateSet("update-side shader constants", true);
constinit Vyxlib::CStaticSlot<MaterialParamState> materialState("material parameters", true);

CShaderParamSet& DrawSet() {
    return drawSet.Get();
}

CShaderParamSet& UpdateSet() {
    return updateSet.Get();
}

MaterialParamState& Material() {
    return materialState.Get();
}

// The six plain groups' buffers in creation order: Constants, Shadow, Outline, Param, Color, Blur.
constexpr std::size_t kPlainGroupCount = 6;
std::shared_ptr<platform::gpu::Buffer> groupBuffers[kPlainGroupCount];

ScreenOffsets screenOffsets;
// Any value but 1 makes the commit send 0 for the first extra shadow switch, whatever the draw set
// holds.
std::uint32_t shadowOption = 1;

// Four floats share one vector: index 26 is vector 26 / 4 = 6, component 26 % 4 = 2, so z. The
// range is not checked here; callers pass an index below kMaterialParamCount.
float& MaterialParamAt(ShaderGroupParam& param, std::uint32_t index) {
    return CShaderParamSet::ComponentOf(param.m_Param[index / 4], static_cast<int>(index % 4));
}

} // namespace

Vyxlib::CStaticSlotBase& DrawShaderParamsStatic() {
    return drawSet;
}
Vyxlib::CStaticSlotBase& UpdateShaderParamsStatic() {
    return updateSet;
}
Vyxlib::CStaticSlotBase& MaterialParamsStatic() {
    return materialState;
}

// FLT_MIN is about 1.2e-38, so for ordinary values this is plain equality. A NaN compares as
// different, even from itself, and so do two equal infinities, whose difference is NaN.
bool IsSameVector(const Vector4& a, const Vector4& b) {
    return std::fabs(a.x - b.x) <= FLT_MIN && std::fabs(a.y - b.y) <= FLT_MIN &&
           std::fabs(a.z - b.z) <= FLT_MIN && std::fabs(a.w - b.w) <= FLT_MIN;
}

bool IsSameMatrix(const Matrix44& a, const Matrix44& b) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Written as a negated <= so that a NaN counts as a difference; a > test would take it
            // for equal.
            if (!(std::fabs(a.m[i][j] - b.m[i][j]) <= FLT_MIN)) {
                return false;
            }
        }
    }
    return true;
}

// Without a word from outside the set marks its own, which HandOverTo later passes on to the
// receiver.
CShaderParamSet::CShaderParamSet(std::uint32_t* dirtyWord)
    : m_DirtyWord(dirtyWord != nullptr ? dirtyWord : &m_OwnDirtyWord) {
    SetDefaults();
}

// Only the low two bits count, so 4 gives x again and -1 gives w.
float& CShaderParamSet::ComponentOf(Vector4& v, int component) {
    switch (component & 3) {
    case 0:
        return v.x;
    case 1:
        return v.y;
    case 2:
        return v.z;
    default:
        return v.w;
    }
}

// Callers cast signed indices to size_t, which turns a negative one into a huge value that fails
// here too. The count must be at least 1, or the bound printed in the log would wrap.
bool CShaderParamSet::CheckIndex(std::size_t index, std::size_t count, const char* where) {
    if (index < count) {
        return true;
    }
    platform::os::DebugPrint("%s: index %zu is outside 0..%zu\n", where, index, count - 1);
    return false;
}

// Records which 16-byte vectors a write touched, rounding outwards to whole vectors. 16 bytes at
// offset 20 mark vectors 1 and 2, as (20 + 16 + 15) / 16 = 3 is the end; 16 bytes at offset 32
// mark only vector 2. Vector 70 is bit 6 of word 1. The field must lie inside m_Groups.
void CShaderParamSet::MarkWritten(const void* field, std::size_t bytes) {
    const auto offset =
        static_cast<std::size_t>(static_cast<const char*>(field) - reinterpret_cast<const char*>(&m_Groups));
    for (std::size_t v = offset / 16; v < (offset + bytes + 15) / 16 && v < kVectorCount; ++v) {
        m_Written[v / 64] |= std::uint64_t{1} << (v % 64);
    }
}

void CShaderParamSet::SetDefaults() {
    // The screen size is the one value that survives a reset, so it is saved before the groups are
    // cleared and put back below.
    const Vector4 screenSize = m_Groups.m_Shadow.m_ScreenSize;
    m_Groups = ShaderGroups{};

    ShaderGroupConstants& c = m_Groups.m_Constants;
    c.m_ViewProjectMatrix = kIdentityMatrix;
    c.m_ViewMatrix = kIdentityMatrix;
    c.m_ProjectMatrix = kIdentityMatrix;
    c.m_EyePos = {0.0f, 0.0f, -1.0f, 1.0f};
    c.m_EyeDirection = {0.0f, 0.0f, -1.0f, 1.0f};
    c.m_CameraParam = {1.0f, 8500.0f, 0.0f, 5.0f};

    ShaderGroupShadow& s = m_Groups.m_Shadow;
    s.m_ShadowMatrix = kIdentityMatrix;
    s.m_ShadowFieldMatrix = kIdentityMatrix;
    for (Matrix44& m : s.m_CascadeMatrix) {
        m = kIdentityMatrix;
    }
    s.m_CascadeBorder[0] = kOnes;
    s.m_CascadeBorder[1] = kOnes;
    s.m_CascadeValid = kOnes;
    s.m_ShadowParam = {0.0001f, 0.0f, 0.0f, 0.0f};
    s.m_ScreenSize = screenSize;
    s.m_AddRimParam = {0.4f, 0.3f, 0.3f, 2.5f};
    s.m_JetPackColor = kOnes;
    s.m_CameraBank = {0.0f, 1.0f, 0.0f, 0.0f};

    ShaderGroupOutline& o = m_Groups.m_Outline;
    o.m_UVScale = {1.0f, 1.0f, 1.0f, 0.0f};
    o.m_UVScale2 = {1.0f, 1.0f, 1.0f, 0.0f};
    o.m_OutlineColor = {0.2f, 0.2f, 0.2f, 0.15f};
    o.m_OutlineParam = {0.4f, 0.015f, 0.005f, 50000.0f};
    o.m_BendPower = {0.0f, 7.0f, 3.5f, 0.0f};
    o.m_ToonLightDir = {0.264f, 0.075f, 0.962f, 1.0f};

    ShaderGroupColor& col = m_Groups.m_Color;
    col.m_ColorScale = kOnes;
    Matrix44 light;
    MatrixRotationEuler(&light, {-2.104239f, -0.29524f, 1.16951f, 0.0f});
    // The default light direction is the third row of the rotation matrix, with w set to 0.
    col.m_LightDirection = {light.m[2][0], light.m[2][1], light.m[2][2], 0.0f};
    col.m_HighLightDirection = {-0.22674f, 0.37521f, 0.926666f, 1.0f};
    col.m_HighLightColor = {0.265f, 0.265f, 0.265f, 28.09f};
    col.m_FieldShadowColor = {0.15f, 0.25f, 0.35f, 1.0f};
    col.m_FieldColorScale = kOnes;
    col.m_NearFogColor = kOnes;
    col.m_FarFogColor = kOnes;
    col.m_FogParameter = {4000.0f, 100000.0f, 0.33f, 0.33f};
    col.m_RimParam = {0.3f, 0.25f, 0.25f, 2.5f};

    ShaderGroupBlur& b = m_Groups.m_Blur;
    b.m_ViewProjectMatrixPre = kIdentityMatrix;
    b.m_ModelMatrixPre = kIdentityMatrix;
    b.m_ViewMatrixPre = kIdentityMatrix;

    // Defaults do not count as writes, so the next hand-over will not push them over the
    // receiver's values. The dirty word is left alone; SetShaderParamDefaults zeroes it
    // separately.
    std::memset(m_Written, 0, sizeof(m_Written));
}

// Stores the size with its reciprocals: 1920 x 1080 gives about 0.00052 and 0.00093 in z and w.
// Neither side may be 0.
void CShaderParamSet::SetScreenSizeParam(float width, float height) {
    Set(&ShaderGroupShadow::m_ScreenSize, Vector4{width, height, 1.0f / width, 1.0f / height});
}

// The angle is in radians. Only x and y change; z and w keep their current values.
void CShaderParamSet::SetShaderSinCos(float angle) {
    Vector4 bank = m_Groups.m_Shadow.m_CameraBank;
    bank.x = std::cos(angle);
    bank.y = std::sin(angle);
    Set(&ShaderGroupShadow::m_CameraBank, bank);
}

// One component per cascade: a count of 2 gives (1, 1, 0, 0). Counts below 0 act as 0, and counts
// above 4 as 4.
void CShaderParamSet::SetCascadeCount(int count) {
    Vector4 valid;
    for (int i = 0; i < 4; ++i) {
        ComponentOf(valid, i) = i < count ? 1.0f : 0.0f;
    }
    Set(&ShaderGroupShadow::m_CascadeValid, valid);
}

// The four cascades share two vectors, one for near and one for far borders, with the cascade
// index choosing the component. Index 2 therefore writes z of both, and the other cascades'
// borders are carried over.
bool CShaderParamSet::SetCascadeBorder(int index, float nearBorder, float farBorder) {
    if (!CheckIndex(static_cast<std::size_t>(index), 4, "CShaderParamSet::SetCascadeBorder")) {
        return false;
    }
    Vector4* border = m_Groups.m_Shadow.m_CascadeBorder;
    Vector4 nearVector = border[0];
    Vector4 farVector = border[1];
    ComponentOf(nearVector, index) = nearBorder;
    ComponentOf(farVector, index) = farBorder;
    SetAt(&ShaderGroupShadow::m_CascadeBorder, 0, nearVector);
    SetAt(&ShaderGroupShadow::m_CascadeBorder, 1, farVector);
    return true;
}

// The reciprocal is stored, so 4 becomes 0.25 and the value must not be 0. SetSpParamZ does the
// same, while SetSpParamY stores its value as it is.
void CShaderParamSet::SetSpParamX(float value) {
    SetComponent(&ShaderGroupBlur::m_SpParam, 0, 1.0f / value);
}

void CShaderParamSet::SetSpParamZ(float value) {
    SetComponent(&ShaderGroupBlur::m_SpParam, 2, 1.0f / value);
}

void CShaderParamSet::SetSpParamY(float value) {
    SetComponent(&ShaderGroupBlur::m_SpParam, 1, value);
}

void CShaderParamSet::SetSpParamFlag(bool on) {
    SetComponent(&ShaderGroupBlur::m_SpParam, 3, on ? 1.0f : 0.0f);
}

// Switches 0 to 2 are x, y and z of the first vector, and switch 3 is x of the second, because w
// of the first belongs to SetExShadowParamW. False can mean a bad index or a switch already in the
// wanted state.
bool CShaderParamSet::SetExShadowSwitch(int which, bool on) {
    if (!CheckIndex(static_cast<std::size_t>(which), 4, "CShaderParamSet::SetExShadowSwitch")) {
        return false;
    }
    const std::size_t vector = which < 3 ? 0 : 1;
    Vector4 v = m_Groups.m_Shadow.m_ExShadowParam[vector];
    float& value = ComponentOf(v, which < 3 ? which : 0);
    // Any value of 1 or more counts as on and any of 0 or less as off. A value between them, such
    // as 0.5, is changed either way.
    if (on ? value >= 1.0f : value <= 0.0f) {
        return false;
    }
    value = on ? 1.0f : 0.0f;
    return SetAt(&ShaderGroupShadow::m_ExShadowParam, vector, v);
}

void CShaderParamSet::SetExShadowParamW(float value) {
    Vector4 v = m_Groups.m_Shadow.m_ExShadowParam[0];
    if (std::fabs(v.w - value) <= FLT_MIN) {
        return;
    }
    v.w = value;
    SetAt(&ShaderGroupShadow::m_ExShadowParam, 0, v);
}

void CShaderParamSet::SetToonLightFlag(bool on) {
    SetComponent(&ShaderGroupOutline::m_ToonLightDir, 3, on ? 1.0f : 0.0f);
}

// Adds to the running time in x: a factor of 1 adds 0.016667 and a factor of 0 leaves the time
// unchanged.
void CShaderParamSet::AdvanceSasTime(float scaledFactor) {
    SetComponent(&ShaderGroupColor::m_SasParameter, 0,
                 m_Groups.m_Color.m_SasParameter.x + scaledFactor * 0.016667f);
}

// A later write through the reference cannot be seen, so the vector is marked as written
// beforehand. Fetch the reference again after each hand-over, as that clears the mark and writes
// through an old reference would then be overwritten.
float& CShaderParamSet::GameClock() {
    MarkWritten(&m_Groups.m_Color.m_SasParameter, sizeof(Vector4));
    return m_Groups.m_Color.m_SasParameter.x;
}

// Copies only the vectors written since the last hand-over, so values the receiver set itself stay
// where this set wrote nothing.
void CShaderParamSet::HandOverTo(CShaderParamSet& receiver) {
    auto* from = reinterpret_cast<const unsigned char*>(&m_Groups);
    auto* to = reinterpret_cast<unsigned char*>(&receiver.m_Groups);
    // Starts from this set's own marks, so a group marked dirty without a written vector is still
    // uploaded.
    std::uint32_t bits = *m_DirtyWord;
    for (std::size_t v = 0; v < kVectorCount; ++v) {
        if ((m_Written[v / 64] >> (v % 64)) & 1u) {
            std::memcpy(to + v * 16, from + v * 16, 16);
            bits |= 1u << GroupBitOfVector(v);
        }
    }
    // Merged with OR so that marks the receiver has not committed yet are kept.
    receiver.DirtyWord() |= bits;
    *m_DirtyWord = 0;
    std::memset(m_Written, 0, sizeof(m_Written));
    // Copies the merged result back so that this set also sees the receiver's own writes. It must
    // follow the loop, or the vectors just written here would be lost before they were copied.
    m_Groups = receiver.m_Groups;
}

CShaderParamSet& GetDrawShaderParams() {
    return DrawSet();
}

CShaderParamSet& GetUpdateShaderParams() {
    return UpdateSet();
}

// Takes no lock, so neither set may be written by another thread during the call.
void SyncShaderParams() {
    UpdateSet().HandOverTo(DrawSet());
}

void SetShaderDirty(std::uint32_t group) {
    DrawSet().SetShaderDirty(group);
}

void SetShaderViewProjectMatrix(const Matrix44& m) {
    DrawSet().SetIfChanged(&ShaderGroupConstants::m_ViewProjectMatrix, m);
}

void SetShaderViewMatrix(const Matrix44& m) {
    DrawSet().SetIfChanged(&ShaderGroupConstants::m_ViewMatrix, m);
}

void SetShaderProjectMatrix(const Matrix44& m) {
    DrawSet().SetIfChanged(&ShaderGroupConstants::m_ProjectMatrix, m);
}

void SetShaderEyePos(const Vector4& v) {
    DrawSet().SetIfChanged(&ShaderGroupConstants::m_EyePos, v);
}

void SetShaderEyeDirection(const Vector4& v) {
    DrawSet().SetIfChanged(&ShaderGroupConstants::m_EyeDirection, v);
}

// The camera vector is shared with SetShaderParamZW, so the other two components are read first
// and written back unchanged.
void SetShaderParamXY(float x, float y) {
    Vector4 v = DrawSet().Get(&ShaderGroupConstants::m_CameraParam);
    v.x = x;
    v.y = y;
    DrawSet().SetIfChanged(&ShaderGroupConstants::m_CameraParam, v);
}

void SetShaderParamZW(float z, float w) {
    Vector4 v = DrawSet().Get(&ShaderGroupConstants::m_CameraParam);
    v.z = z;
    v.w = w;
    DrawSet().SetIfChanged(&ShaderGroupConstants::m_CameraParam, v);
}

void SetShaderWorldMatrix(const Matrix44& m) {
    DrawSet().SetIfChanged(&ShaderGroupParam::m_ModelMatrix, m);
}

void SetShaderParamVector(const Vector4& v) {
    DrawSet().SetIfChanged(&ShaderGroupColor::m_ColorScale, v);
}

void SetShaderOutlineParam(const Vector4& v) {
    DrawSet().SetIfChanged(&ShaderGroupOutline::m_OutlineParam, v);
}

void SetScreenSizeParam(float width, float height) {
    DrawSet().SetScreenSizeParam(width, height);
}

// Width, height and their reciprocals, in the order SetScreenSizeParam stores them.
std::array<float, 4> GetScreenSizeParam() {
    const Vector4& size = DrawSet().Get(&ShaderGroupShadow::m_ScreenSize);
    return {size.x, size.y, size.z, size.w};
}

void SetShaderSinCos(float angle) {
    DrawSet().SetShaderSinCos(angle);
}

void SetCascadeCount(int count) {
    DrawSet().SetCascadeCount(count);
}

void AdvanceSasTime(float scaledFactor) {
    DrawSet().AdvanceSasTime(scaledFactor);
}

bool SetCascadeMatrix(int index, const Matrix44& m) {
    return DrawSet().SetAt(&ShaderGroupShadow::m_CascadeMatrix, static_cast<std::size_t>(index), m);
}

// Does not mark the Shadow group, so the option shows the next time that group is uploaded for
// another reason or marked by the caller.
void SetShadowOption(std::uint32_t option) {
    shadowOption = option;
}

std::uint32_t GetShadowOption() {
    return shadowOption;
}

// Gives direct access to the stored group. After writing through the reference, call
// SetShaderDirty for the group, as SetMaterialParam does, so that the commit picks up the change.
ShaderGroupConstants& GetShaderConstants() {
    return DrawSet().Storage<ShaderGroupConstants>();
}

ShaderGroupShadow& GetShaderShadow() {
    return DrawSet().Storage<ShaderGroupShadow>();
}

ShaderGroupParam& GetShaderParam() {
    return DrawSet().Storage<ShaderGroupParam>();
}

ShaderGroupBlur& GetShaderBlur() {
    return DrawSet().Storage<ShaderGroupBlur>();
}

float GetMaterialParam(std::uint32_t index) {
    if (index >= kMaterialParamCount) {
        platform::os::DebugPrint("GetMaterialParam: parameter index %u is outside 0..31\n", index);
        return 0.0f;
    }
    // A copy is taken because MaterialParamAt needs a group it may modify, and this function must
    // not touch the stored one.
    ShaderGroupParam param = DrawSet().Groups().m_Param;
    return MaterialParamAt(param, index);
}

void SetAlphaParam(float value) {
    DrawSet().SetComponent(&ShaderGroupParam::m_AlphaParam, 0, value);
}

// Lowers the cleared flag so that the next ResetMaterialParams really runs and takes this alpha
// away again. SetAlphaParam alone leaves the flag as it is.
void SetAlphaParamUncleared(float value) {
    SetAlphaParam(value);
    Material().m_Cleared = false;
}

// Repeated calls cost nothing until a writer lowers the flag. Queued overrides are not dropped,
// and w of the alpha vector keeps its value.
void ResetMaterialParams() {
    MaterialParamState& state = Material();
    if (state.m_Cleared) {
        return;
    }
    state.m_Cleared = true;
    ShaderGroupParam& param = DrawSet().Storage<ShaderGroupParam>();
    for (Vector4& v : param.m_Param) {
        v = kZero;
    }
    param.m_AlphaParam.x = 0.0f;
    param.m_AlphaParam.y = 0.0f;
    param.m_AlphaParam.z = 0.0f;
    SetShaderDirty(kShaderGroupParam);
}

bool SetMaterialParam(std::uint32_t index, float value) {
    if (index >= kMaterialParamCount) {
        platform::os::DebugPrint("SetMaterialParam: parameter index %u is outside 0..31\n", index);
        return false;
    }
    ShaderGroupParam& param = DrawSet().Storage<ShaderGroupParam>();
    MaterialParamAt(param, index) = value;
    // This one parameter has a second home in the alpha vector, and both are written so that they
    // agree.
    if (index == kMaterialParamAlphaIndex) {
        param.m_AlphaParam.x = value;
    }
    Material().m_Cleared = false;
    SetShaderDirty(kShaderGroupParam);
    return true;
}

bool QueueMaterialParam(std::uint32_t index, float value) {
    // The index comes from model and cast data: an index past the 32 floats would write outside the group.
    if (index >= kMaterialParamCount) {
        platform::os::DebugPrint("QueueMaterialParam: parameter index %u is outside 0..31\n", index);
        return false;
    }
    MaterialParamState& state = Material();
    // A full queue refuses the entry without a log line. The same index may be queued twice and
    // takes up two entries; the later one wins because they are applied in order.
    if (state.m_QueueCount >= kMaterialParamCount) {
        return false;
    }
    state.m_Queue[state.m_QueueCount++] = {index, value};
    return true;
}

// Writes the queued values over the current parameters. The queue is kept, so the same overrides
// can be applied again for further draws until ClearMaterialParamQueue is called. Indices were
// checked when queued and are not checked again.
void ApplyMaterialParamOverrides() {
    MaterialParamState& state = Material();
    ShaderGroupParam& param = DrawSet().Storage<ShaderGroupParam>();
    for (std::uint32_t i = 0; i < state.m_QueueCount; ++i) {
        const MaterialParamOverride& entry = state.m_Queue[i];
        MaterialParamAt(param, entry.m_Index) = entry.m_Value;
        if (entry.m_Index == kMaterialParamAlphaIndex) {
            param.m_AlphaParam.x = entry.m_Value;
        }
    }
    state.m_Cleared = false;
    SetShaderDirty(kShaderGroupParam);
}

void ClearMaterialParamQueue() {
    Material().m_QueueCount = 0;
}

std::uint32_t GetMaterialParamQueueCount() {
    return Material().m_QueueCount;
}

void SetMeshOutlineParam(const Vector4& v) {
    Material().m_MeshOutline = v;
}

Vector4 GetMeshOutlineParam() {
    return Material().m_MeshOutline;
}

// Parameters 26, 27 and 28 are z and w of vector 6 and x of vector 7. The outline's w is not sent.
// SetMeshOutlineParam only stores the value; it reaches the group here.
void ApplyMeshOutlineParam() {
    const Vector4& outline = Material().m_MeshOutline;
    ShaderGroupParam& param = DrawSet().Storage<ShaderGroupParam>();
    MaterialParamAt(param, 26) = outline.x;
    MaterialParamAt(param, 27) = outline.y;
    MaterialParamAt(param, 28) = outline.z;
    SetShaderDirty(kShaderGroupParam);
}

bool SetExtraColor(std::uint32_t index, const Vector4& v) {
    if (index >= 3) {
        platform::os::DebugPrint("SetExtraColor: index %u is outside 0..2\n", index);
        return false;
    }
    Material().m_ExtraColors[index] = v;
    return true;
}

Vector4 GetExtraColor(std::uint32_t index) {
    if (index >= 3) {
        platform::os::DebugPrint("GetExtraColor: index %u is outside 0..2\n", index);
        return kZero;
    }
    return Material().m_ExtraColors[index];
}

// Width and height must not be 0, as their reciprocals are stored with them.
void SetScreenOffsets(float x, float y, float width, float height) {
    screenOffsets = {x, y, width, height, 1.0f / width, 1.0f / height};
}

ScreenOffsets GetScreenOffsets() {
    return screenOffsets;
}

CMatrixCBuffer::~CMatrixCBuffer() = default;

// Walks from the outermost level inwards and fills the array from its end, so m_Levels[0] is the
// innermost level and the last entry is m_Top. Select depends on this order.
BoneChain::BoneChain(std::uint32_t reg, std::uint32_t group) : m_Register(reg), m_Group(group) {
    CMatrixCBuffer* level = &m_Top;
    for (std::size_t i = kLevelCount; i-- > 0;) {
        m_Levels[i] = level;
        level = level->GetNested();
    }
}

// Takes the first level that can hold the count, searching from the innermost outwards. If none
// fits, the earlier selection stays. Matrices are not carried over from the old level, so select
// before setting them.
bool BoneChain::Select(std::uint32_t count) {
    for (std::size_t i = 0; i < kLevelCount; ++i) {
        if (m_Levels[i]->m_Capacity >= count) {
            m_Selected = i;
            return true;
        }
    }
    platform::os::DebugPrint("SelectBoneLevel: %u bone matrices, at most %u fit\n", count, kMaxBoneMatrices);
    return false;
}

bool BoneChain::SetMatrix(std::uint32_t index, const Matrix44& m) {
    CMatrixCBuffer& level = *m_Levels[m_Selected];
    // The limit is the capacity of the selected level, which may be larger than the count given to
    // Select.
    if (index >= level.m_Capacity) {
        platform::os::DebugPrint("SetBoneMatrix: bone %u is outside the selected level of %u\n", index,
                                 level.m_Capacity);
        return false;
    }
    level.m_Matrices[index] = m;
    SetShaderDirty(m_Group);
    return true;
}

// The same number serves as the register and as the dirty bit, as it does for the plain groups.
BoneChain& GetBoneChain() {
    static BoneChain chain(kShaderGroupBones, kShaderGroupBones);
    return chain;
}

BoneChain& GetPrevBoneChain() {
    static BoneChain chain(kShaderGroupBonesPre, kShaderGroupBonesPre);
    return chain;
}

bool SelectBoneLevel(std::uint32_t count) {
    return GetBoneChain().Select(count);
}

bool SetBoneMatrix(std::uint32_t index, const Matrix44& m) {
    return GetBoneChain().SetMatrix(index, m);
}

bool SelectPrevBoneLevel(std::uint32_t count) {
    return GetPrevBoneChain().Select(count);
}

bool SetPrevBoneMatrix(std::uint32_t index, const Matrix44& m) {
    return GetPrevBoneChain().SetMatrix(index, m);
}

// Both dirty words are zeroed after the reset, so the defaults are not uploaded until something
// marks their group. Queued material overrides, the mesh outline and the extra colours also go
// back to their starting values; the bone chains are not touched.
void SetShaderParamDefaults() {
    DrawSet().SetDefaults();
    UpdateSet().SetDefaults();
    UpdateSet().DirtyWord() = 0;
    ShaderDirtyWord = 0;
    Material() = MaterialParamState{};
}

namespace {

std::shared_ptr<platform::gpu::Buffer> MakeConstantBuffer(platform::gpu::Device& device,
                                                          std::uint32_t bytes) {
    platform::gpu::BufferDesc desc;
    desc.byteWidth = bytes;
    desc.usage = platform::gpu::Usage::kDefault;
    desc.bindFlags = platform::gpu::kBindConstantBuffer;
    return device.CreateBuffer(desc);
}

// Whole-buffer update, then the binds; an absent buffer binds nothing.
void Upload(platform::gpu::DeviceContext& context, platform::gpu::Buffer* buffer, const void* data,
            std::uint32_t reg, bool vertex, bool pixel) {
    if (buffer == nullptr) {
        return;
    }
    // Replaces the whole buffer, so data must be at least as long as the buffer.
    context.UpdateSubresource(buffer, 0, nullptr, data, 0, 0);
    if (vertex) {
        context.VSSetConstantBuffers(reg, 1, &buffer);
    }
    if (pixel) {
        context.PSSetConstantBuffers(reg, 1, &buffer);
    }
}

// Sends every matrix of the selected level, not just those set, which makes a small level cheaper
// to upload. Bones are bound for the vertex stage only.
void UploadBones(platform::gpu::DeviceContext& context, BoneChain& chain) {
    CMatrixCBuffer& level = chain.Selected();
    Upload(context, level.m_Buffer.get(), level.m_Matrices, chain.m_Register, true, false);
}

// z becomes 0.5 z + 0.5 w on the way to the shaders.
constexpr Matrix44 kCascadeDepthRemap{
    {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 0.5f, 1.0f}}};

} // namespace

void InitShaderParams(platform::gpu::Device& device) {
    SetShaderParamDefaults();
    // Must keep the order of groupBuffers, because the commit picks the buffers by fixed position.
    const std::uint32_t sizes[kPlainGroupCount] = {sizeof(ShaderGroupConstants), sizeof(ShaderGroupShadow),
                                                   sizeof(ShaderGroupOutline),   sizeof(ShaderGroupParam),
                                                   sizeof(ShaderGroupColor),     sizeof(ShaderGroupBlur)};
    for (std::size_t i = 0; i < kPlainGroupCount; ++i) {
        groupBuffers[i] = MakeConstantBuffer(device, sizes[i]);
        // The first refusal ends the loop. Upload skips a group whose buffer is null, and the bone
        // buffers are still attempted.
        if (groupBuffers[i] == nullptr) {
            break;
        }
    }
    for (BoneChain* chain : {&GetBoneChain(), &GetPrevBoneChain()}) {
        for (CMatrixCBuffer* level : chain->m_Levels) {
            level->m_Buffer =
                MakeConstantBuffer(device, level->m_Capacity * static_cast<std::uint32_t>(sizeof(Matrix44)));
        }
    }
}

// Frees only the GPU buffers. The CPU values stay, and a later commit passes over the missing
// buffers.
void ExitShaderParams() {
    for (auto& buffer : groupBuffers) {
        buffer.reset();
    }
    for (BoneChain* chain : {&GetBoneChain(), &GetPrevBoneChain()}) {
        for (CMatrixCBuffer* level : chain->m_Levels) {
            level->m_Buffer.reset();
        }
    }
}

void CommitShaderParams(const Vyxlib::CRenderDevice& device) {
    platform::gpu::DeviceContext* target = device.GetContext();
    // Returns before the word is cleared, so the marks wait for a commit that has a context.
    if (target == nullptr) {
        return;
    }
    platform::gpu::DeviceContext& context = *target;
    const std::uint32_t dirty = ShaderDirtyWord;
    const ShaderGroups& groups = DrawSet().Groups();
    const auto is = [dirty](std::uint32_t group) { return (dirty >> group) & 1u; };
    if (is(kShaderGroupConstants)) {
        Upload(context, groupBuffers[0].get(), &groups.m_Constants, kShaderGroupConstants, true, true);
    }
    if (is(kShaderGroupBones)) {
        UploadBones(context, GetBoneChain());
    }
    if (is(kShaderGroupShadow)) {
        // Works on a copy because the depth remap must be applied once per upload. Written back to
        // the stored matrices, it would be applied again at each commit. With w = 1 it moves z
        // from -1..1 to 0..1: -1 becomes 0 and 1 stays 1.
        ShaderGroupShadow shadow = groups.m_Shadow;
        for (Matrix44& cascade : shadow.m_CascadeMatrix) {
            MatrixMultiply(&cascade, cascade, kCascadeDepthRemap);
        }
        if (shadowOption != 1) {
            shadow.m_ExShadowParam[0].x = 0.0f;
        }
        Upload(context, groupBuffers[1].get(), &shadow, kShaderGroupShadow, true, true);
    }
    if (is(kShaderGroupOutline)) {
        Upload(context, groupBuffers[2].get(), &groups.m_Outline, kShaderGroupOutline, true, true);
    }
    if (is(kShaderGroupParam)) {
        Upload(context, groupBuffers[3].get(), &groups.m_Param, kShaderGroupParam, true, true);
    }
    if (is(kShaderGroupColor)) {
        Upload(context, groupBuffers[4].get(), &groups.m_Color, kShaderGroupColor, true, true);
    }
    if (is(kShaderGroupBlur)) {
        Upload(context, groupBuffers[5].get(), &groups.m_Blur, kShaderGroupBlur, true, true);
    }
    if (is(kShaderGroupBonesPre)) {
        UploadBones(context, GetPrevBoneChain());
    }
    // The marks are dropped even for a group whose buffer is absent, so that group needs a new
    // mark to be tried again.
    ShaderDirtyWord = 0;
}

// Only the six plain groups are searched; a bone group or an unknown number gives null.
platform::gpu::Buffer* GetShaderGroupBuffer(std::uint32_t group) {
    for (std::size_t i = 0; i < kPlainGroupCount; ++i) {
        if (kGroupSpans[i].m_Bit == group) {
            return groupBuffers[i].get();
        }
    }
    return nullptr;
}

void UpdateConstantBuffer(platform::gpu::Buffer* buffer, std::uint32_t reg, const void* data,
                          const Vyxlib::CRenderDevice& device) {
    platform::gpu::DeviceContext* context = device.GetContext();
    if (context == nullptr) {
        return;
    }
    Upload(*context, buffer, data, reg, true, false);
    // This bind replaced the Constants group's buffer at its register. Marking the group makes the
    // next commit upload and bind it again.
    if (reg == kShaderGroupConstants) {
        SetShaderDirty(kShaderGroupConstants);
    }
}

void UpdatePsConstantBuffer(platform::gpu::Buffer* buffer, std::uint32_t /*reg*/, const void* data,
                            const Vyxlib::CRenderDevice& device) {
    platform::gpu::DeviceContext* context = device.GetContext();
    if (context == nullptr) {
        return;
    }
    // The register argument is ignored: the buffer goes to pixel register 0. The Constants group
    // is marked on each call so that the next commit binds its buffer again.
    Upload(*context, buffer, data, 0, false, true);
    SetShaderDirty(kShaderGroupConstants);
}

void UpdateConstantBufferBoth(platform::gpu::Buffer* buffer, std::uint32_t reg, const void* data,
                              const Vyxlib::CRenderDevice& device) {
    platform::gpu::DeviceContext* context = device.GetContext();
    if (context == nullptr) {
        return;
    }
    Upload(*context, buffer, data, reg, true, true);
    if (reg == kShaderGroupConstants) {
        SetShaderDirty(kShaderGroupConstants);
    }
}

// The old buffer is let go first, so after a failure the caller holds null and not the previous
// buffer.
bool CreateConstantBuffer(std::shared_ptr<platform::gpu::Buffer>& buffer, std::uint32_t bytes,
                          platform::gpu::Device& device) {
    buffer.reset();
    buffer = MakeConstantBuffer(device, bytes);
    return buffer != nullptr;
}
