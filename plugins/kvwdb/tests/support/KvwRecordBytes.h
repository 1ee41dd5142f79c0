#pragma once
// One record of one object as the drawing writer lays it out, for the tests
// of the objects' records: writing it, reading it into an object, the one
// record a generated drawing file frames, showing it as hex, and setting a
// 32-bit word in it.

#include <DrawGen.h>
#include <gtest/gtest.h>
#include <drawkit.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kvrecordbytes {

using Bytes = std::vector<uint8_t>;

inline std::string Hex(const Bytes& b)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t v : b) {
        out.push_back(kDigits[v >> 4]);
        out.push_back(kDigits[v & 15]);
    }
    return out;
}

inline void Put32(Bytes& b, size_t at, uint32_t v)
{
    for (size_t i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The object's whole record in the version; empty when it has none.
inline Bytes Written(IMObject* o, uint32_t version)
{
    const int32_t own = MsgI32(o->Msg(MSG_DocRecSize, MsgParm(version)));
    if (own < 0)
        return {};
    const uint32_t size = static_cast<uint32_t>(own) + MsgU32(o->Msg(MSG_EntPropsSize, MsgParm(version)));
    Bytes b(size, 0);
    MSGS_DocWriteRec w{b.data(), version};
    EXPECT_EQ(static_cast<uint8_t*>(o->Msg(MSG_DocWriteRec, &w)), b.data() + size);
    return b;
}

// Whether the object took the record.
inline bool Read(IMObject* o, const Bytes& rec, uint32_t version)
{
    MSGS_DocReadRec r{rec.data(), version, nullptr};
    return o->Msg(MSG_DocReadRec, &r) == nullptr;
}

// The one record of the generated file; empty when it holds another count.
inline Bytes OnlyRecord(const kvdrawgen::DrawingGen& g)
{
    const Bytes file = g.File();
    const auto frames = kvdrawgen::ListFrames(file);
    EXPECT_EQ(frames.size(), 1u);
    if (frames.size() != 1u)
        return {};
    return Bytes(file.begin() + static_cast<ptrdiff_t>(frames[0].offset),
                 file.begin() + static_cast<ptrdiff_t>(frames[0].offset + frames[0].length));
}

} // namespace kvrecordbytes
