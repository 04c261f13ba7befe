#pragma once
// The widgets drawn behind every scene: the full-screen illustration the story shows behind its
// scene, and the wallpaper layouts behind the menus and result screens.

#include "Ui/ComUiBase.h"

#include <atomic>

class CSwapIllust : public CComUiBase {
public:
    // Takes no layout: hidden, no picture.
    bool SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) override;
    void ResetAllAnim() override;
    void UpdateLayout() override;
    // Render worker: picture 0 of the illustration's texture pack over the whole target.
    void Draw() override;

    // Update worker: a loaded texture resource, drawn from the next frame whatever the state.
    virtual void SetIllust(FileId id) { m_illustId = id; }
    virtual bool HasIllust() { return m_illustId != -1; }
    FileId GetIllustId() const { return m_illustId; }

private:
    FileId m_illustId = -1;
    // Draw side, taken in UpdateLayout. The render worker marks an id it could not draw; the next sync
    // forgets it on the update side unless a new one was set meanwhile.
    FileId m_drawIllustId = -1;
    std::atomic<FileId> m_failedId{-1};
};

class CKabegami00 : public CComUiBase {
public:
    // Kind 0 shows the first layout part, any other kind the second.
    void Open() override;
    virtual void Hide() { m_state = kUiHidden; }
    void SetKind(std::int32_t kind) { m_kind = kind; }
    std::int32_t GetKind() const { return m_kind; }

private:
    std::int32_t m_kind = 0;
};

class CWallPaper00 : public CComUiBase {
public:
    // Hidden; the part animations keep their frames so that a later show continues seamlessly.
    void ResetAllAnim() override { m_state = kUiHidden; }
    // Straight into the waiting loop, without the open animation.
    virtual void ShowLoop();
};

class CWallPaper01 : public CWallPaper00 {
public:
    void ShowLoop() override;
};
