#pragma once
// The scene's camera control: embeds the game cameras, keeps one current, switches on request in the
// sync walk, and forwards shakes, impacts and blends to the current camera. One control is active at a
// time (published by Init) for the casts, effects and menus to reach the current camera. The action
// casts' own impact state (m_fImpact..) lives here too. Requests, Update and shakes run on the update
// side (the requests from several characters' jobs at once, under one lock); ApplyRequest and Flip in
// the sync walk while both workers wait.

#include "Game/Camera/ActCamera.h"
#include "Game/Camera/BackCamera.h"
#include "Game/Camera/CameraTargetServices.h"
#include "Game/Camera/HorizontalCamera.h"
#include "Game/Camera/LockOnCamera.h"
#include "Game/Camera/QuickDemoCamera.h"
#include "Game/Camera/StreamCamera.h"
#include "Game/Obj/ActCast/CastCamera.h"
#include "Source_Dx11/System/Matrix44.h"
#include "Source_Dx11/System/Vector4.h"

#include <cstddef>
#include <cstdint>
#include <mutex>

class CActCast;
class CActCastThreadCtrl;
class CCast;
class CEnemyCtrl;
namespace Vyxlib {
class CCamera;
class CKaz;
} // namespace Vyxlib

// The number of a camera within the control; 2 names none.
enum CAMERA_KIND : std::uint32_t {
    CAMERA_KIND_BACK = 0,
    CAMERA_KIND_LOCKON = 1,
    CAMERA_KIND_STREAM = 3,
    CAMERA_KIND_QUICKDEMO = 4,
    CAMERA_KIND_HORIZONTAL = 5,
};

// The boss whose lock-on reaches any distance.
inline constexpr std::int32_t kCameraUnlimitedChara = 95;

class CCameraCtrl : public ICastCamera {
public:
    // Becomes the active control, header fields cleared, the five cameras initialised; the back camera
    // is current.
    void Init();
    // Exits the five cameras; clears the active pointer when it is this control.
    void Exit();
    static CCameraCtrl* GetActive();

    // The back, lock-on and horizontal cameras follow `cast`.
    void SetTarget(const CCast* cast);
    // A followed action cast also gives the searches its team and centre.
    void SetTarget(const CActCast* cast);
    void SetTarget(std::nullptr_t) { SetTarget(static_cast<const CCast*>(nullptr)); }
    // Borrows the stage's cast registry, whose searches of the frame give the lock-on candidates.
    void SetCastRegistry(CActCastThreadCtrl* registry) { m_pCastRegistry = registry; }
    // The scene's enemy controller (the cameras reach it through its global).
    void SetEnemyCtrl(CEnemyCtrl* enemies) { m_pEnemyCtrl = enemies; }
    // Nothing while a stream was requested (the scene drives the camera itself); else the switching
    // rules of the followed character's lock-on state and the horizontal partner, then the current
    // camera's Update. Returns false.
    bool Update(float dt);
    // Sync walk: performs a pending switch, then flips the current camera.
    void ApplyRequest();
    void Flip();
    void RequestDefaultCamera(bool keepView);
    void RequestStream(const Vyxlib::CKaz* kaz, bool syncMotion, bool trackCast);
    void RequestStreamNoTarget(const Vyxlib::CKaz* kaz, bool loop, bool reverse);
    void RequestStreamSimple(const Vyxlib::CKaz* kaz);
    // Not started (and the control stays on its camera) when the demo's motion cannot be played.
    void RequestQuickDemo(const QuickDemoParam& param);
    void RequestCamera(std::uint32_t kind, bool keepView);
    // Horizontal mode: the horizontal camera has a partner.
    bool IsHorizontalMode() const { return m_HorizontalCamera.GetPartner() != nullptr; }
    bool IsStreamCamera() const { return m_eRequest == CAMERA_KIND_STREAM; }
    bool IsStreamEnd() const { return m_eRequest != CAMERA_KIND_STREAM || m_StreamCamera.m_iPlaying == 0; }
    Vyxlib::CCamera* GetCamera(std::uint32_t* kind = nullptr) const;
    // The back camera, current or not (a production turns it before play).
    CBackCamera& GetBackCamera() { return m_BackCamera; }

    // Ignored while a stronger shake has run less than half of its time.
    void RequestShake(float strength, float time) override;
    void RequestShake2(float strength, float time);
    void SetImpact(std::int32_t mode, float value);
    void ReleaseImpact();
    void StartViewBlend(float frames);
    void StartViewOffset(std::uint32_t mode, const Vector4& offset, bool followYaw, bool followPitch,
                         float frames);
    void StartParamBlend(float value, float frames);
    void EndParamBlend(float frames);
    // Only while the play camera is requested.
    void RequestZoom(float value, float time, float back);

    // What the casts ask (ICastCamera): the followed cast, the current camera's view, their impact.
    const CCast* GetFollowedCast() const override { return m_pTarget; }
    bool GetCurrentView(Vector4* eye, Vector4* target) const override;
    void StartCastImpact(float strength) override;

    // Lock-on targets, update side. flag: types 2 and 3 do not count (the online mode). Null without
    // a camera or a candidate scoring above 0; *part gets the chosen hit part, -1 for the whole cast.
    CActCast* SearchTarget(bool flag, std::int32_t* part);
    CActCast* SearchNextTarget(std::int32_t charaId, std::int32_t* part);
    // The next candidate on screen to the right (or left) of `current`, wrapping round; `current` when
    // there is none on that side either. Null, *part untouched, with no candidate on screen.
    CActCast* SelectTarget(bool right, const CActCast* current, bool flag, std::int32_t* part);
    // Rotation that turns +z towards `to` from `from`; identity for points that (nearly) meet.
    static Matrix44* LookMatrix(Matrix44* out, const Vector4& from, const Vector4& to);

    // The crowd term of the follow distance around `around`: 1 alone, up to 1.3 among the live
    // characters not of the followed character's team (playable ones within 15 units weigh most).
    float CrowdFactor(const CCast& around) const;
    // How far a cast moved since the previous frame.
    static float FrameMove(const CCast& cast);

    std::uint32_t m_iState = 0;               // 1: a stream was requested and the scene drives it
    CActCamera* m_pRequestCamera = nullptr;   // the camera of the last switch; forwarding acts on it
    std::uint32_t m_eKind = CAMERA_KIND_BACK; // kind of the current camera
    std::uint32_t m_eRequest = CAMERA_KIND_BACK;
    std::uint8_t m_bKeepView = 0;
    std::uint8_t m_bReverse = 0; // the scene plays the stream with negative time

    const CCast* m_pTarget = nullptr;     // the followed cast
    Vyxlib::CCamera* m_pCamera = nullptr; // the current camera
    std::int32_t m_iMode = 0;             // non-zero: no impact is started
    float m_fImpact = 0.0f;               // impact strength the camera eases to
    float m_fImpactCur = 0.0f;            // its current strength
    float m_fImpactTime = 0.0f;
    float m_fImpactTime2 = 0.0f;
    CameraShake m_Shake;
    CameraShake m_Shake2;
    CStreamCamera m_StreamCamera;
    const CActCast* m_pTargetAct = nullptr; // m_pTarget when it is an action cast
    CActCastThreadCtrl* m_pCastRegistry = nullptr;
    CEnemyCtrl* m_pEnemyCtrl = nullptr;
    CBackCamera m_BackCamera;
    CLockOnCamera m_LockOnCamera;
    CQuickDemoCamera m_QuickDemoCamera;
    CHorizontalCamera m_HorizontalCamera;

private:
    // charaOnly >= 0: only characters of that id, flag off.
    CActCast* Search(bool flag, std::int32_t charaOnly, std::int32_t* part);
    CActCamera* CameraOf(std::uint32_t kind);
    void RequestShakeOn(CameraShake& record, bool busy, float strength, float time);
    // The followed character's lock-on target while it is in lock-on mode, else null.
    const CActCast* LockOnTargetOf() const;

    // Shakes, impacts, blends and zoom are asked for from the characters' update jobs at once.
    mutable std::mutex m_RequestLock;
};
