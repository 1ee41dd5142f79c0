#pragma once
// A drawing document with the metadata manager and a fonts table of two
// entries, the current font and another, whose drawing fonts are Font
// doubles of the test's choosing; and the record of one object written,
// read, and framed as the file of a version frames it. For the objects that
// show text in a font of the document's fonts table.

#include <DrawGen.h>

#include <cstdint>
#include <vector>

#include "KvwDocFixture.h"

constexpr uint32_t kKvwCurrentFont = 900;
constexpr uint32_t kKvwOtherFont = 901;

template <class Font>
class KvwFontsFixture : public KvwDocFixture {
protected:
    using Bytes = std::vector<uint8_t>;

    void SetUp() override
    {
        KvwDocFixture::SetUp();
        pgp[hMetadata] = MakeMetadata();
        fonts.answers[MSG_FontGetCurId] = MsgParm(kKvwCurrentFont);
        doc->DocSetIBlock(IBLOCK_FONTS, &fonts);
        current.answers[MSG_FontGetGFont] = &font;
        other.answers[MSG_FontGetGFont] = &otherFont;
        Enter(kKvwCurrentFont, &current);
        Enter(kKvwOtherFont, &other);
    }
    void TearDown() override
    {
        if (pgp[hMetadata])
            pgp[hMetadata]->Release();
        pgp[hMetadata] = nullptr;
        KvwDocFixture::TearDown();
    }

    // The object's record: its common fields, then its own body.
    static Bytes Record(IMObject* o, uint32_t version)
    {
        const int32_t own = MsgI32(o->Msg(MSG_DocRecSize, MsgParm(version)));
        EXPECT_GE(own, 0);
        if (own < 0)
            return {};
        const uint32_t size = static_cast<uint32_t>(own) + MsgU32(o->Msg(MSG_EntPropsSize, MsgParm(version)));
        Bytes b(size, 0);
        MSGS_DocWriteRec w{b.data(), version};
        EXPECT_EQ(static_cast<uint8_t*>(o->Msg(MSG_DocWriteRec, &w)), b.data() + size);
        return b;
    }
    static bool ReadRecord(IMObject* o, const Bytes& rec, uint32_t version)
    {
        MSGS_DocReadRec r{rec.data(), version, nullptr};
        return o->Msg(MSG_DocReadRec, &r) == nullptr;
    }
    // The record of one object with the body, framed as a file of the
    // version frames it.
    static Bytes Framed(uint32_t version, uint32_t type, const Bytes& body)
    {
        kvdrawgen::DrawingGen g(version);
        g.Object(type, 5, body);
        Bytes file = g.File();
        auto frames = kvdrawgen::ListFrames(file);
        EXPECT_EQ(frames.size(), 1u);
        if (frames.empty())
            return {};
        return Bytes(file.begin() + static_cast<ptrdiff_t>(frames[0].offset),
                     file.begin() + static_cast<ptrdiff_t>(frames[0].offset + frames[0].length));
    }

    KvwRecorder fonts;
    KvwRecorder current;
    KvwRecorder other;
    Font font;
    Font otherFont;
};
