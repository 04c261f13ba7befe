/*
 * Fills in the default look of a common message: white text with a black edge and a grey,
 * half-transparent shadow, and two answers in the same style whose labels come from the system
 * texts.
 */
#include "Game/Global/MsgLayoutParam.h"

#include "Source_Dx11/Graphic/Font/FontParam.h"
#include "Source_Dx11/Io/SystemText.h"

#include <cstdio>

namespace {

constexpr int kAnswerLabels[2] = {38, 41};

void SetColor(float out[4], float r, float g, float b, float a) {
    out[0] = r;
    out[1] = g;
    out[2] = b;
    out[3] = a;
}

} // namespace

CMsgLayoutParam::CMsgLayoutParam()
    : m_iKind(2), m_iChoice(2), m_bWindowFlag(1), m_bDim(1), m_iReserved(0), m_bTextEdge(1), m_bTextShadow(1),
      m_fDim(0.75f), m_Answer{} {
    SetColor(m_TextColor, 1.0f, 1.0f, 1.0f, 1.0f);
    // Edge and shadow colours go through SetEffectColor because of their red, blue, green, alpha
    // order; plain text colours keep the usual order.
    Vyxlib::SetEffectColor(m_TextEdgeColor, 0.0f, 0.0f, 0.0f, 1.0f);
    Vyxlib::SetEffectColor(m_TextShadowColor, 0.25f, 0.25f, 0.25f, 0.5f);
    for (int k = 0; k < 2; ++k) {
        MsgAnswerStyle& answer = m_Answer[k];
        std::snprintf(answer.m_Label, sizeof(answer.m_Label), "%s",
                      Vyxlib::GetSystemText(0, kAnswerLabels[k]));
        answer.m_iFontSlot = 0;
        SetColor(answer.m_Color, 1.0f, 1.0f, 1.0f, 1.0f);
        Vyxlib::SetEffectColor(answer.m_EdgeColor, 0.0f, 0.0f, 0.0f, 1.0f);
        Vyxlib::SetEffectColor(answer.m_ShadowColor, 0.25f, 0.25f, 0.25f, 0.5f);
        answer.m_bEdge = 1;
        answer.m_bShadow = 1;
        // The first answer yields 1, the second 0.
        answer.m_iValue = k == 0 ? 1 : 0;
    }
}
