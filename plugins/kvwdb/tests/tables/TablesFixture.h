#pragma once
// A drawing document with the real font and fill-style tables of a new
// drawing, a header double that keeps the current colours, and the round
// trip of a drawing image through the writer and the reader into a second
// document.

#include <DrawGen.h>

#include <string>
#include <vector>

#include "../support/KvwDocFixture.h"
#include "fills/CKvwFStyle.h"
#include "fills/CKvwFStyle2.h"
#include "file/DrawingReader.h"
#include "file/DrawingWriter.h"
#include "tables/CKvwFStyleTbl.h"
#include "tables/CKvwFont.h"
#include "tables/CKvwFontTbl.h"

using TblBytes = std::vector<uint8_t>;

// Keeps the colours a header keeps: the fill colour (1) and the background (4).
inline void KeepColours(KvwHeaderDouble* header, uint32_t* fill, uint32_t* back)
{
    auto inner = header->hook;
    header->hook = [inner, fill, back](uint32_t id, void* parm, void** r) {
        if (id == MSG_EntSetColor) {
            auto* m = static_cast<MSGS_EntSetColor*>(parm);
            if (m->selector == COLORSEL_FILL)
                *fill = m->color;
            return true;
        }
        if (id == MSG_EntGetColor && MsgU32(parm) == COLORSEL_FILL) {
            *r = MsgParm(*fill);
            return true;
        }
        if (id == MSG_EntGetColor && MsgU32(parm) == COLORSEL_BACKGROUND) {
            *r = MsgParm(*back);
            return true;
        }
        return inner(id, parm, r);
    };
}

class TablesFixture : public KvwDocFixture {
protected:
    void SetUp() override
    {
        KvwDocFixture::SetUp();
        KeepColours(header, &fillColor, &backColor);
        fonts = static_cast<CKvwFontTbl*>(MakeNewKvwFontTbl(doc, doc->DocGetIBlockList()));
        fills = static_cast<CKvwFStyleTbl*>(MakeNewKvwFStyleTbl(doc, doc->DocGetIBlockList()));
    }
    void TearDown() override
    {
        for (auto& [d, h] : m_more) {
            d->Release();
            delete h;
        }
        KvwDocFixture::TearDown();
    }
    void* Ask(IMObject* d, uint32_t msg, void* parm = nullptr) { return d->Msg(msg, parm); }
    uint32_t AskU32(IMObject* d, uint32_t msg, void* parm = nullptr) { return MsgU32(d->Msg(msg, parm)); }
    IMObject* Entry(IMObject* d, uint32_t id) { return static_cast<IMObject*>(d->Msg(MSG_IndexGet, MsgParm(id))); }
    std::u16string NameOf(IMObject* entry)
    {
        auto* name = entry ? static_cast<IStr*>(entry->Msg(MSG_EntItemName, nullptr)) : nullptr;
        return name ? std::u16string(name->StrText()) : std::u16string(u"<none>");
    }
    // The entries of a table in list order.
    std::vector<IMObject*> Entries(IMObject* table)
    {
        std::vector<IMObject*> out;
        auto* end = static_cast<IMObject*>(table->Msg(MSG_DbSLEnd, nullptr));
        for (auto* c = static_cast<IMObject*>(table->Msg(MSG_DbFirstSL, nullptr)); c && c != end;
             c = static_cast<IMObject*>(c->Msg(MSG_DbNextMain, nullptr)))
            if (!MsgBool(c->Msg(MSG_DbIsErased, nullptr)))
                out.push_back(c);
        return out;
    }
    std::vector<std::u16string> Names(IMObject* table)
    {
        std::vector<std::u16string> out;
        for (IMObject* e : Entries(table))
            out.push_back(NameOf(e));
        return out;
    }
    // A second document with its own header double, released at the end.
    CKvwFile* Another(KvwHeaderDouble** headerOut = nullptr)
    {
        auto* d = new CKvwFile();
        auto* h = new KvwHeaderDouble(d);
        d->DocSetIBlock(IBLOCK_HEADER, h);
        m_more.push_back({d, h});
        if (headerOut)
            *headerOut = h;
        return d;
    }
    TblBytes Write(CKvwFile* from, uint32_t version)
    {
        TblBytes b;
        if (IArray* image = BuildDrawingImage(from, version)) {
            auto* p = static_cast<const uint8_t*>(image->ArrayData());
            b.assign(p, p + image->ArrayCount());
            image->Release();
        }
        return b;
    }
    // Writes the document and reads it into a new one.
    CKvwFile* RoundTrip(uint32_t version)
    {
        TblBytes file = Write(doc, version);
        CKvwFile* d = Another();
        EXPECT_TRUE(ReadDrawingImage(d, file.data(), file.size()));
        return d;
    }
    CKvwFile* ReadInto(const TblBytes& file)
    {
        CKvwFile* d = Another();
        EXPECT_TRUE(ReadDrawingImage(d, file.data(), file.size()));
        return d;
    }
    // The bytes of the first record of a table of the sub-code in a file
    // image (its entries nested inside below version 40).
    TblBytes TableRecord(const TblBytes& file, uint32_t sub)
    {
        bool expanded = false;
        for (const kvdrawgen::Frame& f : kvdrawgen::ListFrames(file, &expanded))
            if (f.type == 0 && f.sub == sub && f.length > 5)
                return TblBytes(file.begin() + static_cast<ptrdiff_t>(f.offset),
                    file.begin() + static_cast<ptrdiff_t>(f.offset + f.length));
        return {};
    }

    CKvwFontTbl* fonts = nullptr;
    CKvwFStyleTbl* fills = nullptr;
    uint32_t fillColor = 0;
    uint32_t backColor = 0xFFFFFFFF;

private:
    std::vector<std::pair<CKvwFile*, KvwHeaderDouble*>> m_more;
};

// Bytes from a text of hexadecimal pairs; blanks are skipped.
inline TblBytes Hex(const char* text)
{
    TblBytes out;
    int high = -1;
    for (const char* p = text; *p; ++p) {
        int v = *p >= '0' && *p <= '9' ? *p - '0' : *p >= 'A' && *p <= 'F' ? *p - 'A' + 10 : -1;
        if (v < 0)
            continue;
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<uint8_t>(high * 16 + v));
            high = -1;
        }
    }
    return out;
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
// 25) holds the entries (one after another) and names `counter` its next
// number.
inline std::vector<uint8_t> OldFillDrawing(uint32_t counter, const std::vector<uint8_t>& entries)
{
    kvdrawgen::DrawingGen g(24);
    kvdrawgen::LeBytes body;
    body.U16(4);
    body.U16(counter);
    body.Raw(entries);
    body.U32(0);
    g.Table(7, 0, body.bytes);
    return g.File();
}
