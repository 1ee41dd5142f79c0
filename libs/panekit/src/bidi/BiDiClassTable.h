#pragma once
// The class table of the bidirectional algorithm, as the resource manager
// holds it: data resource 90, one class byte per UTF-16 code unit. Without a
// resource manager or with a short table every character is of no class.

#include <cstdint>

const uint8_t* BiDiClassTable();
