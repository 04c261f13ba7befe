/*
 * Runs a menu element built from model parts: it creates the parts from a layout, steps them
 * through opening, waiting, decide and closing, takes pad, mouse and touch input, and draws models
 * and texts. SetUp comes first and leaves the element hidden; Open starts it and Update then moves
 * from state to state as the one-shot tracks end. Update works on its own copy of state, texts and
 * camera, and UpdateLayout hands these to the draw side in the sync. The per-part arrays lie in
 * one block that is released as a whole. Layout part k, counted from 0, is cast part c = k + 1,
 * and methods take one or the other.
 */
#include "Ui/UiBase.h"

#include "Engine/File/ResManager.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Engine/Motion/BlendRuvInstance.h"
#include "Source_Dx11/Graphic/Font/FontPrint.h"
#include "Source_Dx11/Graphic/Font/FontUTF8.h"
#include "Source_Dx11/Graphic/Gex2/Gex2.h"
#include "Source_Dx11/Graphic/Gex2/Ruv.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "Source_Dx11/Io/Pad.h"
#include "Source_Dx11/Io/PadWork.h"
#include "Ui/PointerWork.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

using platform::os::DebugPrint;

namespace {

UiSeQueue g_uiSe; // update worker

// The bar length SetScrollBarKnob passes on; SetScrollBarKnobIdx takes the length from its caller.
constexpr float kTrackLength = 708.0f;

// The shader word of an object's first material; 0 without one.
std::uint32_t SavedShaderWord(const Vyxlib::CGex2* model, std::uint32_t object) {
    const Vyxlib::Gex2Object* o = model->GetObject(object);
    const Vyxlib::Gex2Binding* bindings = model->GetBindings();
    if (o == nullptr || bindings == nullptr) {
        return 0;
    }
    // The second bound stops an object's binding range at the end of the model's table.
    for (std::uint64_t b = o->m_FirstBinding;
         b < o->m_FirstBinding + o->m_BindingCount && b < model->m_BindingCount; ++b) {
        if (bindings[b].m_Kind == Vyxlib::kGex2BindMaterial && bindings[b].m_Address != nullptr) {
            return static_cast<const Vyxlib::Gex2Material*>(bindings[b].m_Address)->m_ShaderTag;
        }
    }
    return 0;
}

// A part that names any text anchor gets an update-side and a draw-side text buffer.
bool HasTextAnchor(const UiPartRecord& part) {
    return part.anchors[0][0] != 0 || part.anchors[1][0] != 0 || part.anchors[2][0] != 0;
}

// Layout `layout` of the resident layout resource; false (logged) when it is absent or refused.
bool ReadUiLayout(CUiLayout& lay, std::int32_t layout, FileId layoutResource, const char* source) {
    std::uint64_t size = 0;
    const auto* data = static_cast<const std::uint8_t*>(CResManager::GetData(layoutResource, &size));
    if (data == nullptr) {
        DebugPrint("CUiBase::SetUp: %s is not resident (layout %d)\n", source, layout);
        return false;
    }
    return lay.Read({data, static_cast<std::size_t>(size)}, layout, source); // Read logs a refusal
}

// Each part's model index in the pack (-1 without one); the result is the objects of all of them.
std::int32_t FindPartModels(const CUiLayout& lay, FileId modelPack, std::vector<std::int32_t>& modelIndex) {
    // Two parts that share a model both count its objects, because each part gets override arrays
    // of its own from the block.
    std::int32_t totalObjects = 0;
    modelIndex.assign(static_cast<std::size_t>(lay.PartCount()), -1);
    for (std::int32_t k = 0; k < lay.PartCount(); ++k) {
        const std::int32_t m = CResManager::GetGex2Index(modelPack, lay.Part(k).name);
        modelIndex[static_cast<std::size_t>(k)] = m;
        const Vyxlib::CGex2* model = m >= 0 ? CResManager::GetGex2(modelPack, m) : nullptr;
        totalObjects += model != nullptr ? static_cast<std::int32_t>(model->GetObjectCount()) : 0;
    }
    return totalObjects;
}

} // namespace

// The one block that holds every per-part array of an element, carved in order; without a base it
// only counts the bytes.
class CUiBase::CPartBlock {
public:
    explicit CPartBlock(std::uint8_t* base) : m_base(base) {}
    template <typename T> T* Take(std::size_t count) {
        // Rounds up to the next multiple of 16, so with 20 bytes used the next array starts at 32.
        // Together with the block's own 16-byte alignment this aligns every array taken.
        m_used = (m_used + 15) & ~std::size_t{15};
        T* out = m_base != nullptr ? reinterpret_cast<T*>(m_base + m_used) : nullptr;
        m_used += sizeof(T) * count;
        // An empty array is null, but the rounding above still happened, so the counting pass and
        // the real one stay in step.
        return count == 0 ? nullptr : out;
    }
    std::size_t Used() const { return m_used; }

private:
    std::uint8_t* m_base;
    std::size_t m_used = 0;
};

UiSeQueue& GetUiSeQueue() {
    return g_uiSe;
}

void ClearUiSe() {
    g_uiSe.ids.fill(-1);
    g_uiSe.count = 0;
}

void RequestUiSe(SoundId id) {
    // An id of -1 stands for no sound. A full queue and an id already waiting are dropped
    // silently, so several elements asking for the same cursor sound play it once.
    if (id == -1 || g_uiSe.count >= static_cast<std::int32_t>(g_uiSe.ids.size())) {
        return;
    }
    for (std::int32_t k = 0; k < g_uiSe.count; ++k) {
        if (g_uiSe.ids[static_cast<std::size_t>(k)] == id) {
            return;
        }
    }
    g_uiSe.ids[static_cast<std::size_t>(g_uiSe.count++)] = id;
}

// Leaves the queue as it is; without a ClearUiSe before the next round the same sounds would play
// again.
void PlayUiSe() {
    for (std::int32_t k = 0; k < g_uiSe.count; ++k) {
        (void)CriLib::CSound::Play(g_uiSe.ids[static_cast<std::size_t>(k)], 0.0f, 1.0f, 1.0f, 1, 0, -1);
    }
}

CUiBase::CUiBase() {
    ClearUiFields();
    m_camera.Init();
}

CUiBase::~CUiBase() {
    // A layout destroyed without Exit (a member of a scene that ended early) still gives back its parts.
    CCast::Exit();
    FreeArrays();
    ClearUiFields();
}

// Forgets the pointers without freeing anything, m_block included, so a block still held has to go
// through FreeArrays first.
void CUiBase::ClearUiFields() {
    m_parts = nullptr;
    m_selected = -1;
    m_partCount = 0;
    m_lowestId = m_highestId = -1;
    m_modelPack = -1;
    m_layoutPlusOne = 0;
    m_state = m_drawState = kUiHidden;
    m_textAnchor = m_drawTextAnchor = nullptr;
    m_text = m_drawText = nullptr;
    m_jointJoint = nullptr;
    m_jointScale = m_jointTranslation = m_jointRotation = nullptr;
    m_overrides = nullptr;
    m_colorCount = 0;
    m_uvCount = 0;
    m_enableInput = m_firstFrame = m_enableCancel = m_enableUiSe = 0;
    m_seCursor = m_seDecide = m_seCancel = -1;
    m_hitFirst = m_hitCount = 0;
    std::fill(std::begin(m_extra), std::end(m_extra), 0);
    m_block = nullptr;
}

// The per-part pointers all lead into this block, so a call is followed by ClearUiFields or by
// carving a new block, which sets them again.
void CUiBase::FreeArrays() {
    MemoryCtrl::Free(MemoryRegion::kGameCpu, m_block);
    m_block = nullptr;
}

std::int32_t CUiBase::ResetData() {
    Init();
    return 0;
}

// The flags and the camera of the cast interface are not used; the element looks through its own
// m_camera.
void CUiBase::Update(std::uint32_t, float dt, const Vyxlib::CCamera*) {
    Update(dt);
}

void CUiBase::Sync() {
    UpdateLayout();
}

// Draws the models alone, without the state check and the texts of Draw.
void CUiBase::DrawPass3(const Vyxlib::CCamera*, const Vyxlib::CCamera*, const Vyxlib::CCamera*) {
    DrawModel();
}

void CUiBase::Init() {
    CCast::ResetData();
    FreeArrays();
    ClearUiFields();
    m_camera.Init();
    // Has to come after ClearUiFields, which switches the input off.
    m_enableInput = 1;
}

void CUiBase::Exit() {
    CCast::Exit();
    FreeArrays();
    ClearUiFields();
}

void CUiBase::Update(float f) {
    switch (m_state) {
    case kUiOpening:
        UpdateAnim(f);
        if (!IsAnimPlaying(-1)) {
            OnOpenEnd();
            // The order matters: StartLoop puts every part on the wait track, so the selection
            // must be applied afterwards or its selected track would be replaced at once.
            StartLoop();
            ChangeSelect(GetInitSelectId(), false);
        }
        break;
    case kUiWaiting:
        // Input comes before UpdateAnim, so a track started by it already advances in this frame.
        // Touch is looked at when the pad and mouse step reports nothing handled.
        if (m_enableInput != 0 && !PadInput()) {
            TouchInput();
        }
        UpdateAnim(f);
        break;
    case kUiDecide:
        // The other parts keep looping their wait track, and loops do not count here, so this
        // waits for the decide track alone.
        if (IsAnimEnd()) {
            if (IsCloseAfterDecide()) {
                m_state = kUiClosing;
                Close();
            } else {
                m_state = kUiWaiting;
                StartLoop();
                // Forced, because the selected id has not changed while StartLoop has just put
                // that part back on the wait track.
                ChangeSelect(GetSelectId(), true);
            }
        }
        UpdateAnim(f);
        break;
    case kUiClosing:
        StepClosing();
        UpdateAnim(f);
        break;
    default:
        break;
    }
}

// True on the call that finds the close tracks finished and runs OnCloseEnd.
bool CUiBase::StepClosing() {
    if (IsAnimPlaying(-1)) {
        return false;
    }
    OnCloseEnd();
    return true;
}

// The range test comes first and guards every m_parts[c - 1] that callers read after it.
bool CUiBase::IsCastPartReady(std::int32_t castPart) const {
    return castPart >= 1 && castPart <= m_partCount && IsPartsCreated(castPart);
}

void CUiBase::UpdateAnim(float f) {
    if (!HasParts()) {
        return;
    }
    for (std::int32_t c = 1; c <= m_partCount; ++c) {
        if (!IsPartsCreated(c) || !IsPartsVisible(c)) {
            continue;
        }
        if (IsPartHidden(c - 1)) {
            // The part is switched off here but not switched on again when IsPartHidden later says
            // false; that takes a separate call.
            SetPartsVisible(c, false);
            continue;
        }
        // Must come before the cast's update below, which applies the joint matrices as it
        // advances the instances.
        ApplyPartJointTransform(c);
    }
    // The cast advances every shown part's motion and instance, then the matrices.
    CCast::UpdateAnim(f);
    for (std::int32_t c = 1; c <= m_partCount; ++c) {
        CastParts* rec = IsPartsCreated(c) ? GetPartsRecord(c) : nullptr;
        if (rec == nullptr || rec->instance == nullptr) {
            continue;
        }
        // A part whose motion has data shows its material animation at the motion's frame.
        if (rec->motion != nullptr && rec->motion->IsPlaying()) {
            rec->instance->SetMatAnimeFrame(rec->motion->GetFrame());
            // The frame was just set from the motion; a speed above 0 would advance the material
            // animation a second time.
            rec->instance->SetMatAnimeSpeed(0.0f);
        } else {
            rec->instance->SetMatAnimeSpeed(f);
        }
    }
    // Runs after the cast has advanced, so a selected part whose one-shot track ended in this
    // frame goes straight on to its loop.
    KeepSelectLoop();
    m_camera.Calc(f);
}

bool CUiBase::SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) {
    (void)drawSideTexts; // every part with an anchor gets a draw-side copy: the draw never reads the update
                         // side
    char source[32];
    std::snprintf(source, sizeof(source), "layout file %d", layoutResource);
    CUiLayout lay;
    // Nothing has been released at this point, so a layout that cannot be read leaves the element
    // as it was. The failures further down leave it empty.
    if (!ReadUiLayout(lay, layout, layoutResource, source)) {
        return false;
    }
    FreeArrays();
    m_modelPack = modelPack;
    m_partCount = lay.PartCount();
    m_selected = -1;
    std::vector<std::int32_t> modelIndex;
    const std::int32_t totalObjects = FindPartModels(lay, modelPack, modelIndex);
    CPartBlock block(nullptr);
    // AllocPartArrays leaves the block positioned after the fixed arrays; the part creation then
    // takes the override arrays from it and ReadPartRecords the text buffers.
    if (!AllocPartArrays(lay, totalObjects, layout, source, block) ||
        !CreateLayoutParts(lay, modelIndex, layout, source, block)) {
        return false;
    }
    ReadPartRecords(lay, modelIndex, block);
    ResetIdsAndJoints();
    m_colorCount = 0;
    m_uvCount = 0;
    // Stored plus one so that 0 can mean no layout: layout 0 is kept as 1.
    m_layoutPlusOne = layout + 1;
    SetUpLayoutCamera(lay.Record());
    // Nothing is drawn or updated until Open changes the state.
    m_state = m_drawState = kUiHidden;
    return true;
}

bool CUiBase::AllocPartArrays(const CUiLayout& lay, std::int32_t totalObjects, std::int32_t layout,
                              const char* source, CPartBlock& block) {
    const std::int32_t n = lay.PartCount();
    // Sizes first, then the same carving on the block.
    const auto carve = [&](CPartBlock& b) {
        m_parts = b.Take<UiPartInfo>(static_cast<std::size_t>(n));
        m_text = b.Take<char*>(static_cast<std::size_t>(n));
        m_drawText = b.Take<char*>(static_cast<std::size_t>(n));
        m_textAnchor = b.Take<std::int32_t>(static_cast<std::size_t>(n));
        m_drawTextAnchor = b.Take<std::int32_t>(static_cast<std::size_t>(n));
        m_jointScale = b.Take<Vector4>(static_cast<std::size_t>(n));
        m_jointTranslation = b.Take<Vector4>(static_cast<std::size_t>(n));
        m_jointRotation = b.Take<Vector4>(static_cast<std::size_t>(n));
        m_jointJoint = b.Take<std::int32_t>(static_cast<std::size_t>(n));
        m_overrides = b.Take<ObjectOverrides>(static_cast<std::size_t>(n));
    };
    CPartBlock sizing(nullptr);
    // With a null base this pass only adds up sizes and sets the members to null, so they do not
    // point into the old block if the allocation fails.
    carve(sizing);
    std::size_t textBuffers = 0;
    for (std::int32_t k = 0; k < n; ++k) {
        if (HasTextAnchor(lay.Part(k))) {
            textBuffers += 2;
        }
    }
    // Two vectors, one shader word and two flag bytes per object, plus 16 bytes of rounding for
    // each of the five arrays of a part. With a 16-byte Vector4, 3 parts with 10 objects together
    // need 10 * 38 + 240 = 620 bytes.
    const std::size_t objectBytes =
        static_cast<std::size_t>(totalObjects) * (2 * sizeof(Vector4) + sizeof(std::uint32_t) + 2) +
        16 * 5 * n;
    const std::size_t blockSize = sizing.Used() + 16 + textBuffers * kUiTextBytes + objectBytes + 16;
    // A layout without parts is valid: it gets no block, and the arrays stay null.
    if (n > 0) {
        m_block = MemoryCtrl::AllocAlign(MemoryRegion::kGameCpu, 16, blockSize);
        if (m_block == nullptr) {
            DebugPrint("CUiBase::SetUp: no block of %zu bytes for layout %d of %s\n", blockSize, layout,
                       source);
            // Also takes back the part count and model pack that SetUp had already stored, so
            // later calls see an element without parts.
            ClearUiFields();
            return false;
        }
        // The zeros are relied on: the colour and UV flags start unset, and the text buffers start
        // as empty strings.
        std::memset(m_block, 0, blockSize);
    }
    block = CPartBlock(static_cast<std::uint8_t*>(m_block));
    // Runs the same lambda as the counting pass, so sizes and order cannot differ. A new per-part
    // array belongs inside it; one taken elsewhere must be added to the size by hand.
    carve(block);
    return true;
}

bool CUiBase::CreateLayoutParts(const CUiLayout& lay, const std::vector<std::int32_t>& modelIndex,
                                std::int32_t layout, const char* source, CPartBlock& block) {
    const std::int32_t n = lay.PartCount();
    CastCreate create;
    // One slot more than the layout has parts: slot 0 is not created here, and layout part k goes
    // to slot k + 1.
    create.iPartsNum = n + 1;
    create.bVisible = 1;
    create.bUpdateMatrix = 1;
    create.bSkipHiddenAnim = 1;
    if (!CreateCast(create, nullptr, 0)) {
        DebugPrint("CUiBase::SetUp: no cast of %d parts for layout %d of %s\n", n + 1, layout, source);
        FreeArrays();
        ClearUiFields();
        return false;
    }
    const UiLayoutRecord& rec = lay.Record();
    for (std::int32_t k = 0; k < n; ++k) {
        const UiPartRecord part = lay.Part(k);
        const std::int32_t m = modelIndex[static_cast<std::size_t>(k)];
        Vyxlib::CGex2* model = m >= 0 ? CResManager::GetGex2(m_modelPack, m) : nullptr;
        stCreateParts cp;
        cp.pModel = model;
        cp.pTexture = m >= 0 ? CResManager::GetTexture(m_modelPack, m) : nullptr;
        // Kind 2 draws in pass 3 and the other kinds use their own number as the pass. DrawModelEx
        // accepts passes 2 to 4.
        cp.iDrawPass = part.kind == 2 ? 3 : part.kind;
        cp.bUseObjMask = 1;
        cp.bUseJointScale = 1;
        // The joint name decides whether a part hangs from another one: with an empty name it is
        // unattached, even if the record gives a parent.
        if (part.attachJoint[0] != 0) {
            const Vyxlib::CGex2* parentModel = nullptr;
            if (part.parent < 0) {
                // Without a parent part the joint is looked up in the layout's base model, and
                // slot 0 is named as the parent.
                cp.sParentPart = 0;
                parentModel = CResManager::GetGex2(kUiBaseModelPack, rec.baseModel);
            } else {
                cp.sParentPart = static_cast<std::int16_t>(part.parent + 1);
                const std::int32_t pm = modelIndex[static_cast<std::size_t>(part.parent)];
                parentModel = pm >= 0 ? CResManager::GetGex2(m_modelPack, pm) : nullptr;
            }
            const std::int32_t joint =
                parentModel != nullptr ? parentModel->FindJointByName(part.attachJoint) : -1;
            // A joint that is not found becomes joint 0, so the part still hangs from the parent's
            // first joint instead of getting an index of -1.
            cp.sParentJoint = static_cast<std::int16_t>(std::max(joint, 0));
        } else {
            cp.sParentPart = -1;
            cp.sParentJoint = 0;
        }
        ObjectOverrides& ov = m_overrides[k];
        const std::int32_t objects =
            model != nullptr ? static_cast<std::int32_t>(model->GetObjectCount()) : 0;
        ov.objectCount = objects;
        ov.colors = block.Take<Vector4>(static_cast<std::size_t>(objects));
        ov.uvOffsets = block.Take<Vector4>(static_cast<std::size_t>(objects));
        ov.savedShader = block.Take<std::uint32_t>(static_cast<std::size_t>(objects));
        ov.colorSet = block.Take<std::uint8_t>(static_cast<std::size_t>(objects));
        ov.uvSet = block.Take<std::uint8_t>(static_cast<std::size_t>(objects));
        for (std::int32_t j = 0; j < objects; ++j) {
            ov.savedShader[j] = SavedShaderWord(model, static_cast<std::uint32_t>(j));
        }
        // A part without a model stays uncreated: it draws nothing and its motion never plays.
        if (model != nullptr) {
            (void)CreateParts(k + 1, cp, nullptr);
        }
    }
    return true;
}

void CUiBase::ReadPartRecords(const CUiLayout& lay, const std::vector<std::int32_t>& modelIndex,
                              CPartBlock& block) {
    const std::int32_t n = lay.PartCount();
    for (std::int32_t k = 0; k < n; ++k) {
        const UiPartRecord part = lay.Part(k);
        // An anchor of -1 means no text; GetDrawText goes by it, not by the contents of the
        // buffer.
        m_textAnchor[k] = m_drawTextAnchor[k] = -1;
        m_text[k] = m_drawText[k] = nullptr;
        if (HasTextAnchor(part)) {
            m_text[k] = block.Take<char>(kUiTextBytes);
            m_drawText[k] = block.Take<char>(kUiTextBytes);
        }
        UiPartInfo& info = m_parts[k];
        info = UiPartInfo{};
        info.motion = CResManager::GetRuvIndex(m_modelPack, part.name);
        std::memcpy(info.tracks, part.tracks, sizeof(info.tracks));
        const std::int32_t m = modelIndex[static_cast<std::size_t>(k)];
        info.model = m;
        const Vyxlib::CGex2* model = m >= 0 ? CResManager::GetGex2(m_modelPack, m) : nullptr;
        if (model != nullptr) {
            for (std::size_t a = 0; a < kUiAnchorCount; ++a) {
                // An unnamed anchor becomes -1, and UpdateLayout then moves its text off the
                // screen.
                info.anchors[a] = part.anchors[a][0] != 0 ? model->FindJointByName(part.anchors[a]) : -1;
            }
        }
        info.parent = part.parent;
        info.id = part.id;
        // Left and top relative to the part's origin, then width and height, not a second corner.
        // A hit size of 200 x 80 gives {-100, -40, 200, 80}.
        info.hitRect[0] = -part.hitWidth / 2.0f;
        info.hitRect[1] = -part.hitHeight / 2.0f;
        info.hitRect[2] = part.hitWidth;
        info.hitRect[3] = part.hitHeight;
        // Both sizes must be above 0; a part with one of them at 0 cannot be touched.
        info.hasHitRect = part.hitWidth > 0.0f && part.hitHeight > 0.0f ? 1 : 0;
    }
}

void CUiBase::ResetIdsAndJoints() {
    m_lowestId = m_highestId = -1;
    for (std::int32_t k = 0; k < m_partCount; ++k) {
        const std::int32_t id = m_parts[k].id;
        if (id >= 0) {
            // The first id found sets the lower bound, as -1 would win every comparison. Ids -1,
            // 4, 2 and 7 give 2 and 7; with negative ids alone both bounds stay at -1.
            m_lowestId = m_lowestId < 0 ? id : std::min(m_lowestId, id);
            m_highestId = std::max(m_highestId, id);
        }
        // With joint -1 ApplyPartJointTransform builds no matrix, so the neutral scale and zero
        // offsets wait unused until a transform is set.
        m_jointJoint[k] = -1;
        m_jointScale[k] = {1.0f, 1.0f, 1.0f, 0.0f};
        m_jointTranslation[k] = {};
        m_jointRotation[k] = {};
    }
}

void CUiBase::SetUpLayoutCamera(const UiLayoutRecord& rec) {
    m_camera.SetViewMode(Vyxlib::kViewModeLookAt);
    m_camera.SetEye({rec.eye[0], rec.eye[1], rec.eye[2], 1.0f});
    m_camera.SetTarget({rec.target[0], rec.target[1], rec.target[2], 1.0f});
    m_camera.SetProjMode(rec.projection == 1 ? Vyxlib::kProjModeOrtho : Vyxlib::kProjModePerspective);
    m_camera.SetFov(rec.fovY);
    m_camera.SetRect4(rec.rect[0], rec.rect[1], rec.rect[2], rec.rect[3]);
    m_camera.SetNearFar(1.0f, 1000000.0f);
    // Calculated and flipped at once, so the draw side has a usable camera before the first
    // UpdateLayout.
    m_camera.Calc(0.0f);
    m_camera.Flip();
}

void CUiBase::Draw() {
    // Tests the copied state: Update may already have moved m_state on while this frame is being
    // drawn.
    if (m_drawState == kUiHidden) {
        return;
    }
    if (m_drawState == kUiOpening && m_drawFirstFrame != 0) {
        return; // the first frame after Open is not drawn
    }
    DrawModel();
    DrawText();
}

void CUiBase::DrawModel() {
    if (!HasParts()) {
        return;
    }
    // A single override on any object sends the whole element through DrawModelEx, which sets
    // colour, UV offset and shader object by object.
    if (GetOverrideCount() == 0) {
        CCast::DrawParts(3, &m_camera, nullptr, nullptr);
    } else {
        DrawModelEx(&m_camera);
    }
}

bool CUiBase::IsActive() const {
    return m_state != kUiHidden;
}

// Hides the element at once: no close track plays and OnCloseEnd is not called.
void CUiBase::ResetAllAnim() {
    for (std::int32_t k = 0; k < m_partCount; ++k) {
        ResetAnim(k);
    }
    m_state = kUiHidden;
}

void CUiBase::Open() {
    m_state = kUiOpening;
    // Index -1 addresses all parts. A part without an open track is stopped and not waited for, so
    // if no part has one the next Update already ends the opening.
    PlayAnim(kUiTrackOpen, false, -1, 1.0f);
    m_firstFrame = 1;
}

// Starts the closing but does not hide anything yet; the state becomes hidden when StepClosing
// finds the tracks finished.
void CUiBase::Close() {
    m_state = kUiClosing;
    PlayAnim(kUiTrackClose, false, -1, 1.0f);
}

// The selected part goes to the wait track too, so Update calls ChangeSelect right after this.
void CUiBase::StartLoop() {
    m_state = kUiWaiting;
    PlayAnim(kUiTrackWait, true, -1, 1.0f);
}

void CUiBase::PlayDecide() {
    // Without a selection the state stays as it is, so the element does not wait for a decide
    // track that was not started.
    if (m_selected < 0) {
        return;
    }
    m_state = kUiDecide;
    PlayAnim(kUiTrackDecide, false, GetPartIndexById(m_parts[m_selected].id), 1.0f);
}

void CUiBase::ChangeSelect(std::int32_t id, bool force) {
    // A negative id keeps the present selection, which lets Update pass on the -1 of a layout
    // without ids.
    if (id < 0 || m_parts == nullptr) {
        return;
    }
    const std::int32_t k = GetPartIndexById(id);
    // A new or forced selection first sends the old part back to waiting. An id no part carries
    // has k at -1, so the call ends with nothing selected.
    if (force || k != m_selected) {
        if (m_selected >= 0) {
            PlayAnim(kUiTrackWait, true, m_selected, 1.0f);
        }
        if (k >= 0) {
            PlayAnim(kUiTrackSelected, true, k, 1.0f);
        }
        m_selected = k;
        return;
    }
    if (k < 0) {
        return;
    }
    const UiPartInfo& info = m_parts[k];
    const std::int32_t cur = info.currentTrack;
    const UiTrack sel = info.tracks[kUiTrackSelected];
    // Compares frame ranges, not track numbers: when two tracks share start and end, a restart
    // would only make the running animation jump back. With no current track the selected one is
    // started.
    const bool sameRange = cur >= 0 && info.tracks[cur].start == sel.start && info.tracks[cur].end == sel.end;
    if (!sameRange) {
        PlayAnim(kUiTrackSelected, true, k, 1.0f);
    }
}

std::int32_t CUiBase::GetSelectId() {
    return m_parts != nullptr && m_selected >= 0 ? m_parts[m_selected].id : -1;
}

void CUiBase::SetText(std::int32_t k, std::int32_t anchor, const char* text) {
    // Parts whose layout record names no anchor have no buffer, and their text is ignored.
    if (k < 0 || k >= m_partCount || m_text == nullptr || m_text[k] == nullptr) {
        return;
    }
    // Text longer than the buffer is cut and still ends in a zero byte; null becomes an empty
    // string.
    std::snprintf(m_text[k], kUiTextBytes, "%s", text != nullptr ? text : "");
    m_textAnchor[k] = anchor;
}

void CUiBase::ClearText(std::int32_t k) {
    if (k < 0 || k >= m_partCount || m_text == nullptr) {
        return;
    }
    if (m_text[k] != nullptr) {
        m_text[k][0] = 0;
    }
    // This, more than the emptied buffer, stops the text from being drawn, starting with the next
    // UpdateLayout.
    m_textAnchor[k] = -1;
}

std::int32_t CUiBase::FindPictureSlot(std::int32_t c, const char* slotName) const {
    if (!IsCastPartReady(c) || slotName == nullptr) {
        return -1;
    }
    const sResWrk* pack = CResManager::GetRecord(m_modelPack);
    const std::int32_t model = m_parts[c - 1].model;
    // The part's model index also picks its texture set, so it has to be below the number of sets
    // in the pack.
    if (pack == nullptr || model < 0 || model >= pack->m_nameCounts[kResTextures]) {
        return -1;
    }
    ResNameHit slot{};
    return CResManager::FindNameIn(&slot, m_modelPack, model, slotName) ? slot.m_entry : -1;
}

void CUiBase::SetPartPicture(std::int32_t c, std::int32_t slot, FileId textureFile, std::int32_t picture) {
    if (!IsCastPartReady(c) || slot < 0 || picture < 0) {
        return;
    }
    SetTexData(c, slot, textureFile, 0, picture); // a texture set's pictures are its first table's entries
}

void CUiBase::SetPartImage(std::int32_t c, FileId textureFile, const char* imageName, const char* slotName) {
    const std::int32_t slot = FindPictureSlot(c, slotName);
    if (slot < 0) {
        return;
    }
    if (imageName == nullptr || imageName[0] == 0) {
        // The last argument means hide, so an empty image name hides the icon panel. Showing it
        // again for a later picture is left to the caller.
        SetObjectVisibleByName(c, "panel_Icon_L", 1);
        return;
    }
    ResNameHit image{};
    // When the name is not found the part keeps the picture it has.
    if (CResManager::FindName(&image, textureFile, imageName)) {
        SetTexData(c, slot, textureFile, image.m_table, image.m_entry);
    }
}

void CUiBase::SetPartVisible(std::int32_t c, bool show) {
    if (!IsCastPartReady(c)) {
        return;
    }
    const CastParts* rec = GetPartsRecord(c);
    const std::int32_t objects =
        rec->model != nullptr ? static_cast<std::int32_t>(rec->model->GetObjectCount()) : 0;
    // Sets the flag of each object as well as the part's own flag below, because IsPartVisible
    // asks about the objects.
    for (std::int32_t j = 0; j < objects; ++j) {
        SetMeshVisible(c, j, show);
    }
    SetPartsVisible(c, show);
}

// One shown object is enough. The part's own flag is not looked at, so a part that UpdateAnim
// switched off can still answer true, and a part without objects answers false.
bool CUiBase::IsPartVisible(std::int32_t c) {
    if (!IsCastPartReady(c)) {
        return false;
    }
    const CastParts* rec = GetPartsRecord(c);
    const std::int32_t objects =
        rec->model != nullptr ? static_cast<std::int32_t>(rec->model->GetObjectCount()) : 0;
    for (std::int32_t j = 0; j < objects; ++j) {
        if (IsMeshVisible(c, j)) {
            return true;
        }
    }
    return false;
}

// The last argument works the other way round from SetPartVisible: 0 shows the object and anything
// else hides it.
void CUiBase::SetObjectVisible(std::int32_t c, std::int32_t object, std::int32_t hide) {
    if (!IsCastPartReady(c) || object < 0) {
        return;
    }
    SetMeshVisible(c, object, hide == 0);
}

void CUiBase::SetObjectVisibleByName(std::int32_t c, const char* object, std::int32_t hide) {
    const std::int32_t j = GetObjectIndex(c, object);
    if (j >= 0) {
        SetObjectVisible(c, j, hide);
    }
}

void CUiBase::SetPartFlag(std::int32_t k, std::uint8_t flag) {
    if (k < 1 || k >= m_partCount || m_parts == nullptr) {
        return;
    }
    m_parts[k].selectable = flag;
}

void CUiBase::SetEnableInput(bool enable) {
    m_enableInput = enable ? 1 : 0;
}
bool CUiBase::IsEnableInput() {
    return m_enableInput != 0;
}
void CUiBase::SetEnableCancel(bool enable) {
    m_enableCancel = enable ? 1 : 0;
}
bool CUiBase::IsEnableCancel() {
    return m_enableCancel != 0;
}
bool CUiBase::IsState(std::int32_t state) {
    return m_state == state;
}
// Any state other than opening counts, so an element that was never opened answers true as well.
bool CUiBase::IsOpenEnd() {
    return GetState() != kUiOpening;
}

// True means the frame's input was used up, and Update then leaves touch alone. The mouse list is
// looked at first; pad moves are tried when it did not change the selection.
bool CUiBase::PadInput() {
    if (m_selected < 0 || m_parts == nullptr) {
        return false;
    }
    const Vyxlib::CPad pad(0);
    std::uint32_t repeat = pad.m_repeat;
    std::uint32_t pressed = pad.m_pressed;
    const std::int32_t current = m_parts[m_selected].id;
    std::int32_t id = current;
    bool handled = false;
    if (m_hitCount > 0) {
        std::int32_t cursor = current;
        // Row i of the hit areas stands for part id i, so the list cursor is compared with ids
        // directly. The -1 keeps the list silent, as the element's own cursor sound is requested
        // further down.
        const bool clicked = HitTestPointerList(cursor, m_hitFirst, m_hitCount, -1);
        if (clicked && cursor == current) {
            // A click on the part already selected acts as a cross press, and the direction bits
            // go so that a simultaneous up or down cannot win. A click on another selectable part
            // just selects it; a second click decides.
            pressed |= Vyxlib::kPadCross;
            repeat &= ~static_cast<std::uint32_t>(Vyxlib::kPadUp | Vyxlib::kPadDown);
        } else if (cursor != current) {
            const std::int32_t k = GetPartIndexById(cursor);
            if (k >= 0 && m_parts[k].selectable != 0) {
                id = cursor;
            }
        }
    }
    if (id == current) {
        // Moves pass over ids no selectable part carries, wrapping at both ends.
        for (std::int32_t guard = 0; guard <= m_highestId - m_lowestId + 1; ++guard) {
            // Up wins over down, a move over decide, and decide over cancel. With ids 0 to 3, part
            // 2 not selectable and 1 selected, down tries 2, passes on and stops at 3; from 3 it
            // steps to 4 and wraps to 0.
            std::int32_t step = 0;
            if ((repeat & Vyxlib::kPadUp) != 0) {
                step = -1;
            } else if ((repeat & Vyxlib::kPadDown) != 0) {
                step = 1;
            } else if ((pressed & Vyxlib::kPadCross) != 0) {
                PlayDecide();
                if (m_enableUiSe != 0) {
                    RequestUiSe(m_seDecide);
                }
                handled = true;
                break;
            } else if (m_enableCancel != 0 && (pressed & Vyxlib::kPadCircle) != 0) {
                Close();
                if (m_enableUiSe != 0) {
                    RequestUiSe(m_seCancel);
                }
                handled = true;
                break;
            } else {
                break;
            }
            id += step;
            if (id < m_lowestId) {
                id = m_highestId;
            } else if (id > m_highestId) {
                id = m_lowestId;
            }
            // A full lap without another selectable part ends here with nothing changed, so
            // neither a sound nor a new track starts.
            if (id == current) {
                break;
            }
            const std::int32_t k = GetPartIndexById(id);
            if (k >= 0 && m_parts[k].selectable != 0) {
                break;
            }
        }
    }
    // Reached for mouse and pad alike, so both share the cursor sound and one call to
    // ChangeSelect.
    if (id != current) {
        if (m_enableUiSe != 0) {
            RequestUiSe(m_seCursor);
        }
        ChangeSelect(id, false);
        return true;
    }
    return handled;
}

void CUiBase::TouchInput() {
    const Vyxlib::CTouchPad touch(0);
    if (!touch.IsTouched(0) || m_parts == nullptr) {
        return;
    }
    // Halved to match the 1920 x 1080 space of ProjectToScreen: a touch at x 1000 is compared as
    // 500.
    const float x = touch.m_x / 2.0f, y = touch.m_y / 2.0f;
    for (std::int32_t k = 0; k < m_partCount; ++k) {
        const UiPartInfo& info = m_parts[k];
        if (info.hasHitRect == 0 || !IsPartsCreated(k + 1)) {
            continue;
        }
        Vector4 origin;
        (void)ProjectToScreen(&origin, *GetPartsMatrix(k + 1));
        // With the origin at (960, 540) and a rectangle of {-100, -40, 200, 80}, touches from x
        // 860 to 1060 and y 500 to 580 hit, edges included.
        const float left = origin.x + info.hitRect[0], top = origin.y + info.hitRect[1];
        if (x >= left && x <= left + info.hitRect[2] && y >= top && y <= top + info.hitRect[3]) {
            // The first matching part in layout order wins where rectangles overlap. A touch
            // selects but does not decide.
            ChangeSelect(info.id, false);
            return;
        }
    }
}

void CUiBase::PlayAnim(std::int32_t track, bool loop, std::int32_t index, float speed) {
    if (m_parts == nullptr || track < 0 || track >= static_cast<std::int32_t>(kUiTrackCount)) {
        return;
    }
    // A negative index covers all parts, otherwise one 0-based part; an index past the last part
    // makes the loop empty.
    const std::int32_t first = index < 0 ? 0 : index;
    const std::int32_t last = index < 0 ? m_partCount - 1 : std::min(index, m_partCount - 1);
    for (std::int32_t k = first; k <= last; ++k) {
        UiPartInfo& info = m_parts[k];
        const UiTrack t = info.tracks[track];
        const Vyxlib::CRuv* motion =
            info.motion >= 0 ? CResManager::GetRuv(m_modelPack, info.motion) : nullptr;
        if (!IsPartsCreated(k + 1)) {
            // The track is noted even though nothing can play, so GetPartTrack still answers;
            // IsAnimPlaying skips uncreated parts, so no state waits for it.
            info.currentTrack = motion != nullptr && t.start >= 0 ? track : -1;
            continue;
        }
        // A part that lacks this track is stopped, not left on its previous one; otherwise an old
        // one-shot could hold up the state change Update waits for.
        if (motion == nullptr || t.start < 0) {
            StopAnim(k + 1);
            info.currentTrack = -1;
            continue;
        }
        CastAnimPlay play;
        play.pMotion = motion;
        play.bLoop = loop ? 1 : 0;
        play.fStart = static_cast<float>(t.start);
        play.fEnd = static_cast<float>(t.end);
        play.fSpeed = speed;
        CCast::PlayAnim(k + 1, play);
        info.currentTrack = track;
    }
}

std::int32_t CUiBase::GetPartTrack(std::int32_t k) {
    return m_parts != nullptr && k >= 0 && k < m_partCount ? m_parts[k].currentTrack : -1;
}

// The answer differs with the argument. For one cast part a running loop counts as playing; for -1
// the question is whether some visible part still has a one-shot track to finish, which is how
// Update tells the end of opening, decide and closing.
bool CUiBase::IsAnimPlaying(std::int32_t c) {
    if (c >= 0) {
        if (!IsCastPartReady(c) || m_parts[c - 1].currentTrack < 0) {
            return false;
        }
        const CastParts* rec = GetPartsRecord(c);
        if (rec->motion == nullptr || !rec->motion->IsPlaying()) {
            return false;
        }
        return rec->motion->IsLoop() || (IsPartsVisible(c) && !IsAnimEnd(c));
    }
    for (std::int32_t p = 1; p <= m_partCount; ++p) {
        // Hidden parts are passed over, since the cast advances the shown ones and waiting for a
        // track that stands still would keep the state from ending.
        if (!IsCastPartReady(p) || !IsPartsVisible(p) || m_parts[p - 1].currentTrack < 0) {
            continue;
        }
        const CastParts* rec = GetPartsRecord(p);
        if (rec->motion != nullptr && rec->motion->IsPlaying() && !rec->motion->IsLoop() && !IsAnimEnd(p)) {
            return true;
        }
    }
    return false;
}

bool CUiBase::IsPartAnimLoop(std::int32_t c) {
    if (!IsCastPartReady(c)) {
        return false;
    }
    const CastParts* rec = GetPartsRecord(c);
    return rec->motion != nullptr && rec->motion->IsPlaying() && rec->motion->IsLoop();
}

bool CUiBase::IsPartAnimPassedEnd(std::int32_t c) {
    if (!IsCastPartReady(c)) {
        return false;
    }
    const CastParts* rec = GetPartsRecord(c);
    return rec->motion != nullptr && rec->motion->IsPlaying() && rec->motion->IsEndPassed();
}

void CUiBase::ApplyPartJointTransform(std::int32_t c) {
    if (!IsCastPartReady(c)) {
        return;
    }
    const std::int32_t k = c - 1;
    const std::int32_t joint = m_jointJoint[k];
    CastParts* rec = GetPartsRecord(c);
    // The joint number comes from the caller of SetPartJointTransformIdx unchecked, so both ends
    // are tested here before it indexes the matrices.
    if (joint >= 0 && rec->jointScale != nullptr && rec->model != nullptr &&
        joint < static_cast<std::int32_t>(rec->model->GetJointCount())) {
        // Scale, then translation, then rotation, in the joint's own frame; the instance applies it to
        // the joint's local matrix when it updates.
        Matrix44 m = kIdentityMatrix;
        const Vector4& s = m_jointScale[k];
        m.m[0][0] = s.x;
        m.m[1][1] = s.y;
        m.m[2][2] = s.z;
        // The translation sits in row 3 because points are row vectors multiplied from the left,
        // as in ProjectToScreen.
        m.m[3][0] = m_jointTranslation[k].x;
        m.m[3][1] = m_jointTranslation[k].y;
        m.m[3][2] = m_jointTranslation[k].z;
        Matrix44 r;
        MatrixMulEulerRotation(&r, m, m_jointRotation[k]);
        rec->jointScale[joint] = r;
        // The instance applies only the joints flagged for it.
        SetPartsJointScaleFlag(c, joint, 1);
    }
    // Called for a part without a transform too, so the hook can handle joints of its own.
    OnPartJointApplied(c);
}

bool CUiBase::IsAnimEnd() {
    return !IsAnimPlaying(-1);
}

void CUiBase::ResetAnim(std::int32_t k) {
    if (k < 0 || k >= m_partCount) {
        return;
    }
    if (IsPartsCreated(k + 1)) {
        StopAnim(k + 1);
    }
    if (m_parts != nullptr) {
        m_parts[k].currentTrack = -1;
    }
}

void CUiBase::KeepSelectLoop() {
    // Closing is left out, as restarting the selected loop would replace the close track.
    if (m_selected < 0 || m_state == kUiClosing || m_parts == nullptr) {
        return;
    }
    const std::int32_t s = GetPartIndexById(m_parts[m_selected].id);
    if (s < 0 || !IsCastPartReady(s + 1)) {
        return;
    }
    // Covers a selected part whose one-shot track has run out, the decide track for example. The
    // track started here is a loop, so it does not delay the test for the end of decide.
    if (!IsAnimPlaying(s + 1) && !IsPartAnimLoop(s + 1)) {
        PlayAnim(kUiTrackSelected, true, s, 1.0f);
    }
}

// Called when the open tracks have ended, before the wait loop and the first selection start.
void CUiBase::OnOpenEnd() {}

void CUiBase::OnCloseEnd() {
    // A version that replaces this has to leave the closing state as well, otherwise StepClosing
    // calls it again on the next Update.
    m_state = kUiHidden;
}

// Asked with the 0-based part index on each UpdateAnim for the created parts that are still shown.
bool CUiBase::IsPartHidden(std::int32_t) {
    return false;
}

// False sends the element back to waiting after a decide; true makes Update close it.
bool CUiBase::IsCloseAfterDecide() {
    return false;
}

std::int32_t CUiBase::GetInitSelectId() {
    // Without ids this is -1, which ChangeSelect ignores, so the element opens with nothing
    // selected.
    return m_lowestId;
}

std::int32_t CUiBase::GetState() {
    return m_state;
}

// Changes the number alone: no track starts, so Open, Close and StartLoop are the way to change
// state with its animation.
void CUiBase::SetState(std::int32_t state) {
    m_state = state;
}

void CUiBase::DrawText() {
    Vyxlib::CFontParam param;
    InitFontParam(&param);
    // Texts appear while waiting and during decide, not while the parts are moving in or out.
    if (m_drawState == kUiOpening || m_drawState == kUiClosing || m_drawText == nullptr) {
        return;
    }
    Vyxlib::SelectFont(0);
    Vyxlib::CImmediateRenderDevice device;
    for (std::int32_t k = 0; k < m_partCount; ++k) {
        // The draw side prints the copy UpdateLayout made: the update worker may be rewriting the text.
        if (GetDrawText(k) == nullptr) {
            continue;
        }
        param.m_fX = m_parts[k].anchorX;
        param.m_fY = m_parts[k].anchorY;
        // Called after the position is set, so it can move the text as well. The same parameters
        // serve the whole loop, so what it sets for one part remains for the next unless set
        // again.
        SetTextDrawParam(param, k);
        if (Vyxlib::GetCurrentFont() != nullptr && param.m_Color[3] > 0.0f) {
            Vyxlib::FontPrintParam(m_drawText[k], &param, &device);
            Vyxlib::CFontParam last;
            last.CopyFrom(param);
        }
    }
}

void CUiBase::SetTextDrawParam(Vyxlib::CFontParam&, std::int32_t) {}

// Gives the knob's vertical scale and its downward offset for a list of `total` rows with `shown`
// visible from row `first`. Bad counts or a length of 0 or less leave both outputs untouched.
void CUiBase::CalcScrollBarKnob(std::int32_t total, std::int32_t first, std::int32_t shown,
                                Vector4* translation, Vector4* scale, float length) {
    if (total < first || total < shown || length <= 0.0f) {
        return;
    }
    const std::int32_t steps = total - shown;
    // Every hidden row shortens the knob by 10 units. With total 30, shown 10, first 5 and length
    // 708: 20 steps, travel 200, scale 508 / 708 or about 0.72, 10 units a step, offset -50.
    const float travel = static_cast<float>(steps) * 10.0f;
    float s = std::max(10.0f, length - travel) / length;
    const float reach = std::min(travel, length - 2.0f);
    float step = steps > 0 ? reach / static_cast<float>(steps) : 0.0f;
    if (s < 0.1f) {
        const float s0 = s;
        // The knob stays at a tenth of the bar at least, so the steps must shrink to fit. Total
        // 110, shown 10, length 708: the scale would be 0.014 and a step 7.06; it becomes 0.1 and
        // about 6.37.
        s = 0.1f;
        if (steps > 0) {
            step -= (reach * 0.1f - reach * s0) * (s0 * 10.0f + 1.0f) / static_cast<float>(steps);
        }
    }
    Vector4 t{0.0f, -static_cast<float>(first) * step, 0.0f, 0.0f};
    // The last position comes from the knob's final size, so it meets the end of the bar without
    // rounding error. In the example with 30 rows, first 20 gives -(708 - 508) = -200. When all
    // rows fit, the offset is 0 and the scale 1.
    if (first >= steps) {
        t = {0.0f, -(length - s * length), 0.0f, 0.0f};
    }
    if (translation != nullptr) {
        *translation = t;
    }
    if (scale != nullptr) {
        *scale = {1.0f, s, 1.0f, 1.0f};
    }
}

void CUiBase::SetScrollBarKnobIdx(std::int32_t c, std::int32_t joint, std::int32_t total, std::int32_t first,
                                  std::int32_t shown, float length) {
    Vector4 t{}, s{1.0f, 1.0f, 1.0f, 1.0f};
    if (total < first || total < shown) {
        return;
    }
    // For a length of 0 or less nothing is written, and the defaults above give an unscaled knob
    // at the top.
    CalcScrollBarKnob(total, first, shown, &t, &s, length);
    SetPartJointTransformIdx(c, joint, s, t);
}

void CUiBase::SetScrollBarKnob(std::int32_t c, const char* joint, std::int32_t total, std::int32_t first,
                               std::int32_t shown) {
    if (!IsCastPartReady(c) || joint == nullptr) {
        return;
    }
    SetScrollBarKnobIdx(c, GetJointIndexByName(c, joint), total, first, shown, kTrackLength);
}

void CUiBase::OnPartJointApplied(std::int32_t) {}

// Components must lie in 0..1, since they are cut to bytes: 0.5 becomes 127 and comes back as
// about 0.498. The fourth one is ignored, as a colour override has alpha 1.
void CUiBase::SetObjectColorScaleIdxF(std::int32_t k, std::int32_t object, const float color[4]) {
    SetObjectColorScaleIdx(k, object, static_cast<std::uint8_t>(color[0] * 255.0f),
                           static_cast<std::uint8_t>(color[1] * 255.0f),
                           static_cast<std::uint8_t>(color[2] * 255.0f));
}

void CUiBase::SetObjectColorScaleIdx(std::int32_t k, std::int32_t object, std::uint8_t r, std::uint8_t g,
                                     std::uint8_t b) {
    if (m_overrides == nullptr || k < 0 || k >= m_partCount || object < 0 ||
        object >= m_overrides[k].objectCount) {
        return;
    }
    ObjectOverrides& ov = m_overrides[k];
    ov.colors[object] = {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
    // Counts an object once however often its colour changes, so the count equals the number of
    // set flags and returns to 0 when all are cleared.
    if (ov.colorSet[object] == 0) {
        ov.colorSet[object] = 1;
        ++m_colorCount;
    }
}

void CUiBase::SetObjectColorScaleF(std::int32_t k, const char* object, const float color[4]) {
    SetObjectColorScale(k, object, static_cast<std::uint8_t>(color[0] * 255.0f),
                        static_cast<std::uint8_t>(color[1] * 255.0f),
                        static_cast<std::uint8_t>(color[2] * 255.0f));
}

void CUiBase::SetObjectColorScale(std::int32_t k, const char* object, std::uint8_t r, std::uint8_t g,
                                  std::uint8_t b) {
    // The name lookup takes the cast number and the index version below the 0-based one, hence k +
    // 1 here and k there.
    const std::int32_t j = GetObjectIndex(k + 1, object);
    if (j < 0) {
        DebugPrint("Not found object name \"%s\" - CUiBase::SetObjectColorScale() pObjectName argument.\n",
                   object != nullptr ? object : "");
        return;
    }
    SetObjectColorScaleIdx(k, j, r, g, b);
}

// Goes to the cast's part, not to m_overrides, so it does not count as an override and the plain
// draw stays in use. Alpha is passed on here.
void CUiBase::SetPartColorScale(std::int32_t k, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                std::uint8_t a) {
    if (k < 0 || k >= m_partCount || !IsPartsCreated(k + 1)) {
        return;
    }
    SetPartsColor(k + 1, {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f});
}

namespace {

// Clears the flags of the addressed parts' objects (all parts for -1, all objects for -1) and lowers
// the count by each flag that was set.
template <typename Count>
void ClearOverrideFlags(CUiBase::ObjectOverrides* overrides, std::int32_t partCount, std::int32_t k,
                        std::int32_t object, std::uint8_t* CUiBase::ObjectOverrides::*flags, Count& count) {
    if (overrides == nullptr) {
        return;
    }
    // For a k past the last part, first lies above last and the loop does nothing.
    const std::int32_t first = k < 0 ? 0 : k, last = k < 0 ? partCount - 1 : std::min(k, partCount - 1);
    for (std::int32_t p = first; p <= last; ++p) {
        CUiBase::ObjectOverrides& ov = overrides[p];
        for (std::int32_t j = 0; j < ov.objectCount; ++j) {
            // Testing the flag before lowering the count keeps a second reset from taking the
            // count below the number of flags. The stored colour or offset stays, but is not read
            // while its flag is 0.
            if ((object < 0 || object == j) && (ov.*flags)[j] != 0) {
                (ov.*flags)[j] = 0;
                --count;
            }
        }
    }
}

} // namespace

void CUiBase::ResetObjectColorScale(std::int32_t k) {
    ClearOverrideFlags(m_overrides, m_partCount, k, -1, &ObjectOverrides::colorSet, m_colorCount);
}

void CUiBase::SetObjectUVOffsetIdx(std::int32_t k, std::int32_t object, float u, float v) {
    if (m_overrides == nullptr || k < 0 || k >= m_partCount || object < 0 ||
        object >= m_overrides[k].objectCount) {
        return;
    }
    ObjectOverrides& ov = m_overrides[k];
    ov.uvOffsets[object] = {u, v, 0.0f, 0.0f};
    // Counted on the first setting, like the colours; an object with both overrides adds one to
    // each count.
    if (ov.uvSet[object] == 0) {
        ov.uvSet[object] = 1;
        ++m_uvCount;
    }
}

void CUiBase::SetObjectUVOffset(std::int32_t k, const char* object, float u, float v) {
    const std::int32_t j = GetObjectIndex(k + 1, object);
    if (j < 0) {
        DebugPrint("Not found object name \"%s\" - CUiBase::SetObjectUVOffset() pObjectName argument.\n",
                   object != nullptr ? object : "");
        return;
    }
    SetObjectUVOffsetIdx(k, j, u, v);
}

void CUiBase::ResetObjectUVOffset(std::int32_t k, std::int32_t object) {
    ClearOverrideFlags(m_overrides, m_partCount, k, object, &ObjectOverrides::uvSet, m_uvCount);
}

// Returns the first match, so if two parts carry the same id the later one cannot be reached by
// it. Negative ids are compared like others; ChangeSelect filters them out beforehand.
std::int32_t CUiBase::GetPartIndexById(std::int32_t id) const {
    for (std::int32_t k = 0; m_parts != nullptr && k < m_partCount; ++k) {
        if (m_parts[k].id == id) {
            return k;
        }
    }
    return -1;
}

const UiPartInfo* CUiBase::GetPartInfo(std::int32_t k) const {
    return m_parts != nullptr && k >= 0 && k < m_partCount ? &m_parts[k] : nullptr;
}

std::int32_t CUiBase::GetObjectIndex(std::int32_t c, const char* name) const {
    if (!IsCastPartReady(c)) {
        return -1;
    }
    return UiObjectIndex(GetPartsRecord(c)->model, name);
}

// Gives the joint's origin in the 1920 x 1080 space, with y counted downwards; either output may
// be null.
void CUiBase::GetObjectScreenPos(std::int32_t c, std::int32_t joint, float* x, float* y) {
    Matrix44 m;
    GetJointMatrix(&m, c, joint, false);
    Vector4 p;
    (void)ProjectToScreen(&p, m);
    if (x != nullptr) {
        *x = p.x;
    }
    if (y != nullptr) {
        *y = p.y;
    }
}

namespace {
// The first three rows of a joint matrix are its axes, so a row's length is the scale along that
// axis: (0, 2, 0, 0) gives 2, whatever the rotation.
float RowLength(const Matrix44& m, int row) {
    return std::sqrt(m.m[row][0] * m.m[row][0] + m.m[row][1] * m.m[row][1] + m.m[row][2] * m.m[row][2] +
                     m.m[row][3] * m.m[row][3]);
}
} // namespace

// The scale along z is the return value; x and y go through the pointers, which may be null.
float CUiBase::GetObjectScale(std::int32_t c, std::int32_t joint, float* x, float* y) {
    Matrix44 m;
    GetJointMatrix(&m, c, joint, false);
    if (x != nullptr) {
        *x = RowLength(m, 0);
    }
    if (y != nullptr) {
        *y = RowLength(m, 1);
    }
    return RowLength(m, 2);
}

float CUiBase::GetTextPartScale(std::int32_t c, std::int32_t anchor, float* x, float* y) {
    if (!IsCastPartReady(c) || anchor < 0 || anchor >= static_cast<std::int32_t>(kUiAnchorCount)) {
        return 0.0f;
    }
    return GetObjectScale(c, m_parts[c - 1].anchors[anchor], x, y);
}

float CUiBase::ProjectToScreen(Vector4* out, const Matrix44& matrix, bool prev) const {
    const Vyxlib::CCamera::Set& set = m_camera.GetSet(prev);
    // Only row 3 is used, so this projects the matrix's origin and ignores its rotation and scale.
    const float t[4] = {matrix.m[3][0], matrix.m[3][1], matrix.m[3][2], matrix.m[3][3]};
    float v[4];
    for (int c = 0; c < 4; ++c) {
        v[c] = t[0] * set.m_View.m[0][c] + t[1] * set.m_View.m[1][c] + t[2] * set.m_View.m[2][c] +
               t[3] * set.m_View.m[3][c];
    }
    float clip[4];
    for (int c = 0; c < 4; ++c) {
        // Row 3 of the projection is added without a factor: the view-space point is taken to have
        // w = 1, which holds for matrices without a projective part.
        clip[c] = v[0] * set.m_Proj.m[0][c] + v[1] * set.m_Proj.m[1][c] + v[2] * set.m_Proj.m[2][c] +
                  set.m_Proj.m[3][c];
    }
    const float w = clip[3] != 0.0f ? clip[3] : 1.0f;
    // Clip x from -1 to 1 becomes 0 to 1920. Clip y points up and the layout's y points down, so
    // clip y 1 lands at 0 and -1 at 1080.
    out->x = clip[0] / w * 960.0f + 960.0f;
    out->y = 1080.0f - (clip[1] / w * 540.0f + 540.0f);
    out->z = 0.0f;
    out->w = 0.0f;
    // The w from before the zero guard, so a point that had to be guarded returns 0.
    return clip[3] * 0.01f;
}

void CUiBase::ScreenToWorld(Vector4* out, const Vector4& point) const {
    Matrix44 viewProj, inv;
    m_camera.GetViewProjMatrix(&viewProj, false);
    Vector4 det;
    MatrixInverse(&inv, det, viewProj);
    // Undoes the mapping of ProjectToScreen: (1920, 0) becomes (1, 1) and (960, 540) becomes (0,
    // 0). The depth is fixed at clip z 0, so the result is a point on that plane and not the depth
    // of a part.
    const float p[4] = {(point.x - 960.0f) / 960.0f, -(point.y - 540.0f) / 540.0f, 0.0f, 1.0f};
    float r[4];
    for (int c = 0; c < 4; ++c) {
        r[c] = p[0] * inv.m[0][c] + p[1] * inv.m[1][c] + p[2] * inv.m[2][c] + p[3] * inv.m[3][c];
    }
    // Dividing by w undoes the perspective; a w of 0 is taken as 1 to avoid dividing by zero.
    const float w = r[3] != 0.0f ? r[3] : 1.0f;
    *out = {r[0] / w, r[1] / w, r[2] / w, 1.0f};
}

// The areas must follow the part ids, the first one standing for id 0. A count of 0 turns off the
// mouse part of PadInput.
void CUiBase::SetHitAreaRange(std::int32_t first, std::int32_t count) {
    m_hitFirst = first;
    m_hitCount = count;
}

void CUiBase::SetPartJointTransform(std::int32_t c, const char* joint, const Vector4* scale,
                                    const Vector4* translation) {
    if (!IsCastPartReady(c) || joint == nullptr) {
        return;
    }
    // A name that is not found is passed on as the lookup returned it; a negative number switches
    // the part's transform off.
    const std::int32_t j = GetJointIndexByName(c, joint);
    SetPartJointTransformIdx(c, j, scale != nullptr ? *scale : Vector4{1.0f, 1.0f, 1.0f, 0.0f},
                             translation != nullptr ? *translation : Vector4{});
}

void CUiBase::SetPartJointTransformIdx(std::int32_t c, std::int32_t joint, const Vector4& scale,
                                       const Vector4& translation) {
    if (c < 1 || c > m_partCount || m_jointJoint == nullptr) {
        return;
    }
    // There is room for one transform per part, so naming another joint replaces the first. It
    // takes effect at the next UpdateAnim.
    m_jointJoint[c - 1] = joint;
    m_jointScale[c - 1] = scale;
    m_jointTranslation[c - 1] = translation;
}

void CUiBase::UpdateLayout() {
    for (std::int32_t k = 0; k < m_partCount; ++k) {
        const std::int32_t anchor = m_textAnchor[k];
        if (anchor < 0 || anchor >= static_cast<std::int32_t>(kUiAnchorCount) || !IsPartsCreated(k + 1)) {
            continue;
        }
        const std::int32_t joint = m_parts[k].anchors[anchor];
        if (joint < 0) {
            // A joint the model does not have puts the text at (-100, -100), outside the visible
            // area, instead of leaving it at an old position.
            m_parts[k].anchorX = m_parts[k].anchorY = -100.0f;
            continue;
        }
        Matrix44 m;
        GetJointMatrix(&m, k + 1, joint, false);
        Vector4 p;
        (void)ProjectToScreen(&p, m);
        m_parts[k].anchorX = p.x;
        m_parts[k].anchorY = p.y;
    }
    if (HasParts()) {
        // The anchors above are worked out first, from the update side's matrices and camera,
        // before this and the flip below hand them over.
        CCast::Sync();
    }
    m_camera.Flip();
    for (std::int32_t k = 0; k < m_partCount; ++k) {
        if (m_drawText[k] != nullptr && m_text[k] != nullptr) {
            // The whole buffer is copied, so the draw side can print while Update writes the next
            // text. The sync must therefore not overlap with either side.
            std::memcpy(m_drawText[k], m_text[k], kUiTextBytes);
        }
        m_drawTextAnchor[k] = m_textAnchor[k];
    }
    m_drawState = m_state;
    m_drawFirstFrame = m_firstFrame;
    // Cleared after it was copied, so Draw sees the flag for the one frame that follows Open.
    m_firstFrame = 0;
}

const char* CUiBase::GetPartText(std::int32_t k) const {
    return m_text != nullptr && k >= 0 && k < m_partCount ? m_text[k] : nullptr;
}

const char* CUiBase::GetDrawText(std::int32_t k) const {
    // GetDrawTextAnchor also checks the range and answers -1 outside it, so m_drawText is indexed
    // with a valid k.
    return GetDrawTextAnchor(k) != -1 ? m_drawText[k] : nullptr;
}

std::int32_t CUiBase::GetDrawTextAnchor(std::int32_t k) const {
    return m_drawTextAnchor != nullptr && k >= 0 && k < m_partCount ? m_drawTextAnchor[k] : -1;
}

std::int32_t CUiBase::GetTextAnchor(std::int32_t k) const {
    return m_textAnchor != nullptr && k >= 0 && k < m_partCount ? m_textAnchor[k] : -1;
}

void CUiBase::SetUiSounds(bool enabled, SoundId cursor, SoundId decide, SoundId cancel) {
    // With sounds off the three ids are still stored, but PadInput requests none of them.
    m_enableUiSe = enabled ? 1 : 0;
    m_seCursor = cursor;
    m_seDecide = decide;
    m_seCancel = cancel;
}

std::int32_t CUiBase::GetJointTransformJoint(std::int32_t c) const {
    return m_jointJoint != nullptr && c >= 1 && c <= m_partCount ? m_jointJoint[c - 1] : -1;
}

Vector4 CUiBase::GetJointTransformScale(std::int32_t c) const {
    // Outside the range the answer is the neutral transform: scale 1 here, translation 0 below and
    // joint -1 above.
    return m_jointScale != nullptr && c >= 1 && c <= m_partCount ? m_jointScale[c - 1] : Vector4{1, 1, 1, 0};
}

Vector4 CUiBase::GetJointTransformTranslation(std::int32_t c) const {
    return m_jointTranslation != nullptr && c >= 1 && c <= m_partCount ? m_jointTranslation[c - 1]
                                                                       : Vector4{};
}

const Vector4* CUiBase::GetObjectColor(std::int32_t k, std::int32_t object) const {
    if (!HasObjectColor(k, object)) {
        return nullptr;
    }
    // Points into the element's block, so it must not be kept across SetUp, Init or Exit.
    return &m_overrides[k].colors[object];
}

bool CUiBase::HasObjectColor(std::int32_t k, std::int32_t object) const {
    return m_overrides != nullptr && k >= 0 && k < m_partCount && object >= 0 &&
           object < m_overrides[k].objectCount && m_overrides[k].colorSet[object] != 0;
}

bool CUiBase::HasObjectUVOffset(std::int32_t k, std::int32_t object) const {
    return m_overrides != nullptr && k >= 0 && k < m_partCount && object >= 0 &&
           object < m_overrides[k].objectCount && m_overrides[k].uvSet[object] != 0;
}

// An object with both a colour and an offset counts twice; DrawModel cares only whether the sum is
// 0.
std::int32_t CUiBase::GetOverrideCount() const {
    return static_cast<std::int32_t>(m_colorCount) + static_cast<std::int32_t>(m_uvCount);
}

namespace {

constexpr std::uint32_t kUiOverrideTag =
    'U' | ('I' << 8) | ('9' << 16) | (static_cast<std::uint32_t>('9') << 24);

} // namespace

void CUiBase::SetCameraConstants(Vyxlib::CCamera* camera) {
    if (camera == nullptr) {
        return;
    }
    // The draw side's set: the render worker draws what the last sync handed over.
    const Vyxlib::CCamera::Set& set = camera->GetSet(true);
    Matrix44 viewProj;
    camera->GetViewProjMatrix(&viewProj, true);
    // Each setter marks its constant changed only where it differs.
    SetShaderViewMatrix(set.m_View);
    SetShaderProjectMatrix(set.m_Proj);
    SetShaderViewProjectMatrix(viewProj);
    SetShaderEyePos(set.m_Eye);
    Vector4 dir{set.m_Target.x - set.m_Eye.x, set.m_Target.y - set.m_Eye.y, set.m_Target.z - set.m_Eye.z,
                0.0f};
    const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
    // Eye and target at the same point leave the zero vector as it is instead of dividing by 0. An
    // eye at (0, 0, 100) looking at the origin gives (0, 0, -1).
    if (len > 0.0f) {
        dir = {dir.x / len, dir.y / len, dir.z / len, 0.0f};
    }
    SetShaderEyeDirection(dir);
    SetShaderParamXY(set.m_Near, set.m_Far);
}

void CUiBase::DrawModelEx(Vyxlib::CCamera* camera) {
    if (!IsDrawSideVisible()) {
        return;
    }
    SetCameraConstants(camera);
    for (std::int32_t c = 1; c <= m_partCount; ++c) {
        if (!IsPartsCreated(c) || !IsPartsVisible(c)) {
            continue;
        }
        const std::int32_t pass = GetPartsRecord(c)->drawPass;
        if (pass >= 2 && pass <= 4) {
            // Null, because the camera constants were set once before the loop and hold for all
            // parts.
            DrawPartEx(c - 1, nullptr);
        }
    }
}

void CUiBase::DrawPartEx(std::int32_t k, Vyxlib::CCamera* camera) {
    if (k < 0 || k >= m_partCount || !IsPartsCreated(k + 1)) {
        return;
    }
    if (camera != nullptr) {
        SetCameraConstants(camera);
    }
    // The draw side reads the buffer the update side is not writing.
    const CastParts* rec = GetPartsRecord(k + 1);
    // Colour object -1 matches no object, so the parts' own and overridden colours apply, and the
    // draw mask is respected.
    DrawPartAt(k, rec->world[(rec->flags & kCastPartBuffer) != 0 ? 0 : 1], nullptr, -1, Vector4{}, true);
}

// Draws one part with any world matrix and, when given, the caller's bones. `colourObject` names
// an object that takes `colour` in place of its other colours, and `masked` false draws the masked
// objects too.
void CUiBase::DrawPartAt(std::int32_t k, const Matrix44& world, const Matrix44* bones,
                         std::int32_t colourObject, const Vector4& colour, bool masked) {
    if (k < 0 || k >= m_partCount || !IsPartsCreated(k + 1)) {
        return;
    }
    CastParts* rec = GetPartsRecord(k + 1);
    if (rec->model == nullptr || rec->instance == nullptr) {
        return;
    }
    Vyxlib::CImmediateRenderDevice device;
    SetShaderWorldMatrix(world);
    rec->instance->BeginDraw(device);
    if (bones != nullptr) {
        // The caller's palette in place of the instance's (the model uploads it as it begins).
        rec->model->SetSkinMatrices(bones);
        rec->model->BeginDraw(device);
    }
    AddPartTextures(*rec); // the parts' set pictures, as the plain draw binds them
    CShaderParamSet& params = GetDrawShaderParams();
    const ObjectOverrides& ov = m_overrides[k];
    const std::int32_t objects = static_cast<std::int32_t>(rec->model->GetObjectCount());
    // Stops at the smaller of the two counts, since the override arrays were sized from the model
    // found during SetUp.
    for (std::int32_t j = 0; j < objects && j < ov.objectCount; ++j) {
        if (masked && rec->drawMask != nullptr && rec->drawMask[j] != 0) {
            continue;
        }
        (this->*(rec->preMesh))(rec->model, j);
        const bool own = j == colourObject;
        // The caller's colour comes first, then the object's override, then the part's colour.
        params.SetIfChanged(&ShaderGroupColor::m_ColorScale,
                            own ? colour : (ov.colorSet[j] != 0 ? ov.colors[j] : rec->color));
        // An object with an override draws through the override shader; the shared model stays as it is.
        const bool overridden = own || ov.uvSet[j] != 0 || ov.colorSet[j] != 0;
        if (overridden) {
            // An object overridden for its colour alone gets a zero offset, otherwise the offset
            // of an object drawn before it would still be in the shared parameters.
            params.SetIfChanged(&ShaderGroupOutline::m_UVOffset,
                                ov.uvSet[j] != 0 ? ov.uvOffsets[j] : Vector4{});
            (void)rec->model->SelectShaderTag(kUiOverrideTag);
        }
        // After the colour and offset are set and before the draw, so that this object is drawn
        // with its own values.
        CommitShaderParams(device);
        rec->instance->DrawObject(static_cast<std::uint32_t>(j), device);
        if (overridden) {
            // Undone right after the object, because the model is shared: objects without an
            // override, here or in another part, would otherwise keep drawing through this shader.
            rec->model->ClearShaderOverride();
        }
        (this->*(rec->postMesh))();
    }
    rec->instance->EndDraw(device);
}
