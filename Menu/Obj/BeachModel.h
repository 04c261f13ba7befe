#pragma once
// The animated models of a school's room (two for schools 0 and 1): each a cast built from its own
// file, one part per model, which loops an idle stretch of its motion by a small frame script. The
// beach top menu creates them; the menu task updates, syncs, draws and places them with the room.

#include "Game/Obj/Cast/Cast.h"

#include <array>
#include <cstdint>

namespace Vyxlib {
class CKaz;
}

// The draw pass of a room part by its name: "_o" anywhere 1, else "_a" anywhere 2, else 0.
std::int32_t RoomPartPass(const char* name);
// Builds `cast` with one part per model of the loaded file `file` (textures from the pack of the same
// index, each part's motion of its own name started looped from frame 0). A file that is not built or
// holds no model leaves the cast empty (debug line). `blend` is the motion's blend frames.
bool CreateRoomCast(CCast& cast, std::int32_t file, float blend);

class BeachModel : public CCast {
public:
    static constexpr std::int32_t kFiles[4] = {9217, 9218, 9220, 9221};

    const char* GetClassName() const override { return "BeachModel"; }
    std::int32_t ResetData() override;
    void Create(std::int32_t kind);
    // Advances one frame and runs the kind's frame script.
    void UpdateScript();

    std::int32_t m_kind = -1;
    std::int32_t m_state = -1;
    const Vyxlib::CKaz* m_pCamMotion = nullptr;
};

class BeachModelSet {
public:
    static constexpr std::int32_t kModelCount = 8;

    void ResetAll();
    // Both run where nothing draws the models (the sync walk, or after the draws stopped).
    void ExitAll();
    void CreateForSchool(std::int32_t variant);
    void UpdateAll();
    void SyncAll();
    void DrawPass0All(const Vyxlib::CCamera* camera, const Vyxlib::CCamera* light);
    void DrawPass1All(const Vyxlib::CCamera* camera, const Vyxlib::CCamera* light);
    void PlaceAll(const Vector4& pos, const Vector4& rot, const Vector4& scale);
    void SetStateOfKind(std::int32_t kind, std::int32_t state);
    std::int32_t GetStateOfKind(std::int32_t kind) const;
    const Vyxlib::CKaz* GetCamMotionOfKind(std::int32_t kind) const;

    std::int32_t GetCount() const { return m_count; }
    BeachModel& Get(std::int32_t i) { return m_models[static_cast<std::size_t>(i)]; }

private:
    const BeachModel* FirstOfKind(std::int32_t kind) const;

    std::array<BeachModel, kModelCount> m_models;
    std::int32_t m_count = 0;
    // The models the draw passes walk: those created by the last sync walk. A model created on the
    // update worker is not drawn before its first sync.
    std::int32_t m_drawCount = 0;
};
