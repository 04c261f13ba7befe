/*
 * Runs short full-screen scenes as step machines driven by Update; a finished scene writes its
 * next scene and then notifies its parent. The two movie scenes start a CTaskMovie child and then
 * rest on a step their switch has no case for, until OnMessage moves them on. The start demo loads
 * and plays its own layout instead, and passes a draw flag from Update through Sync to Draw, so
 * the render worker does not read Update's state directly.
 */
#include "Menu/Task/TaskMovieScenes.h"

#include "Engine/Effect/ScreenFade.h"
#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Game/Global/GameWork.h"
#include "Game/Sound/CriSound.h"
#include "Game/Task/Control.h"
#include "Menu/Task/BootScreen.h"
#include "Movie/TaskMovie.h"
#include "Ui/CommonUiCtrl.h"

namespace {

constexpr std::int32_t kLoadCategory = 7;
constexpr Vyxlib::TASK_PRIORITY kChildPriority = 16;

} // namespace

std::uint32_t CTaskChildMovieScene::Init() {
    m_step = 0;
    return Vyxlib::kTaskRun;
}

std::uint32_t CTaskChildMovieScene::Update() {
    switch (m_step) {
    case 0:
        AddChild(this,
                 new CTaskMovie(m_movie.movie, m_movie.skippable, m_movie.fadeIn, m_movie.colour,
                                m_movie.skipFade, 0),
                 kChildPriority);
        // Step 1 has no case, so Update idles until OnMessage sets step 2.
        m_step = 1;
        break;
    case 2:
        // A movie that could not play ends without its fade to opaque: nothing is left to wait for then.
        if (!m_waitOpaque || BootScreen::IsOpaqueDone() || BootScreen::IsNotRising()) {
            SetNextScene(m_nextScene);
            return EndAndNotifyParent(this, 0);
        }
        break;
    default:
        break;
    }
    return Vyxlib::kTaskRun;
}

// The message value is ignored: whatever arrives counts as the child's end.
std::uint32_t CTaskChildMovieScene::OnMessage(std::uint32_t) {
    m_step = 2;
    return Vyxlib::kTaskRun;
}

std::uint32_t CTaskPromotionVideo::Init() {
    m_step = 0;
    return Vyxlib::kTaskRun;
}

std::uint32_t CTaskPromotionVideo::Update() {
    switch (m_step) {
    case 0:
        BeforeMovie();
        // The child is created one update after BeforeMovie, so an override has finished its work
        // by then.
        m_step = 1;
        break;
    case 1:
        AddChild(this, new CTaskMovie(kMovie, 1, 0, 0, 0, 0), kChildPriority);
        // Step 2 has no case either; OnMessage sets step 3 when the child ends.
        m_step = 2;
        break;
    case 3:
        GetCommonUiCtrl().StartLoading();
        m_step = 4;
        break;
    case 4:
        if (GetCommonUiCtrl().IsFusumaReady()) {
            // AfterMovie waits until the loading doors report ready.
            m_step = 5;
        }
        break;
    case 5:
        AfterMovie();
        m_step = 6;
        break;
    case 6:
        ScreenFade::ClearFade(0);
        ScreenFade::ClearFade(1);
        SetNextScene(16);
        return EndAndNotifyParent(this, 0);
    default:
        break;
    }
    return Vyxlib::kTaskRun;
}

std::uint32_t CTaskPromotionVideo::OnMessage(std::uint32_t) {
    m_step = 3;
    return Vyxlib::kTaskRun;
}

std::int32_t StartDemoNextScene(std::int32_t school) {
    // School 1 gives 15 and school 2 gives 13; a negative school also passes the test and gives
    // 15.
    return school < 2 ? 15 : 13;
}

CTaskStartDemo::~CTaskStartDemo() {
    m_layout.Exit();
}

std::uint32_t CTaskStartDemo::Init() {
    m_step = 0;
    m_draw = 0;
    m_drawShown = false;
    m_sync = 1;
    return Vyxlib::kTaskRun;
}

std::uint32_t CTaskStartDemo::Update() {
    switch (m_step) {
    case 0:
        m_layout.Init();
        CLoadManager::RequestLoad(kLayoutResource, kLoadCategory);
        CLoadManager::RequestLoad(kTextures, kLoadCategory);
        m_step = 1;
        [[fallthrough]];
    case 1:
        if (CLoadManager::IsLoadEnd()) {
            BootScreen::DismissDoors();
            ScreenFade::ClearFade(0);
            // Missing or refused files leave the layout unbuilt: its demo then ends at once.
            (void)m_layout.SetUp(0, kLayoutResource, kTextures, false);
            m_layout.SelectSchool(GetGameWork().school);
            CriLib::CSound::Play(kSound, 0.0f, 1.0f, 1.0f, 1, 0, -1);
            m_draw = 1;
            m_step = 2;
        }
        break;
    case 2:
        m_layout.Update(BootScreen::FrameFactor());
        if (!m_layout.IsActive()) {
            // The flag drops two updates before step 4 releases the layout and its files. That
            // leaves Sync time to pass the cleared flag on, so Draw has stopped using the layout
            // by then.
            m_draw = 0;
            m_step = 3;
        }
        break;
    case 3:
        m_step = 4;
        break;
    case 4:
        m_layout.Exit();
        CResManager::FreeData(kLayoutResource);
        CResManager::FreeData(kTextures);
        m_step = 5;
        break;
    case 5:
        SetNextScene(StartDemoNextScene(GetGameWork().school));
        return EndAndNotifyParent(this, 0);
    default:
        break;
    }
    return Vyxlib::kTaskRun;
}

void CTaskStartDemo::Sync() {
    m_drawShown.store(m_draw != 0, std::memory_order_relaxed);
    if (m_draw != 0) {
        m_layout.Sync();
    }
}

void CTaskStartDemo::Draw() {
    if (!m_drawShown.load(std::memory_order_relaxed)) {
        return;
    }
    m_layout.Draw();
}
