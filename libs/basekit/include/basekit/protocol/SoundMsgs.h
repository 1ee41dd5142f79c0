#pragma once
// What the sound service (slot 42) is told. No part of the system provides
// the service: the sound commands hand it a file to play, or tell it to stop
// or to record, and the window system hands it each multimedia completion
// notice while the slot is filled. Nobody relies on what it answers.
// Declared here only.

#include <cstdint>

constexpr uint32_t MSGC_SOUND = 0x8300;

enum : uint32_t {
    // Plays a sound file: the name as typed (wide text) -> ignored.
    MSG_SoundPlay = 33537,
    // Stops what plays: 0 -> ignored.
    MSG_SoundStop = 33539,
    // Starts recording: 0 -> ignored.
    MSG_SoundRecord = 33540,
    // A multimedia completion notice: MSGS_SoundMCINotify* -> ignored.
    MSG_SoundMCINotify = 33626,
};

struct MSGS_SoundMCINotify {
    uint32_t flags;      // the notice's notification flags
    uint32_t deviceId;   // the device that completed
};
