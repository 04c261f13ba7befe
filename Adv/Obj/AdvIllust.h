#pragma once
// The story's illustration set: a picture file drawn flat over the screen, a picture handed to the
// common background illustration (or, as a model in the scene, CModelIllust), or one of two animated
// demo pictures. One kind shows at a time. Update worker: Start, Stop, Update; main thread (sync walk):
// UpdateLayout hands the choice to the draw side; render worker: Draw and DrawDemo.

#include "Source_Dx11/Graphic/2D.h"
#include "Source_Dx11/Io/FileId.h"
#include "Ui/UiBase.h"

#include <array>
#include <cstdint>

class CSwapIllust;

class CDemoIllust : public CUiBase {
public:
    virtual bool IsWait() const { return m_state == kUiWaiting; }
    virtual void SetValue(std::int32_t value) { m_nValue = value; }
    virtual std::int32_t GetValue() const { return m_nValue; }

private:
    std::int32_t m_nValue = -1;
};

class CModelIllust : public CUiBase {
public:
    static constexpr FileId kFlatFrom = 231;

    // Keeps the draw argument and the cast it follows; finds the layout texture "adv_bg000".
    virtual void SetUpModel(const void* drawArg, const void* follow);
    virtual void SetIllust(FileId file);
    virtual void SetFlat(bool flat) { m_bFlat = flat ? 1 : 0; }
    void ResetAllAnim() override;
    // The common widget the flat pictures go to; null: the common UI's own.
    void SetSwapIllust(CSwapIllust* swap) { m_swap = swap; }
    FileId GetFile() const { return m_nFile; }
    bool IsFlat() const { return m_bFlat != 0; }

private:
    CSwapIllust* Swap() const;

    FileId m_nFile = -1;
    std::int32_t m_nImageObject = -1;
    const void* m_pDrawArg = nullptr;
    const void* m_pFollow = nullptr;
    std::uint8_t m_bFlat = 0;
    CSwapIllust* m_swap = nullptr;
};

class CAdvIllust {
public:
    static constexpr std::int32_t kDemoCount = 2;

    CAdvIllust() = default;
    virtual ~CAdvIllust();
    CAdvIllust(const CAdvIllust&) = delete;
    CAdvIllust& operator=(const CAdvIllust&) = delete;

    // The block of the two demo pictures and the model picture; false (logged) when the heap has none.
    virtual bool Init();
    virtual void Exit();
    virtual void SetUp(const void* drawArg, const void* follow);
    virtual void SetDemo(std::int32_t index, std::int32_t value);
    // Kind 0 a picture file drawn flat, 1 the model picture (flag: flat), 2 the demo picture of `value`.
    virtual void Start(std::int32_t kind, std::int32_t value, bool flag);
    virtual void Stop();
    virtual void Update(float frameFactor);
    virtual void UpdateLayout();
    virtual void Draw();
    virtual void DrawDemo();
    virtual void BuildQuad(Vyxlib::C2DVertex out[4]) const;

    std::int32_t GetMode() const { return m_nMode; }
    std::int32_t GetFileOrDemo() const { return m_nFileOrDemo; }
    void SetPlacement(float scale, float x, float y) {
        m_fScale = scale;
        m_fX = x;
        m_fY = y;
    }
    CModelIllust* GetModel() const { return m_pModel; }
    CDemoIllust* GetDemo(std::int32_t i) const { return i >= 0 && i < kDemoCount ? m_pDemo[i] : nullptr; }

private:
    std::int32_t m_nMode = -1;
    void* m_pBlock = nullptr;
    float m_fScale = 1.0f;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    std::int32_t m_nFileOrDemo = -1;
    CDemoIllust* m_pDemo[kDemoCount] = {};
    CModelIllust* m_pModel = nullptr;
    // Draw side, taken in UpdateLayout.
    struct DrawSide {
        std::int32_t mode = -1;
        std::int32_t fileOrDemo = -1;
        float scale = 1.0f;
        float x = 0.0f;
        float y = 0.0f;
    } m_draw;
};
