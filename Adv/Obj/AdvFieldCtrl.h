#pragma once
// The story field control: the two 3-D fields a part may show. No field model is built yet: it keeps
// which field is shown, so that the background commands and the loader agree on it.

#include <cstdint>

class CAdvCamera;

class CAdvFieldCtrl {
public:
    static constexpr std::int32_t kFieldCount = 2;

    virtual ~CAdvFieldCtrl() = default;
    virtual void Init();
    virtual void Exit() { Init(); }
    virtual void HideAll();
    virtual void ShowField(std::int32_t field, bool show);
    virtual void CreateAfterLoad(std::int32_t position, std::int32_t field, CAdvCamera* camera);
    virtual void Regist() {}
    std::int32_t GetShownField() const { return m_shown; }

private:
    std::int32_t m_fields[kFieldCount] = {-1, -1};
    std::int32_t m_shown = -1;
};
