#pragma once
// The developer's on-screen editor of the render settings and a few shader constants: a list of
// seventeen sections; the pad picks a section, opens it, moves between its items and changes the
// selected one with left and right, in steps the shoulder buttons enlarge or refine. Edits act on the
// next frame drawn; nothing is saved. A developer tool opens it by setting the visible flag.
//
// The update runs on the update worker, before the game reads the pad, and edits the update side's
// settings and constants (the sync walk hands them on). The draw runs on the render worker from the
// draw side's copies: SyncRenderSettingsEditor, in the sync walk, copies the state it prints.

#include <cstdint>

namespace Vyxlib {
class CPad;
class CRenderDevice;
} // namespace Vyxlib

struct RenderSettingsEditorState {
    std::int32_t section = 0; // 0..16
    std::int32_t item = 0;    // within the open section
    std::int32_t level = 0;   // 0 the section list, 1 a section open
};
static_assert(sizeof(RenderSettingsEditorState) == 12);

inline constexpr std::int32_t kRenderSettingsEditorSectionCount = 17;

// Update side. The update does nothing while either is 0.
extern std::uint8_t RenderSettingsEditorAvailable;
extern std::uint8_t RenderSettingsEditorVisible;
// The lens-flare element (0..8) the "LensFlare" section edits.
extern std::int32_t SelectCtrlImage;

// The name of section 0..16 as drawn (null for another number).
const char* GetRenderSettingsEditorSectionName(std::int32_t section);
// Items of section 0..16 (0 for another number).
std::int32_t GetRenderSettingsEditorItemCount(std::int32_t section);

// Section, item and level 0; available; hidden. Returns the record.
RenderSettingsEditorState& InitRenderSettingsEditorState(RenderSettingsEditorState& state);
void ToggleRenderSettingsEditor();
void SetRenderSettingsEditorVisible(std::uint8_t value);
std::uint8_t IsRenderSettingsEditorVisible();

// One frame of navigation and editing; consumes the frame's pad input (as ClearPadWork does).
void UpdateRenderSettingsEditor(RenderSettingsEditorState& state);
// Sync walk: the draw side takes the state, the visible flag and the selected flare element.
void SyncRenderSettingsEditor(const RenderSettingsEditorState& state, RenderSettingsEditorState& drawState);
// Prints the section list or the open section with its top-left corner at (x, y) of the 1920 x 1080
// virtual screen; `state` is the draw side's copy.
void DrawRenderSettingsEditor(const RenderSettingsEditorState& state, float x, float y,
                              const Vyxlib::CRenderDevice* device);

// value += d: -step on left in repeat, else +step on right; x rbFactor with RB held, then x lbFactor
// with LB held.
void AdjustFloatByPad(const Vyxlib::CPad& pad, float& value, float step, float rbFactor, float lbFactor);
// The same on an integer with a step of 1.
void AdjustIntByPad(const Vyxlib::CPad& pad, std::int32_t& value, std::int32_t rbFactor,
                    std::int32_t lbFactor);
