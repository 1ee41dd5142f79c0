/*
 * Handles the messages shared by the single-line text and the text field item: geometry goes
 * through the KvwTextItem, and the owned IStr holds the string shown. A data change resolves the
 * font and drops the box, and the next drawing measures the box again, so picking and extents use
 * the last measure.
 */
#include "entities/text/CKvwTextLine.h"

CKvwTextLine::CKvwTextLine(IMObject* doc, const KvwTextKind& kind)
    : CKvwTextEntity(doc, kind), m_text(MakeStr())
{
}

CKvwTextLine::~CKvwTextLine()
{
    if (m_text)
        m_text->Release();
}

void* CKvwTextLine::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EntHitTest: return OnHitTest(MPPTR);
    case MSG_EntDataChanged: return OnDataChanged(MPPTR);
    case MSG_EntDraw:
    case MSG_EntDraw2:
    case MSG_EntDraw3:
    case MSG_EntDraw4: return OnDraw(MPPTR);
    case MSG_EntGetExtents: return OnGetExtents();
    case MSG_DocPostLoad: return OnPostLoad();
    }
    return CKvwTextEntity::Msg(MSGID, MPPTR);
}

// A turned text is hit anywhere in its axis-parallel box.
void* CKvwTextLine::OnHitTest(MSGP)
{
    MPARMPTR(const MSGS_EntHitTest*, m);
    if (m && m_item.Hit(m->pt))
        return static_cast<IEntity*>(this);
    return CKvwTextEntity::Msg(MSG_EntHitTest, MPPTR);
}

void* CKvwTextLine::OnDataChanged(MSGP)
{
    // Fall-back is on, so an id that names no entry takes the document's current font.
    m_item.Resolve(Document(), MPPTR, true);
    CKvwTextEntity::Msg(MSG_EntDataChanged, MPPTR);
    return IM_RTN_NULL;
}

void* CKvwTextLine::OnDraw(MSGP)
{
    auto* gp = static_cast<IMObject*>(MPPTR);
    if (!gp)
        return IM_RTN_NULL;
    SetupGeo(gp, CKvwEntity::FillSource::NoRecord);
    BeforeDraw();
    m_item.Draw(this, gp, m_text ? m_text->StrText() : u"");
    return IM_RTN_NULL;
}

void* CKvwTextLine::OnGetExtents()
{
    GEXT3REC& box = m_item.Box();
    return box.valid ? &box : IM_RTN_NULL;
}

void* CKvwTextLine::OnPostLoad()
{
    // Dropping the font makes the data change find it again by id, after the fonts table has been
    // built.
    m_item.SetFont(nullptr);
    Msg(MSG_EntDataChanged, nullptr);
    return IM_RTN_NULL;
}

void CKvwTextLine::CopyLineTo(CKvwTextLine* copy) const
{
    copy->m_item.CopyFrom(m_item);
    if (copy->m_text && m_text)
        copy->m_text->StrSetStr(m_text);
}
