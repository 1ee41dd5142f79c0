#include "file/RecordDispatch.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "base/CommonFields.h"
#include "base/IdRoom.h"
#include "document/CKvwFile.h"
#include "entities/geom/CKvwArc2.h"
#include "entities/geom/CKvwArrow.h"
#include "entities/splines/CKvwBezier2.h"
#include "entities/symbols/CKvwGroup.h"
#include "entities/polys/CKvwMPoly2.h"
#include "entities/polys/CKvwMPoly3.h"
#include "entities/splines/CKvwSpline2.h"
#include "entities/splines/CKvwSpline3.h"
#include "entities/splines/CKvwSPoly2.h"
#include "entities/splines/CKvwSPoly3.h"
#include "entities/geom/CKvwArc3.h"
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
#include "entities/xlink/CKvwXLink.h"
#include "entities/text/CKvwMText.h"
#include "entities/factory/CKvwFactory.h"
#include "entities/calendar/CKvwCalendar.h"
#include "entities/calendar/CKvwDayData.h"
#include "entities/image/CKvwImageObj.h"
#include "entities/grid/CKvwDGrid.h"
#include "entities/palette/CKvwToolPalette.h"
#include "entities/dimensions/CKvwADim2.h"
#include "entities/dimensions/CKvwCDim2.h"
#include "entities/dimensions/CKvwLDim2.h"
#include "entities/dimensions/CKvwODim2.h"
#include "file/DefaultTables.h"
#include "file/CKvwUnknown.h"
#include "file/CKvwUnknownIB.h"
#include "file/CKvwXPEnt.h"
#include "file/KvwReadState.h"
#include "file/RecordKinds.h"
#include "fills/FStyleMakers.h"
#include "tables/CKvwColorDefTbl.h"
#include "tables/CKvwFStyleTbl.h"
#include "tables/CKvwFont.h"
#include "tables/CKvwFontTbl.h"
#include "tables/TableMakers.h"

namespace {

IMObject* MakeXPEnt(IMObject* doc)
{
    return new CKvwXPEnt(doc);
}

// The objects are made without an owner; the dispatch appends them. A
// class is made by its factory, or by its constructor where it has none.
template <IMObject* (*Make)(IMObject* doc, IMObject* owner)>
IMObject* ByFactory(IMObject* doc)
{
    return Make(doc, nullptr);
}

template <class Kind>
IMObject* ByClass(IMObject* doc)
{
    return new Kind(doc, nullptr);
}

// A kind no class is made for.
constexpr uint32_t kKeptKind = UINT32_MAX;

struct RecordMaker {
    uint32_t type;
    IMObject* (*make)(IMObject* doc);
};

// The classes this plug-in reads, by the record type of the newer files.
// Every other type is kept as it is until its class reads it.
constexpr RecordMaker kMakers[] = {
    {KVWREC_POINT2, ByFactory<MakeKvwPoint2>},
    {KVWREC_LINE2, ByFactory<MakeKvwLine2>},
    {KVWREC_LINE3, ByClass<CKvwLine3>},
    {KVWREC_XPENT, MakeXPEnt},
    {KVWREC_SHEET, ByFactory<MakeKvwSheet>},
    // Texts: the single-line text and the text field item.
    {KVWREC_TEXT2, ByFactory<MakeKvwText2>},
    {KVWREC_TXITEM, ByFactory<MakeKvwTxItem>},
    // Circles, arcs, ellipses and elliptic arcs.
    {KVWREC_CIRCLE2, ByFactory<MakeKvwCir2>},
    {KVWREC_ARC2, ByFactory<MakeKvwArc2>},
    {KVWREC_ELLIPSE2, ByClass<CKvwElp2>},
    {KVWREC_ELLARC2, ByClass<CKvwElA2>},
    {KVWREC_CIRCLE3, ByClass<CKvwCir3>},
    {KVWREC_ARC3, ByClass<CKvwArc3>},
    // Paths and polygons: the oldest files tell them apart by the closed bit
    // of their shared record (RecordKinds); the newer by their types.
    {KVWREC_PATH2, ByFactory<MakeKvwPath2>},
    {KVWREC_POLY2, ByFactory<MakeKvwPoly2>},
    {KVWREC_PATH3, ByClass<CKvwPath3>},
    {KVWREC_POLY3, ByClass<CKvwPoly3>},
    // Symbol definitions and references.
    {KVWREC_SYMDEF, ByFactory<MakeKvwSymDef>},
    {KVWREC_SYMREF, ByFactory<MakeKvwSymRef>},
    // Splines, Bézier curves, arrows, multi-polygons and groups.
    {KVWREC_SPLINE2, ByFactory<MakeKvwSpline2>},
    {KVWREC_SPLINE3, ByClass<CKvwSpline3>},
    {KVWREC_BEZIER2, ByFactory<MakeKvwBezier2>},
    {KVWREC_ARROW, ByFactory<MakeKvwArrow>},
    {KVWREC_MPOLY2, ByFactory<MakeKvwMPoly2>},
    {KVWREC_MPOLY3, ByFactory<MakeKvwMPoly3>},
    {KVWREC_GROUP, ByFactory<MakeKvwGroup>},
    // Dimensions: linear, circular, angular and ordinate.
    {KVWREC_LDIM2, ByFactory<MakeKvwLDim2>},
    {KVWREC_CDIM2, ByFactory<MakeKvwCDim2>},
    {KVWREC_ADIM2, ByFactory<MakeKvwADim2>},
    {KVWREC_ODIM2, ByFactory<MakeKvwODim2>},
    // The spline polygons.
    {KVWREC_SPOLY2, ByFactory<MakeKvwSPoly2>},
    {KVWREC_SPOLY3, ByClass<CKvwSPoly3>},
    // Books, pages, paragraph texts and indexes.
    {KVWREC_BOOK, ByFactory<MakeKvwBook>},
    {KVWREC_PAGE, ByFactory<MakeKvwPage>},
    {KVWREC_PTEXT, ByFactory<MakeKvwPText>},
    {KVWREC_INDEX, ByFactory<MakeKvwIndex>},
    // Multi-line texts, diagram shapes and shape links.
    {KVWREC_MTEXT, ByFactory<MakeKvwMText>},
    {KVWREC_GSHAPE, ByFactory<MakeKvwGShape>},
    {KVWREC_GSLINK, ByFactory<MakeKvwGSLink>},
    // External links.
    {KVWREC_XLINK, ByFactory<MakeKvwXLink>},
    // Image objects and object factories.
    {KVWREC_IMAGE, ByFactory<MakeKvwImageObj>},
    {KVWREC_FACTORY, ByFactory<MakeKvwFactory>},
    // Tool palettes and data grids.
    {KVWREC_TOOLPALETTE, ByFactory<MakeKvwToolPalette>},
    {KVWREC_DGRID, ByFactory<MakeKvwDGrid>},
    // Calendars and their day data.
    {KVWREC_CALENDAR, ByFactory<MakeKvwCalendar>},
    {KVWREC_DAYDATA, ByFactory<MakeKvwDayData>},
};

// The tables and table entries this plug-in reads, by the sub-code of their
// record (record type 0). A table enters its own IBlock slot as it is made;
// entries are made empty, not registered, and take their number from the
// record. Every other sub-code is kept as it is.
struct TableMaker {
    uint32_t sub;
    IMObject* (*make)(IMObject* doc);
};

constexpr TableMaker kTableMakers[] = {
    // The header (sub-code 0) is read into the one the document holds.
    {0, nullptr},
    {IBLOCK_FSTYLES, MakeKvwFStyleTbl},
    {IBLOCK_FONTS, MakeKvwFontTbl},
    {IBLOCK_COLORDEFS, MakeKvwColorDefTblForRead},
    {kKvwFontEntrySub, MakeKvwFontEntry},
    {138, MakeKvwFStyle0ForRead},
    {139, MakeKvwFStyle1ForRead},
    {140, MakeKvwFStyle2ForRead},
    {141, MakeKvwFStyle3ForRead},
    {142, MakeKvwFStyle4ForRead},
    {143, MakeKvwFStyle5ForRead},
    {144, MakeKvwFStyle6ForRead},
    {149, MakeKvwFStyle7ForRead},
    {2, KvwMakeGridTbl},
    {4, KvwMakeLayerTbl},
    {7, KvwMakeLStyleTbl},
    {129, KvwMakeLayer},
    {131, KvwMakeLStyle0},
    {132, KvwMakeLStyle1},
    {145, KvwMakeGrid0},
    {146, KvwMakeGrid1},
    {147, KvwMakeGrid2},
    {148, KvwMakeGrid3},
};

IMObject* MakeBySub(IMObject* doc, uint32_t sub)
{
    auto it = std::find_if(std::begin(kTableMakers), std::end(kTableMakers),
        [sub](const TableMaker& m) { return m.sub == sub && m.make; });
    return it == std::end(kTableMakers) ? nullptr : it->make(doc);
}

IMObject* MakeByType(IMObject* doc, uint32_t type)
{
    auto it = std::find_if(std::begin(kMakers), std::end(kMakers), [type](const RecordMaker& m) { return m.type == type; });
    return it == std::end(kMakers) ? nullptr : it->make(doc);
}

// Tables go into the "IBlocks" list, symbol definitions into theirs, sheets
// into the "Entities" list; everything else into the current parent.
IMObject* OwnerFor(KvwReadState& st, uint32_t type)
{
    switch (type) {
    case KVWREC_SYMDEF: return st.doc->DocGetSymDefList();
    case KVWREC_SHEET: return st.doc->DocGetEntList();
    }
    return st.parent;
}

void Attach(IMObject* owner, IMObject* obj)
{
    if (owner)
        owner->Msg(MSG_DbAppend, obj);
}

const uint8_t* Record(const KvwReadState& st)
{
    return st.data + st.pos;
}

// The object reads its record; one that cannot is dropped with its place.
bool ReadInto(KvwReadState& st, IMObject* obj)
{
    ++st.records;
    MSGS_DocReadRec m{Record(st), st.version, nullptr};
    if (obj->Msg(MSG_DocReadRec, &m) != nullptr) {
        obj->Release();
        return false;
    }
    return true;
}

void NoteNextId(KvwReadState& st)
{
    if (uint32_t next = MsgU32(st.doc->Msg(MSG_DocRaiseNextId, MsgParm(0))))
        st.noted = next;
}

// Type 0: the header, read into the one the document holds, or a table or
// entry, kept as it is until its table class reads it (the oldest files
// number their tables otherwise, which matters only to those classes).
IMObject* MakeTableObject(KvwReadState& st, uint32_t sub)
{
    if (sub == 0) {
        if (IMObject* header = st.doc->DocGetIBlock(IBLOCK_HEADER)) {
            ++st.records;
            MSGS_DocReadRec m{Record(st), st.version, nullptr};
            header->Msg(MSG_DocReadRec, &m);
        }
        return nullptr;
    }
    IMObject* obj = MakeBySub(st.doc, st.version < KVW_V25 ? KvwNewerTableSub(sub) : sub);
    if (!obj)
        obj = new CKvwUnknownIB(st.doc);
    Attach(sub < kKvwFirstEntryKind ? st.doc->DocGetIBlockList() : st.parent, obj);
    return ReadInto(st, obj) ? obj : nullptr;
}

IMObject* MakeAttribute(KvwReadState& st, uint32_t sub)
{
    IMObject* registry = pgp[hAtrMgr];
    MSGS_AtrMgrMake make{sub, st.parent};
    return registry ? static_cast<IMObject*>(registry->Msg(MSG_AtrMgrMake, &make)) : nullptr;
}

// The drawing's objects are read into its COMMON sheet unless a sub-list
// says otherwise: the sheet is made when the first object would land at the
// top of the drawing. A stored COMMON sheet read before then is the one, and
// no id is spent on a sheet that would only be replaced.
void PlaceOnCommonSheet(KvwReadState& st, uint32_t kind)
{
    if (kind == kKvwTableRecType || kind == KVWREC_SHEET || kind == KVWREC_SYMDEF || st.doc->CommonSheet())
        return;
    if (st.parent == st.doc->DocGetEntList())
        st.parent = MakeDocCommonSheet(st.doc);
}

// A stored COMMON sheet took the place of the one made for the reading,
// which is gone: the walk's parents follow it.
void FollowCommonSheet(KvwReadState& st, IMObject* before)
{
    IMObject* now = st.doc->CommonSheet();
    if (st.parent == before)
        st.parent = now;
    for (uint32_t i = 0; i < st.depth; ++i)
        if (st.saved[i] == before)
            st.saved[i] = now;
}

// The object of a record: its class chosen by the kind (the record type of
// the newer files), a kept record keeping the type it was stored with.
void MakeByKind(KvwReadState& st, uint32_t kind, uint32_t type, uint32_t sub)
{
    if (kind == kKvwTableRecType) {
        st.last = MakeTableObject(st, sub);
        return;
    }
    PlaceOnCommonSheet(st, kind);
    IMObject* obj = kind == KVWREC_ATTRIBUTE ? MakeAttribute(st, sub) : nullptr;
    if (!obj) {
        obj = MakeByType(st.doc, kind);
        if (!obj)
            obj = new CKvwUnknown(st.doc, type);
        Attach(OwnerFor(st, kind), obj);
    }
    IMObject* common = st.doc->CommonSheet();
    if (!ReadInto(st, obj))
        return;
    if (st.doc->CommonSheet() != common)
        FollowCommonSheet(st, common);
    NoteNextId(st);
    st.last = obj;
    // No class answers the replacement; the kept record stays the parent
    // of a sub-list that follows.
    if (type == kKvwReplaceRecType && st.version >= KVW_V25) {
        if (auto* other = static_cast<IMObject*>(obj->Msg(MSG_DocReplaceRec, nullptr)))
            st.last = other;
    }
}

} // namespace

void MakeObjectFromRecord(KvwReadState& st, uint32_t type, uint32_t sub, uint32_t* length)
{
    if (st.version < KVW_V25) {
        MakeObjectFromV6Record(st, type, sub, length);
        return;
    }
    st.last = nullptr;
    if (type == kKvwCacheRecType) {
        st.doc->Msg(MSG_ObjCacheLoad, const_cast<uint8_t*>(Record(st)));
        return;
    }
    if (type == kKvwNamedIdxRecType) {
        st.doc->Msg(MSG_NamedIdxLoad, const_cast<uint8_t*>(Record(st)));
        return;
    }
    MakeByKind(st, type, type, sub);
}

// The oldest files name their classes by other codes; four of them embed
// their children below version 22.
void MakeObjectFromV6Record(KvwReadState& st, uint32_t type, uint32_t sub, uint32_t* length)
{
    st.last = nullptr;
    uint32_t kind = KvwV6Kind(Record(st), *length, st.version, type);
    // A code that names no class here is kept, whatever the newer files
    // mean by the same number.
    if (type != kKvwTableRecType && kind == 0)
        kind = kKeptKind;
    MakeByKind(st, kind, type, sub);
    uint32_t head = KvwV6EmbeddingHead(st.version, type);
    if (head != 0 && head <= *length) {
        *length = head;
        OpenSubList(st);
    }
}

std::vector<uint32_t> KvwMadeRecordTypes()
{
    std::vector<uint32_t> types;
    for (const RecordMaker& m : kMakers)
        types.push_back(m.type);
    return types;
}

void* MakeEntityByType(IMObject* doc, uint32_t kind, IMObject* owner)
{
    auto* file = CKvwFile::From(doc);
    uint32_t type = kind & ~OBJKIND_CLASSMASK;
    if (!file || (kind & OBJKIND_CLASSMASK) != OBJKIND_ENTITY || type == 0 || type > kKvwLastMadeType)
        return nullptr;
    // Every object is numbered when it is added; once the drawing has given
    // out every id its index can hold, no object is made, for one without
    // an id would be saved as id 0. The user is told why.
    if (!KvwRoomForIds(file, 1))
        return nullptr;
    IMObject* entities = file->DocGetEntList();
    if (!owner) {
        owner = entities;
        if (IMObject* view = pgp[hCsrView])
            if (auto* list = static_cast<IMObject*>(view->Msg(MSG_DocGetEntList, nullptr)))
                owner = list;
    }
    if (owner == entities)
        if (auto* sheet = static_cast<IMObject*>(file->Msg(MSG_DocGetCurSheetObj, nullptr)))
            owner = sheet;
    switch (type) {
    case KVWREC_SYMDEF: owner = file->DocGetSymDefList(); break;
    case KVWREC_GROUP:
    case KVWREC_SYMREF:
    case KVWREC_SHEET: owner = entities; break;
    }
    IMObject* obj = MakeByType(file, type);
    if (obj)
        Attach(owner, obj);
    return obj;
}
