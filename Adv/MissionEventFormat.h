#pragma once
// The files of the in-mission story events, shared by their reader and the data kit's writer.
// 16423 (section 0, entry 0): u32 event count, then a u32 list offset per event id (from the entry's
// start, 0 none); a list is a u32 command count and u32 record offsets (from the entry's start); a record
// starts with its u16 opcode, its size by opcode below. 16425: u32 record count, 16-byte motion records.
// 16426 (section 0, entry 0): u32 message count, u32 offsets of zero-ended UTF-8 texts.

#include "Source_Dx11/Io/FileId.h"

#include <cstdint>

enum eMissionEventOp : std::uint16_t {
    kEventOpCast = 0,
    kEventOpMove = 1,
    kEventOpTurn = 2,
    kEventOpMotion = 3,
    kEventOpShow = 4,
    kEventOpTalk = 5,
    kEventOpCamera = 6,
    kEventOpScreen = 7,
    kEventOpEffect = 8,
    kEventOpSound = 9,
    kEventOpWait = 10,
    kEventOpGroupEnd = 11,
    kEventOpCount = 12,
};

// The bytes a record of each opcode holds up to the end of its last field.
inline constexpr std::uint32_t kEventRecordSize[kEventOpCount] = {16, 24, 12, 10, 12, 12, 26, 16, 60, 42, 12, 4};
// The effect and cue names: bytes 8 to 40 of their records.
inline constexpr std::uint32_t kEventNameOffset = 8;
inline constexpr std::uint32_t kEventNameBytes = 32;
inline constexpr std::uint32_t kEventMotionRecordSize = 16;
inline constexpr std::uint32_t kEventCameraRecordSize = 128;

inline constexpr FileId kEventCommandFile = 16423;
inline constexpr FileId kEventMotionList = 16424;
inline constexpr FileId kEventMotionTable = 16425;
inline constexpr FileId kEventMessageFile = 16426;
inline constexpr FileId kEventCameraFile = 10306;

// Cast ids of the records: 104 turns the stage's camera; speakers from 102 speak as 59.
inline constexpr std::int32_t kEventCameraCast = 104;
inline constexpr std::int32_t kEventSpeakerLimit = 102;
inline constexpr std::int32_t kEventSpeakerStandIn = 59;
