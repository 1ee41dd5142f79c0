/*
 * Holds the drawing's grids as children and tracks one current grid by id, forwarding snap
 * messages to it. Grids come from MakeGrid by kind: while loading, on an add message, or as the
 * default rectangular grid. From version 40 the record holds only a revision and the current id.
 * Older records hold the current grid's offset and the grids themselves inline, read back through
 * a factory that finds each entry's kind. After loading, OnPostLoad checks the current id, which
 * ReadBody sets unchecked.
 */
#include "tables/CKvwGridTbl.h"

#include "base/CommonFields.h"
#include "tables/CKvwGrid.h"

#include "tables/CKvwGrid0.h"
#include "tables/CKvwGrid1.h"
#include "tables/CKvwGrid2.h"
#include "tables/CKvwGrid3.h"
#include "tables/CKvwTableItem.h"
#include "tables/InlineEntries.h"

namespace {

constexpr uint32_t kRevision = 4;
// Revision and current id (or, below version 40, the current offset).
constexpr uint32_t kBody = 5;
constexpr uint32_t kOldestSkip = 10;
// Where an entry of the newer files keeps its kind, and the oldest files.
constexpr uint32_t kKindAt = 4;
constexpr uint32_t kOldestKindAt = 38;
constexpr uint32_t kAppend = 0xFFFFFFFF;

bool IsGrid(IMObject* o)
{
    // An object counts as a grid only if it is a table item whose item kind lies in the grid
    // range.
    if (!o || !MsgBool(o->Msg(MSG_EntIsTableItem, nullptr)))
        return false;
    uint32_t sub = MsgU32(o->Msg(MSG_EntItemKind, nullptr));
    return sub >= kKvwGridFirstSub && sub <= kKvwGridLastSub;
}

uint16_t ReadLE16(const uint8_t* p)
{
    // Little-endian: the bytes 0x34 0x12 give 0x1234.
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

} // namespace

CKvwGridTbl::CKvwGridTbl(IMObject* doc, IMObject* owner, bool defaults) : CKvwTable(doc, owner, kKvwGridTblSub)
{
    if (!defaults)
        return;
    // The table takes its own id before its first grid is made and made current.
    ToDoc(MSG_DocAssignId, static_cast<IMObject*>(this));
    CKvwGrid* grid = MakeGrid(GRID_RECT);
    grid->Named(u"Rectangular");
    SetCur(grid->ObjId());
}

void* CKvwGridTbl::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EntTypeName: return const_cast<char16_t*>(u"Grid Table");
    case MSG_GridAdd: return OnAdd(MPPTR);
    case MSG_GridEnum: return Enum(static_cast<IMObject*>(MPPTR), MSG_GridEnumItem);
    case MSG_GridGetCur: return CurEntry();
    case MSG_GridGetCurId: return MRTNVAL(CurId());
    case MSG_GridSetCur: return OnSetCur(MPPTR);
    case MSG_GridFindByName: return MRTNVAL(FindByName(static_cast<const char16_t*>(MPPTR)));
    case MSG_GridGetRevision: return MRTNVAL(m_revision);
    case MSG_GridSnap2:
    case MSG_GridSnap3:
    case MSG_GridSnapRel2:
    case MSG_GridSnapRel3: return ToCurrent(MSGID, MPPTR);
    case MSG_DocReadRec: return OnReadRec(MPPTR);
    case MSG_DocWriteRec: return OnWriteRec(MPPTR);
    case MSG_DocRecSize: return OnRecSize(MPPTR);
    case MSG_DocPostLoad: return OnPostLoad();
    }
    return CKvwTable::Msg(MSGID, MPPTR);
}

CKvwGrid* CKvwGridTbl::MakeGrid(uint32_t kind)
{
    IMObject* doc = Document();
    switch (kind) {
    case GRID_RECT: return new CKvwGrid0(doc, this);
    case GRID_CIRC: return new CKvwGrid1(doc, this);
    case GRID_ANGLE: return new CKvwGrid2(doc, this);
    case GRID_HEX: return new CKvwGrid3(doc, this);
    }
    return nullptr;
}

void* CKvwGridTbl::OnAdd(MSGP)
{
    MPARMPTR(const MSGS_GridAdd*, m);
    if (!m)
        return IM_RTN_NULL;
    CKvwGrid* grid = MakeGrid(m->kind);
    if (!grid)
        return IM_RTN_NULL;
    grid->Named(m->name);
    // Position 0 moves the new grid before the first child, kAppend leaves it last where MakeGrid
    // put it, and any other value goes to PlaceAfter.
    if (m->position == 0) {
        auto* first = static_cast<IMObject*>(Msg(MSG_DbFirstSL, nullptr));
        // When the table held no other child, the first child is the new grid itself and nothing
        // moves.
        if (first && first != grid)
            grid->Msg(MSG_DbInsBefore, first);
    } else if (m->position != kAppend) {
        PlaceAfter(grid, m->position);
    }
    return grid;
}

// Only a grid can be current: another object's id changes nothing.
bool CKvwGridTbl::SetCur(uint32_t id)
{
    if (!IsGrid(EntryById(id)))
        return false;
    SetCurId(id);
    return true;
}

void* CKvwGridTbl::OnSetCur(MSGP)
{
    // A failed SetCur is ignored, and the reply is null either way.
    SetCur(MsgU32(MPPTR));
    return IM_RTN_NULL;
}

void* CKvwGridTbl::ToCurrent(uint32_t msg, void* parm)
{
    IMObject* grid = CurEntry();
    // Without a current grid the snap messages return null.
    return grid ? grid->Msg(msg, parm) : IM_RTN_NULL;
}

IMObject* CKvwGridTbl::FirstGrid(IMObject* except) const
{
    IMObject* first = nullptr;
    // The walk visits every entry but keeps only the first grid found, skipping except.
    ForEachEntry([&first, except](IMObject* o) {
        if (!first && o != except && IsGrid(o))
            first = o;
    });
    return first;
}

void CKvwGridTbl::Leaving(CKvwGrid* grid)
{
    if (!grid || CurEntry() != grid)
        return;
    IMObject* next = FirstGrid(grid);
    // The current id becomes 0 when no other grid is left.
    SetCurId(next ? MsgU32(next->Msg(MSG_DbId, nullptr)) : 0);
    auto* views = static_cast<IMObject*>(ToDoc(MSG_DocGetViewList));
    if (!views)
        return;
    auto* end = static_cast<IMObject*>(views->Msg(MSG_DbSLEnd, nullptr));
    // Views run from the first to the end sentinel, and each one whose overlay is the leaving grid
    // gets the replacement, which may be null.
    for (auto* v = static_cast<IMObject*>(views->Msg(MSG_DbFirstSL, nullptr)); v && v != end;
         v = static_cast<IMObject*>(v->Msg(MSG_DbNextMain, nullptr))) {
        if (v->Msg(MSG_ViewGetOverlay, nullptr) == static_cast<IMObject*>(grid))
            v->Msg(MSG_ViewSetOverlay, next);
    }
}

// --- records ---------------------------------------------------------------------

void* CKvwGridTbl::OnReadRec(MSGP)
{
    return KvwReadInlineTableRec(*this, static_cast<const MSGS_DocReadRec*>(MPPTR),
                                 [this](CBlockReader& in, uint32_t version) {
                                     ReadBody(in, version);
                                     return in.Ok();
                                 });
}

// Below version 40 the grids lie inside the record; the one at the stored
// offset is current. A kind this table does not know ends the grids.
void CKvwGridTbl::ReadBody(CBlockReader& in, uint32_t version)
{
    // From version 40 the body holds only the revision byte and the current id.
    if (version >= KVW_V40) {
        m_revision = in.Get8();
        SetCurId(in.Get32());
        return;
    }
    // Records below version 25 have no revision byte: ten bytes are passed over and m_revision
    // keeps its value.
    if (version >= KVW_V25)
        m_revision = in.Get8();
    else
        in.Skip(kOldestSkip);
    m_curOffset = in.Get32();
    // A short header stops the read before any grid is made.
    if (!in.Ok())
        return;
    const bool oldest = version < KVW_V25;
    KvwInlineRead(
        in, version,
        [this, oldest](const uint8_t* entry, uint32_t length) -> IMObject* {
            // Newer entries keep the kind as a 32-bit word at offset 4, so they need at least 8
            // bytes; the oldest keep a 16-bit kind at 38 and need 40.
            uint32_t at = oldest ? kOldestKindAt : kKindAt;
            if (length < at + (oldest ? 2u : 4u))
                return nullptr;
            return MakeGrid(oldest ? ReadLE16(entry + at) : ReadLE32(entry + at));
        },
        [this](IMObject* grid, size_t offset) {
            // The grid whose entry starts at the stored offset becomes current by its new id.
            if (offset == m_curOffset)
                SetCurId(MsgU32(grid->Msg(MSG_DbId, nullptr)));
        });
}

void* CKvwGridTbl::OnRecSize(MSGP)
{
    // The body is kBody bytes, a revision byte and a word, and the call is also given m_curOffset
    // to fill for older versions.
    return MRTNVAL(KvwInlineRecordSize(*this, MsgU32(MPPTR), kBody, kBody, &m_curOffset));
}

void* CKvwGridTbl::OnWriteRec(MSGP)
{
    MPARMPTR(const MSGS_DocWriteRec*, m);
    if (!m || !m->cursor)
        return IM_RTN_NULL;
    // Each written record carries the current revision, whatever revision was read.
    m_revision = kRevision;
    CBlockWriter out(KvwRecordLength(this, m->version));
    KvwWriteTableHeader(this, out, Head(), m->version);
    out.Put8(static_cast<uint8_t>(m_revision));
    if (m->version >= KVW_V40) {
        out.Put32(CurId());
    } else {
        // Below version 40 the offset is written as the last size pass left it, ahead of the
        // inline grids.
        out.Put32(m_curOffset);
        KvwInlineWrite(*this, out, m->version);
    }
    SetEntriesInline(m->version < KVW_V40);
    return KvwEmit(out, m->cursor);
}

// The stored current grid again; when it is no grid, the first grid.
void* CKvwGridTbl::OnPostLoad()
{
    // At post-load every entry exists, so the id that ReadBody set unchecked can be tested now.
    if (!SetCur(CurId())) {
        IMObject* first = FirstGrid(nullptr);
        SetCurId(first ? MsgU32(first->Msg(MSG_DbId, nullptr)) : 0);
    }
    return IM_RTN_NULL;
}
