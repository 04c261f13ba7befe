#pragma once
// What the player character asks of the stage's cut-in field: whether it is idle or playing a kind,
// whether a cast takes part in a cut-in, and the starts, requests and removals. The cut-in field sets
// itself here while the stage runs; without one the player's cut-ins are dropped, nothing is queued.

#include <cstdint>

class CActCast;
class CActPlayable;
namespace Vyxlib {
class CKaz;
class CRuv;
} // namespace Vyxlib

class IPlayerCutinField {
public:
    virtual ~IPlayerCutinField() = default;
    // Not reserved, not playing and no kind queued.
    virtual bool IsIdle() const = 0;
    virtual bool IsPlaying(std::int32_t kind) const = 0;
    // Whether the cast takes part in a running cut-in of the kind (-1: of any kind).
    virtual bool IsCutinCast(const CActCast* cast, std::int32_t kind) const = 0;
    virtual void Reserve() = 0;
    virtual void ClearReservation() = 0;
    // Kind, caster, the local player, the partner casts, two flags and whether the stage stops.
    virtual void StartCutin(std::int32_t kind, CActPlayable* caster, CActPlayable* player, CActCast* const* partners,
                            std::int32_t partnerCount, bool flagA, bool flagB, bool stopStage) = 0;
    virtual void RequestCutin(std::int32_t kind, CActPlayable* caster) = 0;
    virtual void RemoveCast(const CActCast* cast) = 0;
    // Whether a running cut-in has the id.
    virtual bool IsCutinCastId(std::int32_t id) const = 0;
    // Entry `index` (0..114) of the cut-in motion table: its body and camera motions, null when not
    // loaded; and the start of its prop beside `chara` with the costume's damage.
    virtual const Vyxlib::CRuv* GetTableMotion(std::int32_t index) const = 0;
    virtual const Vyxlib::CKaz* GetTableCamera(std::int32_t index) const = 0;
    virtual void SetupTableCostume(std::int32_t index, CActCast* chara, std::int32_t damage) = 0;
};

void SetPlayerCutinField(IPlayerCutinField* field);
IPlayerCutinField* GetPlayerCutinField();
