/*
 * Recolours the frame through a table image picked from a pack. The update side changes one
 * selection, Sync copies it, and Draw works from the copy alone, so a new table shows only after
 * the next Sync. Draw checks the table before it touches the post-effect buffers and otherwise
 * leaves the image as it is.
 */
#include "GameRender/ColorGrading.h"

#include "Source_Dx11/Graphic/PsTextureCache.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "platform/os/DebugLog.h"

void CColorGrading::Reset() {
    // Both selections fall back to table -1, so Draw stops at once without waiting for a Sync.
    // Forgetting the reported table lets the same failure be logged again.
    m_Selection = Selection{};
    m_Draw = Selection{};
    m_ReportedTable = -1;
    m_ReportedPack = nullptr;
}

void CColorGrading::Release() {
    ReleasePassConstantBuffer(m_Constants);
    Reset();
}

std::int32_t CColorGrading::CreateConstantBuffer() {
    // Has to run before a Draw that grades, which uploads into this buffer.
    return CreatePassConstantBuffer(m_Constants, 4);
}

// The pack stays and the number is not checked here; Draw refuses a bad one. Clearing the previous
// table and the rate together ends any blend.
void CColorGrading::SetTable(std::int32_t table) {
    m_Selection.m_CurrentTable = table;
    m_Selection.m_PreviousTable = -1;
    m_Selection.m_FurtherTables[0] = -1;
    m_Selection.m_FurtherTables[1] = -1;
    m_Selection.m_BlendRate = 0.0f;
}

std::int32_t CColorGrading::GetTable(std::int32_t* out) const {
    if (out != nullptr) {
        *out = m_Selection.m_CurrentTable;
    }
    return m_Selection.m_CurrentTable;
}

bool CColorGrading::IsTableUsable(Vyxlib::CTextureBase* pack, std::int32_t table, bool log) {
    if (pack == nullptr) {
        if (log) {
            platform::os::DebugPrint("colour grading: no table pack for table %d\n", table);
        }
        return false;
    }
    // The range is tested before GetImage, so a negative or too large number counts as a missing
    // image.
    const Vyxlib::sTextureImage* image =
        table >= 0 && table < pack->GetImageCount() ? pack->GetImage(table) : nullptr;
    if (image == nullptr) {
        if (log) {
            platform::os::DebugPrint("colour grading: table %d is not in the pack (%d tables)\n", table,
                                     pack->GetImageCount());
        }
        return false;
    }
    // The pass fetches texels by table position, so a smaller image would be read past its edge.
    if (image->m_View == nullptr || image->m_Width != kTableWidth || image->m_Height != kTableHeight) {
        if (log) {
            platform::os::DebugPrint("colour grading: table %d is %ux%u, not %ux%u\n", table, image->m_Width,
                                     image->m_Height, kTableWidth, kTableHeight);
        }
        return false;
    }
    return true;
}

void CColorGrading::Draw(Vyxlib::sTextureImage* source, Vyxlib::CRenderDevice* device) {
    const Selection& use = m_Draw;
    if (use.m_CurrentTable == -1) {
        return;
    }
    // A table the pack lacks (or no pack) would sample nothing and blacken the frame: the image is left
    // ungraded instead, and said once per table.
    const bool reported = use.m_CurrentTable == m_ReportedTable && use.m_Pack == m_ReportedPack;
    if (!IsTableUsable(use.m_Pack, use.m_CurrentTable, !reported)) {
        m_ReportedTable = use.m_CurrentTable;
        m_ReportedPack = use.m_Pack;
        return;
    }
    // A usable table ends the silence: if it fails again later, that is logged once more.
    m_ReportedTable = -1;
    ApplySampler(0, *device);
    ApplySampler(1, *device);
    // The refusals all come before this call, so an ungraded frame does not switch buffers.
    BeginNextPostEffectBuffer(device->GetContext());
    Vyxlib::SetPsTexture(0, source);
    Vyxlib::CommitPsTextures(device);
    use.m_Pack->Bind(use.m_CurrentTable, 1, device);
    // Checked without logging; an unusable previous table is left unbound and the pass still runs.
    if (use.m_PreviousTable != -1 && IsTableUsable(use.m_Pack, use.m_PreviousTable, false)) {
        use.m_Pack->Bind(use.m_PreviousTable, 2, device);
    }
    // The rate is padded to 16 bytes, the size of one shader constant register.
    const float constants[4] = {use.m_BlendRate, 0.0f, 0.0f, 0.0f};
    UploadPassConstantBuffer(m_Constants, 0, constants, *device);
    DrawPostPass(nullptr, MakeShaderTag("CLG0"), true, device);
    ReapplyRenderTargets();
}
