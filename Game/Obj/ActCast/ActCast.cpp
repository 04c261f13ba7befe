/*
 * Carries an action cast through its frame: timing, velocities, collision shape, hits taken and
 * dealt, and status display. Update turns four velocity channels (1 takes gravity, 2 pushes, 3
 * knock-back) into the planned m_vNextPos; CheckShapeHit can shift that plan, and UpdateMove
 * sweeps it against the field and commits the result through SetPos. SetPos keeps position, plan,
 * cell and capsule ends in step. Damage applies an attack object to the cast and tells the
 * attack's owner. Two rings of cast ids stop repeats: m_HitRing for hits taken, m_AtkRing for
 * attacks landed.
 */
#include "Game/Obj/ActCast/ActCast.h"

#include "Engine/Effect/EffectCtrl.h"
#include "Game/Global/HitStopCtrl.h"
#include "Game/Obj/ActCast/ActCastManager.h"
#include "Game/Obj/ActCast/ActMove.h"
#include "Game/Obj/ActCast/ActVec.h"
#include "Game/Obj/ActCast/AtkHitObj.h"
#include "Game/Obj/ActCast/CastCamera.h"
#include "Game/Obj/ActCast/CastField.h"
#include "Game/Obj/ActCast/ShapePair.h"
#include "Game/Scene/TrainingSwitch.h"
#include "Source_Dx11/Debug/Render3D.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/Font/FontPrint.h"
#include "Source_Dx11/Graphic/Font/FontUTF8.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/System/Geometry.h"
#include "Source_Dx11/System/Random.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

using namespace actvec;

namespace {

constexpr float kTiny = 0.000001f;

Vector4 TranslationOf(const Matrix44& m) {
    return {m.m[3][0], m.m[3][1], m.m[3][2], 1.0f};
}

// A point turned by a rotation matrix (row vectors), without its translation.
Vector4 Turn(const Matrix44& r, const Vector4& v) {
    return {v.x * r.m[0][0] + v.y * r.m[1][0] + v.z * r.m[2][0],
            v.x * r.m[0][1] + v.y * r.m[1][1] + v.z * r.m[2][1],
            v.x * r.m[0][2] + v.y * r.m[1][2] + v.z * r.m[2][2], 0.0f};
}

std::int32_t CellOf(float v) {
    // Positions come from data too: a far or broken one takes the last cell, never an overflow.
    constexpr float kLastCell = 268435456.0f; // apart by less than the int range, as the near test subtracts
    const float cells = v / -CActCast::kCellSize;
    const float bounded = std::isnan(cells) ? 0.0f : std::clamp(cells, -kLastCell, kLastCell);
    return (v > 0.0f ? 1 : 0) - static_cast<std::int32_t>(bounded);
}

// Hit strength an attack's knock-back adds to its attacker's count.
std::int32_t HitPowerOf(const Vector4& k) {
    // Compares squared lengths, so the steps stand for knock-back lengths of 0.6, 0.45, 0.3, 0.15
    // and 0.05, with height counting half. A knock-back of (0.3, 0.4, 0.2) gives 0.09 + 0.04 +
    // 0.04 = 0.17 and so strength 4.
    const float s = k.x * k.x + (k.y * 0.5f) * (k.y * 0.5f) + k.z * k.z;
    if (s > 0.36f) {
        return 6;
    }
    if (s > 0.2025f) {
        return 5;
    }
    if (s > 0.09f) {
        return 4;
    }
    if (s > 0.0225f) {
        return 3;
    }
    return s > 0.0025f ? 1 : 0;
}

// The eye and target of the active camera control's current camera.
bool CurrentView(Vector4* eye, Vector4* target) {
    const ICastCamera* camera = GetCastCamera();
    return camera != nullptr && camera->GetCurrentView(eye, target);
}

// Whether the unit directions from eye to point and from eye to target meet within the limit.
bool IsAhead(const Vector4& eye, const Vector4& point, const Vector4& target, float limit) {
    // The limit is the cosine of the widest angle allowed: 0.7 accepts about 45 degrees off the
    // view axis, 0.3 about 72.
    return Dot3(Unit3(Sub3(point, eye)), Unit3(Sub3(target, eye))) >= limit;
}

// The pools' kind 0 is the action cast itself.
const CastPoolKind kActCastPoolKind{sizeof(CActCast), [](void* place) { new (place) CActCast; },
                                    [](void* object) { static_cast<CActCast*>(object)->~CActCast(); },
                                    [](void* object) { return static_cast<CActCast*>(object); }};

} // namespace

// Passes the address of a namespace constant, so the pointer stays valid for as long as the
// program runs.
void RegisterActCastPoolKind() {
    SetCastPoolKind(kCastPoolCast, &kActCastPoolKind);
}

CActCast::CActCast() = default;

CActCast::~CActCast() = default;

// The base fields are reset first, then the ones this class adds.
std::int32_t CActCast::ResetData() {
    CCast::ResetData();
    ResetActFields();
    return 0;
}

// Writes the ground state directly rather than through SetGroundState, which would return early
// when the state is unchanged; the velocities are emptied in the loop below instead.
void CActCast::ResetActFields() {
    m_iTeam = 0;
    m_iCharaWord = 0;
    m_uFlags = kActFlagSoft;
    m_iGroundState = kGroundStand;
    m_fHeight = 1.0f;
    m_fWeight = 50.0f;
    m_fSpare = 0.02f;
    m_fPushDamp = m_fKnockDamp = 0.0f;
    m_vNextPos = m_vBulletVec = m_vSafePos = m_vMoveStart = m_vOwnerVec3 = m_vDropPoint = {};
    m_vSavedPos = m_vHomePos = m_vHomeRot = {};
    m_bHome = 0;
    m_bStandBy = 0;
    m_bHideName = 0;
    m_bOwnGauge = 0;
    for (auto& v : m_vVel) {
        v = {};
    }
    for (auto& v : m_vOwnerVec) {
        v = {};
    }
    m_AtkRing = {};
    m_HitRing = {};
    m_Cell = {};
    m_iHitPower = 0;
    m_fImpact = 0.0f;
    m_HitShape = {};
    // Must follow the clearing of m_HitShape, which would otherwise wipe the default sphere.
    SetHitSphere(0.5f);
    m_fPushScale = 1.0f;
    m_bTouchField = 1;
    m_TouchChk.Init();
    m_fMaxVitality = m_fVitality = 50.0f;
    m_fPrevFrameTime = m_fFrameTime = 1.0f;
    m_iFrameCount = 1;
    m_fFrameFrac = 0.0f;
    m_bUpdate = m_bDraw = m_bGravity = 1;
    m_bNoDamage = m_bDrawLatch = m_bSubFlag = m_bUseHitParts = 0;
    for (int i = 0; i < kActHitPartCount; ++i) {
        m_HitParts[i] = ActHitPart{};
        m_fHitPartScale[i] = 1.0f;
    }
    // -1 means that no hit part is selected, and GetHitPos then falls back to the centre.
    m_iCurHitPart = -1;
    std::memset(m_CharaWords, 0, sizeof(m_CharaWords));
}

void CActCast::Exit() {
    m_TouchChk.Release();
    CCast::Exit();
}

// Plans the frame's move without making it: m_vPos changes here only if the fall recovery steps
// in. The order matters, since velocities must be settled before GetFrameMove sums them.
void CActCast::Update(std::uint32_t, float dt, const Vyxlib::CCamera* camera) {
    m_fPrevFrameTime = m_fFrameTime;
    // The fraction left from the last step is carried over so that no part of a frame is lost: two
    // steps of 1.5 from a zero fraction count 1 and then 2 whole frames. This uses the unclamped
    // dt.
    const float t = dt + m_fFrameFrac;
    m_fFrameTime = dt;
    m_iFrameCount = static_cast<std::int32_t>(t);
    m_fFrameFrac = t - static_cast<float>(m_iFrameCount);
    if (dt > kFrameTimeMax) {
        m_fFrameTime = kFrameTimeMax;
    } else if (dt <= kTiny) {
        // A stopped step leaves before animation, gravity and damping, so the velocities and the
        // plan in m_vNextPos stay as they were.
        return;
    }
    ApplyCameraEffect();
    // The motions take the unclamped step.
    UpdateAnim(dt);
    UpdateVisAnim(dt);
    if (camera != nullptr) {
        UpdateObjMask(camera);
    }
    UpdateFallRecovery();
    StopOnGround();
    // Gravity comes after StopOnGround has emptied channel 1, so a standing cast carries at most
    // one step of fall speed into the move instead of building it up.
    UpdateGround();
    UpdateLogic();
    Vector4 move;
    GetFrameMove(&move);
    m_vNextPos = Add3(m_vPos, move);
    // The cell follows the planned position, so near tests between Update and UpdateMove already
    // see where the cast is heading.
    UpdateCell(m_vNextPos);
    // Damping runs after the move is taken, so a new knock-back or push moves the cast at full
    // strength for its first step.
    UpdateSpecial();
}

void CActCast::Sync() {
    CCast::Sync();
    UpdateHitParts();
    // A copy of the draw flag as it stands at this point; later changes to m_bDraw do not reach
    // the latch until the next Sync.
    m_bDrawLatch = m_bDraw;
}

// Sweeps from m_vPos to the plan, including pushes added by AddNextPos since Update. The fall part
// goes in separately as channel 1 times the frame time.
void CActCast::UpdateMove() {
    Vector4 vertical = Scale3(m_vVel[1], m_fFrameTime);
    Vector4 target = m_vNextPos;
    const std::uint32_t bits = MoveCollision(target, &vertical, nullptr, 0, kMoveMask, nullptr);
    // A move too short to make says nothing about the ground: under a hit stop every grounded cast
    // would otherwise turn airborne for the stop's length.
    if ((bits & kMoveNone) != 0) {
        return;
    }
    SetGroundState((bits & kMoveStand) != 0 ? kGroundStand : kGroundAir);
}

void CActCast::DrawPass0(const Vyxlib::CCamera* camera, const Vyxlib::CCamera* camera2,
                         const Vyxlib::CCamera*) {
    DrawParts(0, camera, camera2, nullptr);
}

// The base lookup is reached only for a valid part that is created and has an instance; otherwise
// the answer is -1, the same value UpdateHitParts treats as no joint.
std::int32_t CActCast::GetJointIndex(std::int32_t part, std::uint32_t id) const {
    if (!ValidPart(part) || (m_pParts[part].flags & kCastPartCreated) == 0 ||
        m_pParts[part].instance == nullptr) {
        return -1;
    }
    return CCast::GetJointIndex(part, id);
}

std::int32_t CActCast::GetJointIndexByName(std::int32_t part, const char* name) const {
    if (!ValidPart(part) || (m_pParts[part].flags & kCastPartCreated) == 0 ||
        m_pParts[part].instance == nullptr) {
        return -1;
    }
    return CCast::GetJointIndexByName(part, name);
}

// m_vPos is the bottom of the cast, so the centre lies half the height above it.
Vector4* CActCast::GetCenterPos(Vector4* out) const {
    *out = m_vPos;
    out->y += m_fHeight * 0.5f;
    return out;
}

// The view borrows the shape, hit part and scale arrays by pointer, so it must not outlive the
// cast. The positions are copies: a change to view->nextPos reaches the cast only if the caller
// writes it back, as CheckShapeHit does.
void CActCast::FillShapeView(ActShapeCast* view) const {
    view->shape = &m_HitShape;
    view->hitParts = m_HitParts;
    view->hitPartScale = m_fHitPartScale;
    view->useHitParts = m_bUseHitParts != 0;
    view->flags = GetFlags();
    view->objType = m_iObjType;
    view->weight = GetWeight();
    view->pushScale = m_fPushScale;
    view->height = m_fHeight;
    view->position = m_vPos;
    view->rotation = m_vRot;
    view->scale = m_vScale;
    view->nextPos = m_vNextPos;
    view->moveStart = m_vMoveStart;
}

float CActCast::GetHitRadius(std::int32_t hitPart) const {
    ActShapeCast view;
    FillShapeView(&view);
    return ::GetHitRadius(view, hitPart);
}

// Also overwrites m_vNextPos, so placing a cast directly drops whatever move was still planned for
// it.
void CActCast::SetPos(const Vector4& p) {
    m_vNextPos = p;
    UpdateCell(p);
    // A capsule keeps its ends in world space, so they have to be rebuilt on each placement from
    // the local offsets in value[1..3] and value[4..6]. They use the rotation held now, so set a
    // new rotation before the position.
    if (GetShapeKind() == HIT_SHAPE_CAPSULE) {
        Matrix44 r;
        MatrixRotationEuler(&r, m_vRot);
        const float* v = m_HitShape.value;
        m_HitShape.capsuleEndA = Add3(p, Turn(r, {v[1], v[2], v[3], 0.0f}));
        m_HitShape.capsuleEndB = Add3(p, Turn(r, {v[4], v[5], v[6], 0.0f}));
        m_HitShape.capsuleEndA.w = m_HitShape.capsuleEndB.w = 1.0f;
    }
    // w is forced to 1 whatever the caller passed, while m_vNextPos keeps the caller's w.
    m_vPos = {p.x, p.y, p.z, 1.0f};
}

// Vitality is refilled and old velocities are dropped, so a reused cast does not start with the
// motion of its last life.
void CActCast::Activate() {
    SetVitality(GetMaxVitality());
    m_bUpdate = m_bDraw = 1;
    m_bGravity = 1;
    ClearVelocityAll();
    SetupHitParts();
}

void CActCast::DrawStatus(const Vyxlib::CCamera* camera) {
    if (m_iObjType == OBJ_TYPE_ATKHIT || camera == nullptr) {
        return;
    }
    const Vyxlib::CImmediateRenderDevice immediate;
    const Vyxlib::CRenderDevice* device = &immediate;
    Matrix44 viewProj, board;
    camera->GetViewProjMatrix(&viewProj, true);
    Vyxlib::SetRender3DViewProjMatrix(viewProj);
    // A board facing the camera: the camera's own axes, placed above the cast's centre.
    camera->GetInvViewMatrix(&board, true);
    Vector4 centre;
    GetCenterPos(&centre);
    board.m[3][0] = centre.x;
    // The centre is already half the height up, so the bar sits 1.3 heights above the cast's
    // position.
    board.m[3][1] = centre.y + 0.8f * m_fHeight;
    board.m[3][2] = centre.z;
    board.m[3][3] = 1.0f;
    Vyxlib::SetRender3DWorldMatrix(board);

    const float max = GetMaxVitality();
    // The bar runs from -0.4 to 0.4 and split is where the remaining part ends: half vitality
    // gives 0.5 * 0.8 - 0.4 = 0, a quarter gives -0.2. A zero maximum counts as empty rather than
    // dividing by zero.
    const float split = (max != 0.0f ? GetVitality() / max : 0.0f) * 0.8f - 0.4f;
    const auto quad = [device](float x0, float x1, float y0, float y1, const float rgba[4]) {
        // A strip facing the viewer (counter-clockwise on the screen).
        const Vyxlib::Render3DColorVertex v[4] = {{x0, y1, 0, rgba[0], rgba[1], rgba[2], rgba[3]},
                                                  {x0, y0, 0, rgba[0], rgba[1], rgba[2], rgba[3]},
                                                  {x1, y1, 0, rgba[0], rgba[1], rgba[2], rgba[3]},
                                                  {x1, y0, 0, rgba[0], rgba[1], rgba[2], rgba[3]}};
        Vyxlib::Render3DColor(v, 4, 4, MakeShaderTag("3d00"), device);
    };
    static constexpr float kLeft[4] = {0.2f, 1.0f, 0.2f, 1.0f};
    static constexpr float kRest[4] = {0.6f, 0.1f, 0.1f, 1.0f};
    Vyxlib::ClearRender3DTextures();
    quad(-0.4f, split, 0.0f, 0.1f, kLeft);
    quad(split, 0.4f, 0.0f, 0.1f, kRest);

    const auto value = static_cast<std::int32_t>(GetVitality());
    Vyxlib::CFontUTF8* font = Vyxlib::GetCurrentFont();
    if (value < 0 || font == nullptr) {
        return;
    }
    // Digits are stored from the units up and drawn from right to left: 57 puts the 7 at x 0.15 to
    // 0.45 and the 5 at -0.15 to 0.15.
    std::int32_t digits[3] = {value % 10, (value / 10) % 10, (value / 100) % 10};
    const std::int32_t count = value >= 100 ? 3 : value >= 10 ? 2 : 1;
    for (std::int32_t i = 0; i < count; ++i) {
        char text[4];
        std::snprintf(text, sizeof(text), "%1d", digits[i]);
        Vyxlib::GlyphInfo glyph;
        font->GetGlyphAt(&glyph, text);
        // A glyph without a page is skipped but keeps its slot, so the other digits do not move.
        if (glyph.page < 0) {
            continue;
        }
        Vyxlib::SetRender3DTexture(font->GetTexture(), glyph.page, 0);
        const float x0 = 0.15f - 0.3f * static_cast<float>(i);
        const float x1 = x0 + 0.3f;
        const float y0 = 0.15f;
        const float y1 = y0 + 0.6f;
        const Vyxlib::Render3DVertex v[4] = {{x0, y1, 0, 1, 1, 1, 1, glyph.leftU, glyph.topV},
                                             {x0, y0, 0, 1, 1, 1, 1, glyph.leftU, glyph.bottomV},
                                             {x1, y1, 0, 1, 1, 1, 1, glyph.rightU, glyph.topV},
                                             {x1, y0, 0, 1, 1, 1, 1, glyph.rightU, glyph.bottomV}};
        Vyxlib::Render3D(v, 4, 4, MakeShaderTag("3d00"), device);
    }
    Vyxlib::ClearRender3DTextures();
}

bool CActCast::IsInCameraFront(const Vyxlib::CCamera* camera) const {
    if (camera == nullptr) {
        return false;
    }
    const float r = GetHitRadius(0);
    Vector4 eye, target, centre;
    camera->GetEye(&eye, false);
    GetCenterPos(&centre);
    const float dx = m_vPos.x - eye.x;
    const float dz = m_vPos.z - eye.z;
    // With the eye within 0.6 of the hit radius, measured on the ground plane, the cast counts as
    // not in front, whatever the view direction.
    if (dx * dx + dz * dz < (0.6f * r) * (0.6f * r)) {
        return false;
    }
    camera->GetTarget(&target, false);
    return IsAhead(eye, centre, target, 0.3f);
}

void CActCast::AddNextPos(const Vector4& v) {
    m_vNextPos = Add3(m_vNextPos, v);
    UpdateCell(m_vNextPos);
}

std::uint32_t CActCast::MoveCollision(Vector4& target, Vector4* vertical, TouchHit* contact, std::uint8_t,
                                      std::uint32_t mask, std::int32_t* floorAttribute) {
    // Recorded even when no move follows, so the shape tests, which get it through FillShapeView,
    // see a start equal to the position and not one from an earlier frame.
    m_vMoveStart = m_vPos;
    ActMoveBody body;
    body.checker = &m_TouchChk;
    body.position = m_vPos;
    GetUserVector(&body.up);
    body.yaw = m_vRot.y;
    body.radius = GetHitRadius(0);
    body.height = m_fHeight;
    body.frameTime = m_fFrameTime;
    body.groundState = m_iGroundState;
    body.drawable = IsDrawable();
    body.touchField = m_bTouchField != 0;
    Vector4 point;
    const std::uint32_t bits = ::MoveCollision(body, target, vertical, contact, mask, floorAttribute, &point);
    // On kMoveNone the output point is not used, and position, plan and cell stay untouched.
    if ((bits & kMoveNone) == 0) {
        SetPos(point);
    }
    return bits;
}

// Accepts attack objects only; the type test is what makes the static_cast below valid. A hit
// passes AcceptDamage once, then ApplyDamage does the rest.
void CActCast::Damage(CActCast* other) {
    if (other == nullptr || other->m_iObjType != OBJ_TYPE_ATKHIT) {
        return;
    }
    auto* hit = static_cast<CAtkHitObj*>(other);
    // Read before the damage, because ApplyDamage and the owner need to know whether this hit met
    // a living cast.
    const bool wasAlive = m_fVitality > 0.0f;
    if (!AcceptDamage(hit)) {
        return;
    }
    const AtkHitParam& a = hit->GetParam();
    // Damage 30 against defence 1.5 takes 20. For a non-lethal attack with 5.0 left, 20 is cut to
    // 4; with 0.5 left the limit would be -0.5 and is raised to 0.
    float dmg = a.m_damage / GetDefence();
    if (a.m_bNonLethal != 0) {
        // Leaves at least 1.0, and never heals a cast already under it nor revives a defeated one.
        dmg = std::max(0.0f, std::min(dmg, GetVitality() - 1.0f));
    }
    ApplyDamage(hit, wasAlive, dmg);
}

// Records the hit before any damage is worked out, so a second contact with the same attack object
// is refused while its id is still in the ring.
bool CActCast::AcceptDamage(CAtkHitObj* hit) {
    if (!IsNewHit(hit)) {
        return false;
    }
    RecordHit(hit);
    return true;
}

// Applies an accepted hit: vitality, status, knock-back, hit stop, effect, sound, camera shake,
// then the owner's credit. Several steps read what earlier ones changed, so keep the order.
void CActCast::ApplyDamage(CAtkHitObj* hit, bool wasAlive, float dmg) {
    CActCast* other = hit;
    const AtkHitParam& a = hit->GetParam();
    // m_bNoDamage skips only the loss of vitality and OnDamaged; knock-back, effects and the
    // owner's credit still follow.
    if (m_bNoDamage == 0) {
        AddVitality(-dmg);
        OnDamaged(dmg);
    }
    CActCast* owner = a.m_pOwner;
    float yaw;
    // The knock-back goes the way the owner faces when the attack asks for it and has an owner,
    // otherwise from the attack object towards this cast. A yaw of 0 points along +z.
    if (a.m_bOwnerDir != 0 && owner != nullptr) {
        yaw = owner->m_vRot.y;
    } else {
        const Vector4 n = Vec3Normalize(Sub3(m_vPos, other->m_vPos));
        yaw = std::atan2(n.x, n.z);
    }
    ClearVelocityAll();
    if (wasAlive) {
        // Positive attributes alone are passed on, and only to a cast that was alive before the
        // hit.
        for (std::int32_t i = 0; i < 6; ++i) {
            if (a.m_attr[i] > 0.0f) {
                OnStatusHit(i, a.m_attr[i]);
            }
        }
    }
    const Vector4& k = a.m_knockBack;
    const float c = std::cos(yaw);
    const float s = std::sin(yaw);
    Vector4& knock = m_vVel[3];
    // Turns the attack's local knock-back, with z as forward, by yaw. At 90 degrees (c = 0, s = 1)
    // a local (0, 0, 1) becomes (1, 0, 0). ClearVelocityAll has to run before this or it would
    // erase the result.
    knock = {k.x * c + k.z * s, k.y, k.z * c - k.x * s, 0.0f};
    m_fKnockDamp = a.m_decay;
    // A knock-back with no decay is dropped instead of being left in the channel undamped.
    if (m_fKnockDamp <= kTiny) {
        knock = {};
    }
    if (knock.y > 0.0f) {
        SetGroundState(kGroundAir);
    }
    // A defeating hit varies each axis by its own draw: remainder 0 gives a factor of 0.8 and 99
    // gives 1.394. Other hits take no draws here, so they leave the stage's random sequence alone
    // at this step.
    if (GetVitality() <= 0.0f) {
        knock.x *= 0.8f + static_cast<float>(Vyxlib::StageRand() % 100) * 0.006f;
        knock.y *= 0.8f + static_cast<float>(Vyxlib::StageRand() % 100) * 0.006f;
        knock.z *= 0.8f + static_cast<float>(Vyxlib::StageRand() % 100) * 0.006f;
    }
    // Has to come before owner->AcceptHit, which records the attack's id. That way the stop is
    // asked for on the attack's first target and not again for the others it strikes.
    if (owner != nullptr && owner->IsNewAttack(hit)) {
        owner->RequestHitStop(a.m_hitStop, 0.1f);
        RequestHitStop(a.m_hitStop, 0.1f);
    }
    PlayHitEffect(hit);
    // The cue name is read only within its field.
    char cue[sizeof(a.m_seName) + 1] = {};
    // The buffer is one byte longer than the field and zeroed, so a name that fills the whole
    // field still ends properly.
    std::memcpy(cue, a.m_seName, sizeof(a.m_seName));
    const SoundId id = CriLib::CSound::GetSoundId(cue);
    if (id >= 0) {
        PlaySe(id, hit);
    }
    // Only the cast the camera follows causes a shake, with separate strengths for dealing and
    // taking a hit. The data is in hundredths: 50 asks for 0.5.
    if (ICastCamera* camera = GetCastCamera()) {
        if (owner != nullptr && owner->m_iObjType == OBJ_TYPE_PLAYER && camera->GetFollowedCast() == owner) {
            camera->RequestShake(a.m_ownerShake * 0.01f, 16.0f);
        }
        if (m_iObjType == OBJ_TYPE_PLAYER && camera->GetFollowedCast() == this) {
            camera->RequestShake(a.m_targetShake * 0.01f, 16.0f);
        }
    }
    if (owner != nullptr) {
        owner->AcceptHit(hit, this, wasAlive);
        // The owner is credited with the attack's raw damage, before defence and the non-lethal
        // limit, cut to a whole number. Half the heat gain is cut the same way, so 5 gives 2.
        owner->AddDamageDealt(static_cast<std::int32_t>(a.m_damage));
        owner->AddAttackGain(static_cast<std::int32_t>(static_cast<float>(a.m_heatGain[0]) * 0.5f));
    }
}

// Replaces the push in channel 2 rather than adding to it; UpdateSpecial wears it down with the
// given damping.
void CActCast::SetPushVelocity(const Vector4& v, float damping) {
    m_vVel[2] = v;
    m_fPushDamp = damping;
}

bool CActCast::IsCameraTarget() const {
    const ICastCamera* camera = GetCastCamera();
    return camera != nullptr && camera->GetFollowedCast() == this;
}

// Ignored unless the camera follows this cast, so callers can ask for both sides of a hit and only
// the followed one starts the stop.
void CActCast::RequestHitStop(float duration, float scale) {
    CHitStopCtrl* stop = CHitStopCtrl::GetRegistered();
    if (stop != nullptr && IsCameraTarget()) {
        stop->Start(duration, scale);
    }
}

// A coarse filter on one number per cast. Cells (3, 0, 0) and (0, 0, 3) both have level 3, so true
// does not prove that two casts are close and a real shape test must follow.
bool CActCast::IsNearLevel(const ActCell& cell, float range) const {
    return std::abs(cell.level - m_Cell.level) <= static_cast<std::int32_t>(range / kCellSize);
}

// Runs on the attacker for each target its attack strikes.
void CActCast::AcceptHit(CAtkHitObj* hit, CActCast*, bool) {
    const bool isNew = IsNewAttack(hit);
    const AtkHitParam& a = hit->GetParam();
    if (IsCountedAttack(static_cast<std::int32_t>(a.m_hitKind))) {
        // Added for every target, not just the first, so three targets at strength 4 give 12,
        // which ApplyCameraEffect later turns into an impact of 1.12.
        m_iHitPower += HitPowerOf(a.m_knockBack);
    }
    // A known id is not recorded again, so one attack with many targets does not fill the ring.
    if (isNew) {
        m_AtkRing.Record(hit->GetCastId());
    }
}

bool CActCast::IsNewAttack(const CAtkHitObj* hit) const {
    return !m_AtkRing.Contains(hit->GetCastId());
}

void CActCast::SetTouchData(const CPolyTouch* a, const CPolyTouch* b, const CPolyTouch* c) {
    m_TouchChk.SetData1(a);
    m_TouchChk.SetData2(b);
    m_TouchChk.SetData3(c);
}

void CActCast::UseVirtualField(const CVirtualFieldTouch* field) {
    m_TouchChk.UseVirtualField(field);
}

void CActCast::UseObstacles(const CVirtualFieldTouch* field) {
    m_TouchChk.UseObstacles(field);
}

// Removes the three polygon sources before switching, so the virtual field is not tested together
// with old data.
void CActCast::SetTouchDataAlt(const CVirtualFieldTouch* field) {
    SetTouchData(nullptr, nullptr, nullptr);
    UseVirtualField(field);
}

// A null field keeps the obstacles already set rather than removing them.
void CActCast::SetTouchDataCommon(const CVirtualFieldTouch* field) {
    if (field != nullptr) {
        UseObstacles(field);
    }
}

// The qualified calls go to this class's own getter and setter even if a derived class overrides
// them. Only the upper limit is applied here, so a large negative amount is passed on below zero.
void CActCast::AddVitality(float v) {
    // Only the owner's job changes it; the store is whole for the readers of other jobs.
    CActCast::SetVitality(std::min(CActCast::GetVitality() + v, m_fMaxVitality));
}

void CActCast::Vanish() {
    if (CEffectCtrl* effects = CEffectCtrl::GetActive()) {
        EffectRequest request;
        InitEffectParam(&request, 0);
        std::strncpy(request.name, "com_doron00", sizeof(request.name) - 1);
        Vector4 centre;
        GetCenterPos(&centre);
        request.position[0] = centre.x;
        request.position[1] = centre.y;
        request.position[2] = centre.z;
        request.scale[0] = request.scale[1] = request.scale[2] = 0.8f;
        effects->RequestEffect(request);
    }
    // Happens with or without an effect controller, so a missing effect does not keep the cast
    // active.
    m_bActive = 0;
}

void CActCast::ClearVelocityAll() {
    ClearVelocity0();
    ClearVelocity1();
    ClearVelocity2();
    ClearVelocity3();
}

void CActCast::SetHitSphere(float radius) {
    m_bSmallShape = ::SetHitSphere(m_HitShape, radius) ? 1 : 0;
}

// The current position goes along because a capsule's ends are kept in world space; SetPos
// refreshes them afterwards.
void CActCast::SetHitCapsule(float radius, const Vector4& offsetA, const Vector4& offsetB) {
    m_bSmallShape = ::SetHitCapsule(m_HitShape, radius, offsetA, offsetB, m_vPos) ? 1 : 0;
}

void CActCast::SetHitCylinder(float radius, float height, float angle) {
    m_bSmallShape = ::SetHitCylinder(m_HitShape, radius, height, angle, m_fHeight) ? 1 : 0;
}

void CActCast::SetHitBox(const Vector4& halfExtents) {
    m_bSmallShape = ::SetHitBox(m_HitShape, halfExtents) ? 1 : 0;
}

void CActCast::SetHitRotBox(const Vector4& halfExtents) {
    m_bSmallShape = ::SetHitRotBox(m_HitShape, halfExtents) ? 1 : 0;
}

void CActCast::SetHitShape(const ActHitShapeDesc& desc) {
    // Starts from the present flag, so it survives if the call does not write one.
    bool small = m_bSmallShape != 0;
    ::SetHitShape(m_HitShape, desc, m_vPos, m_fHeight, &small);
    m_bSmallShape = small ? 1 : 0;
}

std::int32_t CActCast::CountHitParts() const {
    ActShapeCast view;
    FillShapeView(&view);
    return ::CountHitParts(view);
}

Vector4* CActCast::GetHitPartPos(Vector4* out, std::int32_t hitPart) const {
    ActShapeCast view;
    FillShapeView(&view);
    *out = ::GetHitPartPos(view, hitPart);
    return out;
}

bool CActCast::IsHitPartValid(std::int32_t hitPart) const {
    ActShapeCast view;
    FillShapeView(&view);
    return ::IsHitPartValid(view, hitPart);
}

// Refreshes the hit parts from the model's joints, and does nothing for casts that do not use
// them.
void CActCast::UpdateHitParts() {
    if (m_bUseHitParts == 0) {
        return;
    }
    for (int i = 0; i < kActHitPartCount; ++i) {
        ActHitPart& record = m_HitParts[i];
        Matrix44 m;
        m_fHitPartScale[i] = 1.0f;
        if (record.scaleJoint >= 0) {
            GetJointScaleMatrix(&m, record.part, record.scaleJoint);
            // The length of the matrix's third row is the joint's scale along that axis: a row of
            // (0, 0, 2) gives 2. Parts without a scale joint keep the 1.0 set above.
            m_fHitPartScale[i] =
                std::sqrt(m.m[2][0] * m.m[2][0] + m.m[2][1] * m.m[2][1] + m.m[2][2] * m.m[2][2]);
        }
        // A part without a first joint keeps the position stored in its record.
        if (record.jointA < 0) {
            continue;
        }
        // A record naming a part or joint the model does not have keeps its position.
        if (!IsPartsCreated(record.part) || record.jointA >= GetPartsJointNum(record.part) ||
            record.jointB >= GetPartsJointNum(record.part)) {
            continue;
        }
        // The translation is copied out at once, because the second joint's lookup below reuses
        // the same matrix.
        const Vector4 a = TranslationOf(*GetJointMatrix(&m, record.part, record.jointA, true));
        Vector4 p = a;
        if (record.jointB >= 0) {
            const Vector4 b = TranslationOf(*GetJointMatrix(&m, record.part, record.jointB, true));
            // Blend moves the point from joint A towards joint B: 0.25 between heights 1.0 and 2.0
            // gives 1.25. Without a second joint the part sits on A.
            p = AddScaled(a, Sub3(b, a), record.blend);
        }
        p.w = 1.0f;
        record.position = p;
    }
}

bool CActCast::IsHitPartSelectable(std::int32_t hitPart) const {
    return ::IsHitPartSelectable(m_HitParts, hitPart);
}

void CActCast::SetCurHitPart(std::int32_t hitPart) {
    ::SetCurHitPart(m_HitParts, hitPart, m_iCurHitPart);
}

Vector4* CActCast::GetNextPos(Vector4* out) const {
    *out = m_vNextPos;
    return out;
}

// -1 asks for the currently selected part. If the shape is not a sphere, hit parts are off, or the
// part is out of range or unused, the centre is returned, so callers get a usable point in each
// case.
Vector4* CActCast::GetHitPos(Vector4* out, std::int32_t hitPart) const {
    const std::int32_t index = hitPart == -1 ? m_iCurHitPart : hitPart;
    if (m_HitShape.kind == HIT_SHAPE_SPHERE && m_bUseHitParts != 0 && index >= 0 &&
        index < kActHitPartCount && m_HitParts[index].inUse != 0) {
        *out = m_HitParts[index].position;
        return out;
    }
    return GetCenterPos(out);
}

Vector4* CActCast::GetTopPos(Vector4* out) const {
    *out = m_vPos;
    out->y += m_fHeight;
    return out;
}

float CActCast::GetVitalityPercent() const {
    const float max = GetMaxVitality();
    return max != 0.0f ? GetVitality() * 100.0f / max : 0.0f;
}

Vector4* CActCast::GetMoveStart(Vector4* out) const {
    *out = m_vMoveStart;
    return out;
}

Vector4* CActCast::GetOwnerVec3(Vector4* out) const {
    *out = m_vOwnerVec3;
    return out;
}

namespace {

// `p` dropped onto the active field's floor below it; `p` itself without a field or a floor.
Vector4 DropOntoField(const Vector4& p) {
    const ICastField* field = GetCastField();
    if (field == nullptr || field->GetTouch() == nullptr) {
        return p;
    }
    TouchHit hit;
    // The end of the probe lies below p for every height: 5 goes down to -40, 1 to 0, and -5 to
    // -60.
    const Vector4 down{p.x, -10.0f * std::fabs(p.y - 1.0f), p.z, p.w};
    if (field->CheckLineHit(p, down, &hit, 0x7FFFFFFFu, false)) {
        return {hit.point.x, hit.point.y, hit.point.z, 1.0f};
    }
    return p;
}

} // namespace

// Probes the field on each call and stores nothing, so the answer follows the field active at that
// moment.
Vector4* CActCast::GetDropGround(Vector4* out) const {
    *out = DropOntoField(m_vDropPoint);
    return out;
}

Vector4* CActCast::GetHomePos(Vector4* out) const {
    *out = DropOntoField(m_vHomePos);
    return out;
}

// Gives 1 at or above high, 0 at or below low and a straight blend between them: 80 and 30 with 55
// percent left gives 0.25 / 0.5 = 0.5.
float CActCast::GetVitalityBlend(std::int32_t high, std::int32_t low) const {
    const float max = GetMaxVitality();
    const float r = max != 0.0f ? GetVitality() / max : 0.0f;
    const float h = static_cast<float>(high) / 100.0f;
    const float l = static_cast<float>(low) / 100.0f;
    // With high equal to low, this test and the next one cover every ratio, so the division below
    // is not reached with a zero range.
    if (r >= h) {
        return 1.0f;
    }
    if (r <= l) {
        return 0.0f;
    }
    return (r - l) / (h - l);
}

// The lower bound is excluded and the upper one included, so neighbouring bands such as 100 to 50
// and 50 to 0 do not overlap. An empty cast is outside a band whose low is 0.
bool CActCast::IsVitalityBetween(std::int32_t high, std::int32_t low) const {
    const float max = GetMaxVitality();
    const float r = max != 0.0f ? GetVitality() / max : 0.0f;
    return static_cast<float>(low) / 100.0f < r && r <= static_cast<float>(high) / 100.0f;
}

void CActCast::SetOwnerVec0(const Vector4& v) {
    m_vOwnerVec[0] = {v.x, v.y, v.z, 1.0f};
}

// Keeps the stored w, unlike the setters for vectors 0 and 2, which write 1.
void CActCast::SetOwnerVec1(const Vector4& v) {
    m_vOwnerVec[1] = {v.x, v.y, v.z, m_vOwnerVec[1].w};
}

void CActCast::SetOwnerVec2(const Vector4& v) {
    m_vOwnerVec[2] = {v.x, v.y, v.z, 1.0f};
}

Vector4* CActCast::GetOwnerVec0(Vector4* out) const {
    *out = m_vOwnerVec[0];
    return out;
}

Vector4* CActCast::GetOwnerVec1(Vector4* out) const {
    *out = m_vOwnerVec[1];
    return out;
}

Vector4* CActCast::GetOwnerVec2(Vector4* out) const {
    *out = m_vOwnerVec[2];
    return out;
}

// Entering either grounded state empties channels 0 and 1, which ends the fall. Pushes and
// knock-back stay, so a cast can slide on after landing.
void CActCast::SetGroundState(std::int32_t state) {
    if (state == m_iGroundState) {
        return;
    }
    if (state == kGroundStand || state == kGroundSecond) {
        ClearVelocity0();
        ClearVelocity1();
    }
    m_iGroundState = state;
}

// Turns the hit power gathered by AcceptHit into a camera impact. Power is cleared on every path,
// so hits are not counted again in the next frame.
void CActCast::ApplyCameraEffect() {
    ICastCamera* camera = GetCastCamera();
    if (m_iObjType < OBJ_TYPE_PLAYER || m_iObjType > OBJ_TYPE_CHARA4 || camera == nullptr ||
        camera->GetFollowedCast() != this) {
        m_iHitPower = 0;
        return;
    }
    if (m_iHitPower > 0) {
        // Power 18 gives 1.18, and 100 or more is held at 2.0. The strongest value is kept in
        // m_fImpact while a hit stop delays it.
        const float v = std::min(static_cast<float>(m_iHitPower) / 100.0f + 1.0f, 2.0f);
        m_fImpact = std::max(m_fImpact, v);
    }
    const CHitStopCtrl* stop = CHitStopCtrl::GetRegistered();
    if (stop != nullptr && stop->IsActive()) {
        // The impact waits for the stop to end.
        m_iHitPower = 0;
        return;
    }
    if (m_fImpact > 0.0f) {
        // Reached once no stop is active; the impact is then cleared so that it starts a single
        // time.
        camera->StartCastImpact(m_fImpact);
    }
    m_iHitPower = 0;
    m_fImpact = 0.0f;
}

// A cast below the fall floor is put 2 units above its last safe position, going through SetPos so
// that plan, cell and capsule move along. This runs before the frame's move is planned, which
// therefore starts from the restored place.
void CActCast::UpdateFallRecovery() {
    if (m_vPos.y < kFallFloor) {
        SetPos({m_vSafePos.x, m_vSafePos.y + 2.0f, m_vSafePos.z, m_vSafePos.w});
    }
    if (IsMoveState(kGroundStand)) {
        m_vSafePos = m_vPos;
    }
}

// Repeats the clearing in every frame, since SetGroundState clears only when the state changes.
void CActCast::StopOnGround() {
    if (m_iGroundState == kGroundStand || m_iGroundState == kGroundSecond) {
        ClearVelocity0();
        ClearVelocity1();
    }
}

void CActCast::UpdateGround() {
    ApplyGravity(m_vVel[1], m_fFrameTime);
}

void CActCast::UpdateSpecial() {
    DampChannel(m_vVel[3], m_fKnockDamp, m_fFrameTime);
    DampChannel(m_vVel[2], m_fPushDamp, m_fFrameTime);
    if (training::IsAnySwitch()) {
        OnTrainingStep(1, true);
    }
}

// Sums all four channels and scales by the clamped frame time, so a long step cannot move the cast
// further than kFrameTimeMax allows.
Vector4* CActCast::GetFrameMove(Vector4* out) const {
    Vector4 sum = Add3(Add3(m_vVel[0], m_vVel[1]), Add3(m_vVel[2], m_vVel[3]));
    *out = Scale3(sum, m_fFrameTime);
    return out;
}

// The height is taken at the middle of the body. The level adds up the three cell distances from
// the origin: cells 3, -2 and 1 give 6.
void CActCast::UpdateCell(const Vector4& p) {
    m_Cell.x = CellOf(p.x);
    m_Cell.y = CellOf(p.y + m_fHeight * 0.5f);
    m_Cell.z = CellOf(p.z);
    m_Cell.level = std::abs(m_Cell.x) + std::abs(m_Cell.y) + std::abs(m_Cell.z);
}

// Needs both: no immunity to the attack, and an id not yet in the ring of hits taken.
bool CActCast::IsNewHit(const CAtkHitObj* hit) const {
    return !IsHitImmune(hit) && !m_HitRing.Contains(hit->GetCastId());
}

void CActCast::RecordHit(const CAtkHitObj* hit) {
    m_HitRing.Record(hit->GetCastId());
}

// Plays at the cast's own position, not at the contact point.
void CActCast::PlaySe(SoundId id, const CAtkHitObj*) {
    const CriLib::SoundVector position{m_vPos.x, m_vPos.y, m_vPos.z};
    const CriLib::SoundVector still{0.0f, 0.0f, 0.0f};
    CriLib::CSound::Play3D(id, &position, &still, 0, 1.0f, 1, 0, 0, 0);
}

bool CActCast::PlayHitEffect(const CAtkHitObj* hit) {
    if (hit == nullptr) {
        return false;
    }
    return PlayEffectInView(hit->GetParam().m_effectId, hit->GetTouchedHitPart());
}

// Returns true only if the effect controller accepted the request; without a current camera view
// nothing is requested.
bool CActCast::PlayEffectInView(EffectId id, std::int32_t hitPart) {
    Vector4 point, eye, target;
    GetHitPos(&point, hitPart);
    if (!CurrentView(&eye, &target)) {
        return false;
    }
    // Drops effects within 1 unit of the eye or more than about 45 degrees off the view axis.
    if (LengthSq3(Sub3(point, eye)) <= 1.0f || !IsAhead(eye, point, target, 0.7f)) {
        return false;
    }
    CEffectCtrl* effects = CEffectCtrl::GetActive();
    if (effects == nullptr) {
        return false;
    }
    EffectRequest request;
    InitEffectParam(&request, 0);
    request.id = id;
    request.position[0] = point.x;
    request.position[1] = point.y;
    request.position[2] = point.z;
    request.scale[0] = request.scale[1] = request.scale[2] = GetHitEffectScale();
    return effects->RequestEffect(request);
}

// Tests on copies of both casts. Each push is the difference between the copy's planned position
// and the cast's own: 2.3 against 2.0 adds 0.3. An untouched copy adds zero.
bool CActCast::CheckShapeHit(CActCast& a, CActCast& b, Vector4& contact, std::int32_t* hitPart) {
    ActShapeCast va, vb;
    a.FillShapeView(&va);
    b.FillShapeView(&vb);
    const bool hit = ::CheckShapeHit(va, vb, contact, hitPart);
    // The pushes come back as moves of the targets, which also move the cells.
    a.AddNextPos(Sub3(va.nextPos, a.m_vNextPos));
    b.AddNextPos(Sub3(vb.nextPos, b.m_vNextPos));
    return hit;
}
