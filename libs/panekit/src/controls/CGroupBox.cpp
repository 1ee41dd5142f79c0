/*
 * Makes and runs a titled group frame. One maker takes its fields as arguments; the other reads
 * the id, location and title from a template cursor and hands them to the first. The control owns
 * its title string and releases it on destruction. Setting the title only changes that string, and
 * drawing hands the title to the style manager before sending MSG_CtlDraw on.
 */
#include "controls/CGroupBox.h"

#include "basekit/strings/IStr.h"
#include "controls/MakerFields.h"
#include "panekit/controls/ControlMakers.h"
#include "panekit/style/IUIStyleMgr.h"

ILabelCtl* MakeGroupBox(IMObject* parent, uint32_t id, const CTRLLOC* loc, const char16_t* title)
{
    if (!parent || !loc)
        return nullptr;
    return new CGroupBox(parent, id, *loc, title);
}

// Reads the id and location, then the title, from a copy of the cursor. The caller's cursor moves
// past them only when every read succeeds, so a failed read leaves it where it was.
IMObject* MakeGroupBox(const char16_t** cursor, IMObject** parentTop)
{
    IMObject* parent = TopParent(parentTop);
    const char16_t* c = cursor ? *cursor : nullptr;
    uint32_t id = 0;
    CTRLLOC loc{};
    std::u16string title;
    if (!parent || !TplIdLoc(&c, &id, &loc) || !TplString(&c, &title))
        return nullptr;
    *cursor = c;
    return MakeGroupBox(parent, id, &loc, title.c_str());
}

CGroupBox::CGroupBox(IMObject* parent, uint32_t id, const CTRLLOC& loc, const char16_t* title) : ILabelCtl(parent, id)
{
    m_loc = loc;
    m_title = MakeStr(title ? title : u"");
    if (parent)
        m_color4 = MsgU32(parent->Msg(MSG_CtlGetColor4, nullptr));
}

CGroupBox::~CGroupBox()
{
    if (m_title)
        m_title->Release();
}

void* CGroupBox::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_LABEL);
    case MSG_CtlDraw: return OnBoxDraw();
    case MSG_LabelSetText: return OnSetText(MPPTR);
    case MSG_LabelGetText: return const_cast<char16_t*>(m_title ? m_title->StrText() : u"");
    }
    return MSGFWDBASE(CControl, MSGID);
}

// The new title shows at the next redraw.
void* CGroupBox::OnSetText(MSGP)
{
    MPARMPTR(const char16_t*, title);
    if (m_title)
        m_title->StrSet(title ? title : u"");
    return IM_RTN_NOTHING;
}

void* CGroupBox::OnBoxDraw()
{
    if (!m_shown || !m_laidOut)
        return IM_RTN_NOTHING;
    if (auto* style = GPObj<IUIStyleMgr>(hUIStyleMgr))
        style->UIStylePaintGroupBox(this, m_title ? m_title->StrText() : u"");
    DbSendImmediate(MSG_CtlDraw, nullptr);
    return IM_RTN_NOTHING;
}
