/*
 * Paces the title screen: the logo's animation frame gates the menu, the menu turns pad and
 * pointer input into a decided entry, and a label prints the version. The menu's Open lays out its
 * entries from the save data flag, so SetHasSaveData has to come before it. Update then goes from
 * opening to waiting, where ReadInput moves the selection or sets the decided flag that the owner
 * polls. UpdateLayout copies the selection, entries and anchors for DrawText. Open also takes over
 * the shared pointer screen, and Close or Exit gives it back.
 */
#include "Menu/Ui/TitleUi.h"

#include "Game/Sound/CriSound.h"
#include "Game/Sound/DefSound.h"
#include "Source_Dx11/Io/Pad.h"
#include "Source_Dx11/Io/SystemText.h"
#include "Source_Dx11/System/Random.h"
#include "Ui/PointerWork.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::int32_t kEntryParts = 4;
constexpr const char* kEntryJoint = "j_root_csl00";

void PlaySe(SoundId id) {
    CriLib::CSound::Play(id, 0.0f, 1.0f, 1.0f, 1, 0, -1);
}

} // namespace

void PlayMenuVoice(std::int32_t chara, std::int32_t voice) {
    if (CriLib::CSound::IsInitialized()) {
        CDefSound::PlayVoice(chara, voice, true, 0, -1, false, false);
    }
}

bool TitleLogoReadyForMenu(std::int32_t state, float frame) {
    return state == kUiOpening && frame >= kTitleMenuFrame;
}

bool CTitleLogoUiQVX::IsReadyForMenu() const {
    return IsActive() && TitleLogoReadyForMenu(m_state, GetFrame());
}

// Without the created part the frame is 0, below the 300 the menu waits for, so a logo that is not
// built never reports ready.
float CTitleLogoUiQVX::GetFrame() const {
    return IsPartsCreated(1) ? GetAnimFrame(1) : 0.0f;
}

TitleMenuLayout MakeTitleMenuLayout(bool hasSaveData) {
    TitleMenuLayout layout;
    if (hasSaveData) {
        layout.count = 3;
        layout.entries = {kTitleContinue, kTitleNewGame, kTitleQuit, -1};
        layout.hitAreas = kTitleThreeEntryAreas;
    } else {
        layout.count = 2;
        layout.entries = {kTitleNewGame, kTitleQuit, -1, -1};
        layout.hitAreas = kTitleTwoEntryAreas;
    }
    // Only the third part depends on save data. Offsets are still filled for all four parts,
    // hidden ones included: with three entries they run -30, -80, -130, -180, with two they start
    // at -75.
    layout.partShown = {true, true, hasSaveData, false};
    for (std::size_t part = 0; part < layout.jointOffsetY.size(); ++part) {
        layout.jointOffsetY[part] = TitleMenuJointOffsetY(layout.count, static_cast<std::int32_t>(part));
    }
    return layout;
}

std::int32_t MoveTitleSelection(std::int32_t selection, std::int32_t count, std::int32_t direction) {
    if (count <= 1) {
        return selection;
    }
    // The second "+ count" is needed because % keeps the sign in C++: up from 0 of 3 gives -1 % 3
    // = -1, then (-1 + 3) % 3 = 2, the last entry.
    return ((selection + direction) % count + count) % count;
}

std::int32_t TitleDecideVoice(std::int32_t value) {
    return value == kTitleNewGame || value == kTitleContinue ? value + 1 : -1;
}

// The quit text comes from table 0, the others from table 1. An unknown value keeps the default
// entry of -1, which DrawText skips.
TitleEntryText TitleEntryTextOf(std::int32_t value) {
    switch (value) {
    case kTitleNewGame:
        return {1, 341};
    case kTitleContinue:
        return {1, 339};
    case kTitleInformation:
        return {1, 342};
    case kTitleQuit:
        return {0, 1202};
    default:
        return {};
    }
}

void CTitleCursorUiQVX::Init() {
    m_selection = 0;
    m_count = 0;
    m_entries = {-1, -1, -1, -1};
    m_inputOn = 0;
    m_decided = 0;
    m_hasSaveData = 0;
    m_previousScreen = -1;
    m_draw = {};
    CUiBase::Init();
}

void CTitleCursorUiQVX::Exit() {
    m_selection = 0;
    m_count = 0;
    m_entries = {-1, -1, -1, -1};
    m_inputOn = 0;
    m_decided = 0;
    // Covers an Exit without a Close before it. After a Close the saved screen is already -1 and
    // the pointer is left alone.
    if (m_previousScreen >= 0) {
        GetPointerWork().currentScreen = m_previousScreen;
        m_previousScreen = -1;
    }
    CUiBase::Exit();
}

bool CTitleCursorUiQVX::SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource,
                              bool drawSideTexts) {
    const bool built = CUiBase::SetUp(layout, modelPack, layoutResource, drawSideTexts);
    m_voiceChara = Vyxlib::Rand() % 10;
    return built;
}

void CTitleCursorUiQVX::Open() {
    m_state = kUiOpening;
    PlayAnim(kUiTrackOpen, false, -1, 1.0f);
    m_firstFrame = 1;
    m_selection = 0;
    m_inputOn = 0;
    m_decided = 0;
    const TitleMenuLayout layout = MakeTitleMenuLayout(m_hasSaveData != 0);
    m_count = layout.count;
    m_entries = layout.entries;
    for (std::int32_t k = 0; k < kEntryParts; ++k) {
        const auto slot = static_cast<std::size_t>(k);
        // SetPartVisible and SetPartJointTransform count parts from 1, while PlayAnim,
        // MoveHighlight and ProjectAnchorPlace take the slot from 0, hence the k + 1 here only.
        SetPartVisible(k + 1, layout.partShown[slot]);
        const Vector4 offset{0.0f, layout.jointOffsetY[slot], 0.0f, 0.0f};
        SetPartJointTransform(k + 1, kEntryJoint, nullptr, &offset);
    }
    PointerWork& pointer = GetPointerWork();
    // The screen is saved only when none is held. A second Open without a Close would otherwise
    // save the menu's own screen 9 and lose the one to return to.
    if (m_previousScreen < 0) {
        m_previousScreen = pointer.currentScreen;
    }
    pointer.currentScreen = kPointerScreen;
}

void CTitleCursorUiQVX::StartLoop() {
    m_state = kUiWaiting;
    PlayAnim(kUiTrackWait, true, -1, 1.0f);
    // Entry 0 gets the selected loop because Open has just reset the selection to 0; the two have
    // to agree, as MoveHighlight later starts from the old selection.
    PlayAnim(kUiTrackSelected, true, 0, 1.0f);
}

// The layout is hidden in this call, so the kUiClosing step in Update is not entered from here.
void CTitleCursorUiQVX::Close() {
    m_state = kUiHidden;
    if (m_previousScreen >= 0) {
        GetPointerWork().currentScreen = m_previousScreen;
        m_previousScreen = -1;
    }
}

void CTitleCursorUiQVX::ReadInput() {
    const Vyxlib::CPad pad;
    const Vyxlib::CAnalogPad stick;
    std::uint32_t pressed = pad.m_pressed | stick.GetDirPressed(0);
    const std::int32_t before = m_selection;
    // Rebuilt from the count fixed in Open, not from the save data flag, so the hit areas match
    // the entries on show even if the flag has changed since.
    const TitleMenuLayout layout = MakeTitleMenuLayout(m_count == 3);
    std::int32_t cursor = m_selection;
    // The hit test may move cursor to another entry. Only a hit that leaves it on the current
    // selection counts as a decision, so a first click on another entry just highlights it.
    if (HitTestPointerListEx(cursor, layout.hitAreas.data(),
                             static_cast<std::int32_t>(layout.hitAreas.size()), kUiSeCursor) &&
        cursor == m_selection) {
        pressed = Vyxlib::kPadCross; // a click on the highlighted entry decides it
    }
    m_selection = cursor;
    // Up is tested before down and both before the decision, so a direction pressed in the same
    // frame as the cross button wins and nothing is decided.
    if ((pressed & Vyxlib::kPadUp) != 0 && m_count > 1) {
        m_selection = MoveTitleSelection(m_selection, m_count, -1);
        PlaySe(kUiSeCursor);
    } else if ((pressed & Vyxlib::kPadDown) != 0 && m_count > 1) {
        m_selection = MoveTitleSelection(m_selection, m_count, 1);
        PlaySe(kUiSeCursor);
    } else if ((pressed & Vyxlib::kPadCross) != 0) {
        // Input goes off with the decision, so it is taken once; the menu keeps animating in its
        // waiting state until the owner closes it or calls EnableInput.
        m_inputOn = 0;
        m_decided = 1;
        if (const std::int32_t voice = TitleDecideVoice(GetDecidedEntry()); voice >= 0) {
            PlayMenuVoice(m_voiceChara, voice);
        }
        PlaySe(kUiSeDecide);
    }
    // Compared with the selection at entry, so a pointer move and a pad move in one frame shift
    // the highlight once, from the first entry to the final one.
    if (m_selection != before) {
        MoveHighlight(*this, before, m_selection);
    }
}

void CTitleCursorUiQVX::Update(float frameFactor) {
    switch (m_state) {
    case kUiOpening:
        if (!IsAnimPlaying(-1)) {
            StartLoop();
            // Input starts only here, so presses made during the opening animation have no effect.
            m_inputOn = 1;
            m_decided = 0;
        }
        break;
    case kUiWaiting:
        SettleHighlightTracks(*this, 0, kEntryParts - 1);
        if (m_inputOn != 0) {
            ReadInput();
        }
        break;
    case kUiClosing:
        StepClosing();
        break;
    default:
        // A hidden menu returns before UpdateAnim, so its animation stands still.
        return;
    }
    UpdateAnim(frameFactor);
}

std::int32_t CTitleCursorUiQVX::GetDecidedEntry() const {
    return m_selection >= 0 && m_selection < 4 ? m_entries[static_cast<std::size_t>(m_selection)] : -1;
}

// Lets the owner resume the menu after a decision, with the selection kept where it was.
void CTitleCursorUiQVX::EnableInput() {
    m_inputOn = 1;
    m_decided = 0;
}

void CTitleCursorUiQVX::UpdateLayout() {
    m_draw.count = m_count;
    m_draw.selection = m_selection;
    m_draw.entries = m_entries;
    for (std::int32_t k = 0; k < kEntryParts; ++k) {
        m_draw.places[static_cast<std::size_t>(k)] = ProjectAnchorPlace(*this, k, 1);
    }
    CUiBase::UpdateLayout();
}

void CTitleCursorUiQVX::DrawText() {
    if (m_drawState == kUiHidden) {
        return;
    }
    UiTextStyle style;
    style.slot = 2;
    style.hasSecond = true;
    const float second[4] = {0.22f, 0.49f, 0.37f, 1.0f};
    std::copy(std::begin(second), std::end(second), std::begin(style.second));
    for (std::int32_t i = 0; i < m_draw.count && i < kEntryParts; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        const TitleEntryText text = TitleEntryTextOf(m_draw.entries[slot]);
        if (text.entry < 0) {
            continue;
        }
        const bool highlighted = i == m_draw.selection;
        // White for the highlighted entry, pale blue for the rest. The style is shared by the
        // loop, so colour and scale are written again for each entry.
        const float colour[4] = {highlighted ? 1.0f : 0.65f, highlighted ? 1.0f : 0.83f, 1.0f, 1.0f};
        std::copy(std::begin(colour), std::end(colour), std::begin(style.colour));
        const UiAnchorPlace& place = m_draw.places[slot];
        style.scaleX = place.scaleX;
        style.scaleY = place.scaleY;
        PrintAtAnchor(Vyxlib::GetSystemText(text.table, text.entry), place, style);
    }
}

void CTitleVresionUiQVX::Init() {
    m_ready = 0;
    m_drawReady = false;
    CUiBase::Init();
}

bool CTitleVresionUiQVX::SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource,
                               bool drawSideTexts) {
    const bool built = CUiBase::SetUp(layout, modelPack, layoutResource, drawSideTexts);
    m_ready = 1;
    return built;
}

void CTitleVresionUiQVX::UpdateLayout() {
    m_drawReady = m_ready != 0;
    m_place = ProjectAnchorPlace(*this, 0, 1);
    CUiBase::UpdateLayout();
}

void CTitleVresionUiQVX::DrawText() {
    if (m_drawState == kUiHidden || !m_drawReady) {
        return;
    }
    char text[256];
    FormatVersion(text, sizeof(text));
    UiTextStyle style;
    PrintAtAnchor(text, m_place, style);
}

// Gives "Ver. 1.01" for 1 and 1. snprintf cuts the text to size and terminates it, but returns the
// length the full text would need.
int CTitleVresionUiQVX::FormatVersion(char* out, std::size_t size) {
    return std::snprintf(out, size, "Ver. %d.%02d", kMajor, kMinor);
}
