#include "GameRender/ColorGrading.h"

#include "Source_Dx11/Graphic/PsTextureCache.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "platform/os/DebugLog.h"

void CColorGrading::Reset() {
    m_Pack = nullptr;
    m_CurrentTable = -1;
    m_PreviousTable = -1;
    m_FurtherTables[0] = -1;
    m_FurtherTables[1] = -1;
    m_BlendRate = 0.0f;
}

void CColorGrading::Release() {
    ReleasePassConstantBuffer(m_Constants);
    Reset();
}

std::int32_t CColorGrading::CreateConstantBuffer() {
    return CreatePassConstantBuffer(m_Constants, 4);
}

void CColorGrading::SetTable(std::int32_t table) {
    m_CurrentTable = table;
    m_PreviousTable = -1;
    m_FurtherTables[0] = -1;
    m_FurtherTables[1] = -1;
    m_BlendRate = 0.0f;
}

std::int32_t CColorGrading::GetTable(std::int32_t* out) const {
    if (out != nullptr) {
        *out = m_CurrentTable;
    }
    return m_CurrentTable;
}

void CColorGrading::Draw(Vyxlib::sTextureImage* source, Vyxlib::CRenderDevice* device) {
    if (m_CurrentTable == -1) {
        return;
    }
    // A table the pack does not hold (or no pack) would sample nothing and blacken the frame: the
    // image is left ungraded instead.
    if (m_Pack == nullptr || m_CurrentTable < 0 || m_CurrentTable >= m_Pack->GetImageCount()) {
        platform::os::DebugPrint("colour grading: table %d is not in the pack\n", m_CurrentTable);
        return;
    }
    ApplySampler(0, *device);
    ApplySampler(1, *device);
    BeginNextPostEffectBuffer(device->GetContext());
    Vyxlib::SetPsTexture(0, source);
    Vyxlib::CommitPsTextures(device);
    m_Pack->Bind(m_CurrentTable, 1, device);
    if (m_PreviousTable >= 0 && m_PreviousTable < m_Pack->GetImageCount()) {
        m_Pack->Bind(m_PreviousTable, 2, device);
    }
    const float constants[4] = {m_BlendRate, 0.0f, 0.0f, 0.0f};
    UploadPassConstantBuffer(m_Constants, 0, constants, *device);
    DrawPostPass(nullptr, MakeShaderTag("CLG0"), true, device);
    ReapplyRenderTargets();
}
