#pragma once
// One drawing object's record through its own messages, for the tests of
// the objects' records: the record it writes, whether it reads one, and a
// record framed as a generated drawing file holds it.

#include <DrawGen.h>
#include <drawkit.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kvwrecio {

// The record the object writes at `version`, common fields first; empty
// when it keeps none.
inline std::vector<uint8_t> Record(IMObject* o, uint32_t version)
{
    const int32_t own = MsgI32(o->Msg(MSG_DocRecSize, MsgParm(version)));
    if (own < 0)
        return {};
    const uint32_t size = static_cast<uint32_t>(own) + MsgU32(o->Msg(MSG_EntPropsSize, MsgParm(version)));
    std::vector<uint8_t> b(size, 0);
    MSGS_DocWriteRec w{b.data(), version};
    EXPECT_EQ(static_cast<uint8_t*>(o->Msg(MSG_DocWriteRec, &w)), b.data() + size);
    return b;
}

// Whether the object takes the record.
inline bool Read(IMObject* o, const std::vector<uint8_t>& rec, uint32_t version)
{
    MSGS_DocReadRec r{rec.data(), version, nullptr};
    return o->Msg(MSG_DocReadRec, &r) == nullptr;
}

// The one record of the generated file; empty when it holds another count.
inline std::vector<uint8_t> OnlyRecord(const kvdrawgen::DrawingGen& g)
{
    const std::vector<uint8_t> file = g.File();
    const auto frames = kvdrawgen::ListFrames(file);
    EXPECT_EQ(frames.size(), 1u);
    if (frames.size() != 1u)
        return {};
    return std::vector<uint8_t>(file.begin() + static_cast<ptrdiff_t>(frames[0].offset),
        file.begin() + static_cast<ptrdiff_t>(frames[0].offset + frames[0].length));
}

} // namespace kvwrecio
