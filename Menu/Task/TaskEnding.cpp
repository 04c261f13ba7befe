/*
 * Runs the ending, the arcade ending and the auto-save as step machines that end by notifying
 * their parent. CTaskEnding only picks a child and waits for its message. In CTaskArcadeEnding two
 * machines run side by side: Update steps the music, the timeline and the fades and posts
 * requests, while Draw steps the movie player through StepMovie and reports its state and seconds
 * back. The movie must be prepared, started and stopped in that order, and the picture is freed
 * only after drawing has been switched off.
 */
#include "Menu/Task/TaskEnding.h"

#include "Engine/Effect/ScreenFade.h"
#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameSave.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Sound/DefSound.h"
#include "Game/Task/Control.h"
#include "Menu/Task/BootScreen.h"
#include "Menu/Task/TaskTitle.h"
#include "Movie/TaskMovie.h"
#include "Source_Dx11/Graphic/2D.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Io/Pad.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr std::int32_t kLoadCategory = 7;
constexpr Vyxlib::TASK_PRIORITY kChildPriority = 16;
// The movie layer takes 180 frame units for a full fade, whatever the playback time says.
constexpr float kAlphaStep = 1.0f / 180.0f;
// Full volume reaches silence in 300 frame units, the same length as kSkipFadeFrames.
constexpr float kVolumeStep = 1.0f / 300.0f;

// Music numbers 20 to 26 show the pictures out of file order.
constexpr std::array<FileId, 34> kArcadeBackgrounds = {
    272, 273, 274, 275, 276, 277, 278, 279, 280, 281, 282, 283, 284, 285, 286, 287, 288,
    289, 290, 291, 297, 298, 294, 295, 296, 292, 293, 272, 272, 272, 272, 272, 272, 272};

} // namespace

std::uint32_t CTaskEnding::Init() {
    BootScreen::DismissDoors();
    // A screen left fully covered by the scene before would hide the ending, so it is cleared over
    // 10 frame units in the colour it was covered with.
    if ((ScreenFade::GetFadeChannels().flags[0] & ScreenFade::kFadeRaisingDone) != 0) {
        ScreenFade::LowerFade(0, 10.0f, 0.0f, ScreenFade::GetFadeChannels().colour[0], false);
    }
    m_step = 0;
    m_arcade = sMsnWrk.category == 1 ? 1 : 0;
    return Vyxlib::kTaskRun;
}

std::uint32_t CTaskEnding::Update() {
    switch (m_step) {
    case 0:
        m_step = 1;
        break;
    case 1:
        if (m_arcade != 0) {
            AddChild(this, new CTaskArcadeEnding, kChildPriority);
        } else {
            AddChild(this, new CTaskMovie(kMovie, 1, 0, 0, 0, 0), kChildPriority);
        }
        // Step 2 has no case of its own: the task idles there until OnMessage moves it to step 3.
        m_step = 2;
        break;
    case 3:
        m_step = 4;
        break;
    case 4:
        SetNextScene(16);
        return EndAndNotifyParent(this, 0);
    default:
        break;
    }
    return Vyxlib::kTaskRun;
}

std::uint32_t CTaskEnding::OnMessage(std::uint32_t) {
    m_step = 3;
    return Vyxlib::kTaskRun;
}

FileId ArcadeBackgroundFile(std::int32_t musicNumber) {
    // The bounds are tested before the cast to an unsigned index. For example 20 gives picture 297
    // and 26 gives 293, while -1 and 34 both fall back to 272.
    if (musicNumber < 0 || musicNumber >= static_cast<std::int32_t>(kArcadeBackgrounds.size())) {
        return kArcadeBackgrounds[0];
    }
    return kArcadeBackgrounds[static_cast<std::size_t>(musicNumber)];
}

// Moves at most one phase per call and changes only the timeline passed in. Phases 0, 2 and 3
// watch the movie's seconds, but phase 1 ends when alpha reaches 0. A press counts in phase 2
// alone, so one made during the first ten seconds or the fade out is ignored.
ArcadeCue StepArcadeTimeline(ArcadeTimeline& timeline, std::int32_t seconds, float frameFactor,
                             bool skippable, bool pressed) {
    switch (timeline.phase) {
    case 0:
        if (seconds >= 10) {
            timeline.phase = 1;
        }
        break;
    case 1:
        timeline.alpha -= frameFactor * kAlphaStep;
        if (timeline.alpha <= 0.0f) {
            timeline.alpha = 0.0f;
            timeline.phase = 2;
        }
        break;
    case 2:
        if (seconds >= 180) {
            timeline.phase = 3;
        } else if (skippable && pressed) {
            return ArcadeCue::kSkip;
        }
        break;
    case 3:
        // Alpha is held at 1.0 once the layer is back. The end depends on the seconds alone, so a
        // slow fade does not delay it.
        timeline.alpha = std::min(1.0f, timeline.alpha + frameFactor * kAlphaStep);
        if (seconds >= 185) {
            return ArcadeCue::kEnd;
        }
        break;
    default:
        break;
    }
    return ArcadeCue::kNone;
}

CTaskArcadeEnding::~CTaskArcadeEnding() {
    // Here, not in the last update step: the render worker may still draw the movie's last frame then.
    m_movie.Exit();
}

std::uint32_t CTaskArcadeEnding::Init() {
    m_step = 0;
    m_music = -1;
    m_movie.Create();
    m_timeline = {};
    m_movieAlpha = 1.0f;
    m_skippable = true;
    m_drawBackground = false;
    m_movieRequest = kRequestNone;
    m_movieState = kMovieIdle;
    m_movieSeconds = 0;
    m_movieShown = false;
    m_volume = CGameCom::GetVolumeScale(0);
    // Five consecutive mission ids share one number: 100 to 104 all give 20, which selects picture
    // 297.
    m_musicNumber = sMsnWrk.missionId[0] / 5;
    m_background = ArcadeBackgroundFile(m_musicNumber);
    ScreenFade::ClearFade(0);
    return Vyxlib::kTaskRun;
}

// Lowers only the volume in force; the user's own scale is not changed, and step 12 puts it back.
// Starting from a scale of 0.5, silence comes after 150 frame units and the clamp holds it at 0.
void CTaskArcadeEnding::RampVolume() {
    m_volume = std::max(0.0f, m_volume - BootScreen::FrameFactor() * kVolumeStep);
    CGameCom::SetSoundVolume(0, m_volume);
}

std::uint32_t CTaskArcadeEnding::Update() {
    // Read once so that the whole step judges the same state. The acquire pairs with the release
    // store at the end of StepMovie, so the seconds stored before that state are visible too.
    const std::int32_t movieState = m_movieState.load(std::memory_order_acquire);
    switch (m_step) {
    case 0:
        m_step = 1;
        break;
    case 1:
        CLoadManager::RequestLoad(m_background, kLoadCategory);
        m_step = 2;
        break;
    case 2:
        if (CLoadManager::IsLoadEnd()) {
            m_step = 3;
        }
        break;
    case 3: {
        char name[32] = {};
        CDefSound::GetBgmName(m_musicNumber, name, false);
        // Music and movie are both prepared before either starts, which lets step 4 start them in
        // the same update.
        m_music = CriLib::CSound::PrepareByName(name, 1.0f);
        m_movieRequest.store(kRequestPrepare, std::memory_order_release);
        m_step = 4;
        break;
    }
    case 4:
        if (movieState == kMovieDone) {
            // The movie could not play: nothing of the timeline can follow.
            platform::os::DebugPrint("CTaskArcadeEnding: movie %u did not play\n", kMovie);
            CriLib::CSound::StopHandle(m_music);
            // A negative music handle does not hold the movie back: the ending then waits for the
            // movie alone.
            m_step = 11;
        } else if (movieState == kMovieReady && (m_music < 0 || CriLib::CSound::IsHandleReady(m_music))) {
            m_movieRequest.store(kRequestStart, std::memory_order_release);
            CriLib::CSound::ResumeHandle(m_music);
            m_drawBackground = true;
            m_step = 7;
        }
        break;
    case 7: {
        const Vyxlib::CPad pad;
        const ArcadeCue cue =
            StepArcadeTimeline(m_timeline, m_movieSeconds.load(std::memory_order_relaxed),
                               BootScreen::FrameFactor(), m_skippable, (pad.m_pressed & kSkipButtons) != 0);
        m_movieAlpha.store(m_timeline.alpha, std::memory_order_relaxed);
        if (cue != ArcadeCue::kNone) {
            ScreenFade::RaiseFade(0, kSkipFadeFrames, 1.0f, 0, true);
            // A skip goes to step 8, which asks the movie to stop. The regular end goes to step
            // 10, which lets it finish by itself.
            m_step = cue == ArcadeCue::kSkip ? 8 : 10;
        } else if (movieState == kMovieDone) {
            // Ended before its time (a short movie): the same close as a press.
            ScreenFade::RaiseFade(0, kSkipFadeFrames, 1.0f, 0, true);
            m_step = 8;
        }
        break;
    }
    case 8:
        RampVolume();
        if (BootScreen::IsOpaqueDone()) {
            // The picture and movie layer go only when the fade covers them, so their removal is
            // not seen.
            m_drawBackground = false;
            CriLib::CSound::StopHandle(m_music);
            // A stop is requested only in the two states where StepMovie looks for one. If the
            // player is already stopping, step 9 just waits for kMovieDone.
            if (movieState == kMoviePlaying || movieState == kMovieReady) {
                m_movieRequest.store(kRequestStop, std::memory_order_release);
                m_step = 9;
            } else {
                m_step = movieState == kMovieDone || movieState == kMovieIdle ? 11 : 9;
            }
        }
        break;
    case 9:
        if (movieState == kMovieDone) {
            m_step = 11;
        }
        break;
    case 10:
        RampVolume();
        if (BootScreen::IsOpaqueDone()) {
            m_drawBackground = false;
            // No stop is sent on this path. The music is kept until the player reports that it is
            // done.
            if (movieState == kMovieDone) {
                CriLib::CSound::StopHandle(m_music);
                m_step = 11;
            }
        }
        break;
    case 11:
        if (m_music < 0 || !CDefSound::IsPlaySound(m_music)) {
            m_step = 12;
        }
        break;
    case 12:
        // m_drawBackground was cleared at least two updates earlier, or never set when the movie
        // failed, so Draw is no longer asked to show the picture being freed.
        CResManager::FreeData(m_background);
        CGameCom::SetSoundVolume(0, CGameCom::GetVolumeScale(0));
        ScreenFade::ClearFade(0);
        return EndAndNotifyParent(this, 0);
    default:
        break;
    }
    return Vyxlib::kTaskRun;
}

std::uint32_t CTaskArcadeEnding::OnMessage(std::uint32_t) {
    return Vyxlib::kTaskRun;
}

// Makes at most one state change per call and publishes it at the end. A request is a standing
// value and not a queue: it stays until Update overwrites it, and each state reacts only to the
// values it tests for.
void CTaskArcadeEnding::StepMovie() {
    const std::int32_t request = m_movieRequest.load(std::memory_order_acquire);
    std::int32_t state = m_movieState.load(std::memory_order_relaxed);
    switch (state) {
    case kMovieIdle:
        if (request != kRequestNone) {
            char path[512];
            CFileNameInfo::GetFilePath(static_cast<FileId>(kMovie), path, sizeof(path));
            m_movie.SetFileName(path); // a refused name fails the next step
            state = m_movie.Prepare() ? kMoviePreparing : kMovieDone;
        }
        break;
    case kMoviePreparing:
        if (!m_movie.Update()) {
            state = kMovieDone;
        } else if (m_movie.IsPrepared()) {
            // Failing to make the textures goes straight to done. Update then leaves step 4
            // without ever starting the timeline.
            state = m_movie.Texture_Create() ? kMovieReady : kMovieDone;
        }
        break;
    case kMovieReady:
        if (request == kRequestStop) {
            state = kMovieStopping;
        } else if (request == kRequestStart) {
            state = m_movie.Start() ? kMoviePlaying : kMovieStopping;
            m_movieShown = true;
        }
        break;
    case kMoviePlaying: {
        const Vyxlib::CImmediateRenderDevice device;
        const bool playing = m_movie.Update();
        m_movie.UpdateTexture(&device);
        // The cast drops the fraction, so 9.9 s is stored as 9 and the timeline's first phase
        // lasts until a full 10 s.
        m_movieSeconds.store(static_cast<std::int32_t>(m_movie.GetTime()), std::memory_order_relaxed);
        if (!playing || m_movie.IsEnded() || request == kRequestStop) {
            state = kMovieStopping;
        }
        break;
    }
    // Stopping takes two states: the request is made once here, then kMovieStopWait keeps updating
    // the player until it has ended or its update fails.
    case kMovieStopping:
        m_movie.RequestStop();
        state = kMovieStopWait;
        break;
    case kMovieStopWait:
        if (!m_movie.Update() || m_movie.IsEnd()) {
            state = kMovieDone;
        }
        break;
    default:
        break;
    }
    m_movieState.store(state, std::memory_order_release);
}

void CTaskArcadeEnding::Draw() {
    // Comes before the background test because the movie must also be prepared, and later stopped,
    // while nothing is drawn.
    StepMovie();
    if (!m_drawBackground.load(std::memory_order_relaxed)) {
        return;
    }
    const Vyxlib::CImmediateRenderDevice device;
    BootScreen::DrawPicture(m_background, &device);
    // For the first second of playback the picture is covered in black, so it does not show behind
    // the movie's opening.
    if (m_movieSeconds.load(std::memory_order_relaxed) < 1) {
        const Vyxlib::C2DVertexColor black[4] = {{-1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f},
                                                 {-1.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f},
                                                 {1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f},
                                                 {1.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f}};
        Vyxlib::C2D::RenderColor(black, 4, 4, MakeShaderTag("2d00"), &device);
    }
    if (m_movieShown) {
        const float alpha = m_movieAlpha.load(std::memory_order_relaxed);
        m_movie.SetColor(1.0f, 1.0f, 1.0f, alpha);
        // DrawPicture has put the earlier render states back, so blending is switched on again for
        // the movie's alpha to let the picture through.
        Vyxlib::SetBlendEnable(true);
        Vyxlib::SetBlendMode(0);
        m_movie.Draw(&device);
    }
}

std::uint32_t CTaskAutoSave::Init() {
    m_step = 0;
    m_failureShown = false;
    return Vyxlib::kTaskRun;
}

std::uint32_t CTaskAutoSave::Update() {
    if (m_step == 0) {
        CGameSaveCtrl::RequestAutoSave();
        BootScreen::ShowAutoSaveIcon(true);
        m_step = 1;
    }
    // Step 0 runs on into this test, so the request is polled in the same update that made it.
    if (m_step == 1) {
        const std::int32_t result = CGameSaveCtrl::UpdateRequest();
        if (result == 0) {
            return Vyxlib::kTaskRun;
        }
        if (result == 2) {
            // A failed save is said, not passed over; the hub follows as after a save.
            platform::os::DebugPrint("CTaskAutoSave: the auto-save failed\n");
            ShowSaveFailure(CTaskTitleQVX::kSaveFailedText);
            m_failureShown = true;
        }
        BootScreen::ShowAutoSaveIcon(false);
        m_step = 2;
        return Vyxlib::kTaskRun;
    }
    // Reached one update after the result. It does not wait for the failure message to be closed.
    SetNextScene(13);
    return EndAndNotifyParent(this, 0);
}
