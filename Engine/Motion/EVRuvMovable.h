#pragma once
// The cast part's root-motion tracker: after each motion update the movement joint's translation and
// heading about y, and their change since the last update, by which the character code moves the
// actor. COpenRuv is a motion with a sorted channel-id index for its joint lookup.

#include "Source_Dx11/Graphic/Gex2/RuvInstance.h"

#include <cstdint>

class CEVRuvMovable : public Vyxlib::CRuvMovable {
public:
    void Reset() override;
    // Heading atan2(-J02, J22). A wrap of the motion reports no change and starts over from the new
    // pose, as the base does, instead of one delta of the whole loop's travel.
    void Update(const Vyxlib::CRuvInstance& instance) override;
    void Bind(const Vyxlib::CRuvInstance& instance) override;
    virtual std::int32_t GetJointIndex() const { return m_Joint; }
    // The other tracker's position, heading and their deltas, for a part that takes over its motion.
    void TakeStateOf(const Vyxlib::CRuvMovable& other);

private:
    std::uint8_t m_FirstUpdate = 1;
};

struct RuvMovableState {
    Vector4 m_Unused;
    Vector4 m_Position;
    Vector4 m_Heading;
    Vector4 m_PositionDelta;
    Vector4 m_HeadingDelta;
};

void CopyRuvMovableState(RuvMovableState* record, const Vyxlib::CRuvMovable& movable);

class COpenRuv : public Vyxlib::CRuv {
public:
    std::int32_t Release() override;
    std::int32_t FindJoint(std::uint32_t id) const override;
    // Bytes of the index (channel count x 8 rounded up to 16); 0 for 16-byte keys, whose motions are
    // not indexed.
    std::uint32_t GetChannelIndexSize();
    // `buffer` holds GetChannelIndexSize bytes.
    void BuildChannelIndex(void* buffer);

private:
    struct Entry {
        std::uint32_t m_Id;
        std::uint32_t m_Channel;
    };
    const Entry* m_Index = nullptr;
    std::uint32_t m_IndexSize = 0;
};
