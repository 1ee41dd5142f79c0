#pragma once
// What the six copy-array commands share from one run to the next for the
// life of the process: the counts (each at least 1), the centre of the
// circular arrays (its z always 0), and the name and type the file dialog
// offers the part arrays (apart from PART's).

#include <cstdint>

#include <basekit.h>

#include "parts/PartFile.h"

struct ArraySettings {
    int32_t columns = 1;
    int32_t rows = 1;
    int32_t perRing = 1;
    int32_t rings = 1;
    GPOINT3D centre{};
    parts::PartChoice partFile;
};

ArraySettings& SharedArraySettings();
