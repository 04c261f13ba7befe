#pragma once
// Every screen element: a cast whose parts are the parts of one UI layout (cast part k + 1 is layout
// part k, cast part 0 the uncreated root), each a small model whose joints are the part's anchors and
// objects, with one motion that holds the part's animations as frame ranges ("tracks"). On top of the
// cast: a five-state machine, a selection by part id, texts at anchors, per-object colour and
// texture-offset overrides, a per-part joint transform and the frame's UI sound list.
//
// Threads: Update, UpdateAnim, PadInput and the sound list run on the update worker; UpdateLayout is
// the sync step on the main thread while both workers wait; Draw, DrawText and the override draw run on
// the render worker and read only what UpdateLayout handed over.

#include "Engine/File/FileNameInfo.h"
#include "Game/Obj/Cast/Cast.h"
#include "Game/Sound/CriSound.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/Font/FontParam.h"
#include "Source_Dx11/System/Matrix44.h"
#include "Ui/UiLayoutData.h"

#include <array>
#include <cstdint>
#include <vector>

inline constexpr std::int32_t kUiTextBytes = 512;
inline constexpr FileId kUiBaseModelPack = 9227;

// UI animation tracks that the base itself plays; the others are free for derived classes.
inline constexpr std::int32_t kUiTrackOpen = 0;
inline constexpr std::int32_t kUiTrackWait = 1;
inline constexpr std::int32_t kUiTrackSelected = 2;
inline constexpr std::int32_t kUiTrackDecide = 5;
inline constexpr std::int32_t kUiTrackClose = 6;

// Element states.
inline constexpr std::int32_t kUiHidden = -1;
inline constexpr std::int32_t kUiOpening = 0;
inline constexpr std::int32_t kUiWaiting = 1;
inline constexpr std::int32_t kUiDecide = 2;
inline constexpr std::int32_t kUiClosing = 3;

// UI sound ids (cue sheet 1).
inline constexpr SoundId kUiSeCursor = 0x10005;
inline constexpr SoundId kUiSeDecide = 0x10006;
inline constexpr SoundId kUiSeCancel = 0x10002;
inline constexpr SoundId kUiSeError = 0x10009;
inline constexpr SoundId kUiSePushDecide = 0x1000A;
inline constexpr SoundId kUiSeWindowClose = 0x10012;
inline constexpr SoundId kUiSeWindowOpen = 0x10013;

// The run-time record of one layout part.
struct UiPartInfo {
    std::int32_t parent = -1;                            // layout index; -1 = attached to the root
    std::int32_t anchors[kUiAnchorCount] = {-1, -1, -1}; // joint indices in the part's model
    std::int32_t id = -1;                                // selection key
    std::int32_t motion = -1;                            // index in the model pack
    std::int32_t model = -1;                             // index in the model pack
    UiTrack tracks[kUiTrackCount] = {};
    float hitRect[4] = {}; // x, y, width, height about the projected origin
    std::uint8_t hasHitRect = 0;
    std::uint8_t selectable = 1;
    std::int32_t currentTrack = -1;
    float anchorX = 0.0f, anchorY = 0.0f; // projected text anchor, layout space; written at each sync
};

// The frame's UI sound requests: at most 4 distinct ids. A screen's owner empties it before its
// widgets' input runs and plays it afterwards, so each sound plays once a frame. Update worker only.
struct UiSeQueue {
    std::array<SoundId, 4> ids{-1, -1, -1, -1};
    std::int32_t count = 0;
};
UiSeQueue& GetUiSeQueue();
void ClearUiSe();
void RequestUiSe(SoundId id);
void PlayUiSe();

class CUiBase : public CCast {
public:
    CUiBase();
    ~CUiBase() override;
    CUiBase(const CUiBase&) = delete;
    CUiBase& operator=(const CUiBase&) = delete;

    // The cast's own entry points lead into the element's: its reset is Init, its update the state
    // machine, its sync the layout's hand-over, its pass 3 the layout's draw.
    using CCast::IsAnimEnd;
    using CCast::PlayAnim;
    using CCast::Update;
    std::int32_t ResetData() override;
    void Update(std::uint32_t flags, float dt, const Vyxlib::CCamera* camera) override;
    void Sync() override;
    void DrawPass3(const Vyxlib::CCamera* camera, const Vyxlib::CCamera* camera2,
                   const Vyxlib::CCamera* camera3) override;

    // --- the element's operations, in their order ---
    virtual void Init();
    void Exit() override;
    virtual void Update(float frameFactor);
    // Main thread, in the sync walk: anchors projected, matrices and camera flipped, draw-side texts and
    // state copied.
    virtual void UpdateLayout();
    // Render worker: cast pass 3 through the UI camera, or the override draw while any override is set.
    virtual void DrawModel();
    bool IsActive() const override;

    // Update worker: the part animations (the hook most derived classes use for their per-frame logic).
    void UpdateAnim(float frameFactor) override;
    // Builds the element from layout `layout` of the layout resource; the pack and the resource stay
    // resident while it lives. False (logged) when the resource is absent or refused.
    virtual bool SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts);
    virtual void Draw();
    virtual void ResetAllAnim();
    virtual void Open();
    virtual void Close();
    virtual void StartLoop();
    virtual void PlayDecide();
    virtual void ChangeSelect(std::int32_t id, bool force);
    virtual std::int32_t GetSelectId();
    virtual void SetText(std::int32_t layoutIndex, std::int32_t anchor, const char* text);
    virtual void ClearText(std::int32_t layoutIndex);
    virtual void SetPartImage(std::int32_t castPart, FileId textureFile, const char* imageName,
                              const char* slotName);
    virtual void SetPartVisible(std::int32_t castPart, bool show);
    virtual bool IsPartVisible(std::int32_t castPart);
    virtual void SetObjectVisible(std::int32_t castPart, std::int32_t object, std::int32_t hide);
    virtual void SetObjectVisibleByName(std::int32_t castPart, const char* object, std::int32_t hide);
    virtual void SetPartFlag(std::int32_t layoutIndex, std::uint8_t flag);
    virtual void SetEnableInput(bool enable);
    virtual bool IsEnableInput();
    virtual void SetEnableCancel(bool enable);
    virtual bool IsEnableCancel();
    virtual bool IsState(std::int32_t state);
    virtual bool IsOpenEnd();
    virtual bool PadInput();
    virtual void TouchInput();
    virtual void PlayAnim(std::int32_t track, bool loop, std::int32_t layoutIndex, float speed);
    virtual std::int32_t GetPartTrack(std::int32_t layoutIndex);
    virtual bool IsAnimPlaying(std::int32_t castPart);
    virtual bool IsPartAnimLoop(std::int32_t castPart);
    virtual bool IsPartAnimPassedEnd(std::int32_t castPart);
    virtual void ApplyPartJointTransform(std::int32_t castPart);
    virtual bool IsAnimEnd();
    virtual void ResetAnim(std::int32_t layoutIndex);
    virtual void KeepSelectLoop();
    virtual void OnOpenEnd();
    virtual void OnCloseEnd();
    virtual bool IsPartHidden(std::int32_t layoutIndex);
    virtual bool IsCloseAfterDecide();
    virtual std::int32_t GetInitSelectId();
    virtual std::int32_t GetState();
    virtual void SetState(std::int32_t state);
    virtual void DrawText();
    virtual void SetTextDrawParam(Vyxlib::CFontParam& param, std::int32_t layoutIndex);
    virtual void CalcScrollBarKnob(std::int32_t total, std::int32_t first, std::int32_t shown,
                                   Vector4* translation, Vector4* scale, float trackLength);
    virtual void SetScrollBarKnobIdx(std::int32_t castPart, std::int32_t joint, std::int32_t total,
                                     std::int32_t first, std::int32_t shown, float trackLength);
    virtual void SetScrollBarKnob(std::int32_t castPart, const char* joint, std::int32_t total,
                                  std::int32_t first, std::int32_t shown);
    virtual void OnPartJointApplied(std::int32_t castPart);
    virtual void SetObjectColorScaleIdxF(std::int32_t layoutIndex, std::int32_t object, const float color[4]);
    virtual void SetObjectColorScaleIdx(std::int32_t layoutIndex, std::int32_t object, std::uint8_t r,
                                        std::uint8_t g, std::uint8_t b);
    virtual void SetObjectColorScaleF(std::int32_t layoutIndex, const char* object, const float color[4]);
    virtual void SetObjectColorScale(std::int32_t layoutIndex, const char* object, std::uint8_t r,
                                     std::uint8_t g, std::uint8_t b);
    virtual void SetPartColorScale(std::int32_t layoutIndex, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                   std::uint8_t a);
    virtual void ResetObjectColorScale(std::int32_t layoutIndex);
    virtual void SetObjectUVOffsetIdx(std::int32_t layoutIndex, std::int32_t object, float u, float v);
    virtual void SetObjectUVOffset(std::int32_t layoutIndex, const char* object, float u, float v);
    virtual void ResetObjectUVOffset(std::int32_t layoutIndex, std::int32_t object);

    // --- plain members ---
    std::int32_t GetPartIndexById(std::int32_t id) const;
    const UiPartInfo* GetPartInfo(std::int32_t layoutIndex) const;
    std::int32_t GetObjectIndex(std::int32_t castPart, const char* name) const;
    void GetObjectScreenPos(std::int32_t castPart, std::int32_t joint, float* x, float* y);
    float GetObjectScale(std::int32_t castPart, std::int32_t joint, float* x, float* y);
    float GetTextPartScale(std::int32_t castPart, std::int32_t anchor, float* x, float* y);
    // Layout space (1920 x 1080, y down) of the matrix's translation through the UI camera; the result
    // is the depth factor (clip w x 0.01). `prev` reads the draw-side camera set.
    float ProjectToScreen(Vector4* out, const Matrix44& matrix, bool prev = false) const;
    void ScreenToWorld(Vector4* out, const Vector4& point) const;
    void SetHitAreaRange(std::int32_t first, std::int32_t count);
    // The texture-slot index of `slotName` in the part's model (the pack's slot name table), -1 when
    // missing; and picture `picture` of a loaded texture set (its first table) into that slot.
    std::int32_t FindPictureSlot(std::int32_t castPart, const char* slotName) const;
    void SetPartPicture(std::int32_t castPart, std::int32_t slot, FileId textureFile, std::int32_t picture);
    void SetExtraWord0(std::int32_t value) { m_extra[0] = value; }
    void SetExtraWord1(std::int32_t value) { m_extra[1] = value; }
    void SetExtraWords23(std::int32_t a, std::int32_t b) {
        m_extra[2] = a;
        m_extra[3] = b;
    }
    void SetPartJointTransform(std::int32_t castPart, const char* joint, const Vector4* scale,
                               const Vector4* translation);
    void SetPartJointTransformIdx(std::int32_t castPart, std::int32_t joint, const Vector4& scale,
                                  const Vector4& translation);
    void DrawModelEx(Vyxlib::CCamera* camera);
    void DrawPartEx(std::int32_t layoutIndex, Vyxlib::CCamera* camera);
    // Render worker: one part at `world` with `bones` as its palette (null: the instance's draw side),
    // object `colourObject` (-1: none) in `colour`, the objects the last sync masked left out when
    // `masked`; the camera constants as they were set.
    void DrawPartAt(std::int32_t layoutIndex, const Matrix44& world, const Matrix44* bones,
                    std::int32_t colourObject, const Vector4& colour, bool masked);
    void SetCameraConstants(Vyxlib::CCamera* camera);

    // Read by derived classes and tests.
    std::int32_t GetPartCount() const { return m_partCount; }
    std::int32_t GetSelected() const { return m_selected; }
    std::int32_t GetDrawState() const { return m_drawState; }
    FileId GetModelPack() const { return m_modelPack; }
    std::int32_t GetLayoutIndex() const { return m_layoutPlusOne - 1; }
    std::int32_t GetLowestId() const { return m_lowestId; }
    std::int32_t GetHighestId() const { return m_highestId; }
    // The update-side text of a part (null without a buffer) and its anchor (-1 without a text).
    const char* GetPartText(std::int32_t layoutIndex) const;
    std::int32_t GetTextAnchor(std::int32_t layoutIndex) const;
    // What the draw side prints, as the last sync handed it over: the text (null when the part had
    // none) and its anchor. The update worker may be rewriting both sides' update copies meanwhile.
    const char* GetDrawText(std::int32_t layoutIndex) const;
    std::int32_t GetDrawTextAnchor(std::int32_t layoutIndex) const;
    Vyxlib::CCamera& GetUiCamera() { return m_camera; }
    void SetUiSounds(bool enabled, SoundId cursor, SoundId decide, SoundId cancel);
    std::int32_t GetHitAreaFirst() const { return m_hitFirst; }
    std::int32_t GetHitAreaCount() const { return m_hitCount; }
    // The scroll-bar joint transform of a part (cast part numbering).
    std::int32_t GetJointTransformJoint(std::int32_t castPart) const;
    Vector4 GetJointTransformScale(std::int32_t castPart) const;
    Vector4 GetJointTransformTranslation(std::int32_t castPart) const;
    const Vector4* GetObjectColor(std::int32_t layoutIndex, std::int32_t object) const;
    bool HasObjectColor(std::int32_t layoutIndex, std::int32_t object) const;
    bool HasObjectUVOffset(std::int32_t layoutIndex, std::int32_t object) const;
    std::int32_t GetOverrideCount() const;

    // Per-object overrides of one layout part (each array one entry per object of the part's model).
    struct ObjectOverrides {
        std::int32_t objectCount = 0;
        Vector4* colors = nullptr;
        std::uint8_t* colorSet = nullptr;
        std::uint32_t* savedShader = nullptr;
        Vector4* uvOffsets = nullptr;
        std::uint8_t* uvSet = nullptr;
    };

protected:
    void FreeArrays();
    void ClearUiFields();
    bool IsCastPartReady(std::int32_t castPart) const;
    // The closing state's step: once no part animates, OnCloseEnd. True when it closed now.
    bool StepClosing();

    UiPartInfo* m_parts = nullptr;
    std::int32_t m_selected = -1; // layout index
    std::int32_t m_partCount = 0;
    std::int32_t m_lowestId = -1;
    std::int32_t m_highestId = -1;
    FileId m_modelPack = -1;
    std::int32_t m_layoutPlusOne = 0;
    std::int32_t m_state = kUiHidden;
    std::int32_t m_drawState = kUiHidden; // copied from m_state at each sync
    std::int32_t* m_textAnchor = nullptr;
    std::int32_t* m_drawTextAnchor = nullptr; // draw side, copied at each sync
    char** m_text = nullptr;                  // update side; a buffer only for parts that name an anchor
    char** m_drawText = nullptr;              // draw side, copied at each sync
    std::int32_t* m_jointJoint = nullptr;
    Vector4* m_jointScale = nullptr;
    Vector4* m_jointTranslation = nullptr;
    Vector4* m_jointRotation = nullptr;
    ObjectOverrides* m_overrides = nullptr;
    std::int16_t m_colorCount = 0;
    std::uint32_t m_uvCount = 0;
    std::uint8_t m_enableInput = 0;
    std::uint8_t m_firstFrame = 0;     // update side: set by Open, taken by the next sync
    std::uint8_t m_drawFirstFrame = 0; // draw side: the frame that sync handed over is not drawn
    std::uint8_t m_enableCancel = 0;
    std::uint8_t m_enableUiSe = 0;
    SoundId m_seCursor = -1;
    SoundId m_seDecide = -1;
    SoundId m_seCancel = -1;
    std::int32_t m_hitFirst = 0;
    std::int32_t m_hitCount = 0;
    std::int32_t m_extra[4] = {};
    Vyxlib::CCamera m_camera;
    void* m_block = nullptr; // the one engine-heap block every per-part array lives in

private:
    class CPartBlock;
    // SetUp's steps, in order; the failing ones leave the element cleared and log why.
    bool AllocPartArrays(const CUiLayout& lay, std::int32_t totalObjects, std::int32_t layout,
                         const char* source, CPartBlock& block);
    bool CreateLayoutParts(const CUiLayout& lay, const std::vector<std::int32_t>& modelIndex,
                           std::int32_t layout, const char* source, CPartBlock& block);
    void ReadPartRecords(const CUiLayout& lay, const std::vector<std::int32_t>& modelIndex,
                         CPartBlock& block);
    void ResetIdsAndJoints();
    void SetUpLayoutCamera(const UiLayoutRecord& rec);
};
