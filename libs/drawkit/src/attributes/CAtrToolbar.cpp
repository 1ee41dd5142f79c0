/*
 * Keeps a window name and size on an entity. It matches searches whose name word is "toolbar" and
 * whose value equals its window name, ignoring case. A new one starts at 140 by 400. The record
 * body is a zero byte, the name text, then the width and height words, and reading skips the
 * leading byte. The sized maker reuses the entity's toolbar attribute if it has one, then sets the
 * size through the metadata manager under the same keys EnumFields reports.
 */
#include "attributes/CAtrToolbar.h"

namespace {

constexpr uint32_t kListToolbar = 1106;
// The width and height a new toolbar attribute starts with, before any maker or record sets them.
constexpr uint32_t kDefaultWidth = 140;
constexpr uint32_t kDefaultHeight = 400;
// The first word of a toolbar search.
constexpr char16_t kToolbarWord[] = u"toolbar";

} // namespace

CAtrToolbar::CAtrToolbar(IMObject* owner)
    : CAttribute(owner, ATRKIND_TOOLBAR), m_name(MakeStr()), m_width(kDefaultWidth), m_height(kDefaultHeight)
{
    MadeUndoable();
}

CAtrToolbar::~CAtrToolbar()
{
    if (m_name)
        m_name->Release();
}

void* CAtrToolbar::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_AtrSetText: return OnSetName(MPPTR);
    case MSG_AtrGetText: return const_cast<char16_t*>(TextOf(m_name));
    case MSG_AtrGetTextStr: return m_name;
    case MSG_AtrGetData: OpenEntityEditor(); return IM_RTN_NOTHING;
    case MSG_AtrMatch: return OnMatch(MPPTR);
    }
    return MSGFWDBASE(CAttribute, MSGID);
}

void* CAtrToolbar::OnSetName(MSGP)
{
    SetText(m_name, static_cast<const char16_t*>(MPPTR));
    return IM_RTN_NOTHING;
}

// The search's name must be the word "toolbar"; its value is then compared with this attribute's
// name. For example, name "Toolbar" with value "Tools" matches a toolbar named "tools".
void* CAtrToolbar::OnMatch(MSGP)
{
    MPARMPTR(const MSGS_AtrMatch*, m);
    // A search without a value never matches here, unlike a tag search.
    if (!m || !m->value || !SameText(m->name, kToolbarWord))
        return MRTNVAL(0);
    return MRTNVAL(SameText(m->value, TextOf(m_name)) ? 1 : 0);
}

// ---------------------------------------------------------------------------
// Record, listing, metadata, duplication.

uint32_t CAtrToolbar::BodySize() const
{
    // One leading byte, the name text and two 4-byte words; a name of size 8 gives 1 + 8 + 8 = 17.
    return 1 + SizeText(m_name) + 2 * sizeof(uint32_t);
}

void CAtrToolbar::WriteBody(uint8_t** cursor) const
{
    AtrPutU8(cursor, 0);
    SaveText(cursor, m_name);
    AtrPutU32(cursor, m_width);
    AtrPutU32(cursor, m_height);
}

bool CAtrToolbar::ReadBody(AtrReader& in)
{
    // Skip(1) passes over the zero byte WriteBody puts first; each field has to fit, or the read
    // fails.
    return in.Skip(1) && in.Text(m_name) && in.U32(&m_width) && in.U32(&m_height);
}

void CAtrToolbar::ListText(IStr* out)
{
    AppendListing(out, kListToolbar, u"sii", TextOf(m_name), static_cast<int32_t>(m_width),
                  static_cast<int32_t>(m_height));
}

void CAtrToolbar::EnumFields(MDPARM* parm, IMObject* mdm)
{
    ReportField(parm, mdm, u"name", &m_name, MDT_STR, 0);
    ReportField(parm, mdm, u"window_width", &m_width, MDT_UINT32, 0);
    ReportField(parm, mdm, u"window_height", &m_height, MDT_UINT32, 0);
}

CAttribute* CAtrToolbar::MakeEmpty(IMObject* owner) const
{
    return new CAtrToolbar(owner);
}

void CAtrToolbar::CopyFrom(const CAttribute& source)
{
    const auto& from = static_cast<const CAtrToolbar&>(source);
    if (m_name && from.m_name)
        m_name->StrSetStr(from.m_name);
    // The size is copied directly, while the name is overwritten in place only when both strings
    // exist.
    m_width = from.m_width;
    m_height = from.m_height;
}

// ---------------------------------------------------------------------------
// Makers.

IAttribute* MakeAtrToolbar(IEntity* entity)
{
    return entity ? new CAtrToolbar(entity) : nullptr;
}

IAttribute* MakeAtrToolbar(IEntity* entity, const char16_t* name, unsigned width, unsigned height)
{
    if (!entity)
        return nullptr;
    // One toolbar description per entity: the one it has takes the values.
    IAttribute* atr = entity->DbFindAtr(ATRKIND_TOOLBAR, nullptr);
    // If the entity has no toolbar attribute yet, a new one is made with the default size.
    if (!atr)
        atr = MakeAtrToolbar(entity);
    if (name)
        atr->AtrSetText(name);
    // The size goes in as any editor would set it, by key.
    if (auto* mdm = GPObj<IMetadata>(hMetadata)) {
        const uint32_t w = width;
        const uint32_t h = height;
        mdm->MDMObjSetData(atr, u"window_width", &w, MDT_UINT32);
        mdm->MDMObjSetData(atr, u"window_height", &h, MDT_UINT32);
    }
    return atr;
}
