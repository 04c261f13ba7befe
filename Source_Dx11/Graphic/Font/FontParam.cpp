/*
 * Fills and copies print blocks and holds the one process-wide language number, which
 * InitFontParam turns into a block's line space.
 */
#include "Source_Dx11/Graphic/Font/FontParam.h"

#include <atomic>

namespace {

// Written by the loading steps on the update worker, read by prints on the render worker.
std::atomic<std::int32_t> g_fontLanguage{0};

} // namespace

namespace Vyxlib {

void CFontParam::CopyFrom(const CFontParam& source) {
    *this = source;
    m_Matrix = kIdentityMatrix;
}

std::int32_t GetFontLanguage() {
    // Relaxed order is enough for a lone number; it does not make other data written by the
    // loading steps visible to the reader.
    return g_fontLanguage.load(std::memory_order_relaxed);
}

void SetFontLanguage(std::int32_t language) {
    g_fontLanguage.store(language, std::memory_order_relaxed);
}

float GetDefaultLineSpace() {
    return GetFontLanguage() == 0 ? -6.0f : 0.0f;
}

} // namespace Vyxlib

void InitFontParam(Vyxlib::CFontParam* param) {
    Vyxlib::CFontParam& p = *param;
    p.m_fX = p.m_fY = p.m_fZ = 0.0f;
    for (float& c : p.m_Color) {
        c = 1.0f;
    }
    p.m_fScaleX = p.m_fScaleY = 1.0f;
    Vyxlib::SetEffectColor(p.m_EdgeColor, 0.0f, 0.0f, 0.0f, 1.0f);
    Vyxlib::SetEffectColor(p.m_ShadowColor, 0.25f, 0.25f, 0.25f, 1.0f);
    Vyxlib::SetEffectColor(p.m_UnderlineColor, 0.0f, 0.0f, 0.0f, 1.0f);
    p.m_iAlignH = p.m_iAlignV = 0;
    p.m_fCharSpace = 0.0f;
    // Fixed at this moment: a block initialised in language 0 keeps -6.0 after SetFontLanguage(1)
    // until it is initialised again.
    p.m_fLineSpace = Vyxlib::GetDefaultLineSpace();
    p.m_bVertical = 0;
    p.m_bProportional = 1;
    p.m_bEdge = p.m_bShadow = p.m_bUnderline = 0;
    p.m_iFirstChar = p.m_iLastChar = 0;
    p.m_bWordWrap = 0;
    p.m_Matrix = kIdentityMatrix;
}
