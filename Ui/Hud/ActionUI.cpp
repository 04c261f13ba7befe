/*
 * Runs the battle UI that belongs to characters in the scene: it works out which message pictures
 * an area needs, loads and frees them, and draws vitality gauges and a message window. CActionUI
 * passes its steps on to a list of children, in the order Init, SetPlacement, RequestLoad, then
 * CreateAfterLoad until it returns true. Each frame, characters queue gauges through
 * ShowCharaGauge, UpdateLayout copies the queue, the text alpha and the enable flags to draw-side
 * fields, and Draw works from those copies. The free projection functions turn scene points into
 * layout positions and camera-facing matrices.
 */
#include "Ui/Hud/ActionUI.h"

#include "Game/Camera/CameraCtrl.h"
#include "Game/Global/GameWork.h"
#include "Game/Obj/ActCast/ActCast.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Io/SystemText.h"
#include "Ui/Hud/HudParts.h"
#include "Ui/Hud/PlacementCharas.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

actionui::CActionUI* g_pActionUI = nullptr;

namespace actionui {
namespace {

constexpr std::int32_t kLoadCategory = 7;

// Comes down to ids 0..34: 34 passes, 35 and 69 fail on the middle range, and 95 already fails on
// the upper bound.
bool HasOwnPictures(std::int32_t chara) {
    return chara >= 0 && chara < 70 && !(chara >= 35 && chara <= 69) && chara != 95 && chara != 96;
}

} // namespace

bool CEnemyHpBar::Queue(const CharaGaugeDraw& gauge) {
    if (m_count >= kCharaGaugeCap) {
        ++m_overflow;
        return false;
    }
    m_list[m_count++] = gauge;
    return true;
}

bool CEnemyHpBar::SetUpLayout() {
    const bool ready = SetUp(1, kActionUiModelPack, kActionUiLayoutFile, false);
    for (std::int32_t c = 1; c <= 2; ++c) {
        // A part that is not ready keeps -1, which GaugeBones takes as "no bar to scale".
        m_barJoint[c - 1] = IsCastPartReady(c) ? GetJointIndexByName(c, "j_bar") : -1;
    }
    m_frameObject = GetObjectIndex(1, "flame_bar");
    for (std::int32_t c = 1; c <= 12; ++c) {
        SetPartVisible(c, false);
    }
    StartLoop();
    return ready;
}

void CEnemyHpBar::UpdateLayout() {
    CUiBase::UpdateLayout();
    // The hand-over empties the queue, so a gauge queued after this point is drawn with the next
    // frame's list. Without the reset the list would fill up and Queue would refuse everything.
    std::copy(m_list, m_list + m_count, m_draw);
    m_drawCount = m_count;
    m_count = 0;
    const CCameraCtrl* cameras = CCameraCtrl::GetActive();
    m_drawCamera = cameras != nullptr ? cameras->GetCamera() : nullptr;
}

// Copies the instance's skin matrices and changes just the bar joint's entry, so other joints,
// children of the bar included, do not take on the scale. On false, `bones` must not be used.
bool CEnemyHpBar::GaugeBones(std::int32_t c, float ratio, Matrix44* bones) const {
    const std::int32_t joint = c >= 1 && c <= 2 ? m_barJoint[c - 1] : -1;
    const CastParts* rec = IsCastPartReady(c) ? GetPartsRecord(c) : nullptr;
    if (joint < 0 || rec == nullptr || rec->model == nullptr || rec->instance == nullptr ||
        rec->model->GetInverseBinds() == nullptr) {
        return false;
    }
    const auto count = static_cast<std::int32_t>(rec->model->GetJointCount());
    const Matrix44* drawn = rec->instance->GetSkinMatrices(0, 0, 0);
    // `bones` has room for kBones matrices, so a model with 33 joints is refused before the copy
    // could run past the end.
    if (count > kBones || joint >= count || drawn == nullptr) {
        return false;
    }
    std::copy(drawn, drawn + count, bones);
    // The bar's joint scaled in its own frame: inverse bind x scale x bind, before its skin matrix.
    const Matrix44& unbind = rec->model->GetInverseBinds()[joint];
    // With the joint bound at x = 2 and a ratio of 0.25, a vertex at x = 6 goes to 4 in the
    // joint's frame, is scaled to 1 and returns to 3. The bar thus shrinks toward its joint and
    // not toward the model's origin.
    Matrix44 bind;
    Vector4 determinant;
    MatrixInverse(&bind, determinant, unbind);
    Matrix44 scale = kIdentityMatrix;
    scale.m[0][0] = ratio;
    Matrix44 around, local;
    MatrixMultiply(&local, unbind, scale);
    MatrixMultiply(&around, local, bind);
    MatrixMultiply(&bones[joint], around, drawn[joint]);
    return true;
}

void CEnemyHpBar::DrawGauge(const CharaGaugeDraw& gauge) {
    const std::int32_t c = gauge.kind;
    if (c < 1 || c > 2 || !IsCastPartReady(c)) {
        return;
    }
    const bool scaled = GaugeBones(c, gauge.ratio, m_bones);
    // Bytes become 0..1 colour: the ally green of 205 gives about 0.80.
    const Vector4 frame{static_cast<float>(gauge.frame[0]) / 255.0f,
                        static_cast<float>(gauge.frame[1]) / 255.0f,
                        static_cast<float>(gauge.frame[2]) / 255.0f, 1.0f};
    // Drawn whatever the layout's own view culled: the gauge stands in the scene, not in the layout.
    DrawPartAt(c - 1, gauge.world, scaled ? m_bones : nullptr, c == 1 ? m_frameObject : -1, frame, false);
}

void CEnemyHpBar::Draw() {
    // The early return of the child's Draw for a hidden layout leaves that call alone; queued
    // gauges are still drawn below. The scene camera is set after it, since the gauges' matrices
    // are in scene space.
    CActionUIChild::Draw();
    if (m_drawCount == 0 || m_drawCamera == nullptr) {
        return;
    }
    SetCameraConstants(m_drawCamera);
    for (std::int32_t n = 0; n < m_drawCount; ++n) {
        DrawGauge(m_draw[n]);
    }
}

// Each call starts over: all parts and name objects are hidden and both texts cleared before one
// part is chosen, so nothing of an earlier speaker stays. Part 1 is taken just when the speaker's
// picture is resident, otherwise part 2; a picture still loading is not waited for.
void CCharaMessage::Show(const char* text, std::int32_t picture, IStageFiles& files) {
    for (std::int32_t c = 1; c <= m_partCount; ++c) {
        SetPartVisible(c, false);
        SetObjectVisibleByName(c, "name_b", 0);
        SetObjectVisibleByName(c, "name_f", 0);
    }
    ClearText(0);
    ClearText(1);
    std::uint64_t size = 0;
    const bool resident = picture >= 0 && files.GetData(kCharaMessagePicture + picture, &size) != nullptr;
    if (picture < 0) {
        SetObjectVisibleByName(2, "name_b", 1);
        SetObjectVisibleByName(2, "name_f", 1);
        m_shownPart = 2;
    } else if (resident) {
        SetPartPicture(1, 0, kCharaMessagePicture + picture, 0);
        m_shownPart = 1;
        // Speaker 27 reads entry 31, while id 99 has its own entry 2621 in place of 103.
        SetText(0, 0, Vyxlib::GetSystemText(2, picture == 99 ? 2621 : picture + 4));
    } else {
        m_shownPart = 2;
        SetText(1, 0, Vyxlib::GetSystemText(2, picture == 99 ? 2621 : picture + 4));
    }
    Open();
    SetText(1, 0, text);
    // Ends a cross-fade still running from the earlier message and drops its pending text, which
    // would otherwise replace the new one at the swap.
    m_fade = HudTextFade::kIdle;
    m_alpha = 1.0f;
    m_pending[0] = 0;
    m_timer = -1.0f;
    SetPartVisible(m_shownPart, true);
}

void CCharaMessage::PushText(const char* text) {
    if (m_state != kUiWaiting) {
        return;
    }
    // A second push before the swap overwrites the first, so only the latest text is shown. Null
    // becomes an empty string.
    std::snprintf(m_pending, sizeof m_pending, "%s", text != nullptr ? text : "");
    m_fade = HudTextFade::kOut;
}

void CCharaMessage::Update(float f) {
    if (m_state == kUiHidden) {
        return;
    }
    HudTextFade fade{m_fade, m_alpha};
    // The fade runs on a local copy that is written back below. The pending text goes in at the
    // swap step, so the text on show is kept until the helper reports it.
    if (StepTextWindow(*this, m_timer, fade, f) == TextWindowStep::kSwap) {
        SetText(1, 0, m_pending);
    }
    m_fade = fade.state;
    m_alpha = fade.alpha;
    UpdateAnim(f);
}

void CCharaMessage::UpdateLayout() {
    CUiBase::UpdateLayout();
    m_drawAlpha = m_alpha;
}

void CCharaMessage::SetTextDrawParam(Vyxlib::CFontParam& param, std::int32_t layoutIndex) {
    // Text 1 is the message and follows the fade; the speaker's name in text 0 stays opaque while
    // messages change.
    const bool message = layoutIndex == 1;
    param.m_Color[0] = param.m_Color[1] = param.m_Color[2] = 1.0f;
    param.m_Color[3] = message ? m_drawAlpha : 1.0f;
    param.m_iAlignH = message ? 2 : 0;
    param.m_iAlignV = 2;
}

void CActionUIChild::Draw() {
    if (m_drawState == kUiHidden) {
        return;
    }
    DrawModel();
    DrawText();
}

// Stops at the first empty slot. AddChild fills slots from the front and nothing removes one, so
// there are no gaps that could hide a later child.
template <typename F> void CActionUI::ForEachChild(F&& f) {
    for (CActionUIChild* child : m_children) {
        if (child == nullptr) {
            break;
        }
        f(*child);
    }
}

CActionUI::CActionUI() {
    // The order fixes the children's indices and their bits in m_drawChildEnabled: the gauge is 0
    // and the message window 1.
    AddChild(&m_enemyGauge);
    AddChild(&m_message);
    std::fill(std::begin(m_pictures), std::end(m_pictures), -1);
    g_pActionUI = this;
}

CActionUI::~CActionUI() {
    if (g_pActionUI == this) {
        g_pActionUI = nullptr;
    }
}

// The list holds plain pointers, so a child must outlive the manager's use of it. A null child
// returns 0 at the first free slot and adds nothing.
std::int32_t CActionUI::AddChild(CActionUIChild* child) {
    for (CActionUIChild*& entry : m_children) {
        if (entry == child) {
            return 0;
        }
        if (entry == nullptr) {
            entry = child;
            return 1;
        }
    }
    return -1;
}

void CActionUI::Init() {
    std::fill(std::begin(m_pictures), std::end(m_pictures), -1);
    // Init forgets the placement, so SetPlacement has to come after it and before RequestLoad
    // builds the list.
    m_placement = nullptr;
    ForEachChild([](CActionUIChild& child) { child.Init(); });
}

// The player's character comes first, then the area's placements without repeats, then the
// partners, so partners are the first to lose out when the list is full. With party 3, 8, -1 and
// placements 5, 3, 5 the list is 3, 5, 8 and the count 3.
std::int32_t CActionUI::BuildCharaList(std::int32_t* list, std::int32_t area) const {
    std::int32_t count = 0;
    std::int32_t dropped = 0;
    const auto add = [&](std::int32_t chara) {
        if (count < kPictureListSize) {
            list[count++] = chara;
        } else {
            ++dropped;
        }
    };
    // The rest of the list stays -1, which the loops over m_pictures use as the end mark.
    std::fill(list, list + kPictureListSize, -1);
    const PlayWork& play = GetPlayWork();
    if (HasOwnPictures(play.party[0])) {
        add(play.party[0]);
    }
    if (area >= 0 && area < 16) {
        ForEachPlacementChara(m_placement, area, [&](std::int32_t chara) {
            if (chara >= 0 && chara < 35 && std::find(list, list + count, chara) == list + count) {
                add(chara);
            }
        });
    }
    for (const std::int32_t partner : {play.party[1], play.party[2]}) {
        if (partner != -1) {
            add(partner);
        }
    }
    if (dropped > 0) {
        platform::os::DebugPrint(
            "CActionUI::BuildCharaList: %d characters past the %d pictures go unpictured\n", dropped,
            kPictureListSize);
    }
    return count;
}

void CActionUI::RequestLoad(IStageFiles& files) {
    BuildCharaList(m_pictures);
    files.RequestLoad(kActionUiLayoutFile, kLoadCategory);
    files.RequestLoad(kActionUiModelPack, kLoadCategory);
    for (const std::int32_t chara : m_pictures) {
        if (chara < 0) {
            break;
        }
        files.RequestLoad(kCharaMessagePicture + chara, kLoadCategory);
    }
    ForEachChild([](CActionUIChild& child) { child.RequestLoad(); });
}

void CActionUI::FreeUnusedResource(IStageFiles& files, std::int32_t area) {
    // With 3, 5, 8 held and 3, 9 needed, files 14221 and 14224 are freed, 14219 stays and 14225 is
    // asked for. m_pictures is replaced after the frees, which need the old list, and before the
    // requests, which need the new one.
    std::int32_t next[kPictureListSize];
    (void)BuildCharaList(next, area);
    for (const std::int32_t chara : m_pictures) {
        if (chara < 0) {
            break;
        }
        if (std::find(std::begin(next), std::end(next), chara) == std::end(next)) {
            files.FreeData(kCharaMessagePicture + chara);
        }
    }
    files.RequestLoad(kActionUiLayoutFile, kLoadCategory);
    files.RequestLoad(kActionUiModelPack, kLoadCategory);
    std::copy(std::begin(next), std::end(next), std::begin(m_pictures));
    for (const std::int32_t chara : m_pictures) {
        if (chara < 0) {
            break;
        }
        std::uint64_t size = 0;
        if (files.GetData(kCharaMessagePicture + chara, &size) == nullptr) {
            files.RequestLoad(kCharaMessagePicture + chara, kLoadCategory);
        }
    }
}

void CActionUI::RequestReload(IStageFiles& files, std::int32_t area) {
    FreeUnusedResource(files, area);
    ForEachChild([](CActionUIChild& child) { child.RequestReload(); });
}

bool CActionUI::CreateAfterReload(IStageFiles& files) {
    // The caller has to ask again until this turns true, and then stop, since each later call
    // would run the children's step again.
    if (!files.IsLoadEnd()) {
        return false;
    }
    ForEachChild([](CActionUIChild& child) { child.CreateAfterReload(); });
    return true;
}

bool CActionUI::CreateAfterLoad(IStageFiles& files) {
    if (!files.IsLoadEnd()) {
        return false;
    }
    ForEachChild([](CActionUIChild& child) { (void)child.SetUpLayout(); });
    return true;
}

void CActionUI::Update(float f) {
    ForEachChild([f](CActionUIChild& child) { child.Update(f); });
}

void CActionUI::UpdateLayout() {
    std::uint64_t enabled = 0;
    for (std::int32_t n = 0; n < kChildCount; ++n) {
        CActionUIChild* child = m_children[n];
        if (child == nullptr) {
            break;
        }
        child->UpdateLayout();
        if (child->IsEnable()) {
            // One bit per child: 44 children fit the 64 bits, and the 64-bit one keeps the shift
            // valid past bit 31.
            enabled |= std::uint64_t{1} << n;
        }
    }
    m_drawEnabled = m_enabled;
    m_drawChildEnabled = enabled;
}

void CActionUI::Draw() {
    // With the manager on, every child draws whatever its own flag says. With it off, just flagged
    // children do: after ResetChildren the gauge's flag is 0 and the message window's 1, so the
    // mask is 2 and the window alone is drawn.
    if (m_drawEnabled != 0) {
        ForEachChild([](CActionUIChild& child) { child.Draw(); });
        return;
    }
    for (std::int32_t n = 0; n < kChildCount; ++n) {
        if (m_children[n] != nullptr && (m_drawChildEnabled & (std::uint64_t{1} << n)) != 0) {
            m_children[n]->Draw();
        }
    }
}

Vector4 ProjectWorldToScreen(const Vyxlib::CCamera& camera, const Vector4& world) {
    Matrix44 viewProj;
    camera.GetViewProjMatrix(&viewProj, false);
    float clip[4];
    for (std::int32_t c = 0; c < 4; ++c) {
        clip[c] = world.x * viewProj.m[0][c] + world.y * viewProj.m[1][c] + world.z * viewProj.m[2][c] +
                  viewProj.m[3][c];
    }
    // The layout's half width and height: 1920 x 1080 about the centre.
    const float w = clip[3] != 0.0f ? clip[3] : 1e-6f;
    // With clip x 5 and clip w 10, x is 480, halfway to the right edge. The third value is the
    // unreplaced clip w; a negative one mirrors x and y, so a caller has to test it before using
    // the position.
    return Vector4{clip[0] / w * 960.0f, clip[1] / w * 540.0f, clip[3], 0.0f};
}

bool IsOnScreen(const Vyxlib::CCamera& camera, const Vector4& world, Vector4* out) {
    *out = ProjectWorldToScreen(camera, world);
    // The limits lie 40 units beyond the side edges and 60 beyond the top and bottom, so an
    // element near the border is not dropped while part of it may still show.
    return out->x >= -1000.0f && out->x <= 1000.0f && out->y >= -600.0f && out->y <= 600.0f && out->z >= 0.0f;
}

void MakeBillboard(const Vyxlib::CCamera& camera, const Vector4& world, Matrix44* out) {
    // The inverse view's rotation: the layout's x and y along the screen's, its face toward the eye.
    camera.GetInvViewMatrix(out, false);
    // The inverse view's fourth row holds the eye's position; it is replaced so the layout stands
    // at the point.
    out->m[3][0] = world.x;
    out->m[3][1] = world.y;
    out->m[3][2] = world.z;
    out->m[3][3] = 1.0f;
}

float GetYawToCamera(Vyxlib::CCamera& camera, const Vector4& direction) {
    Vector4 rotation;
    camera.GetRotation(&rotation, false);
    // The difference is not wrapped: a direction at 3.0 seen from a camera yaw of -3.0 gives 6.0,
    // outside -pi..pi.
    return std::atan2(direction.x, direction.z) - rotation.y;
}

bool CActionUI::ShowCharaGauge(const CActCast& cast, std::int32_t kind, const Vector4& at,
                               const Vyxlib::CCamera& camera, std::int32_t localTeam, bool scriptedCamera) {
    if (m_enabled == 0 || scriptedCamera || kind < 1 || kind > 2) {
        return false;
    }
    Vector4 eye;
    camera.GetEye(&eye, false);
    Vector4 position;
    cast.GetPos(&position);
    const float dx = eye.x - position.x, dy = eye.y - position.y, dz = eye.z - position.z;
    // Squared lengths save the root: the limit is 110.25, so an offset of 6, 8, 0 (100) passes and
    // 6, 9, 0 (117) does not. The distance runs to the character's position, not to `at`.
    if (dx * dx + dy * dy + dz * dz > kCharaGaugeReach * kCharaGaugeReach) {
        return false;
    }
    // Facing the camera, scaled to the scene, above the joint.
    CharaGaugeDraw gauge;
    Matrix44 facing;
    MakeBillboard(camera, Vector4{at.x, at.y + 0.625f, at.z, 1.0f}, &facing);
    for (std::int32_t r = 0; r < 3; ++r) {
        for (std::int32_t c = 0; c < 3; ++c) {
            // Only the rotation rows are scaled, so the position stays; 100 layout units become
            // 0.35 in the scene.
            facing.m[r][c] *= 0.0035f;
        }
    }
    gauge.world = facing;
    gauge.kind = kind;
    const float maxVitality = cast.GetMaxVitality();
    // A maximum of zero gives an empty bar instead of a division by zero, and vitality above the
    // maximum stays at a full one.
    gauge.ratio = maxVitality > 0.0f ? std::clamp(cast.GetVitality() / maxVitality, 0.0f, 1.0f) : 0.0f;
    const std::uint8_t* frame = cast.GetTeam() == localTeam ? kAllyFrame : kFoeFrame;
    std::copy(frame, frame + 3, gauge.frame);
    return m_enemyGauge.Queue(gauge);
}

void CActionUI::Enable() {
    m_enabled = 1;
    ForEachChild([](CActionUIChild& child) { child.SetEnable(true); });
    m_enemyGauge.SetEnable(false);
}

void CActionUI::ResetChildren() {
    Enable();
    // Enable has switched the manager on; taking that back leaves the children's own flags as
    // Enable set them.
    m_enabled = 0;
}

void CActionUI::SetEnable(bool enable, bool all) {
    // Without `all` the children keep their flags, and with the manager off those flags decide
    // what is drawn.
    m_enabled = enable ? 1 : 0;
    if (all) {
        ForEachChild([enable](CActionUIChild& child) { child.SetEnable(enable); });
    }
}

void CActionUI::Disable() {
    m_enabled = 0;
    ForEachChild([](CActionUIChild& child) { child.ResetAllAnim(); });
}

void CActionUI::Release(IStageFiles& files) {
    m_enabled = 0;
    ForEachChild([](CActionUIChild& child) { child.ResetAllAnim(); });
    // The children leave before the files their parts were built from are freed.
    ForEachChild([](CActionUIChild& child) { child.Exit(); });
    for (std::int32_t& chara : m_pictures) {
        if (chara < 0) {
            break;
        }
        files.FreeData(kCharaMessagePicture + chara);
    }
    std::fill(std::begin(m_pictures), std::end(m_pictures), -1);
    files.FreeData(kActionUiModelPack);
    files.FreeData(kActionUiLayoutFile);
}

} // namespace actionui
