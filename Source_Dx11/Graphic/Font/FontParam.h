#pragma once
// The print block handed to every text print, and the font language that picks its default line
// space. The effect colours are stored red, blue, green, alpha (message windows copy them field by
// field); argument lists always pass red, green, blue, alpha.

#include "Source_Dx11/System/Matrix44.h"

#include <cstddef>
#include <cstdint>

namespace Vyxlib {

struct alignas(16) CFontParam {
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fZ = 0.0f;
    float m_Color[4] = {};
    float m_fScaleX = 0.0f;
    float m_fScaleY = 0.0f;
    float m_EdgeColor[4] = {};
    float m_ShadowColor[4] = {};
    float m_UnderlineColor[4] = {};
    std::int32_t m_iAlignH = 0; // 0 left, 1 right, 2 centre
    std::int32_t m_iAlignV = 0; // 0 top, 1 bottom, 2 centre
    float m_fCharSpace = 0.0f;
    float m_fLineSpace = 0.0f;
    std::uint8_t m_bVertical = 0;
    std::uint8_t m_bProportional = 0;
    std::uint8_t m_bEdge = 0;
    std::uint8_t m_bShadow = 0;
    std::uint8_t m_bUnderline = 0;
    float m_fWrapLeft = 0.0f;
    float m_fWrapRight = 0.0f;
    float m_fWrapTop = 0.0f;
    float m_fWrapBottom = 0.0f;
    std::int32_t m_iFirstChar = 0; // 1-based; 0 from the start
    std::int32_t m_iLastChar = 0;  // 1-based; 0 to the end
    std::uint8_t m_bWordWrap = 0;
    Matrix44 m_Matrix = kIdentityMatrix;

    // Every field but the matrix, which becomes identity.
    void CopyFrom(const CFontParam& source);
};
static_assert(sizeof(CFontParam) == 208);
static_assert(offsetof(CFontParam, m_EdgeColor) == 36);
static_assert(offsetof(CFontParam, m_iAlignH) == 84);
static_assert(offsetof(CFontParam, m_bVertical) == 100);
static_assert(offsetof(CFontParam, m_fWrapLeft) == 108);
static_assert(offsetof(CFontParam, m_bWordWrap) == 132);
static_assert(offsetof(CFontParam, m_Matrix) == 144);

// Stores red, green, blue, alpha into an effect colour (red, blue, green, alpha).
inline void SetEffectColor(float out[4], float r, float g, float b, float a) {
    out[0] = r;
    out[1] = b;
    out[2] = g;
    out[3] = a;
}

// The text colour itself is stored as given: red, green, blue, alpha.
inline void SetTextColor(float out[4], float r, float g, float b, float a) {
    out[0] = r;
    out[1] = g;
    out[2] = b;
    out[3] = a;
}

// 0 English, 1 French, 2 Korean, 3 and 4 Chinese, 5 Japanese.
std::int32_t GetFontLanguage();
void SetFontLanguage(std::int32_t language);
// -6.0 in English, else 0.
float GetDefaultLineSpace();

} // namespace Vyxlib

// The defaults of every field but the wrap box, which stays as it is.
void InitFontParam(Vyxlib::CFontParam* param);
