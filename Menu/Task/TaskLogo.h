#pragma once
// Scenes 4, 24, 5, 6 and 7: the logos between the first check and the title, each for a fixed time and
// deaf to input. Two play a logo movie through a child movie task; three show a picture between a
// fade in and a fade out. The last one also decides between the opening movie and the title.

#include "Engine/File/FileNameInfo.h"
#include "Menu/Task/TaskMovieScenes.h"
#include "Source_Dx11/System/Task.h"

#include <atomic>
#include <cstdint>

class CTaskPictureLogo : public Vyxlib::CTask {
public:
    static constexpr float kFadeFrames = 60.0f;
    static constexpr float kHoldFrames = 120.0f;
    static constexpr std::int32_t kFadeColour = 1;

    CTaskPictureLogo(FileId picture, bool closingCheck) : m_picture(picture), m_closingCheck(closingCheck) {}

    std::uint32_t Init() override;
    // Update worker: the steps.
    std::uint32_t Update() override;
    // Main thread, in the sync walk: hands the step over to the draw.
    void Sync() override;
    // Render worker: the picture in steps 2 to 4, as the sync walk handed them over.
    void Draw() override;

    std::int32_t GetStep() const { return m_step; }
    std::int32_t GetDrawStep() const { return m_drawStep.load(std::memory_order_relaxed); }
    FileId GetPicture() const { return m_picture; }
    virtual std::int32_t NextScene() const = 0;

private:
    // The sound-kit logo's check that nothing of the boot is left open; true when done.
    bool StepClosingCheck();

    FileId m_picture;
    bool m_closingCheck;
    std::int32_t m_step = 0;
    float m_timer = 0.0f;
    std::int32_t m_closingStep = 0;
    std::atomic<std::int32_t> m_drawStep{0}; // the sync walk writes, the render worker reads
};

// The movie logos: not skippable, faded in and out in colour 1.
class CTaskClientLogo : public CTaskChildMovieScene {
public:
    CTaskClientLogo() : CTaskChildMovieScene({14386, 0, 1, 1, 0}, 24, true) {}
};

class CTaskVyxLogo : public CTaskChildMovieScene {
public:
    CTaskVyxLogo() : CTaskChildMovieScene({14387, 0, 1, 1, 0}, 7, true) {}
};

class CTaskZemraLogo : public CTaskPictureLogo {
public:
    CTaskZemraLogo() : CTaskPictureLogo(641, false) {}
    std::int32_t NextScene() const override { return 5; }
};

class CTaskBrandLogo : public CTaskPictureLogo {
public:
    CTaskBrandLogo() : CTaskPictureLogo(637, false) {}
    std::int32_t NextScene() const override { return 6; }
};

class CTaskCriLogo : public CTaskPictureLogo {
public:
    CTaskCriLogo() : CTaskPictureLogo(621, true) {}
    // The opening movie when the system work's second value is above 0, else the title.
    std::int32_t NextScene() const override;
};
