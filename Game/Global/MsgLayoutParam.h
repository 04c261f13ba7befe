#pragma once
// How the common message window shows one message: its kind, the dimming behind it, the message
// text's colours and effects, and two answers with their labels and values. Built on the stack with
// the defaults, changed in a few fields and copied whole by the window. The edge and shadow colours are
// stored red, blue, green, alpha, as the print block stores its effect colours, so that the window can
// copy them field by field.

#include <cstddef>
#include <cstdint>

struct MsgAnswerStyle {
    char m_Label[32];
    std::int32_t m_iFontSlot;
    float m_Color[4];
    float m_EdgeColor[4];
    float m_ShadowColor[4];
    std::uint8_t m_bEdge;
    std::uint8_t m_bShadow;
    std::int32_t m_iValue;
};
static_assert(sizeof(MsgAnswerStyle) == 92);

class CMsgLayoutParam {
public:
    // The defaults; the labels are entries 38 and 41 of the first table of the system texts loaded now
    // (cut to 31 bytes).
    CMsgLayoutParam();

    std::int32_t m_iKind;
    std::int32_t m_iChoice;
    std::uint8_t m_bWindowFlag;
    std::uint8_t m_bDim;
    std::int32_t m_iReserved;
    float m_TextColor[4];
    float m_TextEdgeColor[4];
    float m_TextShadowColor[4];
    std::uint8_t m_bTextEdge;
    std::uint8_t m_bTextShadow;
    float m_fDim;
    MsgAnswerStyle m_Answer[2];
};
static_assert(sizeof(CMsgLayoutParam) == 256);
static_assert(offsetof(CMsgLayoutParam, m_fDim) == 68);
static_assert(offsetof(CMsgLayoutParam, m_Answer) == 72);
