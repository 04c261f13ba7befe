#pragma once
// The polygon touch checker every action cast carries: up to three collision sources (copies of built
// meshes' bindings), or the virtual field, plus the virtual field's boxes as obstacles. Its queries use
// only the link work the caller locked (one of the nine shared buffers), so casts query from many jobs.

#include "Engine/Touch/PolyTouch.h"

#include <cstdint>

class CVirtualFieldTouch;

class CChkPolyTch {
public:
    // Hit kinds of CheckLine.
    static constexpr std::int32_t kHitSource1 = 0;
    static constexpr std::int32_t kHitSource2 = 1;
    static constexpr std::int32_t kHitSource3 = 2;
    static constexpr std::int32_t kHitObstacle = 3;

    CChkPolyTch() { Init(); }
    virtual ~CChkPolyTch();
    CChkPolyTch(const CChkPolyTch&) = delete;
    CChkPolyTch& operator=(const CChkPolyTch&) = delete;

    virtual void Init();
    // Clears the sources and frees the owned blocks through the engine heap.
    virtual void Release();
    // Borrows one locked shared buffer (null: the sources find nothing) until the caller unlocks it.
    virtual void SetWork(TouchLink* work);
    virtual void SetData1(const CPolyTouch* data);
    virtual void SetData2(const CPolyTouch* data);
    // Sets source 3 only when `data` is built.
    virtual void SetData3(const CPolyTouch* data);
    virtual void UseVirtualField(const CVirtualFieldTouch* field);
    virtual void UseObstacles(const CVirtualFieldTouch* field);
    // The nearest hit over every active source; `kind` gets the hit's source.
    virtual bool CheckLine(Vector4 start, Vector4 end, TouchHit* hit, std::uint32_t mask, bool useSource3,
                           std::int32_t* kind);
    virtual bool CheckLine1(const Vector4& start, const Vector4& end, TouchHit* hit, std::uint32_t mask);
    virtual bool CheckLine23(const Vector4& start, const Vector4& end, TouchHit* hit, std::uint32_t mask);
    virtual bool CheckLine3(const Vector4& start, const Vector4& end, TouchHit* hit, std::uint32_t mask);

    // The checker frees `block` (engine heap, game CPU region) on Release; two slots.
    void SetOwnedBlock(std::int32_t slot, void* block);

    // The play work's switch that drops source-2 hits of CheckLine. Off until the game work binds it.
    using SwitchReader = bool (*)();
    static void BindSource2Switch(SwitchReader reader);
    static bool IsSource2Dropped();

private:
    struct Source {
        CPolyTouch data; // a copy of the given mesh's binding
        bool bound = false;
    };
    bool Query(const Source& source, const Vector4& start, const Vector4& end, TouchHit* hit,
               std::uint32_t mask) const;
    static void Bind(Source* source, const CPolyTouch* data);

    Source m_sources[3];
    TouchLink* m_work = nullptr;
    bool m_hasSource3 = false;
    bool m_useVirtualField = false;
    bool m_useObstacles = false;
    const CVirtualFieldTouch* m_field = nullptr;
    void* m_owned[2] = {};
};
