#pragma once
// The output-device record shared by images, windows, the renderer and the
// print manager. It holds pointers, so it is copied by sizeof.

#include <cstdint>

#include "basekit/core/IMObject.h"
#include "basekit/geometry/GeomTypes.h"

struct DEVICE {
    IMObject* owner;     // the object the record belongs to
    void* dc;            // the device context (the host's drawing surface)
    void* window;        // the host window, null for a record of no window
    RECT rect;           // {0, 0, width - 1, height - 1}
    RECT rect2;
    uint32_t word;
    int32_t xdpi;
    int32_t ydpi;
    uint32_t kind;
};

constexpr int32_t kDeviceDefaultDpi = 96;
constexpr uint32_t kDeviceKindImage = 3;
