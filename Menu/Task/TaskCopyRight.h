#pragma once
// Scene 2: the warning notice for a fixed time after its opening, then a fade of the whole screen;
// input has no effect. It hands over to the first check (scene 3).

#include "Menu/Ui/NoticeUi.h"
#include "Source_Dx11/System/Task.h"

#include <atomic>
#include <cstdint>

class CTaskCopyRight : public Vyxlib::CTask {
public:
    static constexpr float kShowFrames = 300.0f;
    static constexpr float kFadeFrames = 60.0f;
    static constexpr std::int32_t kFadeColour = 1;
    static constexpr std::int32_t kModelPack = 9256;
    static constexpr std::int32_t kLayoutFile = 14366;

    std::uint32_t Init() override;
    // Update worker.
    std::uint32_t Update() override;
    // Main thread, in the sync walk (the sync flag is set once the pages are built).
    void Sync() override;
    // Render worker: the pages while the last sync walk said they stand (not once they are being let go).
    void Draw() override;

    std::int32_t GetStep() const { return m_step; }
    float GetTimer() const { return m_timer; }
    const CTitleWarningUiQVX& GetWarning() const { return m_warning; }
    bool ArePagesDrawn() const { return m_drawPages.load(std::memory_order_relaxed); }

private:
    std::int32_t m_step = 0;
    float m_timer = 0.0f;
    // Layout 0 of the file, set up and updated but never opened.
    CCopyRightUi m_copyRight;
    // Layout 1: the page the scene shows.
    CTitleWarningUiQVX m_warning;
    bool m_warningSetUp = false;
    std::atomic<bool> m_drawPages{false}; // the sync walk writes, the render worker reads
};
