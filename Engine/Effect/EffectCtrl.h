#pragma once
// The effect controller: the request block and its defaults, the pool of 192 effects with their
// handles, the request queue, the 32 data sets and the effect heap. One controller is current while a
// scene with effects runs; gameplay reaches effects only through it, after testing it for null.

#include "Engine/Effect/Effect.h"
#include "Engine/Effect/EffectHeap.h"
#include "Engine/Effect/EffectRequest.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "Source_Dx11/System/Mutex.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

class CCast;

namespace Vyxlib {
class CCamera;
}
namespace Fx {
class CFxRandom;
}

// The engine jobs the matrix updates run on: job(argument, i) for i in 0..count-1, all ended when the
// call returns. The scene that owns the workers sets it; without one the updates run in order.
struct EffectJobRunner {
    void* context = nullptr;
    void (*run)(void* context, void (*job)(void* argument, std::int32_t item), void* argument,
                std::int32_t count) = nullptr;
};

// What the loader found in an effect file beside its effect data.
struct EffectFileParts {
    struct Model {
        const void* data = nullptr; // null: a model without data
        std::uint64_t size = 0;
    };
    Vyxlib::CTextureBase* texture = nullptr;     // the file's texture array
    Vyxlib::CTextureBase* swapTexture = nullptr; // the swap file's texture array
    const Model* models = nullptr;
    std::int32_t modelCount = 0;
};

// Texture number of `name` in the name tables of an effect file, or -1.
using EffectTextureNameLookup = std::int32_t (*)(std::int32_t fileId, const char* name, std::size_t capacity);

class CEffectCtrl {
public:
    static constexpr std::int32_t kMaxEffects = 192; // MAX_EFF_NUM
    static constexpr std::int32_t kQueueLength = 32;
    static constexpr std::int32_t kDataSetCount = 32;
    static constexpr std::int32_t kMosaicMax = 75;
    static constexpr std::uint32_t kHeapSize = 0x400000;

    CEffectCtrl();
    virtual ~CEffectCtrl();
    CEffectCtrl(const CEffectCtrl&) = delete;
    CEffectCtrl& operator=(const CEffectCtrl&) = delete;

    // Becomes the current controller with empty lists, queue and data sets; handles count from 1.
    void Init();
    // Clears the current pointer when it is this controller; releases the data sets and an owned heap.
    // Call it in the sync walk (or with no render worker drawing): live effects vanish with the heap.
    void Exit();
    static CEffectCtrl* GetActive();
    // Becomes the current controller again, lists kept: a scene whose child scene ran its own
    // controller takes its effects back.
    void MakeCurrent();

    // The effect heap over `block` (not owned), or, with null, over a 4 MiB block of its own;
    // `size` 0 means 4 MiB.
    void SetupBuffer(void* block, std::uint32_t size = 0);
    std::uint32_t GetHeapSize() const { return kHeapSize; }
    CEffectHeap& GetHeap() { return *m_heap; }

    // Any thread: creates the effect at once; -1 when it cannot be created.
    EffectHandle CreateEffect(const EffectRequest& request);
    // Any thread: copies the request into the queue under the lock; false when the queue is full.
    bool RequestEffect(const EffectRequest& request);

    // Under the lock: the queued requests (the controller's update drains them).
    std::int32_t GetQueueCount();
    bool GetQueued(std::int32_t index, EffectRequest* out);

    // Lookups: the live effect of a handle, or null. SearchEffect asks the current controller.
    CEffect* GetEffect(EffectHandle handle);
    static CEffect* SearchEffect(EffectHandle handle);
    bool IsEffectActive(EffectHandle handle);
    // A live effect of `owner` with that name exists.
    bool IsOwnerEffect(const CCast* owner, const char* name);
    // Some registered data set holds an effect of that name.
    bool HasEffectData(const char* name);
    std::int32_t GetLiveCount() const { return m_liveCount; }

    // Any thread, under the lock.
    void StopEffect(EffectHandle handle, bool immediate);
    void StopEffectByName(const char* name);
    void StopLayerEffect(std::int32_t ignored, bool immediate);
    void StopAllEffect(bool immediate);
    void SetEffectVisible(EffectHandle handle, bool shown);
    // The hold (loop) flag of one effect.
    void SetEffectLoop(EffectHandle handle, bool loop);
    void ClearLayer(std::uint32_t bits);
    // Any thread, under the lock: each live effect of `handles` in draw group `from` goes to `to`.
    void MoveGroup(const EffectHandle* handles, std::int32_t count, std::int32_t from, std::int32_t to);
    // Draw group 0..2 on or off.
    void SetGroupEnable(std::int32_t group, bool on);
    // Every effect drawn or none (a stream camera hides them while it runs).
    void SetShow(bool show) { m_show = show ? 1 : 0; }
    bool IsShow() const { return m_show != 0; }

    // Sync walk: the cast leaves its pool; its effects forget it (looping ones wind down).
    void DetachOwner(const CCast* owner);

    void SetJobRunner(const EffectJobRunner& runner) { m_jobs = runner; }

    // Update worker: stores the frame step, creates the queued requests (thinned), then updates the
    // live effects' matrices on the engine jobs.
    void Update(float frameStep);
    // Main thread, in the sync walk: removes ended effects, steps the nodes, hands matrices and the
    // draw flags to the draw side.
    void Sync();

    // Data sets (loader).
    // Registers one effect file; the data-set index, or -1 (the 33rd is refused).
    std::int32_t CreateEffectData(const void* effectData, std::uint64_t size, std::int32_t fileId,
                                  const void* swapList, std::uint64_t swapSize, std::int32_t swapFile,
                                  const EffectFileParts& parts);
    // How swap names become texture numbers (the resource layer's name tables unless set).
    void SetTextureNameLookup(EffectTextureNameLookup lookup) { m_textureNames = lookup; }
    // Stops the data set's effects at once, then releases it.
    void ClearEffectData(std::int32_t index);
    void ClearEffectData();
    std::int32_t GetDataSetCount() const { return m_dataSetCount; }
    std::int32_t FindDataSet(std::int32_t fileId) const;
    const fxAppDataSet* GetDataSet(std::int32_t index) const;

    // Drawing (render worker, except SortDraw in the sync walk).
    void SortDraw(const Vyxlib::CCamera* camera, bool mosaicsApart);
    void DrawMosaic(const Vyxlib::CCamera* camera);
    void BeginDraw();
    void DrawPass(const Vyxlib::CCamera* camera);
    void DrawPass0(const Vyxlib::CCamera* camera);
    void DrawPass1(const Vyxlib::CCamera* camera);
    void DrawPass2(const Vyxlib::CCamera* camera);
    void BindDrawState();
    void DrawScreenPass();
    // Pass 1 inside the game's effect capture pass: only placements with a layer draw.
    void DrawLayerPass(const Vyxlib::CCamera* camera);
    // The whole draw step; the scene sorted in its sync walk.
    void Draw(const Vyxlib::CCamera* camera);
    std::int32_t GetDrawCount() const { return m_drawCount; }
    std::int32_t GetScreenCount() const { return m_screenCount; }
    // Render worker: scene captures and depth copies made so far.
    std::int32_t GetCaptureCount() const { return m_captureCount; }
    std::int32_t GetDepthCopyCount() const { return m_depthCopyCount; }
    CEffect* GetDrawEntry(std::int32_t i) const { return m_drawList[static_cast<std::size_t>(i)]; }
    const Vyxlib::CCamera& GetScreenCamera() const;

    virtual void SetShaderSetB();
    virtual void SetShaderSetA();

    CEffect& PoolEffect(std::int32_t i) { return m_pool[static_cast<std::size_t>(i)]; }

private:
    struct Entry {
        EffectRequest request;
        std::uint8_t pending = 0;
    };
    struct DataSet;
    struct DrawState;

    EffectHandle CreateLocked(const EffectRequest& request);
    void DrainQueue();
    void UpdateEffects();
    std::int32_t SearchDataSet(std::uint32_t id, std::int32_t wanted, std::int32_t* effectIndex) const;
    void ReleaseDataSet(std::int32_t index);
    void DrawSetup(const Vyxlib::CCamera* camera);
    void UnbindTextures();
    void InitDrawState();
    void ExitDrawState();
    // Every live position in order, stopping after the live count.
    template <typename F> void ForLive(F&& f) {
        std::int32_t seen = 0;
        for (std::size_t i = 0; i < m_live.size() && seen < m_liveCount; ++i) {
            if (m_live[i] != nullptr) {
                ++seen;
                f(*m_live[i]);
            }
        }
    }

    Vyxlib::CMutex m_lock;
    std::array<CEffect*, kMaxEffects> m_live{};     // under m_lock; the sync walk compacts
    std::array<EffectHandle, kMaxEffects> m_handles{};
    // Changed under m_lock, read without it by any thread's room check before a start.
    std::atomic<std::int32_t> m_liveCount{0};
    std::array<CEffect*, kMaxEffects> m_drawList{}; // sorted in the sync walk, read by the render worker
    std::int32_t m_drawCount = 0;
    std::array<CEffect*, kMaxEffects> m_screenList{}; // screen-position effects, sorted with the list
    std::int32_t m_screenCount = 0;
    std::uint8_t m_drawShow = 1; // the show switch as the last sort saw it
    std::int32_t m_captureCount = 0;   // render worker
    std::int32_t m_depthCopyCount = 0; // render worker
    std::int32_t m_dataSetCount = 0;
    // The most placements one effect of the registered data has (under m_lock), and what every pool
    // effect has room for: the sync walk grows the rooms, so starting an effect allocates nothing.
    std::int32_t m_placementsWanted = 0;
    std::int32_t m_placementsReserved = 0;
    std::uint32_t m_nextSerial = 1;
    std::uint8_t m_drawnThisFrame = 0;
    std::uint8_t m_groups[3] = {1, 1, 1};
    std::uint8_t m_show = 1;
    std::array<Entry, kQueueLength> m_queue{}; // under m_lock
    std::int32_t m_queueCount = 0;             // under m_lock
    std::array<Entry, kQueueLength> m_drain{}; // update worker: the queue taken out for one drain
    std::array<CEffect*, kMaxEffects> m_updateList{}; // this frame's matrix jobs, then the sync walk's steps
    EffectTextureNameLookup m_textureNames = nullptr;
    std::uint8_t m_mosaicGroupingOff = 0;
    std::uint8_t m_sceneCaptured = 0;
    float m_frameStep = 1.0f;
    EffectJobRunner m_jobs;
    void* m_ownedHeapBlock = nullptr;
    std::unique_ptr<CEffectHeap> m_heap;
    std::unique_ptr<DataSet[]> m_dataSets;
    std::unique_ptr<CEffect[]> m_pool;
    std::unique_ptr<DrawState> m_draw;
    std::unique_ptr<Fx::CFxRandom> m_random;
};
