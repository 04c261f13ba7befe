/*
 * Shows the title's information list: a window of rows over a longer run of system texts, with the
 * highlighted row's body beside it and a scroll bar. Open resets the list, and Update changes the
 * first item and the row through MoveInfoRow. When the first item changes, the scroll bar and the
 * cached rows have to be renewed together. UpdateAnim writes the bar's offsets into its joints
 * each frame, and UpdateLayout fills the draw copy that DrawText prints from.
 */
#include "Menu/Ui/TitleUpdateUi.h"

#include "Game/Task/TaskCommon.h"
#include "Menu/Task/BootScreen.h"
#include "Source_Dx11/Graphic/Font/FontPrint.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Io/Pad.h"
#include "Source_Dx11/Io/SystemText.h"
#include "Ui/ComUi/HowToPanel.h"
#include "Ui/CommonUiCtrl.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::int32_t kTitleWidth = 550;
// Titles and bodies run in parallel: item n has title 192 + n and body 292 + n, so the nine titles
// 192 to 200 pair with bodies 292 to 300.
constexpr std::int32_t kFirstTitle = 192, kLastTitle = 200, kFirstBody = 292;
constexpr std::int32_t kHowToText = 1060;
constexpr std::int32_t kBodyPart = 16;
constexpr float kBarLength = 638.0f;
constexpr std::int32_t kWindowTitleKind = 12;
constexpr std::uint32_t kBlurFrames = 20;

void PlaySe(SoundId id) {
    CriLib::CSound::Play(id, 0.0f, 1.0f, 1.0f, 1, 0, -1);
}

Matrix44 Translation(const Vector4& t) {
    // The offset goes into row 3 of the matrix; t.w is not used.
    Matrix44 m = kIdentityMatrix;
    m.m[3][0] = t.x;
    m.m[3][1] = t.y;
    m.m[3][2] = t.z;
    return m;
}

} // namespace

InfoScrollBar InfoScrollBarFor(std::int32_t count, std::int32_t first) {
    InfoScrollBar bar;
    // A list that fits keeps zero offsets, and the return also keeps range above 0 for the
    // divisions below.
    if (count <= kInfoRows) {
        return bar;
    }
    const auto range = static_cast<float>(count - kInfoRows);
    // The thumb shrinks as the list grows but stops at 63.8, a tenth of the bar, reached with 10
    // items beyond the window. With 2 beyond, thumb and travel are both 319, and first = 0, 1, 2
    // gives top offsets of 0, -159.5 and -319.
    const float thumb = std::max(kBarLength / range, 63.8f);
    const float travel = kBarLength - thumb;
    bar.endOffset = {0.0f, travel, 0.0f, 0.0f};
    bar.topOffset = {0.0f, -(travel / range) * static_cast<float>(first), 0.0f, 0.0f};
    return bar;
}

InfoListPlace MoveInfoRow(InfoListPlace place, std::int32_t count, std::int32_t direction) {
    if (count <= 0) {
        return place;
    }
    // A list shorter than the window has no scrolling, so only the row wraps, within the items
    // that exist.
    if (count < kInfoRows) {
        place.row = ((place.row + direction) % count + count) % count;
        return place;
    }
    // The row moves freely until it meets the edge in the direction of travel; from there the
    // window scrolls and the row stays on that edge.
    const std::int32_t edge = direction < 0 ? 0 : kInfoRows - 1;
    if (place.row != edge) {
        place.row += direction;
        return place;
    }
    place.first += direction;
    // Running off either end wraps to the other. With two items more than rows, down from first =
    // 2 on the last row makes 3, past the limit of 2, and returns to first = 0, row = 0. A list
    // exactly as long as the window wraps here too, since its limit is 0.
    if (place.first < 0) {
        place.first = std::max(count - kInfoRows, 0);
        place.row = kInfoRows - 1;
    } else if (place.first > count - kInfoRows) {
        place.first = 0;
        place.row = 0;
    }
    return place;
}

CTitleUpdateUiQVX::~CTitleUpdateUiQVX() {
    ClearFields();
}

// The joints go to -1, which makes UpdateAnim leave the scroll bar alone until SetUp finds them
// again. The title fonts are not touched here; SetUp empties those.
void CTitleUpdateUiQVX::ClearFields() {
    m_bar = {};
    m_topJoint = m_endJoint = -1;
    m_first = m_row = m_count = 0;
    m_rows = {};
    m_bodies = {};
    m_draw = {};
}

void CTitleUpdateUiQVX::Init() {
    ClearFields();
    CUiBase::Init();
}

void CTitleUpdateUiQVX::Exit() {
    ClearFields();
    CUiBase::Exit();
}

bool CTitleUpdateUiQVX::SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource,
                              bool drawSideTexts) {
    const bool built = CUiBase::SetUp(layout, modelPack, layoutResource, drawSideTexts);
    if (IsPartsCreated(1)) {
        m_topJoint = GetJointIndexByName(1, "j_scbar_top");
        m_endJoint = GetJointIndexByName(1, "j_scbar_end");
    }
    for (MenuFont& title : m_titles) {
        title.SetText("", MenuFont::kModeCut, kTitleWidth);
    }
    return built;
}

void CTitleUpdateUiQVX::SetScrollBar() {
    m_bar = InfoScrollBarFor(m_count, m_first);
}

void CTitleUpdateUiQVX::RefreshRows() {
    // Both arrays are cleared first, so a row whose item lies past the last title stays absent:
    // item 8 is title 200, item 9 gets no row.
    m_rows = {};
    m_bodies = {};
    for (std::int32_t i = 0; i < kInfoRows; ++i) {
        const std::int32_t n = m_first + i;
        if (kFirstTitle + n <= kLastTitle) {
            m_rows[static_cast<std::size_t>(i)] = {kFirstTitle + n, kFirstBody + n, 1};
            m_bodies[static_cast<std::size_t>(i)] = Vyxlib::GetSystemText(3, kFirstBody + n);
        }
    }
}

void CTitleUpdateUiQVX::Open() {
    m_state = kUiOpening;
    PlayAnim(kUiTrackOpen, false, -1, 1.0f);
    m_firstFrame = 1;
    m_first = m_row = 0;
    m_count = kInfoItems;
    SetScrollBar();
    // Hides the rows that have no item. Part numbers count from 1 here and the rows start at the
    // second part, hence row + 2; the highlight calls use row + 1 for the same part.
    for (std::int32_t row = m_count; row < kInfoRows; ++row) {
        SetPartVisible(row + 2, false);
    }
    RefreshRows();
    CCommonUiCtrl& common = GetCommonUiCtrl();
    // The cast gives null for a missing widget or one of another type, and the window title is
    // then left out while the rest still opens.
    if (auto* title = dynamic_cast<CWindowTitle*>(common.GetWidget(kComUiWindowTitle)); title != nullptr) {
        title->SetTitleId(kWindowTitleKind);
        title->Open();
    }
    common.OpenHowTo(Vyxlib::GetSystemText(0, kHowToText));
    SetMenuBlur(true, 0, kBlurFrames);
}

void CTitleUpdateUiQVX::StartLoop() {
    m_state = kUiWaiting;
    PlayAnim(kUiTrackWait, true, -1, 1.0f);
    PlayAnim(kUiTrackSelected, true, 1, 1.0f);
}

void CTitleUpdateUiQVX::Update(float frameFactor) {
    switch (m_state) {
    case kUiOpening:
        if (!IsAnimPlaying(-1)) {
            StartLoop();
        }
        break;
    case kUiWaiting: {
        SettleHighlightTracks(*this, 1, kInfoRows);
        const Vyxlib::CPad pad;
        const Vyxlib::CAnalogPad stick;
        // Moves accept key repeat, so holding a direction scrolls on. Closing looks at fresh
        // presses only.
        const std::uint32_t moves =
            pad.m_pressed | pad.m_repeat | stick.GetDirPressed(0) | stick.GetDirRepeat(0);
        const InfoListPlace before{m_first, m_row};
        InfoListPlace place = before;
        if ((moves & Vyxlib::kPadUp) != 0) {
            place = MoveInfoRow(place, m_count, -1);
            PlaySe(kUiSeCursor);
        } else if ((moves & Vyxlib::kPadDown) != 0) {
            place = MoveInfoRow(place, m_count, 1);
            PlaySe(kUiSeCursor);
        } else if ((pad.m_pressed & Vyxlib::kPadCircle) != 0) {
            // Closing leaves place equal to before, so the checks below do nothing and this frame
            // still ends in UpdateAnim.
            CUiBase::Close();
            for (const std::int32_t index : {kComUiWindowTitle, kComUiHowTo1}) {
                if (CComUiBase* widget = GetCommonUiCtrl().GetWidget(index);
                    widget != nullptr && widget->IsActive()) {
                    widget->Close();
                }
            }
            GetFocusLevel().easing = 0;
            PlaySe(kUiSeCancel);
        }
        m_first = place.first;
        m_row = place.row;
        // Row and first item are checked apart: a scroll at the edge changes only the texts and
        // bar, a move inside the window only the highlight, and a wrap of a long list both.
        if (place.row != before.row) {
            MoveHighlight(*this, before.row + 1, place.row + 1);
        }
        if (place.first != before.first) {
            SetScrollBar();
            RefreshRows();
        }
        break;
    }
    case kUiClosing:
        StepClosing();
        break;
    default:
        break;
    }
    UpdateAnim(frameFactor);
}

void CTitleUpdateUiQVX::UpdateAnim(float frameFactor) {
    // Runs before the base step and in every state Update passes through. The joint indices found
    // in SetUp are checked against the model's joint count, as they index jointScale directly.
    if (CastParts* rec = IsPartsCreated(1) ? GetPartsRecord(1) : nullptr;
        rec != nullptr && rec->jointScale != nullptr && rec->model != nullptr) {
        const auto joints = static_cast<std::int32_t>(rec->model->GetJointCount());
        if (m_topJoint >= 0 && m_topJoint < joints) {
            rec->jointScale[m_topJoint] = Translation(m_bar.topOffset);
            SetPartsJointScaleFlag(1, m_topJoint, 1);
        }
        if (m_endJoint >= 0 && m_endJoint < joints) {
            rec->jointScale[m_endJoint] = Translation(m_bar.endOffset);
            SetPartsJointScaleFlag(1, m_endJoint, 1);
        }
    }
    CUiBase::UpdateAnim(frameFactor);
}

void CTitleUpdateUiQVX::UpdateLayout() {
    for (std::int32_t i = 0; i < kInfoRows; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const Row& row = m_rows[k];
        MenuFont& title = m_titles[k];
        if (row.present != 0) {
            const char* text = Vyxlib::GetSystemText(3, row.titleId);
            // A missing text becomes an empty string, because the string_view comparison below
            // cannot take null. It compares characters, not pointers, so an unchanged title is not
            // set again.
            const char* shown = text != nullptr ? text : "";
            if (std::string_view(title.GetText()) != shown) {
                title.SetTextIfChanged(shown, true);
            }
        } else if (title.GetText()[0] != '\0') {
            title.SetTextIfChanged("", true);
        }
        // Only the highlighted row scrolls a title too long for its width; the others are cut.
        const std::int32_t mode = i == m_row ? MenuFont::kModeScroll : MenuFont::kModeCut;
        if (title.GetMode() != mode) {
            title.SetMode(mode);
        }
        m_draw.present[k] = row.present;
        m_draw.places[k] = ProjectAnchorPlace(*this, i + 1, 1);
    }
    m_draw.body = m_row >= 0 && m_row < kInfoRows && m_rows[static_cast<std::size_t>(m_row)].present != 0
                      ? m_bodies[static_cast<std::size_t>(m_row)]
                      : nullptr;
    m_draw.bodyPlace = ProjectAnchorPlace(*this, kBodyPart, 2);
    m_draw.alpha = PageTextAlpha(*this, m_state);
    CUiBase::UpdateLayout();
}

void CTitleUpdateUiQVX::Draw() {
    if (m_drawState == kUiHidden) {
        return;
    }
    Vyxlib::CImmediateRenderDevice device;
    // Blur and dark blue tint go down before the layout, which would otherwise be covered by them.
    DrawMenuBlur(0, &device);
    BootScreen::DrawColour(0.0f, 0.0f, 0.2f, 0.7f, &device);
    CUiBase::Draw();
}

void CTitleUpdateUiQVX::DrawText() {
    if (m_drawState == kUiHidden) {
        return;
    }
    Vyxlib::CFontParam param;
    InitFontParam(&param);
    Vyxlib::SetEffectColor(param.m_Color, 1.0f, 1.0f, 1.0f, m_draw.alpha);
    Vyxlib::SetEffectColor(param.m_EdgeColor, 0.22f, 0.49f, 0.37f, 1.0f);
    param.m_fScaleX = param.m_fScaleY = 1.0f;
    param.m_iAlignH = 0;
    param.m_iAlignV = 2;
    // The readiness of font slot 0 and the alpha gate only the row titles; the body goes through
    // PrintAtAnchor either way, with the same alpha in its colour.
    if (m_draw.alpha > 0.0f && Vyxlib::IsFontSlotDrawReady(0)) {
        for (std::int32_t i = 0; i < kInfoRows; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (m_draw.present[k] == 0) {
                continue;
            }
            param.m_fX = m_draw.places[k].x;
            param.m_fY = m_draw.places[k].y;
            m_titles[k].Print(param, 0);
        }
    }
    UiTextStyle body;
    body.colour[3] = m_draw.alpha;
    body.alignH = 0;
    body.alignV = 0;
    PrintAtAnchor(m_draw.body, m_draw.bodyPlace, body);
}
