#pragma once
// A story screen effect: layout 10 + index of the story effect layouts, a looping overlay over the
// scene. Variant 0 opens it; a higher variant plays its own track at once. Effect 7 vanishes on the
// frame it is stopped; the others play their close track first.

#include "Adv/Obj/AdvScreenPart.h"

#include <cstdint>

class CAdvEffect : public CAdvScreenPart {
public:
    static constexpr std::int32_t kEffectCount = 10;

    // Update worker.
    virtual bool SetUpEffect(std::uint32_t index);
    virtual void Start(std::int32_t variant);
    virtual void Stop();
    using CAdvScreenPart::Update;
    void Update(float frameFactor) override;
};
