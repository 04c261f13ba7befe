#pragma once
// Colour grading: the finished image recoloured through a lookup table, one image of the resident
// table pack, chosen by number (-1 = off). Drawn first inside the action effect's step of the chain.
//
// The table pack is a texture pack whose images are the tables. A table is a 16 x 16 x 16 colour
// cube stored as one 256 x 16 RGBA8 image: the blue step picks a 16-texel wide slice left to right,
// red runs across the slice and green down its rows; texel (16 b + r, g) is the graded colour of
// input (r, g, b) / 15. CLG0 filters between neighbouring slices. tools/datakit writes such packs.

#include "GameRender/PostPass.h"
#include "Source_Dx11/Graphic/PostEffect.h"

#include <cstdint>

namespace Vyxlib {
class CRenderDevice;
class CTextureBase;
struct sTextureImage;
} // namespace Vyxlib

class CColorGrading : public Vyxlib::IAppendPostEffect {
public:
    static constexpr std::uint32_t kTableSize = 16;
    // A table image: the 16 blue slices side by side.
    static constexpr std::uint32_t kTableWidth = kTableSize * kTableSize;
    static constexpr std::uint32_t kTableHeight = kTableSize;

    // The pack and the table numbers; the update side writes one copy, the render worker draws from
    // the other, taken in the sync walk.
    struct Selection {
        Vyxlib::CTextureBase* m_Pack = nullptr;
        std::int32_t m_CurrentTable = -1;  // an image of the pack; -1 = grading off
        std::int32_t m_PreviousTable = -1; // -1 = none
        std::int32_t m_FurtherTables[2] = {-1, -1};
        float m_BlendRate = 0.0f;
    };

    CColorGrading() = default;
    ~CColorGrading() override = default;
    CColorGrading(const CColorGrading&) = delete;
    CColorGrading& operator=(const CColorGrading&) = delete;

    // The pass is drawn by Draw(source), called directly.
    void Draw() override {}

    // Both copies cleared; the main thread, while no frame runs.
    void Reset();
    void Release();
    // 0 on success.
    std::int32_t CreateConstantBuffer();
    // Update side.
    void SetTable(std::int32_t table);
    std::int32_t GetTable(std::int32_t* out = nullptr) const;
    void SetPack(Vyxlib::CTextureBase* pack) { m_Selection.m_Pack = pack; }
    Vyxlib::CTextureBase* GetPack() const { return m_Selection.m_Pack; }
    float GetBlendRate() const { return m_Selection.m_BlendRate; }
    std::int32_t GetPreviousTable() const { return m_Selection.m_PreviousTable; }
    // Main thread, in the sync walk.
    void Sync() { m_Draw = m_Selection; }
    const Selection& GetDrawSelection() const { return m_Draw; }

    // True when image `table` of the pack has the table's shape; with `log`, a failure writes a
    // debug-log line.
    static bool IsTableUsable(Vyxlib::CTextureBase* pack, std::int32_t table, bool log = true);

    // Render worker: grades `source` (the current post-effect buffer's image) into the other buffer
    // and flips.
    void Draw(Vyxlib::sTextureImage* source, Vyxlib::CRenderDevice* device);

private:
    PassConstantBuffer m_Constants;
    Selection m_Selection;
    Selection m_Draw;
    // The draw side's last refused table, so a bad table is logged once, not every frame.
    std::int32_t m_ReportedTable = -1;
    Vyxlib::CTextureBase* m_ReportedPack = nullptr;
};
