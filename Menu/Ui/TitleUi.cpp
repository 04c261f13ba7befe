#include "Menu/Ui/TitleUi.h"

#include "Game/Sound/CriSound.h"
#include "Game/Sound/DefSound.h"
#include "Source_Dx11/Io/Pad.h"
#include "Source_Dx11/System/Random.h"

#include <cstdio>

namespace {

constexpr SoundId kSeCursor = 0x10005;
constexpr SoundId kSeDecide = 0x10006;
constexpr std::int32_t kThreeEntryAreas[] = {353, 352, 356};
constexpr std::int32_t kTwoEntryAreas[] = {351, 355};

void PlaySe(SoundId id) {
    CriLib::CSound::Play(id, 0.0f, 1.0f, 1.0f, 1, 0, -1);
}

} // namespace

void PlayMenuVoice(std::int32_t chara, std::int32_t voice) {
    if (CriLib::CSound::IsInitialized()) {
        CDefSound::PlayVoice(chara, voice, true, 0, -1, false, false);
    }
}

void CTitleLogoUiQVX::Init() {
    m_state = kHidden;
    m_frame = 0.0f;
}

void CTitleLogoUiQVX::Open() {
    m_state = kOpening;
    m_frame = 0.0f;
}

void CTitleLogoUiQVX::Close() {
    m_state = kHidden;
}

void CTitleLogoUiQVX::Update(float frameFactor) {
    if (m_state != kOpening) {
        return;
    }
    m_frame += frameFactor;
    if (m_frame >= m_openFrames) {
        m_state = kWaiting;
    }
}

bool CTitleLogoUiQVX::IsReadyForMenu() const {
    return IsActive() && m_state == kOpening && m_frame >= kMenuFrame;
}

TitleMenuLayout MakeTitleMenuLayout(bool hasSaveData) {
    TitleMenuLayout layout;
    if (hasSaveData) {
        layout.count = 3;
        layout.entries = {kTitleContinue, kTitleNewGame, kTitleQuit, -1};
        layout.hitAreas = kThreeEntryAreas;
    } else {
        layout.count = 2;
        layout.entries = {kTitleNewGame, kTitleQuit, -1, -1};
        layout.hitAreas = kTwoEntryAreas;
    }
    layout.partShown = {true, true, hasSaveData, false};
    const float first = layout.count == 1 ? -100.0f : layout.count == 2 ? -75.0f : -30.0f;
    for (std::size_t part = 0; part < layout.jointOffsetY.size(); ++part) {
        layout.jointOffsetY[part] = first - 50.0f * static_cast<float>(part);
    }
    return layout;
}

std::int32_t MoveTitleSelection(std::int32_t selection, std::int32_t count, std::int32_t direction) {
    if (count <= 1) {
        return selection;
    }
    return ((selection + direction) % count + count) % count;
}

std::int32_t TitleDecideVoice(std::int32_t value) {
    return value == kTitleNewGame || value == kTitleContinue ? value + 1 : -1;
}

void CTitleCursorUiQVX::Init() {
    m_selection = 0;
    m_count = 0;
    m_entries = {-1, -1, -1, -1};
    m_inputOn = 0;
    m_decided = 0;
    m_hasSaveData = 0;
    m_state = kHidden;
}

void CTitleCursorUiQVX::Exit() {
    m_selection = 0;
    m_count = 0;
    m_entries = {-1, -1, -1, -1};
    m_inputOn = 0;
    m_decided = 0;
    m_state = kHidden;
}

void CTitleCursorUiQVX::SetUp() {
    m_voiceChara = Vyxlib::Rand() % 10;
}

void CTitleCursorUiQVX::Open() {
    m_state = kOpening;
    m_selection = 0;
    m_inputOn = 0;
    m_decided = 0;
    const TitleMenuLayout layout = MakeTitleMenuLayout(m_hasSaveData != 0);
    m_count = layout.count;
    m_entries = layout.entries;
    // Call site for the UI layer: track 0 on every part, the parts shown as the layout says, the joint
    // offsets, and pointer screen 9 selected with the previous one remembered.
}

void CTitleCursorUiQVX::StartLoop() {
    m_state = kWaiting;
}

void CTitleCursorUiQVX::Close() {
    m_state = kHidden;
}

void CTitleCursorUiQVX::Update(float) {
    if (m_state == kOpening) {
        // Call site for the UI layer: wait until no part animation plays.
        StartLoop();
        m_inputOn = 1;
        m_decided = 0;
        return;
    }
    if (m_state != kWaiting || m_inputOn == 0) {
        return;
    }
    const Vyxlib::CPad pad;
    const Vyxlib::CAnalogPad stick;
    const std::uint32_t pressed = pad.m_pressed | stick.GetDirPressed(0);
    // Call site for the UI layer: the pointer over the entries' hit areas.
    if ((pressed & Vyxlib::kPadUp) != 0 && m_count > 1) {
        m_selection = MoveTitleSelection(m_selection, m_count, -1);
        PlaySe(kSeCursor);
    } else if ((pressed & Vyxlib::kPadDown) != 0 && m_count > 1) {
        m_selection = MoveTitleSelection(m_selection, m_count, 1);
        PlaySe(kSeCursor);
    } else if ((pad.m_pressed & Vyxlib::kPadCross) != 0) {
        m_inputOn = 0;
        m_decided = 1;
        if (const std::int32_t voice = TitleDecideVoice(GetDecidedEntry()); voice >= 0) {
            PlayMenuVoice(m_voiceChara, voice);
        }
        PlaySe(kSeDecide);
    }
}

std::int32_t CTitleCursorUiQVX::GetDecidedEntry() const {
    return m_selection >= 0 && m_selection < 4 ? m_entries[static_cast<std::size_t>(m_selection)] : -1;
}

void CTitleCursorUiQVX::EnableInput() {
    m_inputOn = 1;
    m_decided = 0;
}

int CTitleVresionUiQVX::FormatVersion(char* out, std::size_t size) {
    return std::snprintf(out, size, "Ver. %d.%02d", kMajor, kMinor);
}
