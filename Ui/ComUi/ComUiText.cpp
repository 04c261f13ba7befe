/*
 * Places and prints widget text: ProjectPartAnchor turns a part's anchor joint into a screen
 * position, ComUiTextParam builds the font settings for a position, and ComUiPrint draws with the
 * current font.
 */
#include "Ui/ComUi/ComUiText.h"

#include "Source_Dx11/Graphic/Font/FontPrint.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Ui/UiBase.h"

ComUiTextPos ProjectPartAnchor(CUiBase& widget, std::int32_t layoutIndex, std::int32_t anchor) {
    ComUiTextPos pos;
    const UiPartInfo* part = widget.GetPartInfo(layoutIndex);
    // The order matters: the null and range tests must pass before the anchor is read. A failed
    // test returns the default position.
    if (part == nullptr || anchor < 0 || anchor >= static_cast<std::int32_t>(kUiAnchorCount) ||
        part->anchors[anchor] < 0 || !widget.IsPartsCreated(layoutIndex + 1)) {
        return pos;
    }
    Matrix44 joint;
    // Cast part numbers run one ahead of layout indices, so layout part 0 is cast part 1.
    widget.GetJointMatrix(&joint, layoutIndex + 1, part->anchors[anchor], false);
    Vector4 screen;
    widget.ProjectToScreen(&screen, joint);
    pos.x = screen.x;
    pos.y = screen.y;
    return pos;
}

Vyxlib::CFontParam ComUiTextParam(float x, float y, const float color[4], std::int32_t alignH,
                                  std::int32_t alignV, float scale) {
    Vyxlib::CFontParam param;
    // Defaults go in first, as the assignments below replace only some of the fields.
    InitFontParam(&param);
    param.m_fX = x;
    param.m_fY = y;
    for (int i = 0; i < 4; ++i) {
        param.m_Color[i] = color[i];
    }
    param.m_iAlignH = alignH;
    param.m_iAlignV = alignV;
    param.m_fScaleX = scale;
    param.m_fScaleY = scale;
    return param;
}

void ComUiPrint(const char* text, Vyxlib::CFontParam& param) {
    Vyxlib::CFontUTF8* font = Vyxlib::GetCurrentFont();
    // Text whose fourth colour component, its alpha, is zero or less is skipped.
    if (font == nullptr || text == nullptr || param.m_Color[3] <= 0.0f) {
        return;
    }
    const Vyxlib::CImmediateRenderDevice device;
    font->Print(text, &param, &device);
}
