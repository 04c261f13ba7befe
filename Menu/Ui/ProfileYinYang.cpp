/*
 * Carries the page's data from the worker that sets it to the worker that draws it. SetUp finds
 * the joints and loads the medal texts, and SetData turns each rank and total into gauge offsets,
 * pictures and lit flags. UpdateLayout projects the joints into anchors and copies the lit flags
 * and the page flag to the draw-side members, which Draw reads. A change made by SetData therefore
 * reaches the text colours only at the next UpdateLayout, and no text is drawn between SetUp and
 * the first UpdateLayout of the active page.
 */
#include "Menu/Ui/ProfileYinYang.h"

#include "Game/Global/GameCom.h"
#include "Menu/Ui/UiText.h"
#include "Source_Dx11/Io/SystemText.h"

#include <algorithm>
#include <cstring>

namespace {

// Bounds of the five gauge bands. They must rise strictly, as CalcGaugeRatio divides by the
// difference of neighbours. GetGaugeFill in the result booking holds the same bounds and has to
// change with them.
constexpr std::uint32_t kThresholds[6] = {0, 1000, 5000, 10000, 20000, 40000};
// By medal cast part 4..13: its picture, name (table 2) and description (table 1).
constexpr std::int32_t kMedalPictures[CProfileYinYang::kMedals] = {15, 19, 14, 13, 12, 17, 18, 16, 10, 11};
constexpr std::int32_t kMedalNames[CProfileYinYang::kMedals] = {3099, 3103, 3098, 3097, 3096,
                                                                 3101, 3102, 3100, 3094, 3095};
constexpr std::int32_t kMedalTexts[CProfileYinYang::kMedals] = {455, 456, 457, 458, 459, 460, 461, 462, 463, 464};
constexpr std::int32_t kMedalPictureSlot = 2;
// Each value starts a run of five pictures, one for each level mark: 41..45, 46..50 and 51..55.
constexpr std::int32_t kFirstLit = 41, kSecondLit = 46, kDark = 51;
constexpr std::int32_t kTitleText = 443, kFirstTitle = 452, kSecondTitle = 453;
constexpr std::int32_t kNameWidth = 97, kTextWidth = 320;
constexpr std::uint32_t kJapanese = 5;
constexpr float kGrey = 130.0f / 255.0f;

// Replaces a null text with an empty one, so the results can go straight to SetText and
// PrintAtAnchor.
const char* Text(std::int32_t table, std::int32_t id) {
    const char* text = Vyxlib::GetSystemText(table, id);
    return text != nullptr ? text : "";
}

} // namespace

// Each band fills a fifth of the gauge, whatever its width. For 3000 points k is 2, and (3000 -
// 1000) / 4000 * 0.2 + 0.2 gives 0.3.
float CProfileYinYang::CalcGaugeRatio(std::uint32_t points) {
    for (std::size_t k = 1; k <= 5; ++k) {
        // The earlier rounds have ruled out smaller values, so points is at least the lower bound
        // here and the unsigned subtraction can't wrap.
        if (points < kThresholds[k]) {
            const auto span = static_cast<float>(kThresholds[k] - kThresholds[k - 1]);
            return static_cast<float>(points - kThresholds[k - 1]) / span * 0.2f + static_cast<float>(k - 1) * 0.2f;
        }
    }
    return 1.0f;
}

bool CProfileYinYang::SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) {
    const bool ok = CUiBase::SetUp(layout, modelPack, layoutResource, drawSideTexts);
    // A part that isn't ready gets joint -1 instead of a name lookup.
    const auto joint = [this](std::int32_t part, const char* name) {
        return IsCastPartReady(part) ? GetJointIndexByName(part, name) : -1;
    };
    // Anchor order, which Draw relies on: 0 is the page title, 1 and 2 the window titles, 3..12
    // the medal names and 13..22 their descriptions.
    m_anchorPart[0] = m_anchorPart[1] = kFirstWindow;
    m_anchorPart[2] = kSecondWindow;
    m_anchorJoint[0] = joint(kFirstWindow, "page_title");
    m_anchorJoint[1] = joint(kFirstWindow, "j_wnd_title_00");
    m_anchorJoint[2] = joint(kSecondWindow, "j_wnd_title_00");
    const bool japanese = CGameCom::GetLanguage() == kJapanese;
    for (std::int32_t m = 0; m < kMedals; ++m) {
        const std::int32_t part = kFirstMedal + m;
        m_anchorPart[static_cast<std::size_t>(3 + m)] = m_anchorPart[static_cast<std::size_t>(13 + m)] = part;
        m_anchorJoint[static_cast<std::size_t>(3 + m)] = joint(part, "j_medal_text00");
        m_anchorJoint[static_cast<std::size_t>(13 + m)] = joint(part, "j_medal_text01");
        SetPartPicture(part, kMedalPictureSlot, kPictureFile, kMedalPictures[m]);
        const std::int32_t mode = japanese ? MenuFont::kModePlain : MenuFont::kModeScrollOnce;
        m_names[static_cast<std::size_t>(m)].SetText(Text(2, kMedalNames[m]), mode, kNameWidth);
        m_descriptions[static_cast<std::size_t>(m)].SetText(Text(1, kMedalTexts[m]), mode,
                                                             kTextWidth);
    }
    SetPartPicture(kSecondWindow, 1, kPictureFile, 40);
    m_lit.fill(0);
    m_anchorsReady = 0;
    // This is the base set-up's result alone; the steps above run even when it failed.
    return ok;
}

// Opening also makes this the current page, so an owner that opens it behind another page must
// call SetCurrentPage(false) afterwards, not before.
void CProfileYinYang::Open() {
    m_state = kUiOpening;
    PlayAnim(kUiTrackOpen, false, -1, 1.0f);
    m_firstFrame = 1;
    m_currentPage = 1;
}

// With the page flag cleared first, the next UpdateLayout stops the drawing even if the layout is
// still active while it closes.
void CProfileYinYang::CloseAndLeave() {
    if (IsActive()) {
        m_currentPage = 0;
        Close();
    }
}

// The full gauge is half the texture's width: a ratio of 0.3 becomes a U offset of 0.15.
void CProfileYinYang::SetGauge(std::int32_t castPart, float ratio) {
    const float u = std::clamp(ratio, 0.0f, 1.0f) * 0.5f;
    m_gaugeOffset[castPart == kSecondWindow ? 1 : 0] = u;
    for (const char* object : {"gauge", "gauge_eff"}) {
        const std::int32_t index = GetObjectIndex(castPart, object);
        if (index >= 0) {
            // The object lookup takes the cast part itself, while the offset setter takes an index
            // one lower.
            SetObjectUVOffsetIdx(castPart - 1, index, u, 0.0f);
        }
    }
}

void CProfileYinYang::SetData(std::int32_t chara, std::int32_t firstRank, std::uint32_t firstTotal,
                              std::int32_t secondRank, std::uint32_t secondTotal) {
    m_chara = chara;
    // The level marks' first slot is the one the pack names for the first mark.
    const std::int32_t firstMark = IsCastPartReady(kFirstWindow) ? FindPictureSlot(kFirstWindow, "skill_level_y_1") : -1;
    // Medals light from the last cast part downwards, while the marks light from the first slot
    // upwards. With a first rank of 3, parts 8, 7 and 6 are lit and 5 and 4 dark; the marks show
    // pictures 41, 42, 43, 54 and 55.
    const auto side = [&](std::int32_t window, std::int32_t rank, std::uint32_t total, std::int32_t lastMedal,
                          std::int32_t litBase) {
        SetGauge(window, CalcGaugeRatio(total));
        for (std::int32_t k = 0; k < 5; ++k) {
            const bool lit = rank > k;
            const std::int32_t medal = lastMedal - k; // cast part
            const std::uint8_t shade = lit ? 255 : 20;
            SetObjectColorScaleIdx(medal - 1, 1, shade, shade, shade);
            m_lit[static_cast<std::size_t>(medal - kFirstMedal)] = lit ? 1 : 0;
            // The slot was looked up in the first window but serves both, so their marks must sit
            // in the same five consecutive slots. Without it only the mark pictures are skipped.
            if (firstMark >= 0) {
                SetPartPicture(window, firstMark + k, kPictureFile, (lit ? litBase : kDark) + k);
            }
        }
    };
    m_firstRank = firstRank;
    side(kFirstWindow, firstRank, firstTotal, kFirstMedal + 4, kFirstLit);
    m_secondRank = secondRank;
    side(kSecondWindow, secondRank, secondTotal, kFirstMedal + 9, kSecondLit);
}

void CProfileYinYang::UpdateLayout() {
    if (!IsActive()) {
        m_drawShown = 0;
        return;
    }
    CUiBase::UpdateLayout();
    for (std::size_t a = 0; a < m_anchors.size(); ++a) {
        m_anchors[a] = ProjectJointPlace(*this, m_anchorPart[a], m_anchorJoint[a]);
    }
    m_anchorsReady = 1;
    // The long texts scroll again together once every one has fitted or finished its scroll.
    if (AreScrollsDone(m_names) && AreScrollsDone(m_descriptions)) {
        ScrollOnceAgain(m_names);
        ScrollOnceAgain(m_descriptions);
    }
    m_drawLit = m_lit;
    // The anchors above are refreshed even while the other page is current, so they are up to date
    // when this one is switched to.
    m_drawShown = m_currentPage != 0 ? 1 : 0;
}

void CProfileYinYang::Draw() {
    if (m_drawShown == 0 || m_anchorsReady == 0 || m_drawState == kUiHidden) {
        return;
    }
    CUiBase::Draw();
    UiTextStyle style;
    style.alignH = 0;
    style.alignV = 2;
    const auto place = [this](std::int32_t a) { return m_anchors[static_cast<std::size_t>(a)]; };
    // Captures style by reference, so a slot set between two prints applies to the next one.
    const auto scaled = [&style](const UiAnchorPlace& p) {
        UiTextStyle s = style;
        s.scaleX = p.scaleX;
        s.scaleY = p.scaleY;
        return s;
    };
    style.slot = 2;
    PrintAtAnchor(Text(1, kTitleText), place(0), scaled(place(0)));
    style.slot = 0;
    PrintAtAnchor(Text(1, kFirstTitle), place(1), scaled(place(1)));
    PrintAtAnchor(Text(1, kSecondTitle), place(2), scaled(place(2)));
    for (std::int32_t m = 0; m < kMedals; ++m) {
        const float shade = m_drawLit[static_cast<std::size_t>(m)] != 0 ? 1.0f : kGrey;
        for (std::int32_t line = 0; line < 2; ++line) {
            // Same index scheme as in SetUp: 3 + m for the name, 13 + m for the description.
            const UiAnchorPlace& at = m_anchors[static_cast<std::size_t>(line == 0 ? 3 + m : 13 + m)];
            Vyxlib::CFontParam param;
            InitFontParam(&param);
            param.m_fX = at.x;
            param.m_fY = at.y;
            param.m_fScaleX = at.scaleX;
            param.m_fScaleY = at.scaleY;
            param.m_Color[0] = param.m_Color[1] = param.m_Color[2] = shade;
            param.m_Color[3] = 1.0f;
            param.m_iAlignH = 0;
            param.m_iAlignV = 2;
            (line == 0 ? m_names : m_descriptions)[static_cast<std::size_t>(m)].Print(param, 0);
        }
    }
}
