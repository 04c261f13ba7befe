#pragma once
// Short full-screen scenes between larger ones: the opening movie before the title (scene 9), the
// promotion movie after a finished route (21, then the result) and a school's start demo the first
// time its story starts (20, then the story or the hub).

#include "Menu/Ui/StartDemoUi.h"
#include "Source_Dx11/System/Task.h"

#include <atomic>
#include <cstdint>

// The arguments of a child movie task: movie, skippable, fade in, colour index, skip fade.
struct ChildMovie {
    std::uint32_t movie;
    std::uint8_t skippable;
    std::uint8_t fadeIn;
    std::uint32_t colour;
    std::uint8_t skipFade;
};

// A scene that plays one movie through a child movie task (scene priority) and, once the child posted
// its end (and, when asked, the screen has faded to opaque), writes its next scene.
class CTaskChildMovieScene : public Vyxlib::CTask {
public:
    CTaskChildMovieScene(const ChildMovie& movie, std::int32_t nextScene, bool waitOpaque)
        : m_movie(movie), m_nextScene(nextScene), m_waitOpaque(waitOpaque) {}

    std::uint32_t Init() override;
    std::uint32_t Update() override;
    // The child movie's end.
    std::uint32_t OnMessage(std::uint32_t message) override;

    std::int32_t GetStep() const { return m_step; }

private:
    ChildMovie m_movie;
    std::int32_t m_nextScene;
    bool m_waitOpaque;
    std::int32_t m_step = 0;
};

class CTaskOpMovie : public CTaskChildMovieScene {
public:
    static constexpr std::uint32_t kMovie = 14388;
    CTaskOpMovie() : CTaskChildMovieScene({kMovie, 1, 1, 1, 1}, 10, false) {}
};

class CTaskPromotionVideo : public Vyxlib::CTask {
public:
    static constexpr std::uint32_t kMovie = 14393;

    std::uint32_t Init() override;
    std::uint32_t Update() override;
    std::uint32_t OnMessage(std::uint32_t message) override;
    virtual void BeforeMovie() {}
    virtual void AfterMovie() {}

    std::int32_t GetStep() const { return m_step; }

private:
    std::int32_t m_step = 0;
};

// The story for schools 0 and 1, the hub for the others.
std::int32_t StartDemoNextScene(std::int32_t school);

class CTaskStartDemo : public Vyxlib::CTask {
public:
    static constexpr std::int32_t kLayoutResource = 9260;
    static constexpr std::int32_t kTextures = 14372;
    static constexpr std::int32_t kSound = 0x10023;

    // The layout's cast is released even when the scene is cut short.
    ~CTaskStartDemo() override;

    std::uint32_t Init() override;
    // Update worker.
    std::uint32_t Update() override;
    // Main thread, in the sync walk: hands the draw flag and, while drawn, the layout over.
    void Sync() override;
    // Render worker: reads the handed-over flag only.
    void Draw() override;

    std::int32_t GetStep() const { return m_step; }
    bool IsDrawing() const { return m_draw != 0; }
    bool IsDrawn() const { return m_drawShown.load(std::memory_order_relaxed); }
    const CStartDemoUiQVX& GetLayout() const { return m_layout; }

private:
    CStartDemoUiQVX m_layout;
    std::int32_t m_step = 0;
    std::uint8_t m_draw = 0;              // update worker
    std::atomic<bool> m_drawShown{false}; // the sync walk writes, the render worker reads
};
