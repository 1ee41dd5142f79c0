#pragma once
// What the sound service (slot 42) is told. No part of the system provides
// the service: the window system only hands it each multimedia completion
// notice while the slot is filled, and relies on nothing it answers.
// Declared here only.

#include <cstdint>

enum : uint32_t {
    // A multimedia completion notice: int64_t[2] {the notice's two words,
    // notification flags and device id} -> ignored.
    MSG_SoundMCINotify = 33626,
};
