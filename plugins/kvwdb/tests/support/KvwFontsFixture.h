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
#include "KvwRecordBytes.h"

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
        EXPECT_GE(MsgI32(o->Msg(MSG_DocRecSize, MsgParm(version))), 0);
        return kvrecordbytes::Written(o, version);
    }
    static bool ReadRecord(IMObject* o, const Bytes& rec, uint32_t version)
    {
        return kvrecordbytes::Read(o, rec, version);
    }
    // The record of one object with the body, framed as a file of the
    // version frames it.
    static Bytes Framed(uint32_t version, uint32_t type, const Bytes& body)
    {
        kvdrawgen::DrawingGen g(version);
        g.Object(type, 5, body);
        return kvrecordbytes::OnlyRecord(g);
    }

    KvwRecorder fonts;
    KvwRecorder current;
    KvwRecorder other;
    Font font;
    Font otherFont;
};
