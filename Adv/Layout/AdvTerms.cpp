#include "Adv/Layout/AdvTerms.h"

#include "Game/Global/GameCom.h"
#include "Game/Global/MsgLayoutParam.h"
#include "Source_Dx11/Graphic/Font/FontPrint.h"
#include "Source_Dx11/Graphic/Font/FontUTF8.h"
#include "Source_Dx11/Io/SystemText.h"
#include "Ui/CommonUiCtrl.h"

#include <cmath>

namespace {

// The read marks follow the unlock bits from here on.
constexpr std::int32_t kTermReadBit = 13269;
// Glossary texts are entries id + 50 of system text table 4.
constexpr std::int32_t kGlossaryTable = 4;
constexpr std::int32_t kGlossaryFirst = 50;

} // namespace

bool FindTermInText(Vyxlib::CFontUTF8* font, const char* text, const char* search, float x, float y,
                    float scale, std::int32_t align, float* outX, float* outY) {
    if (font == nullptr || !font->IsSetUp() || text == nullptr || search == nullptr) {
        return false;
    }
    Vyxlib::CFontParam block;
    InitFontParam(&block);
    block.m_fX = x;
    block.m_fY = y;
    block.m_fScaleX = block.m_fScaleY = scale;
    block.m_fLineSpace = 0.0f;
    block.m_iAlignH = align;
    block.m_bProportional = 0;
    Vyxlib::FontTextRects rects;
    font->FindTextRects(&rects, text, search, 1, block);
    if (rects.m_MatchCount == 0 || rects.m_SegmentCount[0] == 0) {
        return false;
    }
    // The search gives the first glyph's quad, already moved in by its trim; a print of the term alone
    // at that place would trim it again. The term laid out alone at 0 gives that trim back.
    Vyxlib::FontTextRects alone;
    block.m_fX = 0.0f;
    block.m_iAlignH = 0;
    font->FindTextRects(&alone, search, search, 1, block);
    const float trim = alone.m_MatchCount > 0 && alone.m_SegmentCount[0] > 0 ? alone.m_X[0] : 0.0f;
    *outX = rects.m_X[0] - trim;
    *outY = rects.m_Y[0];
    return true;
}

void RankTerms(const AdvTermPos* terms, std::int32_t count, std::uint32_t* order) {
    for (std::int32_t i = 0; i < count; ++i) {
        std::uint32_t rank = 0;
        for (std::int32_t j = 0; j < count; ++j) {
            const bool above = terms[j].y < terms[i].y - 0.1f;
            const bool left = std::fabs(terms[j].y - terms[i].y) <= 0.1f && terms[j].x < terms[i].x;
            rank += (j != i && (above || left)) ? 1 : 0;
        }
        order[rank] = static_cast<std::uint32_t>(i);
    }
}

void ShowGlossaryTerm(std::uint16_t id) {
    CMsgLayoutParam param;
    param.m_iChoice = 0;
    param.m_iReserved = 1;
    param.m_TextEdgeColor[0] = param.m_TextEdgeColor[1] = param.m_TextEdgeColor[2] = 0.0f;
    GetCommonUiCtrl().RequestMessage(param, Vyxlib::GetSystemText(kGlossaryTable, id + kGlossaryFirst));
    CGameCom::SetUnlock(kTermReadBit + id, true);
}

bool IsGlossaryTermRead(std::uint16_t id) {
    return CGameCom::IsUnlock(kTermReadBit + id);
}

void PrintGlossaryTerm(const char* text, float x, float y, float scale, bool read, bool selected,
                       const Vyxlib::CRenderDevice* device) {
    Vyxlib::CFontUTF8* font = Vyxlib::GetCurrentFont();
    if (font == nullptr || text == nullptr) {
        return;
    }
    Vyxlib::CFontParam block;
    InitFontParam(&block);
    block.m_fX = x;
    block.m_fY = y;
    block.m_fScaleX = block.m_fScaleY = scale;
    block.m_fLineSpace = 0.0f;
    // As the page and the window print their text, so that the term covers its own letters.
    block.m_bProportional = 0;
    block.m_Color[0] = read ? 0.0f : 1.0f;
    block.m_Color[1] = 1.0f;
    block.m_Color[2] = read ? 1.0f : 0.0f;
    block.m_Color[3] = 1.0f;
    if (selected) {
        block.m_bUnderline = 1;
        // Stored red, blue, green, alpha: the term's own colour.
        block.m_UnderlineColor[0] = block.m_Color[0];
        block.m_UnderlineColor[1] = block.m_Color[2];
        block.m_UnderlineColor[2] = block.m_Color[1];
        block.m_UnderlineColor[3] = 1.0f;
    }
    font->Print(text, &block, device);
}
