#include "Movie/TaskMovie.h"

#include "Engine/Effect/ScreenFade.h"
#include "Engine/File/FileNameInfo.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Task/Control.h"
#include "Source_Dx11/Graphic/2D.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Io/MouseWork.h"
#include "Source_Dx11/Io/Pad.h"
#include "Source_Dx11/Io/SystemText.h"
#include "Ui/CommonUiCtrl.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr std::array<MovieVolumeRow, 2> kVolumeTable = {{{14388, 1.0f}, {14394, 1.0f}}};
constexpr std::array<std::array<float, 3>, 3> kColorTable = {
    {{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, {1.0f, 0.0f, 0.0f}}};

// Fade channel 0 in the background colour: the fade-in lowers it from 1 to 0, the fade-out raises it
// from 0 to 1. Done also when no fade-out runs: a skip without the fade-out on skip leaves the channel
// lowering, and waiting for a raise that never starts would hold the movie for ever.
void StartFadeIn(std::uint32_t colour) {
    ScreenFade::LowerFade(0, 1.0f / CTaskMovie::kFadeInStep, 0.0f, static_cast<std::int32_t>(colour), true);
}

void StartFadeOut(std::uint32_t colour) {
    ScreenFade::RaiseFade(0, 1.0f / CTaskMovie::kFadeOutStep, 1.0f, static_cast<std::int32_t>(colour), true);
}

bool IsFadeOutDone() {
    const std::uint32_t flags = ScreenFade::GetFadeChannels().flags[0];
    return (flags & ScreenFade::kFadeRaising) == 0 || (flags & ScreenFade::kFadeRaisingDone) != 0;
}

} // namespace

std::span<const MovieVolumeRow> MovieVolumeTable() {
    return kVolumeTable;
}

std::array<float, 3> MovieColor(std::uint32_t index) {
    return index < kColorTable.size() ? kColorTable[index] : kColorTable[0];
}

StoryExit ChooseStoryExit(std::span<const StoryRecord> records, std::int32_t index) {
    StoryExit exit;
    const std::int32_t n = index + 1;
    const auto count = static_cast<std::int32_t>(records.size());
    exit.storyIndex = n;
    if (n >= 0 && n < count && records[static_cast<std::size_t>(n)].kind <= 4) {
        exit.nextScene = 15;
        exit.clearHandOver = true;
    } else if (n >= 0 && n < count && records[static_cast<std::size_t>(n)].kind == 7) {
        exit.nextScene = 23;
        exit.chainMovie = true;
        exit.movieId = CTaskMovie::kChainedMovieBase + records[static_cast<std::size_t>(n)].param;
    } else if (n < count) {
        exit.nextScene = 12;
        exit.missionRequest = true;
    } else {
        exit.nextScene = 16;
        exit.clearHandOver = true;
    }
    return exit;
}

CTaskMovie::CTaskMovie(std::uint32_t movieId, std::uint8_t skippable, std::uint8_t fadeIn,
                       std::uint32_t colourIndex, std::uint8_t skipFade, std::uint8_t storyMode)
    : m_movieId(movieId), m_skippable(skippable), m_fadeIn(fadeIn), m_skipFade(skipFade),
      m_storyMode(storyMode), m_colourIndex(colourIndex) {
    for (std::size_t i = 0; i < kVolumeTable.size(); ++i) {
        if (kVolumeTable[i].fileId == movieId) {
            m_volumeRow = static_cast<std::int32_t>(i);
            m_volume = kVolumeTable[i].volume;
        }
    }
    // The phase machine runs in the sync walk, on the main thread.
    m_sync = 1;
}

CTaskMovie::CTaskMovie(std::int32_t volumeRow)
    : CTaskMovie(volumeRow >= 0 && static_cast<std::size_t>(volumeRow) < kVolumeTable.size()
                     ? kVolumeTable[static_cast<std::size_t>(volumeRow)].fileId
                     : 0,
                 1, 0, 1, 0, 0) {}

CTaskMovie::~CTaskMovie() {
    if (m_storyMode != 0) {
        StoryExitStep();
    }
    m_movie.Exit();
}

void CTaskMovie::StoryExitStep() {
    // The mission work's story list, with the event parameter a chained movie adds to its file id.
    std::vector<StoryRecord> records(static_cast<std::size_t>(std::max(CMissionCtrl::GetStoryCount(), 0)));
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto n = static_cast<std::int32_t>(i);
        const std::int32_t kind = CMissionCtrl::GetStoryKind(n);
        records[i] = {static_cast<std::uint16_t>(kind),
                      static_cast<std::uint16_t>(kind == 7 ? CMissionCtrl::GetStoryEventParam(n) : 0)};
    }
    const StoryExit exit = ChooseStoryExit(records, CMissionCtrl::GetCurrentStoryIndex());
    CMissionCtrl::SetCurrentStoryIndex(exit.storyIndex);
    if (exit.chainMovie) {
        // The next movie opens its own loading screen: this one's doors and indicator close first.
        GetCommonUiCtrl().EndLoading();
        RequestMovieScene(exit.movieId);
        return;
    }
    if (exit.missionRequest) {
        RequestActionScene(0);
        return;
    }
    SetNextScene(exit.nextScene);
}

std::uint32_t CTaskMovie::Init() {
    m_phase = 0;
    m_drawing = false;
    m_copyFrames = false;
    m_movie.Create();
    return Vyxlib::kTaskRun;
}

std::uint32_t CTaskMovie::Update() {
    if (m_phase == 4 && m_movie.IsEnd()) {
        m_phase = 5;
        return EndAndNotifyParent(this, 0);
    }
    return Vyxlib::kTaskRun;
}

bool CTaskMovie::SkipPressed() const {
    const Vyxlib::CPad pad;
    if ((pad.m_pressed & kStart) != 0) {
        return true;
    }
    // A middle-button click stands in for START on keyboard and mouse: its state and press count both 1.
    const Vyxlib::MouseWork& mouse = Vyxlib::GetMouseWork();
    return Vyxlib::GetInputDeviceMode() != Vyxlib::kInputOtherPad &&
           mouse.state[Vyxlib::kMouseMiddle] == Vyxlib::kMousePressed &&
           mouse.frames[Vyxlib::kMouseMiddle] == 1;
}

void CTaskMovie::Sync() {
    switch (m_phase) {
    case 0: {
        char path[512];
        CFileNameInfo::GetFilePath(static_cast<FileId>(m_movieId), path, sizeof(path));
        m_movie.SetFileName(path); // a refused name fails the next step
        m_movie.Prepare();
        m_phase = 1;
        break;
    }
    case 1:
        if (!m_movie.Update()) {
            m_movie.RequestStop();
            m_phase = 4;
            break;
        }
        if (m_movie.IsPrepared()) {
            ScreenFade::ClearFade(1);
            if (m_fadeIn != 0) {
                StartFadeIn(m_colourIndex);
            }
            m_movie.Texture_Create();
            m_movie.SetVolume(m_volume);
            m_movie.Start();
            m_drawing = true;
            m_copyFrames = true;
            m_phase = 2;
        }
        break;
    case 2: {
        const bool playing = m_movie.Update();
        const bool skipped = m_skippable != 0 && SkipPressed();
        if (playing && !skipped && !m_movie.IsEnded()) {
            break;
        }
        if (skipped ? m_skipFade != 0 : m_fadeIn != 0) {
            m_movie.Pause();
            StartFadeOut(m_colourIndex);
        }
        if (m_storyMode != 0) {
            GetCommonUiCtrl().StartLoading();
        }
        m_copyFrames = false;
        m_phase = 3;
        break;
    }
    case 3:
        // A story movie stops only once the doors have shut over it.
        if (m_storyMode != 0 && !GetCommonUiCtrl().IsFusumaReady()) {
            break;
        }
        if ((m_fadeIn != 0 || m_skipFade != 0) && !IsFadeOutDone()) {
            break;
        }
        m_movie.Resume();
        m_movie.RequestStop();
        m_phase = 4;
        break;
    case 4:
        m_movie.Update();
        break;
    default:
        break;
    }
}

void CTaskMovie::Draw() {
    if (!m_drawing) {
        return;
    }
    const Vyxlib::CImmediateRenderDevice device;
    const std::array<float, 3> colour = MovieColor(m_colourIndex);
    std::array<Vyxlib::C2DVertexColor, 4> background{};
    const float corners[4][2] = {{-1.0f, 1.0f}, {-1.0f, -1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}};
    for (std::size_t i = 0; i < 4; ++i) {
        background[i] = {corners[i][0], corners[i][1], 0.0f, colour[0], colour[1], colour[2], 1.0f};
    }
    Vyxlib::C2D::RenderQuad(1, background.data(), &device, MakeShaderTag("2d00"));
    Vyxlib::C2D::ClearTextures();
    if (m_copyFrames) {
        m_movie.UpdateTexture(&device);
    }
    m_movie.Draw(&device);
}
