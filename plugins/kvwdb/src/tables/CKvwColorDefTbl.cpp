/*
 * Holds palette pages of 256 colour words each in one flat array, all starting undefined; the bits
 * of a reference above the low 8 pick the page and the whole reference indexes the array. Gets and
 * sets beyond the held pages answer kNoPage or false. Reading replaces the pages with as many
 * whole pages as the record holds, up to the count it states; writing puts the stored word, the
 * page count and every word.
 */
#include "tables/CKvwColorDefTbl.h"

#include <algorithm>

#include "base/CommonFields.h"

namespace {

constexpr char16_t kColorTableName[] = u"Color Table";
constexpr uint32_t kPageSize = 256;
constexpr uint32_t kPageShift = 8;
constexpr uint32_t kPageBytes = kPageSize * sizeof(uint32_t);
// What the palette manager takes as "not defined", and the answer for a
// page the table does not have.
constexpr uint32_t kUndefined = 0x00000080;
constexpr uint32_t kNoPage = 0x00FFFFFF;
// The stored word and the page count.
constexpr uint32_t kFixedFields = 8;

} // namespace

CKvwColorDefTbl::CKvwColorDefTbl(IMObject* doc, IMObject* owner)
    : CKvwTable(doc, owner, IBLOCK_COLORDEFS), m_defs(kPageSize, kUndefined)
{
}

void* CKvwColorDefTbl::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EntTypeName: return const_cast<char16_t*>(kColorTableName);
    case MSG_ColorHasDefs: return IM_RTN_TRUE;
    case MSG_ColorGetDef: return OnGetDef(MPPTR);
    case MSG_ColorSetDef: return OnSetDef(MPPTR);
    case MSG_DocReadRec: return OnReadRec(MPPTR);
    case MSG_DocWriteRec: return OnWriteRec(MPPTR);
    case MSG_DocRecSize: return OnRecSize();
    }
    return CKvwTable::Msg(MSGID, MPPTR);
}

void* CKvwColorDefTbl::OnGetDef(MSGP)
{
    uint32_t ref = MsgU32(MPPTR);
    // E.g. reference 0x1FF is in page 1, found only when two pages are held; it is then entry 255
    // of page 1.
    if ((ref >> kPageShift) >= m_pages)
        return MRTNVAL(kNoPage);
    return MRTNVAL(m_defs[ref]);
}

void* CKvwColorDefTbl::OnSetDef(MSGP)
{
    MPARMPTR(const MSGS_ColorSetDef*, m);
    if (!m || (m->ref >> kPageShift) >= m_pages)
        return IM_RTN_FALSE;
    m_defs[m->ref] = m->color;
    return IM_RTN_TRUE;
}

// The table keeps the pages its record holds, whatever page count it states.
void* CKvwColorDefTbl::OnReadRec(MSGP)
{
    MPARMPTR(const MSGS_DocReadRec*, m);
    CBlockReader in(nullptr, 0);
    if (!ReadHead(m, &in))
        return IM_RTN_TRUE;
    m_stored = in.Get32();
    uint32_t stated = in.Get32();
    if (!in.Ok())
        return IM_RTN_TRUE;
    // E.g. a record stating 4 pages with 2600 bytes left holds two whole 1024-byte pages, so 2 are
    // kept and the rest is not read.
    m_pages = std::min<uint32_t>(stated, static_cast<uint32_t>(in.Left() / kPageBytes));
    m_defs.assign(size_t{m_pages} * kPageSize, kUndefined);
    for (uint32_t& def : m_defs)
        def = in.Get32();
    return IM_RTN_NULL;
}

void* CKvwColorDefTbl::OnRecSize()
{
    // With one page the size is 8 + 1024 = 1032 bytes.
    return MRTNVAL(kFixedFields + static_cast<uint32_t>(m_defs.size() * sizeof(uint32_t)));
}

void* CKvwColorDefTbl::OnWriteRec(MSGP)
{
    MPARMPTR(const MSGS_DocWriteRec*, m);
    if (!m || !m->cursor)
        return IM_RTN_NULL;
    CBlockWriter out(KvwRecordLength(this, m->version));
    KvwWriteTableHeader(this, out, Head(), m->version);
    out.Put32(m_stored);
    out.Put32(m_pages);
    // m_pages always equals m_defs.size() / 256, so the words written match the page count
    // written.
    for (uint32_t def : m_defs)
        out.Put32(def);
    return KvwPutRecord(out, m->cursor);
}

IMObject* MakeKvwColorDefTbl(IMObject* doc, IMObject* owner)
{
    return new CKvwColorDefTbl(doc, owner);
}

IMObject* MakeKvwColorDefTblForRead(IMObject* doc)
{
    // The reader's table starts with no owner and one undefined page, which a read record
    // replaces.
    return new CKvwColorDefTbl(doc, nullptr);
}
