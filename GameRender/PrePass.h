#pragma once
// State helpers of two passes over the casts: the depth pre-pass, which lays the casts' depth down
// with a bias before the scene pass, and the stencil mark of single parts. Render worker.

#include <cstdint>

// Depth bias on (slope 5, bias 6000) and the blend, depth-stencil and rasterizer states applied.
void BeginPrePass();
// "PRN0" drawn opaque with blend mode 8, "PRA0" opaque with blend mode 0.
void SetPrePassTagPRN0();
void SetPrePassTagPRA0();
// Depth bias off and the slot table's targets bound again; the unbiased rasterizer state takes effect
// with the next rasterizer apply.
void EndPrePass();

// Opens the pre-pass for its lifetime; the pass also ends when an exception leaves the draws.
class PrePassScope {
public:
    PrePassScope() { BeginPrePass(); }
    ~PrePassScope() { EndPrePass(); }
    PrePassScope(const PrePassScope&) = delete;
    PrePassScope& operator=(const PrePassScope&) = delete;
};

// A cast as the pre-pass sees it; the game's casts implement it.
class CPrePassCaster {
public:
    virtual ~CPrePassCaster() = default;
    // Kind 0 its opaque parts, kind 1 its alpha-tested ones, with the current CasterShaderTag.
    virtual void DrawPrePass(std::int32_t kind) = 0;
};

// Kind 0 of every cast with "PRN0", then kind 1 with "PRA0", only while the drawn settings' parameter
// bank flag is set; false when the pass did not run.
bool DrawPrePass(CPrePassCaster* const* casts, std::uint32_t count);

// Stencil always passes and writes `reference` (0..255), also as w of m_ExShadowParam[1]; then the
// three state applies.
void SetStencilMark(std::uint32_t reference);
// Stencil off in the cache only: the next depth-stencil apply takes it.
void ClearStencilMark();

// The reference of the parts whose meshes carry one of the tags SUN0 to SUN3.
inline constexpr std::uint32_t kSunStencilReference = 100;
