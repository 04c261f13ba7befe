// GEX2 drawing and joints: the per-draw set-up, the walk over an object's bindings, the choice of the
// material by tag and vertex-format variant, the model's texture table and the joint matrices.
#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "Source_Dx11/Graphic/Gex2/CasterShaderTag.h"
#include "Source_Dx11/Graphic/Gex2/Gex2.h"
#include "Source_Dx11/Graphic/MaterialRegistry.h"
#include "Source_Dx11/Graphic/PsTextureCache.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderTarget.h"
#include "Source_Dx11/Graphic/RenderTargetSlots.h"
#include "Source_Dx11/Graphic/Screen.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "Source_Dx11/System/StrCrc.h"
#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Shaders.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <array>
#include <mutex>

// ApplyMaterial puts this tag in place of the material's own for non-ground materials in the depth
// pass. Setting it to PRA0 or PRN0 also moves ground materials from VSG0 to PRG0. It is one
// global, so a change affects the depth pass of each model drawn afterwards.
std::uint32_t CasterShaderTag = MakeShaderTag("SHD0");

namespace Vyxlib {
namespace {

namespace gpu = platform::gpu;

// Uses the attribute bits of Gex2VertexMask plus the flipped bit: 0x4000 | 0x400 | 0x200 | 0x40 |
// 0x30 | 0x8 | 0x1 = 0x4679.
constexpr std::uint32_t kVariantTangent = 0x4679;
// The same two bits that Gex2VertexMask gives for kGex2Skin; the two must stay equal for skinned
// shaders to match the layout.
constexpr std::uint32_t kSkinBits = 0x6;
// GetShaderVariant sets this bit in flipped mode, and ApplyMaterial tests it to drop materials
// that have no such variant.
constexpr std::uint32_t kFlippedVariant = 0x4000;
// The three scene images of BindWaterTextures go to entries 4, 5 and 6.
constexpr std::uint32_t kFirstWaterEntry = 4;

// Once per tag and variant (the first 16 met), so a model drawn every frame logs its fault once.
void LogMissingShader(std::uint32_t tag, std::uint32_t variant) {
    // Guards the table and its count, which are shared by all callers.
    static std::mutex lock;
    static std::array<std::pair<std::uint32_t, std::uint32_t>, 16> logged{};
    static std::size_t count = 0;
    {
        const std::lock_guard<std::mutex> guard(lock);
        const std::pair<std::uint32_t, std::uint32_t> key{tag, variant};
        // The search stops at count because unused entries are {0, 0} and would otherwise match a
        // real key of zeros. Once the table is full, new pairs are dropped without a message.
        if (std::find(logged.begin(), logged.begin() + static_cast<std::ptrdiff_t>(count), key) !=
                logged.begin() + static_cast<std::ptrdiff_t>(count) ||
            count == logged.size()) {
            return;
        }
        logged[count++] = key;
    }
    // A tag keeps its first character in the low byte, so the bytes are unpacked from low to high.
    const char name[5] = {static_cast<char>(tag), static_cast<char>(tag >> 8), static_cast<char>(tag >> 16),
                          static_cast<char>(tag >> 24), '\0'};
    platform::os::DebugPrint("CGex2: no shader for tag %s variant 0x%x; its meshes are not drawn\n", name,
                             variant);
}

// The array parameter accepts exactly four characters and the terminator; a literal of another
// length does not compile.
bool IsTag(std::uint32_t tag, const char (&text)[5]) {
    return tag == MakeShaderTag(text);
}

// Compares the low three bytes, so the fourth character of text is ignored: "BDS0" also matches a
// BDS1 tag.
bool HasPrefix(std::uint32_t tag, const char (&text)[5]) {
    return (tag & 0xFFFFFFu) == (MakeShaderTag(text) & 0xFFFFFFu);
}

// The cast through unsigned char stops a negative char from spreading sign bits over the other
// three characters.
std::uint32_t WithFourth(std::uint32_t tag, char c) {
    return (tag & 0xFFFFFFu) | static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 24;
}

// The depth pass asks this of the material's own tag, before RemapShaderTag has changed it.
bool IsGroundTag(std::uint32_t tag) {
    return IsTag(tag, "BGG0") || IsTag(tag, "BGG1") || IsTag(tag, "BGG3");
}

// Materials with no flipped-pass variant: skipped, with their meshes, in that pass.
bool HasNoFlippedPass(std::uint32_t tag) {
    // The caller passes a tag that RemapShaderTag has already folded, so WAT2 arrives here as WAT0
    // and needs no entry of its own.
    static constexpr const char* kTags[] = {"MT00", "FRR0", "BGS0", "WAT0", "WTT0",
                                            "FRR1", "BGS1", "WAT1", "WTT1"};
    for (const char* text : kTags) {
        // The cast gives back the array type that the pointer list lost. It holds because each
        // entry is four characters and a terminator; a shorter entry would be read past its end.
        if (tag == MakeShaderTag(*reinterpret_cast<const char(*)[5]>(text))) {
            return true;
        }
    }
    return false;
}

// (m with the joint's rest offset added) x its parent's world matrix when it has one before it.
void JointWorld(Matrix44* out, Matrix44 m, const Gex2Joint& joint, const Matrix44* world,
                std::uint32_t before) {
    // Translation sits in row 3. m is a copy, so the caller's motion matrix keeps its value.
    m.m[3][0] += joint.m_Offset[0];
    m.m[3][1] += joint.m_Offset[1];
    m.m[3][2] += joint.m_Offset[2];
    // A negative parent marks a root. A parent at or beyond before is treated the same way, and
    // the joint then keeps its local matrix as its world matrix.
    if (world != nullptr && joint.m_Parent >= 0 && static_cast<std::uint32_t>(joint.m_Parent) < before) {
        MatrixMultiply(out, m, world[joint.m_Parent]);
    } else {
        *out = m;
    }
}

// world[j] = (the joint's motion matrix with its rest offset added) x its parent's world matrix.
template <typename Pick>
void BuildWorld(Matrix44* world, const Gex2Joint* joints, std::uint32_t count, Pick pick) {
    if (world == nullptr) {
        return;
    }
    for (std::uint32_t j = 0; j < count; ++j) {
        // Passing j as the limit lets a joint use just the world entries this loop has already
        // written.
        JointWorld(&world[j], pick(j, joints[j]), joints[j], world, j);
    }
}

// Entry k of the selected level = matrices[list[k]] (k itself without a list).
template <typename Set>
void WritePalette(const Matrix44* matrices, std::int32_t count, const std::uint8_t* list,
                  std::uint32_t joints, Set set) {
    for (std::int32_t k = 0; k < count; ++k) {
        const std::uint32_t joint = list != nullptr ? list[k] : static_cast<std::uint32_t>(k);
        // An index outside the model is skipped and its entry is not set. With 8 joints and the
        // list {5, 9}, entry 0 gets matrices[5] and entry 1 is left alone.
        if (joint < joints) {
            set(static_cast<std::uint32_t>(k), matrices[joint]);
        }
    }
}

} // namespace

// Turns the model's flags into the mask from which ApplyMaterial builds the input layout. Skin and
// tangent each take two bits. Position, normal and first UV give 0x1 | 0x8 | 0x200 = 0x209.
// GetShaderVariant uses the same bit positions, so both must change together.
std::uint32_t Gex2VertexMask(std::uint16_t flags) {
    std::uint32_t mask = 0;
    mask |= (flags & kGex2Position) != 0 ? 0x1 : 0;
    mask |= (flags & kGex2Skin) != 0 ? 0x6 : 0;
    mask |= (flags & kGex2Normal) != 0 ? 0x8 : 0;
    mask |= (flags & kGex2Tangent) != 0 ? 0x30 : 0;
    mask |= (flags & kGex2Color) != 0 ? 0x40 : 0;
    mask |= (flags & kGex2Extra0) != 0 ? 0x80 : 0;
    mask |= (flags & kGex2Extra1) != 0 ? 0x100 : 0;
    mask |= (flags & kGex2Uv0) != 0 ? 0x200 : 0;
    mask |= (flags & kGex2Uv1) != 0 ? 0x400 : 0;
    mask |= (flags & kGex2Uv2) != 0 ? 0x800 : 0;
    return mask;
}

// A texture's place in the table is the image index the model's texture references use, so the
// order of calls matters. BeginDraw empties the table, so textures are added after it and before
// the objects are drawn. A full table ignores further calls.
void CGex2::AddTexture(CTextureBase* texture, std::int32_t id) {
    if (m_TextureCount >= kTextureSlots) {
        return;
    }
    m_TextureTable[m_TextureCount++] = {texture, id};
    // Switches ApplyMaterial from the user data to this table.
    m_TexturesAdded = 1;
}

// Invalid arguments leave the earlier sequence in place, so a null texture does not clear it.
// frames is the end of the frame range, not included; BindTextureAnime checks it against the
// texture at draw time.
void CGex2::SetTextureAnime(CTextureBase* texture, std::int32_t frames, std::int32_t first,
                            std::int32_t offset) {
    if (texture == nullptr || frames < 0 || first < 0) {
        return;
    }
    m_TextureAnime = texture;
    m_TextureAnimeFrames = frames;
    m_TextureAnimeFirst = first;
    m_TextureAnimeOffset = offset;
}

// Joints --------------------------------------------------------------------------------------------

void CGex2::BuildJointWorld(Matrix44* world, const Matrix44* motion) const {
    // Each joint picks its motion matrix through m_MotionMap, where 0xFFFF means no mapping and
    // the joint's own index is used. Without motion every joint gets the identity, which leaves
    // the rest offsets to form the pose.
    BuildWorld(world, m_Joints, m_JointCount, [&](std::uint32_t j, const Gex2Joint& joint) {
        return motion != nullptr ? motion[joint.m_MotionMap == 0xFFFF ? j : joint.m_MotionMap]
                                 : kIdentityMatrix;
    });
}

// Joint by joint with the one-joint rule; parents come first (set-up refuses a model where they do not).
void CGex2::BuildJointWorldMapped(Matrix44* world, const Matrix44* motion, const std::int32_t* map) const {
    if (world == nullptr) {
        return;
    }
    const auto count = static_cast<std::int32_t>(m_JointCount);
    for (std::int32_t j = 0; j < count; ++j) {
        // The range test comes before the address is taken, so a map entry of -1 never indexes
        // motion. Such a joint is passed a null local matrix and falls back to its rest offset.
        const bool driven = motion != nullptr && map != nullptr && map[j] >= 0 && map[j] < count;
        CalcJointWorld(&world[j], world, driven ? &motion[map[j]] : nullptr, map, j);
    }
}

// skin and world may be the same array: joint j reads and replaces entry j alone, so no later
// joint sees a changed input.
void CGex2::BuildSkinMatrices(Matrix44* skin, const Matrix44* world) const {
    if (skin == nullptr || world == nullptr || m_InverseBinds == nullptr) {
        return;
    }
    for (std::uint32_t j = 0; j < m_JointCount; ++j) {
        BuildSkinMatrix(skin, world, j);
    }
}

void CGex2::BuildSkinMatrix(Matrix44* skin, const Matrix44* world, std::uint32_t joint) const {
    if (skin != nullptr && world != nullptr) {
        CalcSkinMatrix(&skin[joint], world[joint], static_cast<std::int32_t>(joint));
    }
}

// The inverse bind matrix comes first: it takes a vertex from the model's rest pose into the
// joint's space, and the world matrix then places it. Without inverse binds, or with a joint out
// of range, out is not written.
void CGex2::CalcSkinMatrix(Matrix44* out, const Matrix44& world, std::int32_t joint) const {
    if (m_InverseBinds != nullptr && joint >= 0 && static_cast<std::uint32_t>(joint) < m_JointCount) {
        MatrixMultiply(out, m_InverseBinds[joint], world);
    }
}

// Works out a single joint, so worlds must already hold its parent's result. A caller that walks
// the skeleton has to go from parents to children.
void CGex2::CalcJointWorld(Matrix44* out, const Matrix44* worlds, const Matrix44* local,
                           const std::int32_t* map, std::int32_t joint) const {
    const auto count = static_cast<std::int32_t>(m_JointCount);
    if (out == nullptr || joint < 0 || joint >= count) {
        return;
    }
    // local is the matrix already chosen for this joint. The map entry is tested here to see
    // whether the joint is driven, not used as an index.
    const bool driven = local != nullptr && map != nullptr && map[joint] >= 0 && map[joint] < count;
    JointWorld(out, driven ? *local : kIdentityMatrix, m_Joints[joint], worlds, m_JointCount);
}

// Without a world array the world matrices are built in skin and then turned into skin matrices in
// place. That needs two full passes, because a child needs its parent's world matrix, not its skin
// matrix. If both are null nothing is done.
void CGex2::CalcMatrices(Matrix44* skin, Matrix44* world, const Matrix44* local,
                         const std::int32_t* map) const {
    Matrix44* target = world != nullptr ? world : skin;
    BuildJointWorldMapped(target, local, map);
    BuildSkinMatrices(skin, target);
}

// Same two passes as CalcMatrices, but the motion matrix is chosen by the joints' m_MotionMap
// instead of a map from the caller.
void CGex2::CalcMatricesDirect(Matrix44* skin, Matrix44* world, const Matrix44* motion) const {
    Matrix44* target = world != nullptr ? world : skin;
    BuildJointWorld(target, motion);
    BuildSkinMatrices(skin, target);
}

// A null motion keeps the last pose. The world array is optional here; without it GetJointWorld
// answers with the identity.
void CGex2::UpdateJoints(const Matrix44* motion) {
    if (m_OwnSkinMatrices == nullptr || motion == nullptr) {
        return;
    }
    CalcMatricesDirect(m_OwnSkinMatrices, m_OwnWorldMatrices, motion);
}

void CGex2::UpdateOwnJoints() {
    UpdateJoints(m_OwnMotionMatrices);
}

// Links each joint to the position of its name hash in the motion's list. With duplicate hashes
// the first wins. Unmatched joints keep 0xFFFF, so BuildJointWorld reads motion at their own
// index; null hashes reset every joint to that.
void CGex2::BindJointNames(const std::uint32_t* hashes, std::int32_t count) {
    for (std::uint32_t j = 0; j < m_JointCount; ++j) {
        m_Joints[j].m_MotionMap = 0xFFFF;
        for (std::int32_t k = 0; hashes != nullptr && k < count; ++k) {
            if (hashes[k] == m_Joints[j].m_NameHash) {
                m_Joints[j].m_MotionMap = static_cast<std::uint16_t>(k);
                break;
            }
        }
    }
}

// A non-null out is always written: a bad index or a missing array gives the identity.
void CGex2::GetJointWorld(Matrix44* out, std::int32_t n) const {
    if (out == nullptr) {
        return;
    }
    const bool valid = n >= 0 && static_cast<std::uint32_t>(n) < m_JointCount;
    *out = m_OwnWorldMatrices != nullptr && valid ? m_OwnWorldMatrices[n] : kIdentityMatrix;
}

// Changes one joint and its skin matrix. Children are not recomputed, and the next UpdateJoints
// that runs overwrites the value, so it has to be set after the update.
void CGex2::SetJointWorld(const Matrix44& world, std::int32_t n) {
    if (m_OwnWorldMatrices == nullptr || n < 0 || static_cast<std::uint32_t>(n) >= m_JointCount) {
        return;
    }
    m_OwnWorldMatrices[n] = world;
    if (m_OwnSkinMatrices != nullptr && m_InverseBinds != nullptr) {
        MatrixMultiply(&m_OwnSkinMatrices[n], m_InverseBinds[n], world);
    }
}

// Returns the first match, or -1, which the joint maps read as "not driven".
std::int32_t CGex2::FindJointById(std::uint32_t hash) const {
    for (std::uint32_t j = 0; j < m_JointCount; ++j) {
        if (m_Joints[j].m_NameHash == hash) {
            return static_cast<std::int32_t>(j);
        }
    }
    return -1;
}

// A null name searches for hash 0.
std::int32_t CGex2::FindJointByName(const char* name) const {
    return FindJointById(name != nullptr ? CalcStrCrc(name) : 0);
}

// The table is a run of strings, each ended by a zero byte, so name n is found by stepping over n
// terminators. In "ab\0cd\0" (6 bytes), n = 1 stops at 2 and returns the text at 3; n = 2 reaches
// 6 and returns null.
const char* CGex2::GetName(std::uint32_t n) const {
    if (m_NameTable == nullptr) {
        return nullptr;
    }
    std::uint32_t at = 0;
    for (std::uint32_t k = 0; k < n; ++k) {
        while (at < m_NameBytes && m_NameTable[at] != '\0') {
            ++at;
        }
        if (++at >= m_NameBytes) {
            return nullptr;
        }
    }
    return m_NameTable + at;
}

// Tags and overrides ------------------------------------------------------------------------------

std::uint32_t CGex2::RemapShaderTag(std::uint32_t tag) {
    // Folds tags that share a shader: a fourth character of 2 or 3 becomes 0 or 1, then the BDS
    // and FRD prefixes become BGS and FRR with the fourth character kept. BDS3 turns into BDS1 and
    // then BGS1.
    const char fourth = static_cast<char>(tag >> 24);
    if (fourth == '2') {
        tag = WithFourth(tag, '0');
    } else if (fourth == '3') {
        tag = WithFourth(tag, '1');
    }
    if (HasPrefix(tag, "BDS0")) {
        tag = (MakeShaderTag("BGS0") & 0xFFFFFFu) | (tag & 0xFF000000u);
    } else if (HasPrefix(tag, "FRD0")) {
        tag = (MakeShaderTag("FRR0") & 0xFFFFFFu) | (tag & 0xFF000000u);
    }
    return tag;
}

// Builds the vertex-format half of the shader key. Flipped is tested before depth and wins if both
// are set; the third mode has no branch and gets the normal variant. A normal draw of a jointed
// model with tangents and a second UV gives 0x279 | 0x400 | 0x6 = 0x67F.
std::uint32_t CGex2::GetShaderVariant(std::uint32_t tag, std::uint32_t mode) const {
    if (mode == kCurrentMode) {
        mode = m_DrawMode;
    }
    std::uint32_t r = 0;
    if ((mode & kModeFlipped) != 0) {
        r = (m_Flags & kGex2Tangent) != 0 ? kVariantTangent : 0x4009;
    } else if ((mode & kModeDepth) != 0) {
        // These casters also read colour and the first UV (0x249 under the 0x2000 depth bit). VSM0
        // and PRN0 take position alone, the rest position and normal.
        if (IsTag(tag, "VSG0") || IsTag(tag, "PRA0") || IsTag(tag, "VSA0") || IsTag(tag, "PRG0")) {
            r = 0x2249;
        } else if (IsTag(tag, "VSM0") || IsTag(tag, "PRN0")) {
            r = 0x2001;
        } else {
            r = 0x2009;
        }
    } else {
        r = (m_Flags & kGex2Tangent) != 0 ? 0x279 : 0x249;
        r |= (m_Flags & kGex2Extra0) != 0 ? 0x80 : 0;
        r |= (m_Flags & kGex2Extra1) != 0 ? 0x100 : 0;
        r |= (m_Flags & kGex2Uv1) != 0 ? 0x400 : 0;
        r |= (m_Flags & kGex2Uv2) != 0 ? 0x800 : 0;
    }
    // Skinning follows the joint count, not the kGex2Skin flag.
    if (m_JointCount > 0) {
        r |= kSkinBits;
    }
    return r & ~0x1000u;
}

// Returns a one-based number, because 0 means "no override" in m_SelectedOverride. Registering a
// pair again returns its old number; a full table returns -1.
std::int32_t CGex2::RegisterShaderOverride(std::uint32_t tag, std::uint32_t variant) {
    for (std::uint32_t i = 0; i < m_OverrideCount; ++i) {
        if (m_Overrides[i].m_Tag == tag && m_Overrides[i].m_Variant == variant) {
            return static_cast<std::int32_t>(i + 1);
        }
    }
    if (m_OverrideCount >= kShaderOverrides) {
        return -1;
    }
    m_Overrides[m_OverrideCount++] = {tag, variant};
    return static_cast<std::int32_t>(m_OverrideCount);
}

// 0 switches the override off. A refused number, such as the -1 of a full table, keeps the earlier
// selection.
bool CGex2::SelectShaderOverrideIndex(std::int32_t n) {
    if (n < 0 || static_cast<std::uint32_t>(n) > m_OverrideCount) {
        return false;
    }
    m_SelectedOverride = static_cast<std::uint32_t>(n);
    return true;
}

// Finds pairs that are already registered; without a match the selection stays as it was.
bool CGex2::SelectShaderOverride(std::uint32_t tag, std::uint32_t variant) {
    for (std::uint32_t i = 0; i < m_OverrideCount; ++i) {
        if (m_Overrides[i].m_Tag == tag && m_Overrides[i].m_Variant == variant) {
            m_SelectedOverride = i + 1;
            return true;
        }
    }
    return false;
}

bool CGex2::SelectShaderTag(std::uint32_t tag) {
    // The variant here just identifies the entry. ApplyMaterial takes the tag from it and works
    // out the variant again for the pass being drawn.
    return SelectShaderOverrideIndex(RegisterShaderOverride(tag, GetShaderVariant(tag, 0)));
}

// PickMaterial passes context back with each call, so it has to stay valid for as long as the hook
// is set.
void CGex2::SetMaterialHook(MaterialHook hook, void* context) {
    m_MaterialHook = hook;
    m_MaterialHookContext = context;
}

// Looks at the tags stored in the model; the hook, the selected override and the tag remapping
// play no part.
bool CGex2::HasShaderTag(std::uint32_t tag) const {
    for (std::uint32_t i = 0; i < m_BindingCount; ++i) {
        const Gex2Binding& binding = m_Bindings[i];
        if (binding.m_Kind == kGex2BindMaterial && binding.m_Address != nullptr &&
            static_cast<const Gex2Material*>(binding.m_Address)->m_ShaderTag == tag) {
            return true;
        }
    }
    return false;
}

// The change stays in the model and so reaches every instance that draws it. Tags are compared as
// stored, so a BGS2 material is not found by asking for BGS0.
void CGex2::ReplaceShaderTag(std::uint32_t oldTag, std::uint32_t newTag) {
    for (std::uint32_t i = 0; i < m_BindingCount; ++i) {
        Gex2Binding& binding = m_Bindings[i];
        if (binding.m_Kind == kGex2BindMaterial && binding.m_Address != nullptr) {
            // The material records live in the model's own set-up block.
            auto* material = const_cast<Gex2Material*>(static_cast<const Gex2Material*>(binding.m_Address));
            if (material->m_ShaderTag == oldTag) {
                material->m_ShaderTag = newTag;
            }
        }
    }
}

bool CGex2::HasHRH0Material(std::uint32_t object) const {
    const Gex2Object* o = GetObject(object);
    if (o == nullptr) {
        return false;
    }
    for (std::uint32_t k = 0; k < o->m_BindingCount; ++k) {
        // An object owns a consecutive run of the model's binding array, starting at
        // m_FirstBinding.
        const Gex2Binding& binding = m_Bindings[o->m_FirstBinding + k];
        if (binding.m_Kind == kGex2BindMaterial && binding.m_Address != nullptr &&
            IsTag(static_cast<const Gex2Material*>(binding.m_Address)->m_ShaderTag, "HRH0")) {
            return true;
        }
    }
    return false;
}

// Drawing -------------------------------------------------------------------------------------------

void CGex2::UploadPalette(std::int32_t count, const std::uint8_t* list) {
    // The level must be selected before any matrix is written, since SetBoneMatrix writes to the
    // selected one.
    if (m_SkinMatrices == nullptr || count <= 0 || !SelectBoneLevel(static_cast<std::uint32_t>(count))) {
        return;
    }
    WritePalette(m_SkinMatrices, count, list, m_JointCount, SetBoneMatrix);
    if (m_PrevSkinMatrices != nullptr && m_PrevMatricesEnabled != 0) {
        if (SelectPrevBoneLevel(static_cast<std::uint32_t>(count))) {
            WritePalette(m_PrevSkinMatrices, count, list, m_JointCount, SetPrevBoneMatrix);
        }
    } else {
        // Replaces whatever previous-matrix level an earlier draw selected, so this model does not
        // use another one's old pose.
        SelectPrevBoneLevel(0);
    }
}

// Has to run before the objects are drawn: it resets the render state, uploads the bones, binds
// the vertex stream and empties the texture table. The skin matrices must be set by then.
void CGex2::BeginDraw(const CRenderDevice& device) {
    m_FirstPass = 0;
    m_Instancing = 1;
    SetBlendEnable(true);
    SetDepthEnable(true);
    SetDepthWrite(true);
    SetDepthFunc(3);
    SetCullMode(0);
    const std::uint32_t filter = GetSamplerQuality();
    for (std::uint32_t slot = 0; slot < 6; ++slot) {
        SetSamplerFilterMode(slot, filter);
    }
    SetAlphaRef(0.0f);
    SetShaderDirty(kShaderGroupParam);

    // In palette mode 0 the whole skeleton goes up once, with entry k holding joint k. In the
    // other modes DrawObject uploads a list at each palette binding.
    if (m_PaletteMode == 0 && m_JointCount > 0) {
        UploadPalette(static_cast<std::int32_t>(m_JointCount), nullptr);
        CommitShaderParams(device);
    }

    // These come after the setters above, so the device receives the values just chosen.
    SetBlendState(device);
    SetDepthStencilState(device);
    SetRasterizerState(device);
    BindFirstStream(device);
}

void CGex2::BindFirstStream(const CRenderDevice& device) {
    if (gpu::DeviceContext* context = device.GetContext()) {
        context->IASetPrimitiveTopology(gpu::PrimitiveTopology::kTriangleList);
        gpu::Buffer* buffer = m_Streams[0].m_Buffer.get();
        const std::uint32_t stride = m_Streams[0].m_Stride;
        const std::uint32_t offset = 0;
        context->IASetVertexBuffers(0, 1, &buffer, &stride, &offset);
    }
    // Done even without a context, so textures of an earlier draw do not carry over.
    m_TextureCount = 0;
    m_TexturesAdded = 0;
}

// Walks the bindings in stored order, which matters: a material or palette applies to the meshes
// after it until the next one replaces it.
void CGex2::DrawObject(std::uint32_t i, const CRenderDevice& device) {
    const Gex2Object* object = GetObject(i);
    if (object == nullptr) {
        return;
    }
    m_MaterialSkipped = 0;
    for (std::uint32_t k = 0; k < object->m_BindingCount; ++k) {
        const Gex2Binding& binding = m_Bindings[object->m_FirstBinding + k];
        switch (binding.m_Kind) {
        case kGex2BindMaterial:
            // Cleared per material, so one that cannot be drawn hides its own meshes but not those
            // of the next.
            m_MaterialSkipped = 0;
            ApplyMaterial(binding, device);
            if (m_MaterialSkipped == 0) {
                if ((m_DrawMode & kModeFlipped) != 0) {
                    SetFrontFace(1);
                    SetCullMode(2);
                } else {
                    SetCullMode((object->m_Flags & 1) != 0 ? 2 : 0);
                }
                // Comes after ApplyMaterial and the cull choice, because both change state that it
                // has to pick up.
                ApplyRenderState(device);
            }
            break;
        case kGex2BindMesh:
            if (m_MaterialSkipped == 0) {
                DrawMesh(binding, device);
            }
            break;
        case kGex2BindPalette:
            // In mode 0 BeginDraw has already uploaded all joints, and a list would overwrite
            // their entries.
            if (m_PaletteMode != 0) {
                ApplySkinPalette(binding, device);
            }
            break;
        default:
            break;
        }
    }
}

void CGex2::DrawObjects(const CRenderDevice& device) {
    for (std::uint32_t i = 0; i < m_ObjectCount; ++i) {
        DrawObject(i, device);
    }
}

// The mode bit is set just for this call; ApplyMaterial, GetShaderVariant and DrawObject read it
// to choose variant and culling. The depth and third versions below work the same way with their
// own bits.
void CGex2::DrawObjectFlipped(std::uint32_t i, const CRenderDevice& device) {
    m_DrawMode |= kModeFlipped;
    DrawObject(i, device);
    m_DrawMode &= ~kModeFlipped;
}

void CGex2::DrawObjectsFlipped(const CRenderDevice& device) {
    m_DrawMode |= kModeFlipped;
    DrawObjects(device);
    m_DrawMode &= ~kModeFlipped;
}

void CGex2::DrawObjectDepth(std::uint32_t i, const CRenderDevice& device) {
    m_DrawMode |= kModeDepth;
    DrawObject(i, device);
    m_DrawMode &= ~kModeDepth;
}

void CGex2::DrawObjectsDepth(const CRenderDevice& device) {
    m_DrawMode |= kModeDepth;
    DrawObjects(device);
    m_DrawMode &= ~kModeDepth;
}

void CGex2::DrawObjectThird(std::uint32_t i, const CRenderDevice& device) {
    m_DrawMode |= kModeThird;
    DrawObject(i, device);
    m_DrawMode &= ~kModeThird;
}

void CGex2::DrawObjectsThird(const CRenderDevice& device) {
    m_DrawMode |= kModeThird;
    DrawObjects(device);
    m_DrawMode &= ~kModeThird;
}

// Relies on earlier steps: the vertex stream comes from BeginDraw, the shaders, layout and
// textures from ApplyMaterial.
void CGex2::DrawMesh(const Gex2Binding& binding, const CRenderDevice& device) {
    const auto* mesh = static_cast<const Gex2Mesh*>(binding.m_Address);
    gpu::DeviceContext* context = device.GetContext();
    if (mesh == nullptr || mesh->m_IndexBuffer == nullptr || context == nullptr) {
        return;
    }
    const gpu::Format format = (m_Flags & kGex2Index32) != 0 ? gpu::Format::kR32Uint : gpu::Format::kR16Uint;
    context->IASetIndexBuffer(mesh->m_IndexBuffer.get(), format, 0);
    // An instance count of 0 or 1 gives one plain draw.
    if (m_DrawInstanceCount >= 2) {
        context->DrawIndexedInstanced(mesh->m_IndexCount, m_DrawInstanceCount, 0, 0, 0);
    } else {
        context->DrawIndexed(mesh->m_IndexCount, 0, 0);
    }
}

void CGex2::ApplySkinPalette(const Gex2Binding& binding, const CRenderDevice& device) {
    const auto* palette = static_cast<const Gex2SkinPalette*>(binding.m_Address);
    if (palette == nullptr) {
        return;
    }
    UploadPalette(palette->m_JointCount, palette->m_List);
    // The matrices must be committed before the next mesh binding draws with them.
    CommitShaderParams(device);
}

// The hook may replace the material per binding; a null answer keeps the model's own.
const Gex2Material* CGex2::PickMaterial(const Gex2Binding& binding) const {
    const auto* material = static_cast<const Gex2Material*>(binding.m_Address);
    if (m_MaterialHook != nullptr) {
        if (const Gex2Material* replaced = m_MaterialHook(binding.m_Index, m_MaterialHookContext)) {
            material = replaced;
        }
    }
    return material;
}

// Sets up all that the following meshes need, in order: tag, variant, shader, blend mode, layout,
// textures, then the parameter commit. Each early return sets m_MaterialSkipped, which makes
// DrawObject pass over those meshes.
void CGex2::ApplyMaterial(const Gex2Binding& binding, const CRenderDevice& device) {
    const Gex2Material* material = PickMaterial(binding);
    ApplyMaterialParamOverrides();
    // A mesh without its shader is not drawn: it would draw with whatever program the last draw left.
    if (material == nullptr) {
        m_MaterialSkipped = 1;
        return;
    }

    std::uint32_t tag = material->m_ShaderTag;
    // The depth pass takes its tag from the caster, so a selected override has no effect there.
    if ((m_DrawMode & kModeDepth) != 0) {
        const bool prePass = IsTag(CasterShaderTag, "PRA0") || IsTag(CasterShaderTag, "PRN0");
        if (IsGroundTag(tag)) {
            tag = MakeShaderTag(prePass ? "PRG0" : "VSG0");
        } else {
            tag = CasterShaderTag;
        }
    } else if (m_SelectedOverride != 0 && m_SelectedOverride <= m_OverrideCount) {
        tag = m_Overrides[m_SelectedOverride - 1].m_Tag;
    }
    // The variant is worked out from the tag before remapping, while the shader lookup uses the
    // remapped one.
    const std::uint32_t variant = GetShaderVariant(tag, kCurrentMode);
    const std::uint32_t drawn = RemapShaderTag(tag);
    // An expected case, so unlike a missing shader it is not logged.
    if (HasNoFlippedPass(drawn) && (variant & kFlippedVariant) != 0) {
        m_MaterialSkipped = 1;
        return;
    }

    const int index = FindMaterialIndex(drawn, variant);
    CGex2Shader* shader = GetMaterialByIndex(index);
    if (shader == nullptr) {
        m_MaterialSkipped = 1;
        LogMissingShader(drawn, variant);
        return;
    }
    if (m_FirstPass != 0 || m_Instancing != 0) {
        SetBlendMode(MaterialRegistry.m_Entries[index].m_BlendMode);
    }
    CVsShader* vs = GetMaterialVsShader(index);
    shader->SetShaderPair(vs, GetMaterialPsShader(index));
    const Gex2MeshRecord record{material->m_FirstTexture, material->m_TextureCount};
    shader->Apply(&record, m_Instancing != 0, device);
    if (vs != nullptr && vs->GetShader() != nullptr) {
        if (!m_InputLayoutTried) {
            // The shader reads a subset of what the model holds; the layout gives every attribute at
            // the model's own offset.
            m_InputLayoutTried = true;
            if (DeviceDx11* owner = GetDeviceObject(); owner != nullptr && owner->m_Device != nullptr) {
                const auto elements = gpu::VertexFormatElements(Gex2VertexMask(m_Flags));
                m_InputLayout = owner->m_Device->CreateInputLayout(
                    elements.data(), static_cast<std::uint32_t>(elements.size()), *vs->GetShader());
            }
        }
        if (m_InputLayout != nullptr && device.GetContext() != nullptr) {
            device.GetContext()->IASetInputLayout(m_InputLayout.get());
        }
    }

    // Nothing was added since BeginDraw, so the textures come from the user data, if there is any.
    if (m_TexturesAdded == 0) {
        if (m_UserData != nullptr) {
            // A model with animation tracks binds its references in order, as BindMaterialTextures does.
            shader->BindMeshTextures(static_cast<CTextureBase*>(m_UserData), &record, m_TextureRefs,
                                     m_Section11, m_Tracks != nullptr ? 1 : 0, device);
        }
    } else {
        BindMaterialTextures(*material, device);
    }
    // Runs after the material's textures, so the animated frame replaces the one bound at 0.
    if ((m_DrawMode & kModeFlipped) != 0) {
        BindTextureAnime(device);
    }
    if (IsTag(drawn, "WTRR")) {
        BindWaterTextures(device);
    } else if (IsTag(drawn, "CSBB") || IsTag(drawn, "CSWB")) {
        ApplyMeshOutlineParam();
    } else if ((IsTag(drawn, "UI00") || IsTag(drawn, "UI10")) && material->m_ParamCount > 0) {
        // For these tags the last parameter holds a blend mode number, which replaces the
        // registry's choice above. With 8 parameters, number 7 is read, and 2.0 selects mode 2.
        // The range test precedes the cast, since converting a float that does not fit is
        // undefined.
        const float last =
            GetMaterialParam(std::min<std::uint32_t>(material->m_ParamCount, kMaterialParamCount) - 1);
        if (last >= 0.0f && last < static_cast<float>(kBlendModeCount)) {
            SetBlendMode(static_cast<std::uint32_t>(last));
        }
    }
    // Last, so that parameters changed by the steps above reach the device before the mesh is
    // drawn.
    CommitShaderParams(device);
}

void CGex2::BindMaterialTextures(const Gex2Material& material, const CRenderDevice& device) {
    if (m_TextureRefs == nullptr) {
        return;
    }
    const bool tracks = m_Tracks != nullptr;
    for (std::uint32_t k = 0; k < material.m_TextureCount; ++k) {
        const Gex2TextureRef& ref = m_TextureRefs[material.m_FirstTexture + k];
        if (ref.m_ImageIndex >= kTextureSlots) {
            continue;
        }
        const TextureEntry& entry = m_TextureTable[ref.m_ImageIndex];
        if (entry.m_Texture == nullptr) {
            continue;
        }
        // With tracks, a reference is bound at its position k and just kind 0 counts; without them
        // the kind itself, 0 to 2, is the position. Kinds 0, 2, 0 bind at 0 and 2 with tracks;
        // without them they bind at 0, 2 and 0 again, where the third replaces the first.
        if (tracks) {
            if (ref.m_Kind == 0) {
                entry.m_Texture->Bind(entry.m_Id, k, &device);
            }
        } else if (ref.m_Kind <= 2) {
            entry.m_Texture->Bind(entry.m_Id, ref.m_Kind, &device);
        }
    }
}

void CGex2::BindTextureAnime(const CRenderDevice& device) {
    CTextureBase* texture = m_TextureAnime;
    if (texture == nullptr || m_TextureAnimeFirst < 0 || texture->GetImageCount() < 1 ||
        m_TextureAnimeFirst >= m_TextureAnimeFrames || m_TextureAnimeFrames > texture->GetImageCount()) {
        return;
    }
    std::int32_t frame = m_TextureAnimeFirst + m_TextureAnimeOffset;
    // Running past the end goes back to the first frame, not to a remainder. With 8 frames and
    // first 2, offset 5 gives frame 7, while offsets 6 and 9 both give frame 2.
    if (frame >= m_TextureAnimeFrames) {
        frame = m_TextureAnimeFirst;
    }
    texture->Bind(frame, 0, &device);
}

void CGex2::BindWaterTextures(const CRenderDevice& device) {
    // Set even if no image is found below, so ResetTextures clears the entries in either case.
    m_WaterTexturesBound = 1;
    // The scene the water shows: the colour and depth of the target being drawn and the first extra
    // colour slot.
    CRenderTarget* colour = GetCurrentRenderTarget();
    CRenderTarget* depth = GetCurrentDepthTarget();
    CRenderTarget* second = RenderTargetSlots().m_Color[1].m_Target;
    sTextureImage* images[3] = {colour != nullptr ? colour->GetTexture() : nullptr,
                                depth != nullptr ? depth->GetDepthTexture() : nullptr,
                                second != nullptr ? second->GetTexture() : nullptr};
    for (std::uint32_t k = 0; k < 3; ++k) {
        // A missing image leaves its entry untouched and does not shift the others: the second
        // colour image goes to entry 6 even without a depth image.
        if (images[k] == nullptr) {
            continue;
        }
        SetPsTexture(kFirstWaterEntry + k, images[k]);
        CommitPsTextures(&device);
    }
}

// Ends a draw. The water entries are released because they show render targets, and Direct3D 11
// does not allow one resource to be shader input and output at once.
void CGex2::ResetTextures(const CRenderDevice& device) {
    m_TextureCount = 0;
    m_TexturesAdded = 0;
    if (m_WaterTexturesBound != 0) {
        m_WaterTexturesBound = 0;
        ClearPsTextures(kFirstWaterEntry, 7, &device);
    }
    SetSamplerFilterMode(0, 1);
}

} // namespace Vyxlib
