// One record of each kind the drawing plug-in reads or keeps itself, over
// arbitrary bytes, at every file version: the drawing header, a sheet, a
// kept drawing object, a kept table record, a proxy of another plug-in's
// object, a 2-D line, a 3-D line, a 2-D point, the curves (2-D circle and
// arc, ellipse, elliptic arc, 3-D circle and arc) and the node lists (2-D
// and 3-D paths and polygons), a single-line text, a text field item, the
// 2-D and 3-D splines, the Bézier curve, the arrow, the 2-D and 3-D
// multi-polygons, the group (the curves flattened by the shared curve
// object, whose work the stored range and resolution bound), the four
// dimensions and the symbol definitions and references.
// Whatever reads stays inside the record; what
// reads is drawn into a recording and an extents
// processor and listed, written at 25 and 49, and from the second writing
// on it is written the same (a 3-D circle's or arc's orientation goes
// through a quaternion between two writings, and is left out of the
// comparison).
//
// Input: byte 0 the kind (modulo kKinds: header, sheet, kept object, kept
// table, proxy, 2-D line, 3-D line, 2-D point, 2-D circle, 2-D arc,
// ellipse, elliptic arc, 3-D circle, 3-D arc, 2-D path, 2-D polygon, 3-D
// path, 3-D polygon, text, text field item, 2-D spline, 3-D spline, Bézier
// curve, arrow, 2-D and 3-D multi-polygon, group; 27 and 28 the 2-D and
// 3-D spline polygon; 30 to 33 the linear,
// circular, angular and ordinate dimensions; 40 a symbol definition, 41 a
// symbol reference, 42 a symbol reference placed where a definition of its
// name holds a line and a reference to itself; a kind no class reads yet
// makes nothing), bytes 1 and 2 the file version (little-endian, modulo
// 50); the rest is the record, its length word first. Kinds 34 to 37 are
// the book, the page, the paragraph text and the index; 38 the external
// link; 46 and 47 the image object and the object factory; 48 a calendar
// holding a day data that covers every time (each day drawn is marked), at
// the date and size its record gives, and 49 a day data holding a line (an
// empty one is not written); 52 the tool palette (labels that run to the
// record's end, no extension marker) and 53 the data grid.
#include <drawkit.h>
#include "FuzzCore.h"

#include <algorithm>
#include <vector>

#include "base/CKvwEntity.h"
#include "base/CommonFields.h"
#include "document/CKvwFile.h"
#include "entities/geom/CKvwArc2.h"
#include "entities/geom/CKvwArc3.h"
#include "entities/geom/CKvwArrow.h"
#include "entities/splines/CKvwBezier2.h"
#include "entities/symbols/CKvwGroup.h"
#include "entities/polys/CKvwMPoly2.h"
#include "entities/polys/CKvwMPoly3.h"
#include "entities/splines/CKvwSpline2.h"
#include "entities/splines/CKvwSpline3.h"
#include "entities/geom/CKvwCir2.h"
#include "entities/geom/CKvwCir3.h"
#include "entities/geom/CKvwElA2.h"
#include "entities/geom/CKvwElp2.h"
#include "entities/geom/CKvwLine2.h"
#include "entities/geom/CKvwLine3.h"
#include "entities/polys/CKvwPath2.h"
#include "entities/polys/CKvwPath3.h"
#include "entities/polys/CKvwPoly2.h"
#include "entities/polys/CKvwPoly3.h"
#include "entities/geom/CKvwPoint2.h"
#include "entities/splines/CKvwSPoly2.h"
#include "entities/splines/CKvwSPoly3.h"
#include "entities/sheet/CKvwSheet.h"
#include "entities/symbols/CKvwSymDef.h"
#include "entities/symbols/CKvwSymRef.h"
#include "entities/text/CKvwText2.h"
#include "entities/text/CKvwTxItem.h"
#include "entities/book/CKvwBook.h"
#include "entities/book/CKvwIndex.h"
#include "entities/text/CKvwPText.h"
#include "entities/book/CKvwPage.h"
#include "entities/diagram/CKvwGSLink.h"
#include "entities/diagram/CKvwGShape.h"
#include "entities/text/CKvwMText.h"
#include "entities/xlink/CKvwXLink.h"
#include "entities/dimensions/CKvwADim2.h"
#include "entities/dimensions/CKvwCDim2.h"
#include "entities/dimensions/CKvwLDim2.h"
#include "entities/dimensions/CKvwODim2.h"
#include "entities/calendar/CKvwCalendar.h"
#include "entities/calendar/CKvwDayData.h"
#include "entities/factory/CKvwFactory.h"
#include "entities/grid/CKvwDGrid.h"
#include "entities/palette/CKvwToolPalette.h"
#include "entities/image/CKvwImageObj.h"
#include "file/CKvwUnknown.h"
#include "file/CKvwUnknownIB.h"
#include "file/CKvwXPEnt.h"
#include "tables/CKvwHdr.h"

namespace {

constexpr uint32_t kKinds = 54;
constexpr uint32_t kVersions = 50;
constexpr uint32_t kKeptType = 23;

// The system object with its clock held still, so that a calendar that
// takes the current date as it is read reads the same date every time.
class StillClock : public ISystem {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_SysGetTime && parm) {
            *static_cast<uint64_t*>(parm) = kNow;
            return MsgParm(1);
        }
        return real ? real->Msg(id, parm) : nullptr;
    }
    // 5 March 2026 at noon, universal time.
    static constexpr uint64_t kNow = 134171856000000000ull;
    IMObject* real = nullptr;
};

// A calendar with one day data over all times, so that every day it draws
// carries the mark of a day that holds something.
IMObject* MakeMarkedCalendar(CKvwFile* doc)
{
    IMObject* calendar = MakeKvwCalendar(doc, nullptr);
    IMObject* always = MakeKvwDayData(doc, calendar);
    const uint64_t start = 0, length = UINT64_MAX;
    MSGS_EntSetTimeSpan span{&start, &length};
    always->Msg(MSG_EntSetTimeSpan, &span);
    MakeKvwLine2(doc, always);
    return calendar;
}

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
    // Circles, arcs, ellipses and elliptic arcs.
    case 8: return MakeKvwCir2(doc, nullptr);
    case 9: return MakeKvwArc2(doc, nullptr);
    case 10: return new CKvwElp2(doc, nullptr);
    case 11: return new CKvwElA2(doc, nullptr);
    case 12: return new CKvwCir3(doc, nullptr);
    case 13: return new CKvwArc3(doc, nullptr);
    // Paths and polygons.
    case 14: return MakeKvwPath2(doc, nullptr);
    case 15: return MakeKvwPoly2(doc, nullptr);
    case 16: return new CKvwPath3(doc, nullptr);
    case 17: return new CKvwPoly3(doc, nullptr);
    // Texts.
    case 18: return MakeKvwText2(doc, nullptr);
    case 19: return MakeKvwTxItem(doc, nullptr);
    // Splines, Bézier curves, arrows, multi-polygons and groups.
    case 20: return MakeKvwSpline2(doc, nullptr);
    case 21: return new CKvwSpline3(doc, nullptr);
    case 22: return MakeKvwBezier2(doc, nullptr);
    case 23: return MakeKvwArrow(doc, nullptr);
    case 24: return MakeKvwMPoly2(doc, nullptr);
    case 25: return MakeKvwMPoly3(doc, nullptr);
    case 26: return MakeKvwGroup(doc, nullptr);
    // Spline polygons.
    case 27: return MakeKvwSPoly2(doc, nullptr);
    case 28: return new CKvwSPoly3(doc, nullptr);
    // Symbols.
    case 40: return MakeKvwSymDef(doc, nullptr);
    case 41:
    case 42: return MakeKvwSymRef(doc, nullptr);
    // Dimensions.
    case 30: return MakeKvwLDim2(doc, nullptr);
    case 31: return MakeKvwCDim2(doc, nullptr);
    case 32: return MakeKvwADim2(doc, nullptr);
    case 33: return MakeKvwODim2(doc, nullptr);
    // Books, pages, paragraph texts and indexes.
    case 34: return MakeKvwBook(doc, nullptr);
    case 35: return MakeKvwPage(doc, nullptr);
    case 36: return MakeKvwPText(doc, nullptr);
    case 37: return MakeKvwIndex(doc, nullptr);
    // Multi-line texts, diagram shapes and shape links.
    case 43: return MakeKvwMText(doc, nullptr);
    case 44: return MakeKvwGShape(doc, nullptr);
    case 45: return MakeKvwGSLink(doc, nullptr);
    // External links.
    case 38: return MakeKvwXLink(doc, nullptr);
    // Image objects (local copies made within bounds) and object factories.
    case 46: return MakeKvwImageObj(doc, nullptr);
    case 47: return MakeKvwFactory(doc, nullptr);
    // Tool palettes and data grids.
    case 52: return MakeKvwToolPalette(doc, nullptr);
    case 53: return MakeKvwDGrid(doc, nullptr);
    // Calendars and day data.
    case 48: return MakeMarkedCalendar(doc);
    case 49: {
        IMObject* day = MakeKvwDayData(doc, nullptr);
        MakeKvwLine2(doc, day);
        return day;
    }
    }
    return nullptr;
}

// A definition of the reference's name that holds a line and a reference
// to itself, so that drawing and listing go through the content and meet
// the cycle.
void GiveDefinition(CKvwFile* doc, IMObject* obj, uint32_t kind)
{
    auto* ref = dynamic_cast<CKvwSymRef*>(obj);
    if (kind != 42 || !ref)
        return;
    auto* def = MakeKvwSymDef(doc, doc->DocGetSymDefList());
    IStr* name = MakeStr(ref->Name());
    IMetadata* md = MakeMetadata();
    if (def && name && md) {
        md->MDMObjSetData(def, u"symname", &name, MDT_STR);
        auto* line = MakeKvwLine2(doc, def);
        GPOINT2D end{1, 1};
        md->MDMObjSetData(line, u"p2", &end, MDT_PT2);
        auto* inner = MakeKvwSymRef(doc, def);
        md->MDMObjSetData(inner, u"symname", &name, MDT_STR);
    }
    if (md)
        md->Release();
    if (name)
        name->Release();
}

// The orientation of a 3-D circle or arc: 24 bytes from offset 32 of the
// body, the body being the record's last `body` bytes.
bool HasOrientation(uint32_t kind)
{
    return kind == 12 || kind == 13;
}

// A record compared as written, the orientation of a 3-D circle or arc
// left out: it goes through a quaternion between two writings.
bool SameRecord(std::vector<uint8_t> a, std::vector<uint8_t> b, uint32_t kind, IMObject* obj, uint32_t version)
{
    if (a.size() != b.size())
        return false;
    if (HasOrientation(kind)) {
        size_t body = MsgU32(obj->Msg(MSG_DocRecSize, MsgParm(version)));
        constexpr size_t kAt = 32, kLength = 24;
        FuzzCheck(a.size() >= body && body >= kAt + kLength);
        for (auto* r : {&a, &b})
            std::fill_n(r->end() - static_cast<ptrdiff_t>(body) + kAt, kLength, uint8_t{0});
    }
    return a == b;
}

// What reads is drawn and listed: nothing it holds may lead a processor or
// the listing out of bounds.
class RecordingSink : public IMObject {
public:
    void* Msg(uint32_t, void*) override
    {
        ++count;
        return nullptr;
    }
    uint64_t count = 0;
};

void DrawAndList(IMObject* obj)
{
    RecordingSink sink;
    obj->Msg(MSG_EntDraw, &sink);
    if (IGeoProc* ext = MakeGExtents()) {
        obj->Msg(MSG_EntDraw, ext);
        ext->Release();
    }
    if (IStr* text = MakeStr()) {
        obj->Msg(MSG_EntListText, text);
        text->Release();
    }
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
    static StillClock clock;
    if (pgp[hSystem] != &clock) {
        clock.real = pgp[hSystem];
        pgp[hSystem] = &clock;
    }
    // The curves are flattened by the shared curve object.
    if (!pgp[hGCurve])
        pgp[hGCurve] = MakeGCurve();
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
    if (!obj) {
        doc->Release();
        if (pgp[hCurDoc] == doc)
            pgp[hCurDoc] = nullptr;
        return 0;
    }
    MSGS_DocReadRec m{record.data(), version, nullptr};
    if (obj->Msg(MSG_DocReadRec, &m) == nullptr) {
        GiveDefinition(doc, obj, kind);
        if (kind >= 5)
            DrawAndList(obj);
        for (uint32_t out : {25u, 49u}) {
            std::vector<uint8_t> first = Write(obj, out);
            if (first.empty())
                continue;
            std::vector<uint8_t> second = Again(first, kind, type, out);
            if (out >= 40)
                FuzzCheck(SameRecord(second, first, kind, obj, out));
            FuzzCheck(SameRecord(Again(second, kind, type, out), second, kind, obj, out));
        }
    }
    Drop(doc, obj);
    doc->Release();
    if (pgp[hCurDoc] == doc)
        pgp[hCurDoc] = nullptr;
    return 0;
}
