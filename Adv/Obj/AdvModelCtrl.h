#pragma once
// The story props: which character holds which prop. The props' models come with the story models.

#include <cstdint>

class CAdvChara;

class AdvModelCtrl {
public:
    static constexpr std::int32_t kPropCount = 3;

    virtual ~AdvModelCtrl() = default;
    virtual void Init();
    virtual void Exit() { Init(); }
    virtual void CreateAll() {}
    virtual void RegistAll() {}
    // Prop 0..2 held by the character, or by none.
    virtual void SetHolder(std::int32_t prop, CAdvChara* holder);
    CAdvChara* GetHolder(std::int32_t prop) const;

private:
    CAdvChara* m_holders[kPropCount] = {};
};
