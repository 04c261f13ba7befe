#pragma once
// The opcodes of the compiled story script and the descriptor tables that size its records: each
// entry an argument count and the argument type codes, with the kind of each type code. Constant data;
// the data kit's script writer reads the same tables.

#include <cstdint>

enum eAdvOpcode : std::int32_t {
    kAdvAppear = 0,
    kAdvHide = 1,
    kAdvFace = 2,
    kAdvMotion = 3,
    kAdvMotionWait = 4,
    kAdvTurn = 5,
    kAdvMove = 6,
    kAdvCosBreak = 7,
    kAdvForm = 8,
    kAdvFormPreset = 9,
    kAdvAccessory = 10,
    kAdvCostume = 11,
    kAdvModel = 12,
    kAdvMusic = 13,
    kAdvSound = 14,
    kAdvEffect = 15,
    kAdvScreen = 16,
    kAdvEffectFollow = 17,
    kAdvBackground = 18,
    kAdvLight = 19,
    kAdvBase = 20,
    kAdvCameraStream = 21,
    kAdvCameraPos = 22,
    kAdvCameraRot = 23,
    kAdvCameraFov = 24,
    kAdvEase = 25,
    kAdvCameraMode = 26,
    kAdvWaitTracks = 27,
    kAdvTextAlign = 28,
    kAdvTextMode = 29,
    kAdvWindow = 30,
    kAdvWait = 31,
    kAdvCameraWait = 32,
    kAdvMessage = 33,
    kAdvGlossary = 34,
    kAdvSwapList = 35,
    kAdvSwap = 36,
    kAdvCameraOffset = 37,
    kAdvNoLipSync = 38,
    kAdvChangeFace = 39,
    kAdvPreloadOn = 40,
    kAdvPreloadOff = 41,
    kAdvSpeakerName = 42,
    kAdvOpcodeCount = 43,
};

// Argument kinds of the type codes.
enum : std::uint8_t {
    kAdvArgString = 1,
    kAdvArgInt = 2,
    kAdvArgFloat = 3,
    kAdvArgList = 4,
    kAdvArgCue = 14,
};

struct AdvArgDesc {
    std::uint32_t count;
    std::uint16_t types[8];
};

// The opcode names of the script's text form, in opcode order.
namespace advdesc {

constexpr AdvArgDesc D(std::uint32_t n, std::uint16_t a = 0, std::uint16_t b = 0, std::uint16_t c = 0,
                       std::uint16_t d = 0, std::uint16_t e = 0, std::uint16_t f = 0) {
    return AdvArgDesc{n, {a, b, c, d, e, f, 0, 0}};
}

} // namespace advdesc

inline constexpr AdvArgDesc AdvKeyDescTable[1] = {advdesc::D(5, 0, 1, 2, 3, 4)};
inline constexpr AdvArgDesc AdvMarkerDescTable[4] = {advdesc::D(0), advdesc::D(0), advdesc::D(0), advdesc::D(0)};
inline constexpr AdvArgDesc AdvCommandDescTable[kAdvOpcodeCount] = {
    advdesc::D(2, 6, 7),              // appear
    advdesc::D(1, 6),                 // hide
    advdesc::D(3, 6, 16, 39),         // face
    advdesc::D(3, 6, 15, 39),         // motion
    advdesc::D(3, 6, 7, 37),          // motion wait
    advdesc::D(4, 6, 38, 39, 37),     // turn
    advdesc::D(5, 6, 42, 42, 42, 37), // move
    advdesc::D(2, 6, 18),             // costume break
    advdesc::D(2, 6, 17),             // form
    advdesc::D(2, 6, 22),             // form preset
    advdesc::D(3, 6, 28, 19),         // accessory
    advdesc::D(3, 6, 29, 29),         // costume
    advdesc::D(3, 6, 30, 19),         // model
    advdesc::D(2, 13, 9),             // music
    advdesc::D(3, 14, 9, 39),         // sound
    advdesc::D(4, 11, 10, 39, 6),     // effect
    advdesc::D(2, 12, 37),            // screen
    advdesc::D(6, 6, 42, 42, 42, 38, 41), // effect follow
    advdesc::D(2, 8, 19),             // background
    advdesc::D(1, 33),                // light
    advdesc::D(1, 21),                // base
    advdesc::D(1, 26),                // camera stream
    advdesc::D(3, 42, 42, 42),        // camera position
    advdesc::D(3, 38, 38, 38),        // camera rotation
    advdesc::D(1, 46),                // field of view
    advdesc::D(3, 37, 43, 43),        // ease
    advdesc::D(1, 34),                // camera mode
    advdesc::D(1, 35),                // wait tracks
    advdesc::D(1, 23),                // text alignment
    advdesc::D(1, 24),                // text mode
    advdesc::D(1, 25),                // window
    advdesc::D(1, 37),                // wait
    advdesc::D(0),                    // camera wait
    advdesc::D(2, 6, 47),             // message
    advdesc::D(1, 27),                // glossary term
    advdesc::D(5, 6, 6, 6, 6, 6),     // swap list
    advdesc::D(5, 6, 6, 6, 6, 6),     // swap
    advdesc::D(2, 44, 45),            // camera offset
    advdesc::D(0),                    // no lip sync
    advdesc::D(2, 6, 31),             // change face
    advdesc::D(0),                    // preload on
    advdesc::D(0),                    // preload off
    advdesc::D(2, 6, 32),             // speaker name
};

inline constexpr std::uint8_t AdvArgKindTable[48] = {
    2, 2, 4, 4, 4, 1, 4, 4, 4, 4,   // 0-9
    4, 4, 4, 14, 14, 4, 4, 4, 4, 4, // 10-19
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4,   // 20-29
    4, 4, 4, 4, 4, 4, 2, 2, 2, 2,   // 30-39
    2, 3, 3, 3, 2, 2, 2, 1,         // 40-47
};

inline constexpr const char* AdvOpcodeNames[kAdvOpcodeCount] = {
    "appear",      "hide",        "face",         "motion",     "motion_wait", "turn",
    "move",        "cos_break",   "form",         "form_preset", "accessory",  "costume",
    "model",       "music",       "sound",        "effect",     "screen",      "effect_follow",
    "background",  "light",       "base",         "camera_stream", "camera_pos", "camera_rot",
    "camera_fov",  "ease",        "camera_mode",  "wait_tracks", "text_align", "text_mode",
    "window",      "wait",        "camera_wait",  "message",    "glossary",    "swap_list",
    "swap",        "camera_offset", "no_lip_sync", "change_face", "preload_on", "preload_off",
    "speaker_name",
};

