#pragma once
// A story field: the background model a story scene stands on, a cast of one part per model of the
// field's model pack. Parts named "_s" are sky parts that stay at the world origin; "_o" parts draw in
// pass 1, "_a" parts in pass 2 without a shadow; each part plays its own looping motion.

#include "Game/Obj/Cast/Cast.h"

#include <cstdint>

namespace Vyxlib {
class CCamera;
}

class CAdvField : public CCast {
public:
    static constexpr std::uint32_t kCreated = 0x1;
    static constexpr std::uint32_t kShown = 0x2;
    static constexpr std::uint32_t kCallbackDraw = 0x4;

    CAdvField() = default;
    ~CAdvField() override;
    const char* GetClassName() const override { return "CAdvField"; }
    std::int32_t ResetData() override;
    void Exit() override;
    void DrawParts(std::int32_t pass, const Vyxlib::CCamera* camera, const Vyxlib::CCamera* camera2,
                   const Vyxlib::CCamera* camera3) override;
    void UpdateMatrix() override;
    // Main thread, sync walk: hands the callback-draw switch to the draw side.
    void Sync() override;

    // Update worker: joins the current scene controller's list while created and shown.
    virtual void Regist();
    virtual void CreateAfterLoad(std::int32_t field, const Vyxlib::CCamera* camera);
    virtual void SetShow(bool show);
    virtual void SetCallbackDraw(bool on);
    virtual std::int32_t GetFieldNo() const { return m_fieldNo; }
    virtual std::uint64_t CalcSize() const;
    virtual bool BuildParts(void* buffer, std::uint64_t size);

    // The model file of field number `field`; -1 for none.
    static std::int32_t FieldFile(std::int32_t field);
    std::uint32_t GetFieldFlags() const { return m_flags; }
    std::int32_t GetSkyPart(std::int32_t slot) const { return slot >= 0 && slot < 3 ? m_sky[slot] : -1; }

private:
    void FreeBuffer();

    std::int32_t m_fileId = -1;
    std::int32_t m_sky[3] = {-1, -1, -1};
    void* m_buffer = nullptr;
    const Vyxlib::CCamera* m_camera = nullptr;
    std::int32_t m_fieldNo = -1;
    std::uint32_t m_flags = 0;
    // The draw side's copy of kCallbackDraw: the update worker changes m_flags while the last frame draws.
    bool m_drawCallback = false;
};
