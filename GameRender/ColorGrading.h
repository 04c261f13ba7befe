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

    CColorGrading() = default;
    ~CColorGrading() override = default;
    CColorGrading(const CColorGrading&) = delete;
    CColorGrading& operator=(const CColorGrading&) = delete;

    // The pass is drawn by Draw(source), called directly.
    void Draw() override {}

    void Reset();
    void Release();
    // 0 on success.
    std::int32_t CreateConstantBuffer();
    void SetTable(std::int32_t table);
    std::int32_t GetTable(std::int32_t* out = nullptr) const;
    void SetPack(Vyxlib::CTextureBase* pack) { m_Pack = pack; }
    Vyxlib::CTextureBase* GetPack() const { return m_Pack; }
    float GetBlendRate() const { return m_BlendRate; }
    std::int32_t GetPreviousTable() const { return m_PreviousTable; }

    // Grades `source` (the current post-effect buffer's image) into the other buffer and flips.
    void Draw(Vyxlib::sTextureImage* source, Vyxlib::CRenderDevice* device);

private:
    PassConstantBuffer m_Constants;
    Vyxlib::CTextureBase* m_Pack = nullptr;
    std::int32_t m_CurrentTable = -1;
    std::int32_t m_PreviousTable = -1;
    std::int32_t m_FurtherTables[2] = {-1, -1};
    float m_BlendRate = 0.0f;
};
