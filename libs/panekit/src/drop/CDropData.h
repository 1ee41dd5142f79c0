#pragma once
// The data object a drop hands to its receiver (see
// panekit/clipboard/IClipboard.h): a copy of each offered slot's bytes.

#include <cstdint>
#include <map>
#include <vector>

#include "hostkit/Display.h"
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

// The data object of a drop from a program that names its formats: each
// item (MIME type and bytes, richest first) fills the slots it stands for.
// "text/x-moz-url" is the URL with its title on line 2 (slot 1),
// "text/uri-list" a local file's path (slot 3) or else the first URL
// (slot 1, unless a titled URL came first), "text/html" slot 11,
// "text/plain;charset=utf-8" slot 5, and "image/png" the PNG (slot 13)
// with the bitmap it decodes to (slot 7). Null when no item gave a slot a
// drop can be of.
IDropData* MakeDropDataOfTypes(const std::vector<hk::HostDropItem>& items);
