#pragma once
// One area event: a rectangle on the ground built from an event placement record, with its type, its
// release condition and its parameters. The event control keeps them in arrays it owns; an area never
// allocates. Update worker only.

#include "Game/Placement/PlacementRecord.h"
#include "Source_Dx11/System/Vector4.h"

#include <cstdint>

class CEventCtrl;

// m_Flags bits.
inline constexpr std::uint32_t kAreaReleased = 0x1;
inline constexpr std::uint32_t kAreaArmed = 0x2;
inline constexpr std::uint32_t kAreaTaken = 0x4;

class CEventArea {
public:
    static constexpr std::int32_t kImageSize = 80;

    // Builds the area from `record` (an event record). A position, size or yaw that is not finite makes
    // an area that holds nobody (logged).
    void SetData(const PlacementRecord& record, CEventCtrl* ctrl);
    // Whether `p` lies inside the rectangle on the ground.
    bool IsInside(const Vector4& p) const;
    void Clear() { *this = CEventArea{}; }

    std::int16_t GetType() const { return m_EventType; }
    std::int16_t GetRelease() const { return m_Release; }
    std::int16_t GetGroupID() const { return m_GroupID; }
    std::int16_t GetLinkIndex() const { return m_LinkIndex; }
    std::int16_t GetBarrierID(std::int32_t i) const { return m_BarrierID[i]; }
    std::int16_t GetGeneric(std::int32_t i) const { return m_Generic[i]; }
    void SetGeneric(std::int32_t i, std::int16_t v) { m_Generic[i] = v; }
    std::int16_t GetEventCount() const { return m_EventCount; }
    void SetEventCount(std::int16_t v) { m_EventCount = v; }
    // Record bytes 24..25 of the image (offset 72 of the record).
    std::int16_t GetKey() const;
    // Flag byte n (0 has height, 1 release at once, 2 barrier slot, 3 spare).
    std::uint8_t GetFlagByte(std::int32_t n) const { return n >= 0 && n < 4 ? m_FlagBytes[n] : 0; }
    float GetWidth() const { return m_Width; }
    float GetDepth() const { return m_Depth; }
    const Vector4& GetPos() const { return m_Pos; }
    const Vector4& GetRot() const { return m_Rot; }
    const Vector4* GetScale() const { return &m_Scale; }
    const Vector4& GetCorner(std::int32_t i) const { return m_Corner[i & 3]; }
    const std::uint8_t* GetImage() const { return m_Image; }
    std::int32_t GetIndex() const { return m_Index; }
    void SetIndex(std::int32_t i) { m_Index = i; }
    void SetFlag(std::uint32_t bits) { m_Flags |= bits; }
    void ClearFlag(std::uint32_t bits) { m_Flags &= ~bits; }
    bool TestFlag(std::uint32_t bits) const { return (m_Flags & bits) != 0; }
    CEventCtrl* GetCtrl() const { return m_pCtrl; }
    // False for an area whose record was not finite: it never holds anyone.
    bool IsValid() const { return m_Valid != 0; }

private:
    std::uint8_t m_Image[kImageSize] = {};
    std::int32_t m_Index = -1;
    std::int16_t m_EventType = 0;
    std::int16_t m_Release = 0;
    std::int16_t m_GroupID = -1;
    std::int16_t m_LinkIndex = -1;
    std::int16_t m_BarrierID[4] = {-1, -1, -1, -1};
    std::int16_t m_Generic[3] = {};
    std::int16_t m_EventCount = 0;
    float m_Width = 0.0f;
    float m_Depth = 0.0f;
    std::uint8_t m_FlagBytes[4] = {};
    std::uint32_t m_Flags = 0;
    CEventCtrl* m_pCtrl = nullptr;
    Vector4 m_Pos;
    Vector4 m_Scale;
    Vector4 m_Rot;
    Vector4 m_Corner[4];
    std::uint8_t m_Valid = 0;
};
