#pragma once
// Mesh-visibility animation: per mesh one byte per frame (0 shown, anything else hidden). CPyl holds one
// loaded animation, CPylInstance plays it on a cast part and writes the part's mesh mask.

#include <cstdint>

class CPyl {
public:
    static constexpr std::uint64_t kHeaderSize = 16;

    CPyl() = default;
    virtual ~CPyl() = default;
    CPyl(const CPyl&) = delete;
    CPyl& operator=(const CPyl&) = delete;

    // Bytes SetData needs for the table and the copies (F x M + 8 x M); 0 for data that is refused: a
    // frame count that is not a positive whole number, a negative mesh count, or frames past `size`.
    static std::uint64_t CalcSize(const void* data, std::uint64_t size);
    // False (and nothing set) for refused data or missing memory.
    bool SetData(const void* data, std::uint64_t size, void* memory);
    void Clear();
    // The byte of that mesh at min(frame, F - 1); 0 for a mesh outside the table.
    std::uint8_t GetValue(std::int32_t mesh, float frame) const;

    std::int32_t GetMeshCount() const { return m_MeshCount; }
    std::int32_t GetFrameCount() const { return m_FrameCount; }

private:
    std::int32_t m_MeshCount = 0;
    std::int32_t m_FrameCount = 0;
    const std::uint8_t* const* m_Meshes = nullptr;
};

class CPylInstance {
public:
    CPylInstance() = default;
    virtual ~CPylInstance() = default;

    void SetAnimation(const CPyl* pyl) { m_Pyl = pyl; }
    // A negative end frame is the last frame; nothing without an animation.
    void SetRange(float loopFrame, float endFrame);
    void Play();
    void Update(float step);
    // mask[i] for each mesh below both counts: 1 where the stored byte is non-zero, else 0.
    void Apply(std::uint8_t* mask, std::int32_t meshCount) const;

    float m_Speed = 1.0f;
    float m_Frame = 0.0f;
    float m_LoopFrame = 0.0f;
    float m_EndFrame = 0.0f;
    const CPyl* m_Pyl = nullptr;
    std::uint8_t m_Playing = 0;
    std::uint8_t m_FollowMotion = 0;
    std::uint8_t m_Loop = 0;
};

// Makes the resource layer build visibility animations (block kind 7) through CPyl.
void RegisterPylBuilder();
