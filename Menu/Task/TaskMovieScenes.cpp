#include "Menu/Task/TaskMovieScenes.h"

#include "Engine/Effect/ScreenFade.h"
#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Game/Global/GameWork.h"
#include "Game/Sound/CriSound.h"
#include "Game/Task/Control.h"
#include "Menu/Task/BootScreen.h"
#include "Movie/TaskMovie.h"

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
        m_step = 1;
        break;
    case 1:
        AddChild(this, new CTaskMovie(kMovie, 1, 0, 0, 0, 0), kChildPriority);
        m_step = 2;
        break;
    case 3:
        // Call site for the UI layer: CCommonUiCtrl::StartLoading closes the sliding doors.
        m_step = 4;
        break;
    case 4:
        // Call site for the UI layer: wait for CCommonUiCtrl::IsFusumaReady.
        m_step = 5;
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

bool IsStartDemoPartShown(std::int32_t school, std::int32_t part) {
    return school >= 0 && school <= 3 && part == school + 1;
}

std::int32_t StartDemoNextScene(std::int32_t school) {
    return school < 2 ? 15 : 13;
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
        // Call site for the UI layer: Init of the demo layout.
        CLoadManager::RequestLoad(kLayoutResource, kLoadCategory);
        CLoadManager::RequestLoad(kTextures, kLoadCategory);
        m_step = 1;
        [[fallthrough]];
    case 1:
        if (CLoadManager::IsLoadEnd()) {
            // Call site for the UI layer: the sliding doors and the loading indicator close when the
            // doors are inactive or fully shown; SetUp of layout 0; the layout's closing animation
            // starts on every part with only the school's part shown (IsStartDemoPartShown).
            ScreenFade::ClearFade(0);
            CriLib::CSound::Play(kSound, 0.0f, 1.0f, 1.0f, 1, 0, -1);
            m_draw = 1;
            m_step = 2;
        }
        break;
    case 2:
        // Call site for the UI layer: the layout's Update; the demo lasts until it is no longer active.
        m_draw = 0;
        m_step = 3;
        break;
    case 3:
        m_step = 4;
        break;
    case 4:
        // Call site for the UI layer: Exit of the layout.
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
    // Call site for the UI layer: while drawn, the layout's CCast::Sync.
}

void CTaskStartDemo::Draw() {
    if (!m_drawShown.load(std::memory_order_relaxed)) {
        return;
    }
    // Call site for the UI layer: the layout's Draw.
}
