#pragma once
// The brain of a fighting character: it thinks once per update of its character and issues the
// character's commands. The pad, partner, assault and AI brains derive from it; this base thinks
// nothing.

#include <cstdint>

class CActCharacter;
class CAIData;
struct sActionTable;

// Brain kinds (the kind word).
inline constexpr std::int32_t kBrainKindNone = 0;
inline constexpr std::int32_t kBrainKindPad = 1;

class CBrainBase {
public:
    explicit CBrainBase(std::int32_t kind = kBrainKindNone) : m_kind(kind) {}
    virtual ~CBrainBase() = default;
    CBrainBase(const CBrainBase&) = delete;
    CBrainBase& operator=(const CBrainBase&) = delete;

    // Set-up with the character's AI data, level and action data.
    virtual void SetAIData(const CAIData* /*ai*/, std::int32_t /*level*/, const sActionTable* /*actions*/) {}
    // One think of the update that steps `frameStep` frame units.
    virtual void Think(CActCharacter& /*chara*/, float /*frameStep*/) {}
    // The character's exit lets go of its brain.
    virtual void Release() {}

    std::int32_t GetKind() const { return m_kind; }
    bool IsEnable() const { return m_bEnable != 0; }
    void SetEnable(bool on) { m_bEnable = on ? 1 : 0; }

protected:
    std::int32_t m_kind;
    std::uint8_t m_bEnable = 1;
};
