#pragma once
// What the fill tests build alike: the world-to-device answer of their
// engine doubles, and a version-24 drawing whose fill-style table holds one
// old-layout entry.

#include <cstdint>
#include <string>
#include <vector>

#include "../tables/TablesFixture.h"

// MSG_GPWorldToDev2 of an engine double: device x is world x and device y
// is world y turned over, both cut to whole pixels.
inline void* FlatWorldToDev2(void* parm)
{
    auto* c = static_cast<MSGS_GPConvert*>(parm);
    auto* in = static_cast<GPOINT2D*>(c->in);
    auto* out = static_cast<int32_t*>(c->out);
    out[0] = static_cast<int32_t>(in->x);
    out[1] = static_cast<int32_t>(-in->y);
    return MsgParm(1);
}

// An entry of the old layout: {u32 size, u8 kind code, u8 offset of the
// data, u16 number, u8 0, the name and its 0}, then the kind's data.
inline std::vector<uint8_t> OldFillEntry(uint32_t kindCode, uint32_t number, const std::string& name,
    const std::vector<uint8_t>& data)
{
    const uint32_t dataAt = 9 + static_cast<uint32_t>(name.size()) + 1;
    kvdrawgen::LeBytes e;
    e.U32(dataAt + static_cast<uint32_t>(data.size()));
    e.U8(kindCode);
    e.U8(dataAt);
    e.U16(number);
    e.U8(0);
    for (char ch : name)
        e.U8(static_cast<uint8_t>(ch));
    e.U8(0);
    e.Raw(data);
    return e.bytes;
}

// A version-24 drawing whose fill-style table (sub-code 7 below version
// 25) holds the entry and names `counter` its next number.
inline std::vector<uint8_t> OldFillDrawing(uint32_t counter, const std::vector<uint8_t>& entry)
{
    kvdrawgen::DrawingGen g(24);
    kvdrawgen::LeBytes body;
    body.U16(4);
    body.U16(counter);
    body.Raw(entry);
    body.U32(0);
    g.Table(7, 0, body.bytes);
    return g.File();
}
