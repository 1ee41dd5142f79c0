#pragma once
// Which key codes the text fields insert as characters.

#include <cstdint>

#include "panekit/window/IWinMgr.h"

// Characters arrive as their own code (typed or from text input); the named
// keys 0xF001-0xF00C and the function keys 0xF101-0xF110 share the
// private-use range with characters and must never reach a text, nor must
// control codes that name no key of the field.
inline bool IsTypedChar(uint32_t k)
{
    constexpr uint32_t kFirstPrintable = 32;
    if (k < kFirstPrintable || k == KEY_DEL)
        return false;
    if (k >= KEY_UP && k <= KEY_HELP)
        return false;
    return !(k >= KEY_F1 && k <= KEY_F16);
}
