#include "Menu/Ui/MenuText.h"

#include "Source_Dx11/Graphic/Font/FontPrint.h"
#include "Source_Dx11/Graphic/RenderDevice.h"

void PrintMenuText(std::int32_t slot, const char* text, float x, float y, const float colour[4],
                   std::int32_t alignV) {
    if (text == nullptr || text[0] == 0 || colour[3] <= 0.0f || !Vyxlib::IsFontSlotDrawReady(slot)) {
        return;
    }
    Vyxlib::SelectFont(slot);
    if (Vyxlib::GetCurrentFont() == nullptr) {
        return;
    }
    Vyxlib::CFontParam param;
    InitFontParam(&param);
    Vyxlib::SetEffectColor(param.m_Color, colour[0], colour[1], colour[2], colour[3]);
    param.m_fScaleX = param.m_fScaleY = 1.0f;
    param.m_iAlignH = 2;
    param.m_iAlignV = alignV;
    param.m_fX = x;
    param.m_fY = y;
    Vyxlib::CImmediateRenderDevice device;
    Vyxlib::FontPrintParam(text, &param, &device);
}
