#pragma once
// The in-battle UI manager: the screen elements that belong to characters in the scene (the enemy
// gauge and the character message window) as a list of children it walks, and the characters whose
// message pictures are loaded for the current area. One lives in the action stage; while it does,
// g_pActionUI points to it.
//
// Threads: update worker, except UpdateLayout (sync walk) and Draw (render worker).

#include "Game/Scene/ActionStageSeams.h"
#include "Ui/UiBase.h"

#include <cstdint>

class CActCast;
class CPlacementData;

namespace actionui {

inline constexpr FileId kActionUiModelPack = 9247;
inline constexpr FileId kActionUiLayoutFile = 14357;
inline constexpr FileId kCharaMessagePicture = 14216; // + character id
inline constexpr std::int32_t kChildCount = 44;
inline constexpr std::int32_t kPictureListSize = 10;

// Projection through a camera (the camera control's current one), shared by the HUD parts that stand
// over the scene. A world point (w = 1) on the screen: x and y in layout units about the centre, z the
// clip w (negative behind the eye).
Vector4 ProjectWorldToScreen(const Vyxlib::CCamera& camera, const Vector4& world);
// The projection lands inside -1000..1000 x -600..600 in front of the eye; `out` takes it either way.
bool IsOnScreen(const Vyxlib::CCamera& camera, const Vector4& world, Vector4* out);
// A flat layout at `world` turned to face the camera.
void MakeBillboard(const Vyxlib::CCamera& camera, const Vector4& world, Matrix44* out);
// The yaw of a direction (atan2(x, z)) against the camera's.
float GetYawToCamera(Vyxlib::CCamera& camera, const Vector4& direction);

class CActionUIChild : public CUiBase {
public:
    CActionUIChild() { m_state = kUiHidden; }
    virtual void RequestLoad() {}
    virtual bool SetUpLayout() = 0;
    virtual bool IsEnable() const { return m_enable != 0; }
    // The base clears the flag whatever it is given.
    virtual void SetEnable(bool) { m_enable = 0; }
    virtual void RequestReload() {}
    virtual void CreateAfterReload() {}
    // Unlike the base it draws the first frame after opening too.
    void Draw() override;

protected:
    std::uint8_t m_enable = 0;
};

// One gauge over a character: where it stands (a camera-facing matrix), how full it is, its frame's
// colour and which part of the gauge layout shows it.
struct CharaGaugeDraw {
    Matrix44 world;
    float ratio = 0.0f;
    std::uint8_t frame[3] = {};
    std::int32_t kind = 1;
};
inline constexpr std::int32_t kCharaGaugeCap = 256;
inline constexpr float kCharaGaugeReach = 10.5f;
inline constexpr std::uint8_t kAllyFrame[3] = {0, 205, 255};
inline constexpr std::uint8_t kFoeFrame[3] = {255, 45, 66};

// The gauges that characters ask for are gathered in the sync walk (their own sync) into a bounded list
// that the layout step hands to the render worker; the draw side never reads a character.
class CEnemyHpBar : public CActionUIChild {
public:
    static constexpr std::int32_t kBones = 32;
    // Its parts are hidden: the layout is drawn only gauge by gauge.
    bool SetUpLayout() override;
    void UpdateLayout() override;
    // Render worker: the layout, then each listed gauge's part through the game camera the sync saw.
    void Draw() override;
    // The palette a gauge's part draws with: the draw side's, its bar joint scaled by the ratio in x.
    // False when the model has no bar joint or too many joints.
    bool GaugeBones(std::int32_t castPart, float ratio, Matrix44* bones) const;
    // False (and counted) once the frame's list is full.
    bool Queue(const CharaGaugeDraw& gauge);
    std::int32_t GetQueued() const { return m_count; }
    std::int32_t GetDrawCount() const { return m_drawCount; }
    const CharaGaugeDraw& GetDrawEntry(std::int32_t n) const { return m_draw[n]; }
    std::uint32_t GetOverflow() const { return m_overflow; }

private:
    void DrawGauge(const CharaGaugeDraw& gauge);

    CharaGaugeDraw m_list[kCharaGaugeCap];
    CharaGaugeDraw m_draw[kCharaGaugeCap];
    std::int32_t m_barJoint[2] = {-1, -1}; // "j_bar" in parts 1 and 2
    std::int32_t m_frameObject = -1;       // "flame_bar" in part 1
    Vyxlib::CCamera* m_drawCamera = nullptr;
    Matrix44 m_bones[kBones];
    std::int32_t m_count = 0;
    std::int32_t m_drawCount = 0;
    std::uint32_t m_overflow = 0;
};

// The message window: a speaker's picture and name over a text that cross-fades to the next one.
class CCharaMessage : public CActionUIChild {
public:
    using CUiBase::Update;
    static constexpr std::int32_t kTextBytes = 256;
    static constexpr std::int32_t kInfoPicture = 27;

    bool SetUpLayout() override { return SetUp(3, kActionUiModelPack, kActionUiLayoutFile, false); }
    void SetEnable(bool enable) override { m_enable = enable ? 1 : 0; }
    void Update(float frameFactor) override;
    void ResetAllAnim() override { m_shownPart = 0; }
    void SetTextDrawParam(Vyxlib::CFontParam& param, std::int32_t layoutIndex) override;
    void UpdateLayout() override;

    // Opens on `text` with the speaker's picture (14216 + id, -1 none); no time limit.
    void Show(const char* text, std::int32_t picture, IStageFiles& files);
    // While waiting: the next text, cut to 255 characters, cross-faded in; dropped otherwise.
    void PushText(const char* text);
    // Opening or waiting.
    bool IsShown() const { return m_state == kUiOpening || m_state == kUiWaiting; }
    std::int32_t GetShownPart() const { return m_shownPart; }
    const char* GetMessage() const { return GetPartText(1); }

private:
    std::int32_t m_fade = 0;
    float m_alpha = 1.0f;
    float m_drawAlpha = 1.0f;
    char m_pending[kTextBytes] = {};
    std::int32_t m_shownPart = 0;
    float m_timer = -1.0f;
};

class CActionUI {
public:
    CActionUI();
    ~CActionUI();
    CActionUI(const CActionUI&) = delete;
    CActionUI& operator=(const CActionUI&) = delete;

    // 1 appended, 0 already listed, -1 full.
    std::int32_t AddChild(CActionUIChild* child);
    void Init();
    void SetPlacement(const CPlacementData* placement) { m_placement = placement; }
    void RequestLoad(IStageFiles& files);
    bool CreateAfterLoad(IStageFiles& files);
    void Update(float frameFactor);
    void UpdateLayout();
    void Draw();
    void Enable();
    void ResetChildren();
    void SetEnable(bool enable, bool all);
    void Disable();
    void Release(IStageFiles& files);
    // Sync walk, from a character's sync: its gauge (kind 1 any fighter, 2 a playable's own) above the
    // point `at` (its joint), seen from `camera` and coloured against the local player's team (-1: none).
    // Nothing while the manager is off, the camera scripted or the character out of reach.
    bool ShowCharaGauge(const CActCast& cast, std::int32_t kind, const Vector4& at,
                        const Vyxlib::CCamera& camera, std::int32_t localTeam, bool scriptedCamera);
    // The message window's narration (speaker 27).
    void ShowInfoText(const char* text, IStageFiles& files) {
        m_message.Show(text, CCharaMessage::kInfoPicture, files);
    }
    bool IsInfoTextShown() const { return m_message.IsShown(); }
    // The characters whose message pictures area `area` (0..15; another: none of the placements) needs;
    // the count.
    std::int32_t BuildCharaList(std::int32_t* list, std::int32_t area = 0) const;
    // The stage moves to area `area`: the pictures only the old list held are freed, the fixed files
    // asked for again and the new list's pictures that are not resident yet asked for.
    void FreeUnusedResource(IStageFiles& files, std::int32_t area);
    // The same, then each child's reload; the children set up again once the loads have ended (false
    // until then).
    void RequestReload(IStageFiles& files, std::int32_t area);
    bool CreateAfterReload(IStageFiles& files);

    CActionUIChild* GetChild(std::int32_t n) const {
        return n >= 0 && n < kChildCount ? m_children[n] : nullptr;
    }
    bool IsEnabled() const { return m_enabled != 0; }
    std::int32_t GetPicture(std::int32_t n) const { return m_pictures[n]; }
    CEnemyHpBar& EnemyGauge() { return m_enemyGauge; }
    CCharaMessage& Message() { return m_message; }

private:
    template <typename F> void ForEachChild(F&& f);

    CEnemyHpBar m_enemyGauge;
    CCharaMessage m_message;
    CActionUIChild* m_children[kChildCount] = {};
    std::uint8_t m_enabled = 0;
    // Draw side, taken in UpdateLayout: the manager's flag and each child's.
    std::uint8_t m_drawEnabled = 0;
    std::uint64_t m_drawChildEnabled = 0;
    std::int32_t m_pictures[kPictureListSize] = {};
    const CPlacementData* m_placement = nullptr;
};

} // namespace actionui

extern actionui::CActionUI* g_pActionUI;
