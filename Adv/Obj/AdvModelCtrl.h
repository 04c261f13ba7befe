#pragma once
// The story props: three single-part casts built from the story's prop files (9348 + prop), each hung
// on the "head" joint of the character that holds it and drawn only while that character is shown.

#include "Game/Obj/Cast/Cast.h"

#include <cstdint>

class CAdvChara;

class CAdvModel : public CCast {
public:
    static constexpr std::int32_t kFirstPropFile = 9348;

    CAdvModel() = default;
    ~CAdvModel() override;
    CAdvModel(const CAdvModel&) = delete;
    CAdvModel& operator=(const CAdvModel&) = delete;

    const char* GetClassName() const override { return "CAdvModel"; }
    std::int32_t ResetData() override;
    void Exit() override;
    // Main thread, in the sync walk: the part follows the holder's head as the holder's update left it.
    void Sync() override;

    // After the part's files are loaded. A prop whose file or model is missing has no model and draws
    // nothing (logged).
    virtual void Create(std::int32_t prop);
    virtual void SetHolder(CAdvChara* holder) { m_holder = holder; }
    // Update worker, once a frame: the holder's shown flag and depth bias, then the scene's list.
    virtual void Regist();
    virtual void ClearHolder();

    CAdvChara* GetHolder() const { return m_holder; }
    bool IsShown() const { return m_shown != 0; }
    bool HasModel() const { return m_hasModel; }

private:
    void FreeBuffer();

    std::int32_t m_prop = -1;
    CAdvChara* m_holder = nullptr;
    std::uint8_t m_shown = 0;
    // The holder's depth bias as of the last Regist, given to the cast in Sync.
    float m_depthBias = 0.0f;
    bool m_hasModel = false;
    Matrix44 m_local = kIdentityMatrix;
    void* m_buffer = nullptr;
};

class AdvModelCtrl {
public:
    static constexpr std::int32_t kPropCount = 3;

    virtual ~AdvModelCtrl();
    virtual void Init();
    virtual void Exit();
    virtual void CreateAll();
    virtual void RegistAll();
    // Prop 0..2 held by the character, or by none.
    virtual void SetHolder(std::int32_t prop, CAdvChara* holder);
    CAdvChara* GetHolder(std::int32_t prop) const;
    CAdvModel* GetModel(std::int32_t prop) const {
        return prop >= 0 && prop < kPropCount ? m_models[prop] : nullptr;
    }

private:
    void* m_block = nullptr;
    CAdvModel* m_models[kPropCount] = {};
};
