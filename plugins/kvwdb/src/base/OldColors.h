#pragma once
// The colour form of records below version 40, in both directions, for the
// header that answers the document's old-colour messages. Stored values with
// a top byte were colours without alpha; those without one palette
// references. Three references of palette page 1 stood for the system's
// button-face, button-text and button-shadow colours, which are fixed here.

#include <cstdint>

// The colours that the references 0x110, 0x111 and 0x112 stand for.
inline constexpr uint32_t kKvwSystemColors[3] = {0xFFC0C0C0, 0xFF000000, 0xFF808080};
inline constexpr uint32_t kKvwFirstSystemRef = 0x110;

// A stored colour as the drawing takes it.
uint32_t KvwReadOldColor(uint32_t stored);
// A drawing colour as the old form stores it.
uint32_t KvwWriteOldColor(uint32_t color);
