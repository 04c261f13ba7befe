#pragma once
// Zone mode and group markers: while the player stands in a zone (a stage-wide area of type 45) and a
// common enemy of that zone is alive, the scene blends into the zone look; outside zone mode, the spots
// where a boss group of the area can appear inside a zone carry a looping marker effect. One step a
// frame of the scene's object update. Update worker only.

#include "Source_Dx11/System/Vector4.h"

#include <cstdint>

class CEventCtrl;
class CEnemyCtrl;
class CGamePostEffect;
class CGameActionScene;
class CPlacementData;
class CutinField;

inline constexpr std::uint32_t kSceneZoneLook = 0x800;
inline constexpr std::uint32_t kSceneZoneArmed = 0x1000;
inline constexpr std::int32_t kZoneMarkerNum = 30;
inline constexpr std::int32_t kZoneMax = 10;

// A counted zone enemy: a common enemy (70..94) of an AI brain in mode 2 with a sub-kind above 0.
struct ZoneEnemy {
    std::int32_t zone = 0;
};

// What the step reaches of the scene.
class IZoneStage {
public:
    virtual ~IZoneStage() = default;
    // The cut-in field exists and runs nothing.
    virtual bool IsCutinIdle() const = 0;
    // The local player's lock-on position; false without a local player.
    virtual bool GetPlayerLockOnPos(Vector4* out) const = 0;
    // The counted enemies not of the player's team, at most `max`; the count.
    virtual std::int32_t ListZoneEnemies(ZoneEnemy* out, std::int32_t max) const = 0;
    // The post effect blends into (or out of) the zone look over `frames`; out of it restores the stage's.
    virtual void BlendZoneLook(bool on, float frames) = 0;
    // A marker effect; its handle, -1 when none (192 live).
    virtual std::int32_t StartMarker(const Vector4& pos, const Vector4& rot) = 0;
    virtual void StopEffect(std::int32_t handle) = 0;
};

struct ZoneMarker {
    std::int32_t group = -1;
    Vector4 pos;
    Vector4 rot;
    std::int32_t effect = -1;
};

class CZoneMarkers {
public:
    // `flags`: the scene's flag word (bits 0x800 and 0x1000 are this step's).
    void Update(const CEventCtrl* events, const CPlacementData* placement, std::int32_t stageIndex,
                IZoneStage& stage, std::uint32_t* flags);
    // Every marker's effect stopped and the records cleared (a phase change).
    void Clear(IZoneStage& stage);
    const ZoneMarker& Get(std::int32_t i) const { return m_Markers[i]; }

private:
    void CollectMarkers(const CEventCtrl& events, const CPlacementData& placement, std::int32_t stageIndex);

    ZoneMarker m_Markers[kZoneMarkerNum];
};

// The action scene's side of the step: the cut-in field, the local player's lock-on point, the enemy
// controller's common enemies, the post effect and the effect controller.
struct ZoneLinkTargets {
    const CutinField* cutins = nullptr;
    const CEnemyCtrl* enemies = nullptr;
    CGamePostEffect* post = nullptr;
    // Puts the stage's own look back at once.
    CGameActionScene* scene = nullptr;
};

class CStageZoneLinks : public IZoneStage {
public:
    void Bind(const ZoneLinkTargets& targets) {
        m_to = targets;
        m_heldLook = false;
    }
    bool IsCutinIdle() const override;
    bool GetPlayerLockOnPos(Vector4* out) const override;
    std::int32_t ListZoneEnemies(ZoneEnemy* out, std::int32_t max) const override;
    void BlendZoneLook(bool on, float frames) override;
    std::int32_t StartMarker(const Vector4& pos, const Vector4& rot) override;
    void StopEffect(std::int32_t handle) override;

private:
    ZoneLinkTargets m_to;
    // The zone look put the post effect in fixed mode; leaving the look ends it.
    bool m_heldLook = false;
};
