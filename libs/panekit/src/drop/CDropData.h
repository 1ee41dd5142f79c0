#pragma once
// The data object a drop hands to its receiver (see
// panekit/clipboard/IClipboard.h): a copy of each offered slot's bytes.

#include <cstdint>
#include <map>
#include <vector>

#include "panekit/clipboard/IClipboard.h"

class CDropData : public IDropData {
public:
    void* Msg(MSGDISPATCH) override;

    // The most bytes one slot takes: sizes travel as 32-bit counts and a
    // reader adds one for its terminator.
    static constexpr uint32_t kMaxBlock = 0x7FFFFFFFu;

private:
    void* OnHas(MSGP);
    void* OnGet(MSGP);
    void* OnSet(MSGP);

    std::map<uint32_t, std::vector<uint8_t>> m_blocks;
};
