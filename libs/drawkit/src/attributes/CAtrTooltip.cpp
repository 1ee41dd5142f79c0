/*
 * Keeps a tooltip text on an entity. When given a mouse position, it opens a tooltip window with
 * that text over the current canvas, offset from the mouse. The record body is only the text.
 * Copying replaces the string with a clone of the source's. The two-argument maker reuses the
 * entity's tooltip before it makes a new one.
 */
#include "attributes/CAtrTooltip.h"

namespace {

// Tooltip windows open this far right of and below the mouse.
constexpr int32_t kTipRight = 12;
constexpr int32_t kTipDown = 23;
constexpr uint32_t kListTooltip = 1100;

} // namespace

CAtrTooltip::CAtrTooltip(IMObject* owner) : CAttribute(owner, ATRKIND_TOOLTIP), m_text(MakeStr())
{
    MadeUndoable();
}

CAtrTooltip::~CAtrTooltip()
{
    if (m_text)
        m_text->Release();
}

void* CAtrTooltip::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_AtrSetText: return OnSetText(MPPTR);
    case MSG_AtrGetText: return const_cast<char16_t*>(TextOf(m_text));
    case MSG_AtrGetTextStr: return m_text;
    // This message carries the mouse position; the other text messages read or set the stored
    // text.
    case MSG_AtrTooltipText: return OnTooltipText(MPPTR);
    case MSG_AtrGetData: OpenEntityEditor(); return IM_RTN_NOTHING;
    }
    return MSGFWDBASE(CAttribute, MSGID);
}

void* CAtrTooltip::OnSetText(MSGP)
{
    SetText(m_text, static_cast<const char16_t*>(MPPTR));
    return IM_RTN_NOTHING;
}

void* CAtrTooltip::OnTooltipText(MSGP)
{
    MPARMPTR(const MSGS_AtrTooltip*, at);
    // Without a position the answer is 0, so a caller can tell that no tooltip was attempted.
    if (!at)
        return MRTNVAL(0);
    // The tooltip opens over the canvas the mouse is in.
    auto* canvas = dynamic_cast<IControl*>(pgp ? pgp[hCurCanvas] : nullptr);
    if (canvas)
        MakeTooltip(canvas, at->x + kTipRight, at->y + kTipDown, TextOf(m_text));
    // True comes back even when no canvas was found and nothing opened.
    return IM_RTN_TRUE;
}

// ---------------------------------------------------------------------------
// Record, listing, metadata, duplication.

uint32_t CAtrTooltip::BodySize() const
{
    // The body is the text alone, so the record is the head plus the text's stored size.
    return SizeText(m_text);
}

void CAtrTooltip::WriteBody(uint8_t** cursor) const
{
    SaveText(cursor, m_text);
}

bool CAtrTooltip::ReadBody(AtrReader& in)
{
    return in.Text(m_text);
}

void CAtrTooltip::ListText(IStr* out)
{
    AppendListing(out, kListTooltip, u"s", TextOf(m_text));
}

void CAtrTooltip::EnumFields(MDPARM* parm, IMObject* mdm)
{
    ReportField(parm, mdm, u"tooltip", &m_text, MDT_STR, 0);
}

CAttribute* CAtrTooltip::MakeEmpty(IMObject* owner) const
{
    return new CAtrTooltip(owner);
}

void CAtrTooltip::CopyFrom(const CAttribute& source)
{
    const auto& from = static_cast<const CAtrTooltip&>(source);
    // A missing source string gives an empty one; if no copy can be made, the current text stays.
    TakeCopy(&m_text, from.m_text);
}

// ---------------------------------------------------------------------------
// Makers.

IAttribute* MakeAtrTooltip(IEntity* entity)
{
    return entity ? new CAtrTooltip(entity) : nullptr;
}

IAttribute* MakeAtrTooltip(IEntity* entity, const char16_t* text)
{
    if (!entity)
        return nullptr;
    // One tooltip per entity: the one it has takes the text.
    IAttribute* atr = entity->DbFindAtr(ATRKIND_TOOLTIP, nullptr);
    // If the entity has no tooltip yet, a new one is made; a null text leaves the found or new
    // tooltip's text unchanged.
    if (!atr)
        atr = MakeAtrTooltip(entity);
    if (text)
        atr->AtrSetText(text);
    return atr;
}
