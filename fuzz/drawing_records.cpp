// One record of each kind the drawing plug-in reads or keeps itself, over
// arbitrary bytes, at every file version: the drawing header, a sheet, a
// kept drawing object, a kept table record, a proxy of another plug-in's
// object, a 2-D line, a 3-D line and a 2-D point. Whatever reads stays
// inside the record; what reads is written at 25 and 49, and from the second
// writing on it is written the same.
//
// Input: byte 0 the kind (modulo 8: header, sheet, kept object, kept table,
// proxy, 2-D line, 3-D line, 2-D point), bytes 1 and 2 the file version
// (little-endian, modulo 50); the rest is the record, its length word first.
#include <drawkit.h>
#include "FuzzCore.h"

#include <vector>

#include "base/CKvwEntity.h"
#include "base/CommonFields.h"
#include "document/CKvwFile.h"
#include "entities/CKvwLine2.h"
#include "entities/CKvwLine3.h"
#include "entities/CKvwPath2.h"
#include "entities/CKvwPath3.h"
#include "entities/CKvwPoly2.h"
#include "entities/CKvwPoly3.h"
#include "entities/CKvwPoint2.h"
#include "entities/CKvwSheet.h"
#include "file/CKvwUnknown.h"
#include "file/CKvwUnknownIB.h"
#include "file/CKvwXPEnt.h"
#include "tables/CKvwHdr.h"

namespace {

constexpr uint32_t kKinds = 12;
// The kinds from here on are drawing objects.
constexpr uint32_t kFirstDrawn = 5;
constexpr uint32_t kVersions = 50;
constexpr uint32_t kKeptType = 23;

// A new object of the kind in the document: the header is the document's
// own; the others are made as the record dispatch makes them.
IMObject* Make(CKvwFile* doc, uint32_t kind, uint32_t type)
{
    switch (kind) {
    case 0: return doc->DocGetIBlock(IBLOCK_HEADER);
    case 1: return MakeKvwSheet(doc, doc->DocGetEntList());
    case 2: return new CKvwUnknown(doc, type);
    case 3: return new CKvwUnknownIB(doc);
    case 4: return new CKvwXPEnt(doc);
    case 5: return MakeKvwLine2(doc, nullptr);
    case 6: return new CKvwLine3(doc, nullptr);
    case 7: return MakeKvwPoint2(doc, nullptr);
    case 8: return MakeKvwPath2(doc, nullptr);
    case 9: return MakeKvwPoly2(doc, nullptr);
    case 10: return new CKvwPath3(doc, nullptr);
    }
    return new CKvwPoly3(doc, nullptr);
}

// A processor that answers nothing: every primitive reaches it as a view's
// engine would take it.
class Sink : public IMObject {
public:
    void* Msg(uint32_t, void*) override { return nullptr; }
};

// What a view and a listing do with an object just read.
void Use(IMObject* obj)
{
    if (ObjRef<IGeoProc> ext{MakeGExtents()})
        obj->Msg(MSG_EntDraw, ext.Get());
    Sink sink;
    obj->Msg(MSG_EntDraw, &sink);
    obj->Msg(MSG_EntGetExtents, nullptr);
    if (ObjRef<IStr> text{MakeStr()})
        obj->Msg(MSG_EntListText, text.Get());
}

void Drop(CKvwFile* doc, IMObject* obj)
{
    if (obj != doc->DocGetIBlock(IBLOCK_HEADER))
        obj->Release();
}

// The record as the writer lays it out, or nothing when it is not written.
std::vector<uint8_t> Write(IMObject* obj, uint32_t version)
{
    int32_t own = MsgI32(obj->Msg(MSG_DocRecSize, MsgParm(version)));
    if (own < 0)
        return {};
    uint64_t size = uint64_t(uint32_t(own)) + MsgU32(obj->Msg(MSG_EntPropsSize, MsgParm(version)));
    FuzzCheck(size < (uint64_t{1} << 31));
    std::vector<uint8_t> out(size, 0);
    MSGS_DocWriteRec w{out.data(), version};
    auto* end = static_cast<uint8_t*>(obj->Msg(MSG_DocWriteRec, &w));
    FuzzCheck(end == out.data() + size);
    FuzzCheck(size >= 4 && ReadLE32(out.data()) == size);
    return out;
}

// Reads the record into a new object of the kind in a new document, and
// writes it again.
std::vector<uint8_t> Again(const std::vector<uint8_t>& rec, uint32_t kind, uint32_t type, uint32_t version)
{
    auto* doc = new CKvwFile();
    MakeKvwHdr(doc);
    IMObject* obj = Make(doc, kind, type);
    MSGS_DocReadRec m{rec.data(), version, nullptr};
    FuzzCheck(obj->Msg(MSG_DocReadRec, &m) == nullptr);
    std::vector<uint8_t> out = Write(obj, version);
    Drop(doc, obj);
    doc->Release();
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzCore core;
    if (size < 3 + 4)
        return 0;
    uint32_t kind = data[0] % kKinds;
    uint32_t version = (uint32_t{data[1]} | (uint32_t{data[2]} << 8)) % kVersions;
    const uint8_t* rec = data + 3;
    size_t left = size - 3;
    // The walk hands over only records whose length word fits the bytes.
    uint32_t length = ReadLE32(rec);
    if (length > left || length < 4)
        return 0;
    std::vector<uint8_t> record(rec, rec + length);
    uint32_t type = length > 4 ? record[4] : kKeptType;
    // The dispatch hands the header only the table record of sub-code 0.
    if (kind == 0) {
        size_t subAt = version >= 40 ? 6 : 5;
        for (size_t i = subAt; i < record.size() && i < subAt + (version >= 40 ? 2 : 1); ++i)
            record[i] = 0;
    }
    auto* doc = new CKvwFile();
    MakeKvwHdr(doc);
    IMObject* obj = Make(doc, kind, type);
    MSGS_DocReadRec m{record.data(), version, nullptr};
    if (obj->Msg(MSG_DocReadRec, &m) == nullptr) {
        if (kind >= kFirstDrawn)
            Use(obj);
        for (uint32_t out : {25u, 49u}) {
            std::vector<uint8_t> first = Write(obj, out);
            if (first.empty())
                continue;
            std::vector<uint8_t> second = Again(first, kind, type, out);
            if (out >= 40)
                FuzzCheck(second == first);
            FuzzCheck(Again(second, kind, type, out) == second);
        }
    }
    Drop(doc, obj);
    doc->Release();
    if (pgp[hCurDoc] == doc)
        pgp[hCurDoc] = nullptr;
    return 0;
}
